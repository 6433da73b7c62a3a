// What a daily user relies on: commands refused while an operation runs, Undo with nothing to
// undo, a stop that belongs to its run, files kept byte for byte, and the window's comforts
// (title, file drops, the selector and the wheel, the caret after a run, Enter, Ctrl+Z).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "ui/StatusPanel.h"

namespace tabulex::ui::test {
namespace {

class DailyUseTest : public ShellTest {
protected:
    void open(const QString& name)
    {
        choose(file(name));
        click(QStringLiteral("SpeedButton26"));
    }
    void saveTxt(const QString& name)
    {
        answers.push_back(Answer::Yes);  // "Replace it?"
        choose(file(name), 1);
        click(QStringLiteral("SpeedButton25"));
    }
    // Runs `during` once the operation's walk lets the event loop run.
    void runWhile(const std::function<void()>& during)
    {
        QTimer::singleShot(0, w.get(), during);
        click(QStringLiteral("SpeedButton12"));
    }
};

TEST_F(DailyUseTest, CommandsThatReplaceTheTextAreRefusedWhileAnOperationRuns)
{
    writeBytes(file("small.txt"), "one\r\ntwo\r\n");
    setText(Texts(300000, "abcdefgh"));
    w->session().textChanged = false;
    selectDelete(1, 3);
    const char* commands[] = {
        "SpeedButton26",  // Open
        "SpeedButton25",  // Save
        "SpeedButton22",  // Paste
        "SpeedButton21",  // Convert to Courier Font
        "SpeedButton48",  // Append To Scratch Pad
        "SpeedButton79",  // a mode that copies the text to the spreadsheet surface
    };
    choose(file("small.txt"));  // would be opened if Open went on
    int beepsDuring = 0;
    runWhile([&] {
        for (const char* c : commands)
            click(QString::fromLatin1(c));
        w->fileDropped(file("small.txt"));
        beepsDuring = w->host().beeps();
    });
    EXPECT_EQ(beepsDuring, 7);
    // The run's result stands: nothing was opened over it, no mode was changed.
    EXPECT_EQ(w->editorSurface().lineCount(), 300000u);
    EXPECT_EQ(w->editorSurface().line(0), U"cdefgh");
    EXPECT_FALSE(button(QStringLiteral("SpeedButton79"))->isChecked());
    EXPECT_TRUE(button(QStringLiteral("SpeedButton2"))->isChecked());
    EXPECT_TRUE(dialogs.empty());
    // Afterwards the same commands work again.
    answers = {Answer::No};  // do not save the result
    open(QStringLiteral("small.txt"));
    EXPECT_EQ(text(), (Texts{"one", "two"}));
}

TEST_F(DailyUseTest, UndoBeforeAnySnapshotKeepsTheText)
{
    setText({"typed by the user"});
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"typed by the user"}));
    // After an operation, Undo gives back the text before it.
    setText({"abc", "def"});
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"abc", "def"}));
}

TEST_F(DailyUseTest, AStopPressedAtTheEndOfARunIsNotCarriedToTheNext)
{
    setText(Texts(1000, "abcdefgh"));
    selectDelete(1, 2);
    // The click arrives while the result is being written back: it is handled before the run
    // is over, so it belongs to that run.
    w->session().stopRequest.lower();
    const auto pressStopLater = [this] {
        QMouseEvent* press = new QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
        QMouseEvent* release = new QMouseEvent(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2),
                                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::postEvent(button(QStringLiteral("SpeedButton77")), press);
        QCoreApplication::postEvent(button(QStringLiteral("SpeedButton77")), release);
    };
    w->show();
    w->session().editor().onChanged = [this, pressStopLater, first = true]() mutable {
        w->session().richEdit3Change();
        if (first && w->session().busyFlag == 0 && w->isRunning()) {
            first = false;
            pressStopLater();
        }
    };
    click(QStringLiteral("SpeedButton12"));
    EXPECT_FALSE(w->session().stopRequest.raised());
    boxes.clear();
    click(QStringLiteral("SpeedButton12"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text().front(), "cdefgh");

    // A stop pressed with no run under way still stops the next run at its first row.
    click(QStringLiteral("SpeedButton77"));
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    EXPECT_EQ(text().front(), "cdefgh");
}

TEST_F(DailyUseTest, OpenSaveAndUndoKeepEachLinesBreakAndTheEncoding)
{
    const std::string mixed = "ab\ncd\r\nef\r\ngh\r";
    const std::string utf16 = std::string("\xFF\xFE" "a\0\r\0\n\0\xE9\0\r\0\n\0", 14);
    for (const std::string& bytes : {mixed, utf16}) {
        writeBytes(file("in.txt"), bytes);
        open(QStringLiteral("in.txt"));
        saveTxt(QStringLiteral("out.txt"));
        EXPECT_EQ(readBytes(file("out.txt")), bytes);
    }
    open(QStringLiteral("in.txt"));
    writeBytes(file("in.txt"), mixed);
    answers.push_back(Answer::No);  // "Save?" before Open: the text has not changed, so not asked
    open(QStringLiteral("in.txt"));
    answers.clear();
    // An operation edits the lines in place; each keeps its own break, and so does Undo.
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    saveTxt(QStringLiteral("out.txt"));
    EXPECT_EQ(readBytes(file("out.txt")), "b\nd\r\nf\r\nh\r");
    click(QStringLiteral("SpeedButton4"));
    saveTxt(QStringLiteral("out.txt"));
    EXPECT_EQ(readBytes(file("out.txt")), mixed);
}

TEST_F(DailyUseTest, TheTitleNamesTheDocument)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tabulex v5.37"));
    writeBytes(file("name.txt"), "x\r\n");
    open(QStringLiteral("name.txt"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("name.txt - Tabulex v5.37"));
    saveTxt(QStringLiteral("other.txt"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("other.txt - Tabulex v5.37"));
}

TEST_F(DailyUseTest, AFileDroppedOnTheWindowOpensAfterTheSaveQuestion)
{
    writeBytes(file("dropped.txt"), "from the drop\n");
    setText({"changed"});
    w->session().textChanged = true;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("dropped.txt"))});
    QDragEnterEvent enter(QPoint(50, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    answers = {Answer::No};  // discard the changes
    QCoreApplication::sendEvent(w.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().text, QStringLiteral("Tabulex text has changed.  Save?"));
    EXPECT_EQ(text(), (Texts{"from the drop"}));
    EXPECT_FALSE(w->session().textChanged);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("dropped.txt - Tabulex v5.37"));
    EXPECT_NE(readBytes(file("fdat.tbx")).find("dropped.txt"), std::string::npos);
}

TEST_F(DailyUseTest, TheWheelOverTheClosedSelectorDoesNotSwitchModes)
{
    w->show();
    click(QStringLiteral("SpeedButton2"));
    number(QStringLiteral("umNumberEdit3"))->setValue(7);
    QComboBox* box = selector();
    const int before = box->currentIndex();
    QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box, &wheel);
    EXPECT_EQ(box->currentIndex(), before);
    EXPECT_EQ(w->mode(), 2);
    EXPECT_EQ(number(QStringLiteral("umNumberEdit3"))->value(), 7);
}

TEST_F(DailyUseTest, AfterARunTheEditorHasTheFocusAndTheStatusBarShowsTheCaret)
{
    w->show();
    QApplication::setActiveWindow(w.get());
    setText({"a1", "b2", "c3", "d4"});
    selectDelete(1, 2);
    number(QStringLiteral("umNumberEdit4"))->setFocus();
    click(QStringLiteral("SpeedButton12"));
    EXPECT_TRUE(w->editor().hasFocus());
    EXPECT_EQ(w->session().status.text(StatusPanels::Row), "Row = 4");
    EXPECT_EQ(w->session().status.text(StatusPanels::Column), "Col = 1");
}

TEST_F(DailyUseTest, EnterInAFieldRunsThePanelsOperation)
{
    w->show();
    setText({"abc", "def"});
    selectDelete(1, 2);
    for (const char* field : {"umNumberEdit3", "umNumberEdit4"}) {
        SCOPED_TRACE(field);
        setText({"abc", "def"});
        QTest::keyClick(number(QString::fromLatin1(field)), Qt::Key_Return);
        EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    }
    // In the history box of Insert Into Column too.
    click(QStringLiteral("SpeedButton10"));
    auto* data = child<QComboBox>(QStringLiteral("PieComboBox5"));
    data->setEditText(QStringLiteral(">"));
    setText({"abc", "def"});
    QTest::keyClick(data->lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(text(), (Texts{">abc", ">def"}));
}

TEST_F(DailyUseTest, CtrlZUndoesTheOperationWhileItWasTheLastChange)
{
    w->show();
    setText({"abc", "def"});
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"abc", "def"}));

    // Typing after an operation: Ctrl+Z undoes the typing, not the operation.
    click(QStringLiteral("SpeedButton12"));
    w->editor().setCursorPosition(0, 0);
    QTest::keyClick(&w->editor(), Qt::Key_X);
    EXPECT_EQ(text(), (Texts{"xbc", "ef"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
}

TEST_F(DailyUseTest, CtrlZAfterARunThatLeftTheTextAloneUndoesTheTyping)
{
    // Break Up File writes a file and never touches the text: after it, Ctrl+Z belongs to the
    // typing, not to the operation before it.
    w->show();
    writeBytes(file("in.dat"), "ABCDEFGH");
    setText({"abc", "def"});
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    w->editor().setCursorPosition(0, 0);
    QTest::keyClick(&w->editor(), Qt::Key_X);
    EXPECT_EQ(text(), (Texts{"xbc", "ef"}));
    click(QStringLiteral("SpeedButton68"));
    child<QLineEdit>(QStringLiteral("Edit17"))->setText(file("in.dat"));
    child<QLineEdit>(QStringLiteral("Edit18"))->setText(file("out.dat"));
    number(QStringLiteral("umNumberEdit23"))->setValue(4);
    click(QStringLiteral("SpeedButton69"));
    EXPECT_EQ(readBytes(file("out.dat")), "ABCD\r\nEFGH\r\n");
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    // A run that replaced the text takes Ctrl+Z back.
    click(QStringLiteral("SpeedButton2"));
    number(QStringLiteral("umNumberEdit3"))->setValue(1);
    number(QStringLiteral("umNumberEdit4"))->setValue(2);
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(text(), (Texts{"c", "f"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
}

TEST_F(DailyUseTest, OpeningAnotherDocumentDropsTheUndoSnapshot)
{
    w->show();
    writeBytes(file("a.txt"), "a1\r\na2\r\n");
    writeBytes(file("b.txt"), "b1\r\nb2\r\n");
    open(QStringLiteral("a.txt"));
    selectDelete(2, 3);
    click(QStringLiteral("SpeedButton12"));
    saveTxt(QStringLiteral("a.txt"));
    open(QStringLiteral("b.txt"));
    EXPECT_EQ(text(), (Texts{"b1", "b2"}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"b1", "b2"}));
    QTest::keyClick(&w->editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), (Texts{"b1", "b2"}));
    EXPECT_FALSE(w->session().textChanged);
    // The recent-files menu opens a document the same way.
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(text(), (Texts{"1", "2"}));
    shell->documents().dsn(1);  // a.txt, the older entry
    EXPECT_EQ(text(), (Texts{"a", "a"}));
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(text(), (Texts{"a", "a"}));
}

TEST_F(DailyUseTest, ARunKeepsWhetherTheTextEndedWithALineBreak)
{
    struct Case {
        std::string before;
        long long start, end;
        std::string after;
    };
    const Case cases[] = {
        {"b\na", 5, 6, "b\na"},          // nothing to cut: the text comes back as it was
        {"xb\nya", 1, 2, "b\na"},        // no final break before, none after
        {"xb\r\nya\r\n", 1, 2, "b\r\na\r\n"},  // a final break stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        w->editorSurface().setUtf8(c.before);
        selectDelete(c.start, c.end);
        click(QStringLiteral("SpeedButton12"));
        EXPECT_EQ(w->editorSurface().utf8View(), c.after);
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(w->editorSurface().utf8View(), c.before);
    }
    // A document that ends without a line break shows so, and a run keeps it so.
    writeBytes(file("open.txt"), "xb\nya");
    w->session().textChanged = false;
    open(QStringLiteral("open.txt"));
    EXPECT_EQ(w->editorSurface().utf8View(), "xb\nya");
    selectDelete(1, 2);
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(w->editorSurface().utf8View(), "b\na");
    saveTxt(QStringLiteral("open.txt"));
    EXPECT_EQ(readBytes(file("open.txt")), "b\na");
}

// Undo and Redo give every step back with its own final break, an empty last line without one
// included, and Save writes it so.
TEST_F(DailyUseTest, EachStepOfTheHistoryKeepsItsOwnFinalBreak)
{
    const auto shown = [this] { return std::string(w->editorSurface().utf8View()); };
    // Clear and Undo: the text comes back without the break it never had.
    w->editorSurface().setUtf8("aa\nbb");
    click(QStringLiteral("SpeedButton59"));
    EXPECT_EQ(shown(), "");
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(shown(), "aa\nbb");
    click(QStringLiteral("RedoButton"));
    EXPECT_EQ(shown(), "");
    click(QStringLiteral("SpeedButton4"));
    EXPECT_EQ(shown(), "aa\nbb");

    struct Case {
        std::string before;
        std::string emptied;  // every line emptied by Delete Column 1-3
        std::string filled;   // then "X" inserted into every line
    };
    const Case cases[] = {
        {"ab\ncd", "\n", "X\nX"},            // two empty lines, the last without a break
        {"ab\r\ncd\r\n", "\r\n\r\n", "X\r\nX\r\n"},  // two empty lines and a final break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        w->editorSurface().setUtf8(c.before);
        selectDelete(1, 3);
        click(QStringLiteral("SpeedButton12"));
        ASSERT_EQ(shown(), c.emptied);
        click(QStringLiteral("SpeedButton10"));
        combo("PieComboBox5")->setEditText(QStringLiteral("X"));
        number(QStringLiteral("umNumberEdit2"))->setValue(1);
        click(QStringLiteral("SpeedButton9"));
        ASSERT_EQ(shown(), c.filled);
        for (const char* step : {"SpeedButton4", "SpeedButton4", "RedoButton", "RedoButton", "SpeedButton4"}) {
            click(QString::fromLatin1(step));
            const bool emptied = shown() == c.emptied;
            EXPECT_TRUE(emptied || shown() == c.before || shown() == c.filled) << shown();
            // Two empty lines, whether or not a break follows the last one.
            if (emptied)
                EXPECT_EQ(text(), (Texts{"", ""}));
        }
        EXPECT_EQ(shown(), c.emptied);
        saveTxt(QStringLiteral("steps.txt"));
        EXPECT_EQ(readBytes(file("steps.txt")), c.emptied);
        click(QStringLiteral("SpeedButton4"));
        EXPECT_EQ(shown(), c.before);
        click(QStringLiteral("RedoButton"));
        click(QStringLiteral("RedoButton"));
        EXPECT_EQ(shown(), c.filled);
    }
}

TEST_F(DailyUseTest, AStopPendingBetweenRunsShowsAndASecondClickWithdrawsIt)
{
    QToolButton* stop = button(QStringLiteral("SpeedButton77"));
    setText({"abc", "def"});
    selectDelete(1, 2);
    stop->click();
    EXPECT_TRUE(stop->isChecked());
    EXPECT_TRUE(w->session().stopRequest.raised());
    stop->click();  // withdrawn
    EXPECT_FALSE(stop->isChecked());
    EXPECT_FALSE(w->session().stopRequest.raised());
    click(QStringLiteral("SpeedButton12"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));

    // Left pending, it stops the next run, and the button comes up with it.
    stop->click();
    click(QStringLiteral("SpeedButton12"));
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")}}));
    EXPECT_EQ(text(), (Texts{"bc", "ef"}));
    EXPECT_FALSE(stop->isChecked());
    EXPECT_FALSE(w->session().stopRequest.raised());
}

TEST_F(DailyUseTest, QuitDuringARunStopsItAndThenCloses)
{
    w->show();
    setText(Texts(300000, "abcdefgh"));
    w->session().textChanged = true;
    selectDelete(1, 3);
    answers = {Answer::No};  // "Save?": no
    runWhile([this] { click(QStringLiteral("SpeedButton92")); });
    for (int i = 0; i < 5 && w->isVisible(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(boxes, (std::vector<Box>{{BoxKind::Warning, QStringLiteral("Processing stopped!")},
                                       {BoxKind::Question, QStringLiteral("Tabulex text has changed.  Save?")}}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(text().front(), "abcdefgh");
}

TEST_F(DailyUseTest, StatusBarPanelsGrowToShowTheirWholeText)
{
    // The figures of a million-line document, in the window as it opens and in one 640 wide.
    w->show();
    w->session().status.showCaret(1'000'000, 12'345);
    w->session().status.setText(StatusPanels::TotalChr, "Total Chr = 399000390");
    w->session().status.setText(StatusPanels::TotalBlk, "Total Blk = 15500000");
    w->session().status.setText(StatusPanels::TotalChrToCursor, "Total Chr to Cursor = 399000389");
    for (int width : {0, 640}) {
        SCOPED_TRACE(width);
        if (width)
            w->resize(width, w->height());
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        for (int i = 2; i <= 6; ++i) {
            auto* label = child<StatusPanel>(QStringLiteral("StatusPanel%1").arg(i));
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_LE(label->mapTo(w.get(), QPoint(label->width(), 0)).x(), w->width());
            EXPECT_GE(label->width(), StatusPanels::kWidths[static_cast<std::size_t>(i - 1)]);
            const bool fits = label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_EQ(label->elided(), !fits);
            if (!width)
                EXPECT_TRUE(fits);  // where there is room, every number shows whole
            // Hovering a cut number shows it whole.
            QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(label, &hover);
            if (fits) {
                EXPECT_NE(QToolTip::text(), label->text());
            } else {
                EXPECT_TRUE(QToolTip::isVisible());
                EXPECT_EQ(QToolTip::text(), label->text());
                // The caption gives way first: the number shows whole where it has the room.
                const int room = label->contentsRect().width();
                const QString number = label->text().mid(label->text().indexOf(QStringLiteral(" = ")));
                const QFontMetrics m = label->fontMetrics();
                if (m.horizontalAdvance(number) + m.horizontalAdvance(QStringLiteral("\u2026 ")) <= room) {
                    EXPECT_TRUE(label->shownText(room).endsWith(number)) << label->shownText(room).toStdString();
                }
                EXPECT_LE(m.horizontalAdvance(label->shownText(room)), room);
            }
        }
        // The numbers come before the hint: it has only what they leave.
        auto* hint = child<QLabel>(QStringLiteral("StatusPanel1"));
        EXPECT_LE(hint->mapTo(w.get(), QPoint(hint->width(), 0)).x(),
                  child(QStringLiteral("StatusPanel2"))->mapTo(w.get(), QPoint(0, 0)).x());
    }
}

}  // namespace
}  // namespace tabulex::ui::test
