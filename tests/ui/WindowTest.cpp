// The window as a whole: start without a display, geometry, names, pie, host, hot keys.
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "WindowFixture.h"
#include "ui/ProgressPie.h"

namespace tabulex::ui::test {
namespace {

// Runs the built program as a child process, since what is checked is how the whole process ends:
// its exit code and what it writes to standard error.
TEST(StartTest, WithoutADisplayTheProgramNamesXvfbRun)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well as the two display variables: a value such as offscreen
    // inherited from the test run would let Qt start without a display, and the program would not
    // end.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TABULEX_BIN_DIR "/tabulex"), {});
    // False on a timeout or when the program could not be started, so the exit checks below run
    // only on a finished process.
    ASSERT_TRUE(p.waitForFinished(30000));
    // Tells an orderly exit from a crash; Qt's own abort for a missing platform plugin would not
    // count as a normal exit.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("xvfb-run"));
}

// The inherited SetUp only constructs the window and answers its boxes. Tests that need the window
// set up call formCreate themselves.
class MainWindowTest : public WindowTest {};

TEST_F(MainWindowTest, WindowIsAtMost800WideWithoutMaximiseAtTheTopCentred)
{
    EXPECT_EQ(w->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tabulex v5.37"));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    ASSERT_TRUE(w->formCreate());
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(w->width(), 800);
    // Top and height are measured against the available area, which leaves out task bars, but the
    // centring below against the full screen width.
    EXPECT_EQ(w->y(), work.top());
    EXPECT_EQ(w->height(), work.height());
    // Both halvings round down, so an odd width can shift the centre by one pixel.
    EXPECT_LE(std::abs(w->x() + w->width() / 2 - screen.width() / 2), 1);
    // The width limit must also hold for a later resize, not just for the size chosen at set-up.
    w->resize(2000, 500);
    EXPECT_LE(w->width(), 800);
}

TEST_F(MainWindowTest, SetUpEndsWhenTheDataFilesCannotBeRead)
{
    // The hook has to be replaced before formCreate runs, because its result decides whether
    // set-up succeeds.
    w->hooks.loadDataFiles = [] { return false; };
    EXPECT_FALSE(w->formCreate());
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesAndEveryToolbarButtonAGlyph)
{
    for (const char* name : {"ToolBar1", "ComboBox4", "PieProgressBar1", "Panel20", "Label15", "Label16",
                             "umNumberEdit1", "umNumberEdit9", "SpeedButton90", "CheckBox17",
                             "RichEdit3", "Memo7", "StatusBar1", "RadioButton1", "RadioButton2",
                             "umNumberEdit2", "umNumberEdit3", "umNumberEdit4", "PieComboBox5",
                             "SpeedButton9", "SpeedButton12"}) {
        // EXPECT rather than ASSERT, so one run reports each missing name.
        EXPECT_NE(w->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (int n = 2; n <= 36; ++n) {
        if (n == kScratchPadPanel)
            continue;
        EXPECT_NE(w->findChild<QWidget*>(QStringLiteral("ToolBar%1").arg(n)), nullptr) << n;
    }
    for (const ModeInfo& m : modes()) {
        QToolButton* b = button(QString::fromLatin1(m.button));
        EXPECT_TRUE(b->isCheckable());
        // The mode's name belongs in the status tip alone; a tool tip would also pop up beside the
        // button.
        EXPECT_EQ(b->statusTip(), QString::fromLatin1(m.name));
        EXPECT_TRUE(b->toolTip().isEmpty());
        EXPECT_FALSE(b->icon().isNull()) << m.button;
    }
    for (const char* name : {"SpeedButton35", "SpeedButton4", "SpeedButton77", "SpeedButton81",
                             "SpeedButton58", "SpeedButton59", "SpeedButton92"})
        EXPECT_FALSE(button(QString::fromLatin1(name))->icon().isNull()) << name;
}

TEST_F(MainWindowTest, HintsShowOnlyInTheFirstStatusPanel)
{
    QStatusTipEvent tip(QStringLiteral("Undo"));
    // sendEvent delivers at once and does not take ownership, so the same event on the stack can
    // be sent again after hints are enabled.
    QCoreApplication::sendEvent(w.get(), &tip);
    EXPECT_EQ(w->session().status.text(StatusPanels::Hint), "");
    w->setHintsEnabled(true);
    QCoreApplication::sendEvent(w.get(), &tip);
    EXPECT_EQ(w->session().status.text(StatusPanels::Hint), "Undo");
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel1"))->text(), QStringLiteral("Undo"));
}

TEST_F(MainWindowTest, StatusBarHasSixPanelsOfTheirWidths)
{
    // The widths add up to 760, which leaves some room in a window 800 wide. The first one is not
    // compared, as the hint panel takes what remains.
    const int widths[] = {170, 90, 90, 120, 120, 170};
    const char* texts[] = {"", "Row = 1", "Col = 1", "Total Chr = ?", "Total Blk = ?", "Total Chr to Cursor = ?"};
    w->resize(800, 600);
    w->show();
    auto panel = [this](int i) { return child<QLabel>(QStringLiteral("StatusPanel%1").arg(i + 1)); };
    // Handling one layout event can post another, so a single pass may leave the panels at interim
    // sizes.
    auto settle = [] {
        for (int k = 0; k < 3; ++k)
            QCoreApplication::processEvents();
    };
    settle();
    // Where the bar has room, each panel takes its width (the hint panel what is left).
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(panel(i)->text(), QString::fromLatin1(texts[i]));
        if (i > 0)
            EXPECT_GE(panel(i)->width(), widths[i]) << i;
    }
    // A long hint (an Undo step's name) is shown whole: the number panels give way, down to
    // their own texts, which are never cut either.
    const QString hint = QStringLiteral("Undo Replace In Column 12-345 and then some");
    w->session().status.setText(StatusPanels::Hint, hint.toStdString());
    settle();
    for (int i = 0; i < 6; ++i) {
        QLabel* label = panel(i);
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text())) << i;
    }
    // An edit of the text puts the totals back to unknown.
    w->session().status.setText(StatusPanels::TotalChr, "Total Chr = 5");
    // The total was set to 5 first because it already starts as "?"; otherwise this check would
    // pass without any reset.
    w->editor().insert(QStringLiteral("x"));
    EXPECT_EQ(child<QLabel>(QStringLiteral("StatusPanel4"))->text(), QStringLiteral("Total Chr = ?"));
    EXPECT_TRUE(w->session().textChanged);
}

TEST_F(MainWindowTest, EveryControlOfEveryPanelIsReachableInANarrowWindow)
{
    ASSERT_TRUE(w->formCreate());
    w->resize(640, 700);
    w->show();
    auto* scroll = child<QScrollArea>(QStringLiteral("PanelScroll"));
    ASSERT_NE(scroll, nullptr);
    for (const ModeInfo& m : modes()) {
        SCOPED_TRACE(m.panel);
        // Each mode starts from a reset window, so nothing left by the previous mode affects its
        // panel.
        w->resetAll();
        click(QString::fromLatin1(m.button));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QWidget* p = panel(m.panel);
        if (p->isHidden())
            continue;
        EXPECT_LE(w->width(), 640);
        for (QWidget* control : p->findChildren<QWidget*>()) {
            // Visibility is asked relative to the panel, so being scrolled out of view does not
            // matter. Only direct children count, which leaves out the inner parts of compound
            // controls.
            if (!control->isVisibleTo(p) || control->parentWidget() != p)
                continue;
            SCOPED_TRACE(control->objectName().toStdString());
            // Scrolled to, the whole control shows.
            const QPoint centre = control->mapTo(scroll->widget(), control->rect().center());
            // The margins reach from the centre to the edges. For a width of 100 the centre is 49
            // and the margin 51, which reaches 100, just past the last pixel at 99; without the
            // extra 1 that pixel could stay cut off.
            scroll->ensureVisible(centre.x(), centre.y(), control->width() / 2 + 1, control->height() / 2);
            QCoreApplication::processEvents();
            // Not squeezed below its own minimum, and within the window once scrolled to.
            const int least = control->minimumWidth() > 0 ? control->minimumWidth() : control->minimumSizeHint().width();
            // A minimum width set explicitly comes first; where it is 0, the control's own size
            // hint decides.
            EXPECT_GE(control->width(), least);
            const QRect shown(control->mapTo(w.get(), QPoint(0, 0)), control->size());
            EXPECT_TRUE(w->rect().contains(shown)) << shown.x() << "+" << shown.width();
        }
    }
}

TEST_F(MainWindowTest, TheInsertCrRulerReachesAcrossTheEditor)
{
    ASSERT_TRUE(w->formCreate());
    w->show();
    click(QString::fromLatin1(modeByNumber(43)->button));
    QCoreApplication::processEvents();
    QWidget* ruler = child(QStringLiteral("ColumnRuler"));
    // The ruler and the editor have different parents, so both right edges are converted to window
    // coordinates before they are compared.
    const int rulerRight = ruler->mapTo(w.get(), QPoint(ruler->width(), 0)).x();
    QWidget* view = w->editor().viewport();
    const int editorRight = view->mapTo(w.get(), QPoint(view->width(), 0)).x();
    EXPECT_GE(rulerRight, editorRight - 20);
}

TEST(ProgressPieTest, FillsTwentyOneSegmentsAndHidesOnDoubleClick)
{
    ProgressPie pie;
    struct Case {
        long long maximum, position;
        int filled;
    };
    // The expected count is position * 21 / maximum rounded down: 999 of 1000 gives 20.98, so 20,
    // and the last segment fills only at the maximum. A maximum of 0 fills nothing, and the last
    // case goes beyond 32-bit range.
    const Case cases[] = {{21, 0, 0}, {21, 10, 10}, {1000, 999, 20}, {1000, 1000, 21}, {0, 5, 0},
                          {3'000'000'000'000LL, 2'999'999'999'999LL, 20}};
    for (const Case& c : cases) {
        pie.setMaximum(c.maximum);
        pie.setPosition(c.position);
        EXPECT_EQ(pie.filledSegments(), c.filled) << c.maximum << " " << c.position;
    }
    pie.show();
    // A double click also puts the position back to 0, besides hiding the pie.
    QTest::mouseDClick(&pie, Qt::LeftButton);
    EXPECT_TRUE(pie.isHidden());
    EXPECT_EQ(pie.position(), 0);
}

TEST(QtHostTest, YieldRunsTheEventLoopOnlyWhenItsIntervalHasPassed)
{
    QtHost host;
    int fired = 0;
    host.setYieldInterval(3'600'000);
    // A zero timer fires only once the event loop runs, so the counter shows whether yield
    // processed events.
    QTimer::singleShot(0, [&] { ++fired; });
    host.yield();
    EXPECT_EQ(fired, 0);
    // With no interval to wait for, the very next yield must run the loop and fire the timer still
    // pending.
    host.setYieldInterval(0);
    host.yield();
    EXPECT_EQ(fired, 1);
}

TEST(QtHostTest, DrivesThePie)
{
    QtHost host;
    ProgressPie pie;
    host.setPie(&pie);
    host.showProgress(42);
    EXPECT_FALSE(pie.isHidden());
    host.setProgress(21);
    // The maximum is the 42 given to showProgress, so 21 * 21 / 42 = 10.5, rounded down to 10.
    EXPECT_EQ(pie.filledSegments(), 10);
    host.hideProgress();
    EXPECT_TRUE(pie.isHidden());
}

TEST_F(MainWindowTest, F12AndF11MoveTheFocusedEditorsCaret)
{
    w->show();
    w->activateWindow();
    // Key handling depends on focus, which the editor can hold only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    setText({"one", "two", "three"});
    w->editor().setFocus();
    w->editorSurface().setCaret({1, 1});
    QTest::keyClick(w->editor().viewport(), Qt::Key_F11);
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{3, 0}));
    QTest::keyClick(w->editor().viewport(), Qt::Key_F12);
    EXPECT_EQ(w->editorSurface().caret(), (TextPosition{0, 0}));
}

}  // namespace
}  // namespace tabulex::ui::test
