#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUrl>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "core/FileIO.h"
#include "core/ShellWords.h"
#include "ui/ColumnPointing.h"
#include "ui/FlowLayout.h"
#include "ui/Glyphs.h"
#include "ui/NumberEdit.h"
#include "ui/ProgressPie.h"
#include "ui/StatusPanel.h"

namespace tabulex::ui {

namespace {

constexpr int kHoverEdgeMargin = 5;
constexpr int kMaxWindowWidth = 800;
constexpr int kButtonSize = 28;
constexpr int kIconSize = 24;

// Command buttons of the toolbar in their order; 0 names a gap. Buttons without a handler
// belong to later features and stay hidden until setCommand() connects them.
struct CommandButton {
    const char* name;
    const char* hint;
    void (MainWindow::*handler)();
};

constexpr CommandButton kCommands[] = {
    {"SpeedButton26", "Open File (right click for recent)", nullptr},
    {"SpeedButton25", "Save File", nullptr},
    {"SaveRecipeButton", "Save Steps as Recipe…", &MainWindow::saveStepsClick},
    {"RunRecipeButton", "Run Recipe…", &MainWindow::runRecipeClick},
    {"SpeedButton5", "Print", nullptr},
    {nullptr, nullptr, nullptr},
    {"SpeedButton4", "Undo", &MainWindow::speedButton4Click},
    {"RedoButton", "Redo", &MainWindow::redoClick},
    {"SpeedButton77", "Stop Processing", &MainWindow::speedButton77Click},
    {"SpeedButton81", "To Top", &MainWindow::speedButton81Click},
    {"SpeedButton58", "To Bottom", &MainWindow::speedButton58Click},
    {"SpeedButton59", "Clear", &MainWindow::speedButton59Click},
    {nullptr, nullptr, nullptr},
    {"SpeedButton30", "Find/Replace", nullptr},
    {"SpeedButton80", "Replace with Special Character", nullptr},
    {"SpeedButton29", "Copy To Clipboard", nullptr},
    {"CopyCommandButton", "Copy as Command Line", &MainWindow::copyCommandLineClick},
    {"SpeedButton22", "Paste From Clipboard", nullptr},
    {"SpeedButton48", "Append To Scratch Pad", nullptr},
    {"SpeedButton21", "Convert to Courier Font", nullptr},
    {"SpeedButton91", "Background color", nullptr},
    {nullptr, nullptr, nullptr},
    {"SpeedButton7", "Preferences", nullptr},
    {"SpeedButton6", "Help", nullptr},
    {"SpeedButton92", "Quit", &MainWindow::speedButton92Click},
};

// Buttons that a mode selection enables again (the spreadsheet surface and the Find / Replace
// dialog disable them).
constexpr const char* kReenabledByModes[] = {"SpeedButton5",  "SpeedButton25", "SpeedButton26",
                                             "SpeedButton30", "SpeedButton35", "SpeedButton48",
                                             "SpeedButton80"};

// Buttons that cannot be used while the document lives in the spreadsheet surface: Print, Save
// File, Open File, Find/Replace, Scratch Pad and Append To Scratch Pad.
constexpr const char* kDisabledOnSpreadsheet[] = {"SpeedButton5",  "SpeedButton25", "SpeedButton26",
                                                  "SpeedButton30", "SpeedButton35", "SpeedButton48"};

constexpr const char* kSpreadsheetButton = "SpeedButton79";
constexpr int kSpreadsheetMode = 79;
constexpr int kSpreadsheetPanel = 27;
constexpr int kReadMePanel = 19;
constexpr const char* kReadMeButton = "SpeedButton56";
constexpr const char* kCourierButton = "SpeedButton21";
constexpr const char* kTitle = "Tabulex v5.37";

// "delete-column --start 5 --end 9" gives "Delete Column 5-9": the command's words with
// capitals, and the band of columns when the command has one.
std::string commandStepName(const std::vector<std::string>& command)
{
    std::string name;
    bool wordStart = true;
    for (char c : command.front()) {
        if (c == '-') {
            name += ' ';
            wordStart = true;
            continue;
        }
        name += wordStart && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    std::string start, end;
    for (std::size_t i = 1; i + 1 < command.size(); ++i) {
        if (command[i] == "--start")
            start = command[i + 1];
        else if (command[i] == "--end")
            end = command[i + 1];
    }
    if (!start.empty() && !end.empty())
        name += " " + start + "-" + end;
    return name;
}

QFrame* makeSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(6, kButtonSize);
    line->setProperty("separator", true);
    return line;
}

// The area of the tool panels: as high as the panel that shows, as wide as the window. A panel
// wider than the window scrolls sideways, so every control stays reachable at any width.
class PanelScroll : public QScrollArea {
public:
    PanelScroll(QWidget* panels, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("PanelScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(panels);
        panels->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        const QSize inner = widget()->sizeHint();
        const bool scrolls = widget()->minimumSizeHint().width() > width();
        return {inner.width(), inner.height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0)};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Another panel shown or hidden: the area takes its height, and the panels' width is
        // measured again (the scroll bar comes or goes).
        const bool changed = watched == widget() && event->type() == QEvent::LayoutRequest;
        const bool handled = QScrollArea::eventFilter(watched, event);
        if (changed) {
            updateGeometry();
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
        return handled;
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // Narrower or wider: the scroll bar comes or goes, and the height with it.
        if (event->oldSize().width() != width())
            updateGeometry();
    }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kTitle));
    setAcceptDrops(true);
    // Title bar with the system menu, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMaximumWidth(kMaxWindowWidth);
    resize(kMaxWindowWidth, 600);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The editors first: the session and the panels are built over them.
    auto* editorArea = new QWidget(central);
    editorArea_ = editorArea;
    auto* editorGrid = new QGridLayout(editorArea);
    editorGrid->setContentsMargins(0, 0, 0, 0);
    richEdit3_ = new TextArea(QStringLiteral("RichEdit3"), editorArea);
    memo7_ = new TextArea(QStringLiteral("Memo7"), editorArea);
    editorGrid->addWidget(richEdit3_, 0, 0);
    editorGrid->addWidget(memo7_, 0, 0);  // fills the editor's area when shown
    memo7_->hide();
    editorSurface_ = std::make_unique<ScintillaSurface>(*richEdit3_);
    memo7Surface_ = std::make_unique<ScintillaSurface>(*memo7_);
    session_ = std::make_unique<Session>(*editorSurface_, *memo7Surface_, host_);
    // A long read of a surface for a run lets the event loop in between its pieces.
    editorSurface_->yieldWhileReading = [this] { host_.yield(); };
    memo7Surface_->yieldWhileReading = [this] { host_.yield(); };

    toolBar1_ = new QWidget(central);
    toolBar1_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar1_->setFocusPolicy(Qt::ClickFocus);
    buildToolbar(toolBar1_);
    column->addWidget(toolBar1_);

    auto* panelArea = new QWidget(central);
    panelArea_ = panelArea;
    auto* panelColumn = new QVBoxLayout(panelArea);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);
    for (const ModeInfo& m : modes()) {
        ToolPanel* p = makePanel(m.panel, *this, panelArea);
        p->hide();
        panels_[m.panel] = p;
        panelColumn->addWidget(p);
    }
    column->addWidget(new PanelScroll(panelArea, central));
    column->addWidget(editorArea, 1);
    setCentralWidget(central);

    buildCaptureMenu();
    buildStatusBar();
    wireSession();
    updateUndoRedo();

    host_.setParentWindow(this);
    host_.setPie(pie_);

    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setObjectName(QStringLiteral("fisHotKey1"));
    connect(f12, &QShortcut::activated, this, &MainWindow::fisHotKey1HotKey);
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setObjectName(QStringLiteral("fisHotKey2"));
    connect(f11, &QShortcut::activated, this, &MainWindow::fisHotKey2HotKey);

    pointing_ = new ColumnPointing(*this);
}

MainWindow::~MainWindow()
{
    // What follows the editors and fields goes before them.
    delete pointing_;
    pointing_ = nullptr;
    // The editors and fields go first, while the session their signals reach still exists.
    editorSurface_->onChanged = nullptr;
    memo7Surface_->onChanged = nullptr;
    delete takeCentralWidget();
}

QToolButton* MainWindow::addButton(QWidget* toolbar, const QString& name, const QString& hint,
                                   bool checkable)
{
    auto* b = new QToolButton(toolbar);
    b->setObjectName(name);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    b->setFixedSize(kButtonSize, kButtonSize);
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setStatusTip(hint);
    b->setAccessibleName(hint);
    b->setFocusPolicy(Qt::NoFocus);
    const QIcon icon = glyph(name);
    if (icon.isNull()) {
        // No glyph yet: a short text keeps the button recognisable.
        b->setText(name.mid(QStringLiteral("SpeedButton").size()));
    } else {
        b->setIcon(icon);
    }
    buttons_[name] = b;
    toolbarItems_.push_back(b);
    return b;
}

void MainWindow::buildToolbar(QWidget* toolbar)
{
    auto* flow = new FlowLayout(toolbar, 1);
    auto separator = [&] {
        QFrame* s = makeSeparator(toolbar);
        toolbarItems_.push_back(s);
        flow->addWidget(s);
    };

    for (int number : toolbarModeOrder()) {
        if (number == 0) {
            separator();
            continue;
        }
        const ModeInfo* m = modeByNumber(number);
        QToolButton* b = addButton(toolbar, QString::fromLatin1(m->button), QString::fromLatin1(m->name), true);
        b->setMouseTracking(true);
        b->installEventFilter(this);
        group_.push_back(b);
        buttonModes_[b] = m;
        connect(b, &QToolButton::clicked, this, [this, b, m](bool down) {
            if (busy() && modeChangeCopiesText(down ? m->number : 0)) {
                b->setChecked(!down);
                host_.beep();
                return;
            }
            if (down)
                releaseGroupExcept(b);
            modeButtonClick(*m, down);
        });
        flow->addWidget(b);
    }
    separator();
    QToolButton* pad = addButton(toolbar, QString::fromLatin1(kScratchPadButton),
                                 QString::fromLatin1(kScratchPadName), true);
    group_.push_back(pad);
    connect(pad, &QToolButton::clicked, this, [this, pad](bool down) {
        if (down)
            releaseGroupExcept(pad);
        speedButton35Click(down);
    });
    flow->addWidget(pad);

    for (const CommandButton& c : kCommands) {
        if (!c.name) {
            separator();
            continue;
        }
        QToolButton* b = addButton(toolbar, QString::fromLatin1(c.name), QString::fromUtf8(c.hint), false);
        if (c.handler)
            connect(b, &QToolButton::clicked, this, c.handler);
        else
            b->hide();
        flow->addWidget(b);
    }
    // Block Selection: a plain drag and Shift+arrows select a block while it is down.
    QToolButton* block = addButton(toolbar, QStringLiteral("BlockSelectionButton"),
                                   QStringLiteral("Block Selection (Ctrl+Shift+B)"), true);
    flow->addWidget(block);
    // Stop Processing stays down while its request waits for the next run.
    buttons_.at(QStringLiteral("SpeedButton77"))->setCheckable(true);
    buttons_[QString::fromLatin1(kCourierButton)]->setMouseTracking(true);
    buttons_[QString::fromLatin1(kCourierButton)]->installEventFilter(this);
    separator();

    comboBox4_ = new QComboBox(toolbar);
    comboBox4_->setObjectName(QStringLiteral("ComboBox4"));
    for (const SelectorEntry& e : selectorEntries())
        comboBox4_->addItem(QString::fromLatin1(e.text));
    comboBox4_->setMaxVisibleItems(static_cast<int>(selectorEntries().size()));
    comboBox4_->setCurrentIndex(-1);
    comboBox4_->setMinimumContentsLength(26);
    comboBox4_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    comboBox4_->setFixedHeight(kButtonSize - 2);
    // Scrolling over the selector never switches modes (only its open list scrolls).
    comboBox4_->installEventFilter(this);
    connect(comboBox4_, &QComboBox::activated, this, &MainWindow::comboBox4Change);
    flow->addWidget(comboBox4_);

    // The pie and the Row/To bar keep their place while hidden, so the toolbar does not jump.
    pie_ = new ProgressPie(toolbar);
    QSizePolicy keep = pie_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    pie_->setSizePolicy(keep);
    pie_->hide();
    flow->addWidget(pie_);

    panel20_ = static_cast<QFrame*>(buildRowToBar());
    keep = panel20_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    panel20_->setSizePolicy(keep);
    panel20_->hide();
    flow->addWidget(panel20_);
    updateSeparators();
}

QWidget* MainWindow::buildRowToBar()
{
    auto* bar = new QFrame(toolBar1_);
    bar->setObjectName(QStringLiteral("Panel20"));
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(kButtonSize);
    bar->installEventFilter(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);

    label15_ = new QLabel(QStringLiteral("Row:"), bar);
    label15_->setObjectName(QStringLiteral("Label15"));
    rowEdit_ = new NumberEdit(QStringLiteral("umNumberEdit1"), bar);
    label16_ = new QLabel(QStringLiteral("To:"), bar);
    label16_->setObjectName(QStringLiteral("Label16"));
    toEdit_ = new NumberEdit(QStringLiteral("umNumberEdit9"), bar);
    const int width = rowEdit_->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    rowEdit_->setFixedWidth(width);
    toEdit_->setFixedWidth(width);

    auto* reset = new QToolButton(bar);
    reset->setObjectName(QStringLiteral("SpeedButton90"));
    reset->setAutoRaise(true);
    reset->setFocusPolicy(Qt::NoFocus);
    reset->setFixedSize(kButtonSize - 6, kButtonSize - 6);
    reset->setIconSize(QSize(16, 16));
    reset->setStatusTip(QStringLiteral("reset Row/To"));
    if (QIcon icon = glyph(reset->objectName()); !icon.isNull())
        reset->setIcon(icon);
    else
        reset->setText(QStringLiteral("0"));
    connect(reset, &QToolButton::clicked, this, &MainWindow::speedButton90Click);

    autoReset_ = new QCheckBox(QStringLiteral("Auto reset"), bar);
    autoReset_->setObjectName(QStringLiteral("CheckBox17"));
    autoReset_->setChecked(true);

    for (QWidget* w : std::initializer_list<QWidget*>{label15_, rowEdit_, label16_, toEdit_, reset, autoReset_})
        row->addWidget(w);
    return bar;
}

void MainWindow::buildCaptureMenu()
{
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [this](const char* name, const char* caption, void (MainWindow::*handler)()) {
        QAction* a = popupMenu1_->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    colPos11_ = add("ColPos11", "Begin Column", &MainWindow::colPos11Click);
    colPos21_ = add("ColPos21", "End    Column", &MainWindow::colPos21Click);
    // Menus have no column break; a separator stands in its place.
    rowBreak_ = popupMenu1_->addSeparator();
    rowPos11_ = add("RowPos11", "Begin Row", &MainWindow::rowPos11Click);
    rowPos21_ = add("RowPos21", "End    Row", &MainWindow::rowPos21Click);
    addHistoryItems(popupMenu1_);
    connect(popupMenu1_, &QMenu::aboutToShow, this, &MainWindow::popupMenu1Popup);

    auto provider = [this]() -> QMenu* { return captureOn_ ? popupMenu1_ : nullptr; };
    richEdit3_->captureMenu = provider;
    memo7_->captureMenu = provider;
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    auto* row = new StatusPanelRow(bar);
    for (int i = 0; i < StatusPanels::Count; ++i) {
        // Each panel takes its own width where the bar has room and grows to show its whole
        // text; the numbers come first, and a long hint (an Undo step's name) takes the room
        // beyond their texts (see StatusPanelRow).
        const int width = StatusPanels::kWidths[static_cast<std::size_t>(i)];
        auto* label = new StatusPanel(QString::fromStdString(session_->status.text(i)), width, row);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(3, 0, 3, 0);
        row->add(label);
        statusLabels_[static_cast<std::size_t>(i)] = label;
    }
    bar->addWidget(row, 1);
}

void MainWindow::wireSession()
{
    Session& s = *session_;
    s.status.onChanged = [this](int panel) {
        statusLabels_.at(static_cast<std::size_t>(panel))->setText(QString::fromStdString(session_->status.text(panel)));
    };
    s.rowRestraint.onChanged = [this] {
        const RowRestraint& r = session_->rowRestraint;
        if (rowEdit_->value() != r.from())
            rowEdit_->setValue(r.from());
        if (toEdit_->value() != r.to())
            toEdit_->setValue(r.to());
        autoReset_->setChecked(r.autoReset());
    };
    connect(rowEdit_, &NumberEdit::valueChanged, this, [this](long long v) { session_->rowRestraint.setFrom(v); });
    connect(toEdit_, &NumberEdit::valueChanged, this, [this](long long v) { session_->rowRestraint.setTo(v); });
    connect(autoReset_, &QCheckBox::toggled, this, [this](bool on) { session_->rowRestraint.setAutoReset(on); });

    s.shell.spreadsheetModeDown = [this] { return buttons_.at(QString::fromLatin1(kSpreadsheetButton))->isChecked(); };
    s.shell.spreadsheetPanelVisible = [this] { return !panel(kSpreadsheetPanel)->isHidden(); };
    s.shell.readMeAutoStart = [this] {
        // "Auto start upon paste." arrives with the Read Me panel's controls.
        auto* autoStart = panel(kReadMePanel)->findChild<QCheckBox*>(QStringLiteral("CheckBox15"));
        return autoStart && autoStart->isChecked() && !panel(kReadMePanel)->isHidden();
    };

    // Caret recording: mouse releases and key strokes in the editor, mouse releases in Memo7.
    connect(richEdit3_, &TextArea::mouseReleased, this, [this] {
        session_->recordCaret(*editorSurface_);
        session_->status.setText(StatusPanels::TotalChrToCursor, "Total Chr to Cursor = ?");
        if (hooks.editorMouseUp)
            hooks.editorMouseUp();
    });
    connect(richEdit3_, &TextArea::keyDown, this, [this] { session_->recordCaret(*editorSurface_); });
    // One timeline in both editors: Ctrl+Z is Undo, Ctrl+Y and Ctrl+Shift+Z are Redo, whether
    // the typing or an operation comes next; the right-click menu has them too.
    connect(richEdit3_, &QsciScintilla::textChanged, this, [this] {
        textReplaced_ = true;
        if (!running_)
            updateUndoRedo();
    });
    connect(memo7_, &QsciScintilla::textChanged, this, [this] {
        textReplaced_ = true;
        if (!running_)
            updateUndoRedo();
    });
    for (TextArea* area : {richEdit3_, memo7_}) {
        area->undoOverride = [this] {
            speedButton4Click();
            return true;
        };
        area->redoOverride = [this] {
            redoClick();
            return true;
        };
        area->extendMenu = [this](QMenu* menu) {
            // The editor's own Undo and Redo know only the typing: the window's take their place.
            for (QAction* a : menu->actions()) {
                const QString text = a->text().remove(QLatin1Char('&'));
                if (text.startsWith(QLatin1String("Undo")) || text.startsWith(QLatin1String("Redo")))
                    menu->removeAction(a);
            }
            while (!menu->actions().isEmpty() && menu->actions().front()->isSeparator())
                menu->removeAction(menu->actions().front());
            addHistoryItems(menu);
        };
    }
    connect(richEdit3_, &TextArea::keyUp, this, [this] { session_->recordCaret(*editorSurface_); });
    connect(memo7_, &TextArea::mouseReleased, this, [this] { session_->recordCaret(*memo7Surface_); });
}

bool MainWindow::formCreate()
{
    placeWindow();
    if (hooks.loadDataFiles && !hooks.loadDataFiles())
        return false;
    captureOn_ = false;
    if (auto* deleteButton = findChild<QAbstractButton*>(QStringLiteral("RadioButton1")))
        deleteButton->setChecked(true);
    for (auto& [number, p] : panels_)
        p->hide();
    return true;
}

void MainWindow::placeWindow()
{
    QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect work = s->availableGeometry();
    const QRect full = s->geometry();
    // The width is kept (the window-state file may have set it), within the screen and 800.
    const int w = std::min({width(), kMaxWindowWidth, work.width()});
    // The frame is known only once the window is shown; showEvent corrects for it.
    const int frameExtra = placed_ ? frameGeometry().height() - height() : 0;
    const int frameWidth = placed_ ? frameGeometry().width() - width() : 0;
    resize(w, work.height() - frameExtra);
    move(full.x() + full.width() / 2 - (w + frameWidth) / 2, work.top());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!placed_) {
        placed_ = true;
        QTimer::singleShot(0, this, [this] {
            if (frameGeometry().height() != height())
                placeWindow();
        });
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        formActivate();
}

void MainWindow::formActivate()
{
    // The undo snapshot lives in the session from the start; the marker records the first
    // activation for the settings that are applied only then.
    if (firstActivationMarker_[0] == '0')
        firstActivationMarker_[0] = '1';
    if (hooks.activated)
        hooks.activated();
}

bool MainWindow::event(QEvent* event)
{
    // Hints reach the user only through the status bar's first panel.
    if (event->type() == QEvent::StatusTip) {
        if (hints_)
            session_->status.setText(StatusPanels::Hint, static_cast<QStatusTipEvent*>(event)->tip().toStdString());
        return true;
    }
    if (event->type() == QEvent::ToolTip)
        return true;
    return QMainWindow::event(event);
}

void MainWindow::setHintsEnabled(bool on)
{
    hints_ = on;
    if (!on)
        session_->status.setText(StatusPanels::Hint, {});
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && watched == comboBox4_ && !comboBox4_->view()->isVisible()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (auto* b = qobject_cast<QToolButton*>(watched))
            speedButton10MouseMove(b, static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == panel20_) {
        // Double clicks on "Row:", "To:" and the bar itself reach the bar.
        speedButton90Click();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (running_) {
        // The run's loop is still on the stack: stop it and close once it has returned.
        session_->stopProcessing();
        closeAfterRun_ = true;
        event->ignore();
        return;
    }
    // The document may live in the spreadsheet surface: the editor takes it first, so that the
    // question to save, and the save itself, see the text as it is.
    if (delimiterSurfaceActive)
        carryText(*memo7Surface_, *editorSurface_);
    if (hooks.closeRequest && !hooks.closeRequest()) {
        event->ignore();
        return;
    }
    event->accept();
}

// ---- Operations and history -------------------------------------------------------------

void MainWindow::runOperation(const std::function<Outcome()>& operation, RunRecord record)
{
    if (refusedWhileBusy())
        return;
    running_ = true;
    struct Done {
        MainWindow* w;
        ~Done() { w->running_ = false; }
    } done{this};
    const std::uint64_t snapshots = session_->undoSnapshot.generation();
    textReplaced_ = false;
    // The Row/To restraint as the run reads it (the frame normalises the fields afterwards).
    const RowRestraint& rows = session_->rowRestraint;
    const ModeInfo* shownMode = modeByNumber(mode_);
    if (!record.command.empty() && shownMode && shownMode->rowTo && !rows.autoReset()) {
        record.command.insert(record.command.end(), {"--from", std::to_string(rows.from()), "--to",
                                                     std::to_string(rows.to())});
    }
    {
        RunScope run(*session_);
        const std::uint64_t writesBefore = editorSurface_->writeCount();
        Outcome outcome = Outcome::Refused;
        try {
            outcome = operation();
        } catch (const std::bad_alloc&) {
            notEnoughMemory();
        } catch (const std::length_error&) {
            notEnoughMemory();
        }
        // Clicks made while the result was written back (Stop Processing among them) still
        // belong to this run: they are handled now, while it is under way.
        QCoreApplication::processEvents();
        if (outcome == Outcome::Completed)
            showCaretAfterRun();
        // Only a run that replaced the text is a step; a run that left the text alone (a
        // refusal, a total, a search, a file tool) costs no Undo.
        const bool replaced = textReplaced_ || editorSurface_->writeCount() != writesBefore;
        if (replaced && session_->undoSnapshot.generation() != snapshots)
            session_->recordStep(stepOf(record));
        else
            session_->passOverSnapshot();
        if (outcome == Outcome::Completed)
            lastRun_ = std::move(record);
        updateUndoRedo();
    }
    // A stop that was pending and met no poll still waits; one the run took is gone.
    showStopPending();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainWindow::loadHistory(QComboBox* box, int fileNumber)
{
    if (box && hooks.loadHistory)
        hooks.loadHistory(box, fileNumber);
}

void MainWindow::saveHistory(QComboBox* box, int fileNumber)
{
    if (box && hooks.saveHistory)
        hooks.saveHistory(box, fileNumber);
}

// ---- Modes --------------------------------------------------------------------------------

ToolPanel* MainWindow::panel(int number) const
{
    auto it = panels_.find(number);
    return it == panels_.end() ? nullptr : it->second;
}

ToolPanel* MainWindow::visiblePanel() const
{
    for (const auto& [number, p] : panels_)
        if (!p->isHidden())
            return p;
    return nullptr;
}

void MainWindow::releaseGroupExcept(QToolButton* keep)
{
    // setChecked does not emit clicked, so the released button's handler does not run.
    for (QToolButton* b : group_)
        if (b != keep && b->isChecked())
            b->setChecked(false);
}

bool MainWindow::anyGroupButtonDown() const
{
    return std::any_of(group_.begin(), group_.end(), [](QToolButton* b) { return b->isChecked(); });
}

void MainWindow::showSelectorText(const QString& text)
{
    comboBox4_->setCurrentIndex(text.isEmpty() ? -1 : comboBox4_->findText(text, Qt::MatchExactly));
}

void MainWindow::resetIndividual(int mode)
{
    // 1. The editor in front, capture menu and Row/To bar off, Replace Special closed.
    richEdit3_->show();
    memo7_->hide();
    if (hooks.showScratchPad)
        hooks.showScratchPad(false);
    captureOn_ = false;
    panel20_->hide();
    if (hooks.closeReplaceSpecial)
        hooks.closeReplaceSpecial();
    // 2. Buttons that the spreadsheet surface or Find / Replace may have disabled.
    for (const char* name : kReenabledByModes)
        buttons_.at(QString::fromLatin1(name))->setEnabled(true);
    // 3. Totals unknown, selector empty.
    session_->status.resetTotals();
    showSelectorText({});
    // 4. The mode's panel alone.
    mode_ = mode;
    for (const ModeInfo& m : modes()) {
        ToolPanel* p = panel(m.panel);
        if (m.number == mode) {
            p->show();
            showSelectorText(QString::fromLatin1(m.name));
        } else {
            p->hide();
        }
    }
    // 5. The text comes back from the spreadsheet surface.
    if (delimiterSurfaceActive)
        setSpreadsheetSurface(false);
    emit panelShown();
}

void MainWindow::carryText(ScintillaSurface& from, ScintillaSurface& to)
{
    const TextPosition caret = from.caret();
    // The editor's own bytes go across in one piece, each line with its own break. A text that
    // is already there is left alone, so carrying back an unedited text changes nothing.
    if (to.utf8View() != from.utf8View() || to.commonBreak() != from.commonBreak() ||
        to.emptyLastLine() != from.emptyLastLine()) {
        to.setCommonBreak(from.commonBreak());
        // A long text goes across in pieces with the event loop let in between; the bytes are
        // copied first, as the other surface stays editable meanwhile.
        const std::string bytes(from.utf8View());
        to.setUtf8(bytes, [this] {
            host_.yield();
            return true;
        }, from.emptyLastLine());
    }
    to.setCaret(caret);
}

void MainWindow::setSpreadsheetSurface(bool active)
{
    // Entering, the Replace Special dialog has been closed by the mode selection.
    memo7_->setVisible(active);
    richEdit3_->setVisible(!active);
    for (const char* name : kDisabledOnSpreadsheet)
        buttons_.at(QString::fromLatin1(name))->setEnabled(!active);
    whileBusy([this, active] {
        if (active) {
            carryText(*editorSurface_, *memo7Surface_);
        } else {
            carryText(*memo7Surface_, *editorSurface_);
            // The hidden surface's copy is not needed until the text goes there again (it is
            // copied afresh then); kept, the window would hold the text twice.
            memo7Surface_->setUtf8(std::string_view());
        }
    });
    (active ? memo7Surface_ : editorSurface_)->focus();
    delimiterSurfaceActive = active;
}

void MainWindow::modeButtonClick(const ModeInfo& mode, bool down)
{
    if (down) {
        resetIndividual(mode.number);
        if (mode.number == kSpreadsheetMode)
            setSpreadsheetSurface(true);
        if (mode.rowTo)
            panel20_->show();
        if (mode.capture)
            captureOn_ = true;
    } else {
        resetIndividual(0);
    }
    // The fields keep their values only when the scratch pad was open over a panel.
    bool keepFields = false;
    switch (mode.returnPanelRule) {
    case ReturnPanelRule::Consulted:
        if (!down)
            scratchPadReturnPanel = 0;
        keepFields = scratchPadReturnPanel != 0;
        scratchPadReturnPanel = 0;
        break;
    case ReturnPanelRule::ZeroWhenUp:
        if (!down)
            scratchPadReturnPanel = 0;
        break;
    case ReturnPanelRule::Untouched:
        break;
    }
    panel(mode.panel)->modeButtonClicked(down, keepFields);
    if (down) {
        for (int file : mode.history)
            if (file != 0)
                loadHistory(findChild<QComboBox*>(QStringLiteral("PieComboBox%1").arg(file)), file);
    }
}

void MainWindow::resetAll()
{
    // The spreadsheet mode is released with the others: its text goes back into the editor.
    if (delimiterSurfaceActive)
        setSpreadsheetSurface(false);
    for (QToolButton* b : group_)
        if (b->objectName() != QLatin1String(kReadMeButton))
            b->setChecked(false);
    for (auto& [number, p] : panels_)
        if (number != kReadMePanel)
            p->hide();
    scratchPadReturnPanel = 0;
    panel20_->hide();
    richEdit3_->show();
    if (hooks.showScratchPad)
        hooks.showScratchPad(false);
    showSelectorText({});
    // Only Read Me can still be selected, and it does not use the capture menu.
    mode_ = buttons_.at(QString::fromLatin1(kReadMeButton))->isChecked() ? 56 : 0;
    captureOn_ = false;
    emit panelShown();
}

void MainWindow::comboBox4Change(int index)
{
    const auto entries = selectorEntries();
    if (index >= 0 && index < static_cast<int>(entries.size())) {
        const ModeInfo* m = modeByNumber(entries[static_cast<std::size_t>(index)].mode);
        if (busy() && modeChangeCopiesText(m->number)) {
            host_.beep();
            showSelectorText(mode_ ? QString::fromLatin1(modeByNumber(mode_)->name) : QString());
            return;
        }
        QToolButton* b = buttons_.at(QString::fromLatin1(m->button));
        releaseGroupExcept(b);
        b->setChecked(true);
        modeButtonClick(*m, true);
    }
    toolBar1_->setFocus();
}

void MainWindow::speedButton35Click(bool down)
{
    if (down) {
        if (hooks.showScratchPad)
            hooks.showScratchPad(true);
        if (ToolPanel* p = visiblePanel())
            scratchPadReturnPanel = p->number();
        for (auto& [number, p] : panels_)
            p->hide();
        emit panelShown();
        return;
    }
    if (hooks.showScratchPad)
        hooks.showScratchPad(false);
    if (scratchPadReturnPanel != 0) {
        if (ToolPanel* p = panel(scratchPadReturnPanel)) {
            p->show();
            // The mode button goes down without its handler, so the fields keep their values.
            if (const ModeInfo* m = modeByPanel(scratchPadReturnPanel))
                buttons_.at(QString::fromLatin1(m->button))->setChecked(true);
        }
    }
    scratchPadReturnPanel = 0;
    richEdit3_->setFocus();
    emit panelShown();
}

void MainWindow::speedButton10MouseMove(QToolButton* button, QPoint pos)
{
    if (!hints_ || anyGroupButtonDown())
        return;
    const int w = button->width();
    const int h = button->height();
    const bool nearEdge = pos.x() <= kHoverEdgeMargin || pos.y() <= kHoverEdgeMargin ||
                          pos.x() >= w - kHoverEdgeMargin || pos.y() >= h - kHoverEdgeMargin;
    auto it = buttonModes_.find(button);
    if (nearEdge || it == buttonModes_.end())
        showSelectorText({});
    else
        showSelectorText(QString::fromLatin1(it->second->name));
}

void MainWindow::setCommand(const QString& buttonName, std::function<void()> handler)
{
    QToolButton* b = buttons_.at(buttonName);
    connect(b, &QToolButton::clicked, this, [h = std::move(handler)] { h(); });
    b->show();
    updateSeparators();
}

QToolButton* MainWindow::toolButton(const QString& name) const
{
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::addEditor(QWidget* editor)
{
    editor->hide();
    static_cast<QGridLayout*>(editorArea_->layout())->addWidget(editor, 0, 0);
}

void MainWindow::addPanel(QWidget* panel)
{
    panel->hide();
    panelArea_->layout()->addWidget(panel);
}

void MainWindow::updateSeparators()
{
    // A separator shows only between two groups that both have a visible button.
    QWidget* pending = nullptr;
    bool seenButton = false;
    for (QWidget* w : toolbarItems_) {
        if (w->property("separator").toBool()) {
            w->hide();
            if (seenButton && !pending)
                pending = w;
        } else if (!w->isHidden()) {
            if (pending)
                pending->show();
            pending = nullptr;
            seenButton = true;
        }
    }
    // The separator before the selector always shows.
    if (pending)
        pending->show();
}

void MainWindow::notEnoughMemory()
{
    // The frame has dropped its work list on the way out, so the text is as it was.
    const ModeInfo* m = modeByNumber(mode_);
    host_.error("Not enough memory for " + std::string(m ? m->name : "this operation"));
}

void MainWindow::showCaretAfterRun()
{
    ScintillaSurface& surface = delimiterSurfaceActive ? *memo7Surface_ : *editorSurface_;
    surface.area().setFocus();
    surface.area().ensureCursorVisible();
    session_->recordCaret(surface);
}

void MainWindow::setDocumentName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(name.isEmpty() ? QString::fromLatin1(kTitle)
                                  : name + QStringLiteral(" - ") + QString::fromLatin1(kTitle));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString path = urls.front().toLocalFile();
    // The file opens after the drop has finished, so its questions are not asked inside it.
    QTimer::singleShot(0, this, [this, path] {
        if (fileDropped)
            fileDropped(path);
    });
}

// ---- Commands -----------------------------------------------------------------------------

bool MainWindow::refusedWhileRunning()
{
    return refusedWhileBusy();
}

bool MainWindow::refusedWhileBusy()
{
    const bool refused = busy();
    if (refused)
        host_.beep();
    return refused;
}

bool MainWindow::modeChangeCopiesText(int newMode) const
{
    return delimiterSurfaceActive || newMode == 79;
}

void MainWindow::whileBusy(const std::function<void()>& command)
{
    // The command lets the event loop run while it writes a long text: meanwhile the window
    // refuses other commands as during a run, and a close waits for it.
    const bool outer = running_;
    running_ = true;
    {
        struct Done {
            MainWindow* w;
            bool outer;
            ~Done() { w->running_ = outer; }
        } done{this, outer};
        command();
    }
    if (!outer && closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainWindow::speedButton4Click()
{
    if (refusedWhileRunning())
        return;
    whileBusy([this] { session_->undo(); });
    lastRun_.reset();
    updateUndoRedo();
}

void MainWindow::redoClick()
{
    if (refusedWhileRunning())
        return;
    whileBusy([this] { session_->redo(); });
    lastRun_.reset();
    updateUndoRedo();
}

namespace {

QString commandLineOf(const std::vector<std::string>& command)
{
    std::vector<std::string> words{"tabulex-cli"};
    words.insert(words.end(), command.begin(), command.end());
    return QString::fromStdString(shellCommandLine(words));
}

// A menu item's text shows an ampersand as it is.
QString menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

StepInfo MainWindow::stepOf(const RunRecord& record) const
{
    StepInfo step{stepName(record), {}};
    if (!record.command.empty())
        step.commands.push_back({record.command, record.fieldFiles});
    return step;
}

QString MainWindow::copiedCommandLine(std::string* name) const
{
    if (lastRun_) {
        *name = stepName(*lastRun_);
        return lastRun_->command.empty() ? QString() : commandLineOf(lastRun_->command);
    }
    const StepInfo* step = session_->history.newestStep();
    if (!step)
        return {};
    *name = step->name;
    // A step of several commands (a recipe) is their pipe.
    QStringList commands;
    for (const StepCommand& c : step->commands)
        commands << commandLineOf(c.words);
    return commands.join(QStringLiteral(" | "));
}

QString MainWindow::lastCommandLine() const
{
    std::string name;
    return copiedCommandLine(&name);
}

void MainWindow::copyCommandLineClick()
{
    std::string name;
    const QString command = copiedCommandLine(&name);
    if (command.isEmpty()) {
        host_.beep();
        session_->status.setText(StatusPanels::Hint, name.empty() ? "No operation has run: no command line to copy."
                                                                  : name + " has no command line to copy.");
        return;
    }
    host_.setClipboardText(command.toStdString());
}

void MainWindow::addHistoryItems(QMenu* menu)
{
    menu->addSeparator();
    auto add = [this, menu](const char* name, void (MainWindow::*handler)()) {
        QAction* a = menu->addAction(QString(), this, handler);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    add("UndoItem", &MainWindow::speedButton4Click);
    add("RedoItem", &MainWindow::redoClick);
    add("CopyCommandItem", &MainWindow::copyCommandLineClick)->setText(QStringLiteral("Copy as Command Line"));
    showHistoryItems(menu);
}

void MainWindow::showHistoryItems(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String("UndoItem")) {
            a->setText(menuText(toolButton(QStringLiteral("SpeedButton4"))->statusTip()));
        } else if (a->objectName() == QLatin1String("RedoItem")) {
            a->setText(menuText(toolButton(QStringLiteral("RedoButton"))->statusTip()));
            a->setEnabled(session_->canRedo());
        } else if (a->objectName() == QLatin1String("CopyCommandItem")) {
            a->setEnabled(!lastCommandLine().isEmpty());
        }
    }
}

void MainWindow::saveStepsClick()
{
    // Typing since the last step is part of the shown text: it becomes a step first.
    session_->keepTyping(*editorSurface_);
    session_->keepTyping(*memo7Surface_);
    updateUndoRedo();
    const std::vector<const StepInfo*> steps = session_->history.madeSteps();
    if (std::none_of(steps.begin(), steps.end(), [](const StepInfo* s) { return !s->commands.empty(); })) {
        host_.warn("No operation has run since the document was opened or saved.");
        return;
    }
    std::optional<QString> name = recipeSaveName ? recipeSaveName()
                                                 : std::optional<QString>(QFileDialog::getSaveFileName(
                                                       this, QStringLiteral("Save Steps as Recipe"), QString(),
                                                       QStringLiteral("Recipes (*.tbr)")));
    if (!name || name->isEmpty())
        return;
    // The dialog asked about the name chosen; the files written beside it, and the name with
    // the extension added, are asked about here.
    std::vector<std::string> existing;
    if (QFileInfo(*name).suffix().isEmpty()) {
        *name += QStringLiteral(".tbr");
        if (QFileInfo::exists(*name))
            existing.push_back(QFileInfo(*name).fileName().toStdString());
    }
    for (const std::filesystem::path& step : stepFiles(*name))
        if (std::filesystem::exists(step))
            existing.push_back(step.filename().string());
    if (!existing.empty()) {
        std::string list;
        for (const std::string& file : existing)
            list += (list.empty() ? "" : ", ") + file;
        const std::string question = existing.size() == 1 ? list + " already exists.  Replace it?"
                                                           : "These files already exist: " + list + ".  Replace them?";
        if (host_.ask(question, Buttons::YesNo, PointerMove::DesktopCentre) != Answer::Yes)
            return;
    }
    std::vector<std::string> left;
    try {
        left = writeRecipe(*name);
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    if (!left.empty()) {
        std::string names;
        for (const std::string& n : left)
            names += (names.empty() ? "" : ", ") + n;
        host_.warn("The recipe leaves out the steps that have no command line: " + names + ".");
    }
}

std::vector<std::filesystem::path> MainWindow::stepFiles(const QString& path) const
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    const std::string base = file.stem().string();
    std::vector<std::filesystem::path> out;
    std::size_t n = 0;
    for (const StepInfo* step : session_->history.madeSteps()) {
        for (const StepCommand& command : step->commands) {
            ++n;
            for (std::size_t field = 0; field < command.fieldFiles.size(); ++field)
                out.push_back(file.parent_path() / (base + ".step" + std::to_string(n) +
                                                    (field > 0 ? "-" + std::to_string(field + 1) : std::string()) +
                                                    ".txt"));
        }
    }
    return out;
}

std::vector<std::string> MainWindow::writeRecipe(const QString& path)
{
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    const std::vector<std::filesystem::path> files = stepFiles(path);
    std::string body;
    std::vector<std::string> left;
    std::size_t n = 0;
    std::size_t next = 0;
    for (const StepInfo* step : session_->history.madeSteps()) {
        if (step->commands.empty()) {
            left.push_back(step->name);
            body += "# left out, no command line: " + step->name + "\n";
            continue;
        }
        for (const StepCommand& command : step->commands) {
            ++n;
            std::vector<std::string> words = command.words;
            for (const auto& [word, text] : command.fieldFiles) {
                // Named relative to the recipe, which reads it from its own folder.
                const std::filesystem::path& name = files.at(next++);
                writeFileBytes(name.string(), text);
                words.at(word) = name.filename().string();
            }
            body += shellCommandLine(words) + "\n";
        }
    }
    writeFileBytes(file.string(), "# Tabulex recipe: " + std::to_string(n) + (n == 1 ? " step\n" : " steps\n") + body);
    return left;
}

namespace {

// The commands of a recipe file, one a step, with the files of its --block-file and --list-file
// named absolutely (a recipe reads them relative to its own folder), so that they run the same
// from a recipe saved elsewhere.
std::vector<StepCommand> recipeCommands(const QString& path)
{
    std::vector<StepCommand> commands;
    std::string text;
    try {
        text = readFileBytes(QFile::encodeName(path).toStdString());
    } catch (const FileError&) {
        return commands;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    auto absolute = [&folder](const std::string& file) {
        if (file.empty() || file == "-" || QDir::isAbsolutePath(QString::fromStdString(file)))
            return file;
        return QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(file))).toStdString();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::vector<std::string> words;
        try {
            words = splitShellWords(line);
        } catch (const std::invalid_argument&) {
            continue;  // the recipe ran, so this cannot be; a line that is no step is skipped
        }
        if (words.empty())
            continue;
        for (std::size_t i = 1; i < words.size(); ++i) {
            for (const char* option : {"--block-file", "--list-file"}) {
                const std::string prefix = std::string(option) + "=";
                if (words[i] == option && i + 1 < words.size())
                    words[i + 1] = absolute(words[i + 1]);
                else if (words[i].rfind(prefix, 0) == 0)
                    words[i] = prefix + absolute(words[i].substr(prefix.size()));
            }
        }
        commands.push_back({std::move(words), {}});
    }
    return commands;
}

}  // namespace

void MainWindow::runRecipeClick()
{
    if (refusedWhileBusy())
        return;
    const std::optional<QString> name =
        recipeOpenName ? recipeOpenName()
                       : std::optional<QString>(QFileDialog::getOpenFileName(
                             this, QStringLiteral("Run Recipe"), QString(), QStringLiteral("Recipes (*.tbr);;All files (*)")));
    if (name && !name->isEmpty())
        runRecipe(*name);
}

void MainWindow::runRecipe(const QString& path)
{
    if (refusedWhileBusy())
        return;
    ScintillaSurface& target = delimiterSurfaceActive ? *memo7Surface_ : *editorSurface_;
    QTemporaryDir work;
    if (!work.isValid()) {
        host_.error(cannotCreateMessage(QDir::tempPath().toStdString()));
        return;
    }
    const QString input = work.filePath(QStringLiteral("text.txt"));
    const QString output = work.filePath(QStringLiteral("result.txt"));
    try {
        writeFileBytes(QFile::encodeName(input).toStdString(), target.utf8View());
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tabulex-cli");
    if (!QFileInfo(program).isExecutable())
        program = QStringLiteral("tabulex-cli");
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TABULEX_STEP_LINES"), QStringLiteral("1"));
    cli.setProcessEnvironment(environment);
    cli.setProgram(program);
    cli.setArguments({QStringLiteral("recipe"), QStringLiteral("--file"), path, input, QStringLiteral("-o"), output});

    running_ = true;
    struct Done {
        MainWindow* w;
        ~Done() { w->running_ = false; }
    } done{this};
    RunScope run(*session_);
    cli.start();
    if (!cli.waitForStarted()) {
        host_.error("Cannot run " + program.toStdString());
        return;
    }
    // Progress "step i of n" from the program's step lines; its other lines are its messages.
    QString messages;
    QByteArray pending;
    bool stopped = false;
    static const QRegularExpression stepLine(QStringLiteral("^step (\\d+) of (\\d+)$"));
    auto readLines = [&] {
        pending += cli.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QRegularExpressionMatch m = stepLine.match(line);
            if (m.hasMatch()) {
                host_.showProgress(m.captured(2).toLongLong());
                host_.setProgress(m.captured(1).toLongLong());
                session_->status.setText(StatusPanels::Hint, line.toStdString());
            } else {
                messages += line + QLatin1Char('\n');
            }
        }
    };
    // The program's end is read from its state: once it has ended while the events were handled,
    // waitForFinished() answers false at once, every time.
    while (cli.state() != QProcess::NotRunning) {
        cli.waitForFinished(20);
        readLines();
        QCoreApplication::processEvents();
        if (session_->stopRequest.raised() && !stopped) {
            stopped = true;
            cli.terminate();
        }
    }
    readLines();
    host_.hideProgress();
    session_->status.setText(StatusPanels::Hint, {});
    if (stopped || cli.exitCode() == 3) {
        session_->stopProcess();
        return;
    }
    if (cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        host_.warn(messages.trimmed().toStdString());
        return;
    }
    std::string result;
    try {
        result = readFileBytes(QFile::encodeName(output).toStdString());
    } catch (const FileError& e) {
        host_.error(e.what());
        return;
    }
    session_->snapshotFrom(target);
    target.setUtf8Text(result);
    // One step to undo; its commands are the recipe's, so that they join the saved steps.
    const std::string stepName = "Run Recipe " + QFileInfo(path).fileName().toStdString();
    session_->recordStep(StepInfo{stepName, recipeCommands(path)});
    lastRun_ = RunRecord{stepName, {"recipe", "--file", QFileInfo(path).absoluteFilePath().toStdString()}, {}};
    updateUndoRedo();
    if (!messages.trimmed().isEmpty())
        host_.warn(messages.trimmed().toStdString());
}

void MainWindow::documentSaved()
{
    // The typing is in the saved text too: it becomes a step before the mark.
    session_->keepTyping(*editorSurface_);
    session_->keepTyping(*memo7Surface_);
    session_->history.mark();
    updateUndoRedo();
}

void MainWindow::documentReplaced()
{
    session_->forgetUndo();
    lastRun_.reset();
    updateUndoRedo();
}

void MainWindow::updateUndoRedo()
{
    auto label = [](const char* command, const std::string& step) {
        return step.empty() ? QString::fromLatin1(command)
                            : QString::fromLatin1(command) + QLatin1Char(' ') + QString::fromStdString(step);
    };
    QToolButton* undo = toolButton(QStringLiteral("SpeedButton4"));
    undo->setStatusTip(label("Undo", session_->undoName()));
    undo->setAccessibleName(undo->statusTip());
    QToolButton* redo = toolButton(QStringLiteral("RedoButton"));
    redo->setStatusTip(label("Redo", session_->redoName()));
    redo->setAccessibleName(redo->statusTip());
    redo->setEnabled(session_->canRedo());
}

std::string MainWindow::stepName(const RunRecord& record) const
{
    if (!record.name.empty())
        return record.name;
    if (!record.command.empty())
        return commandStepName(record.command);
    const ModeInfo* m = modeByNumber(mode_);
    return m ? m->name : std::string();
}

void MainWindow::speedButton77Click()
{
    // A request made while nothing runs stays pending for the next run, shown by the button
    // staying down; a second click withdraws it.
    if (!busy() && session_->stopRequest.raised())
        session_->stopRequest.lower();
    else
        session_->stopProcessing();
    showStopPending();
}

void MainWindow::showStopPending()
{
    buttons_.at(QStringLiteral("SpeedButton77"))->setChecked(!session_->runUnderWay() && session_->stopRequest.raised());
}

void MainWindow::speedButton81Click()
{
    session_->toTop();
}

void MainWindow::speedButton58Click()
{
    session_->toBottom();
}

void MainWindow::speedButton59Click()
{
    if (refusedWhileRunning())
        return;
    session_->clear();
    updateUndoRedo();
}

void MainWindow::speedButton90Click()
{
    session_->resetRowToFields();
}

void MainWindow::speedButton92Click()
{
    close();
}

void MainWindow::sendControlKey(int key)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(target, &release);
}

void MainWindow::fisHotKey1HotKey()
{
    sendControlKey(Qt::Key_Home);
}

void MainWindow::fisHotKey2HotKey()
{
    sendControlKey(Qt::Key_End);
}

// ---- Capture menu -------------------------------------------------------------------------

void MainWindow::popupMenu1Popup()
{
    static constexpr CaptureLayout kEveryItem{{}, {}, {}, {true, true, nullptr, kToField, false}};
    const ToolPanel* p = visiblePanel();
    const ModeInfo* m = p ? modeByPanel(p->number()) : nullptr;
    arranged_ = m ? m->captureLayout : kEveryItem;

    auto arrange = [](QAction* a, const CaptureItem& item, const char* caption) {
        a->setVisible(item.shown);
        a->setEnabled(item.enabled);
        a->setText(QString::fromLatin1(item.caption ? item.caption : caption));
    };
    arrange(colPos11_, arranged_.beginColumn, "Begin Column");
    arrange(colPos21_, arranged_.endColumn, "End    Column");
    arrange(rowPos11_, arranged_.beginRow, "Begin Row");
    arrange(rowPos21_, arranged_.endRow, "End    Row");
    const bool columns = arranged_.beginColumn.shown || arranged_.endColumn.shown;
    const bool rows = arranged_.beginRow.shown || arranged_.endRow.shown;
    rowBreak_->setVisible(arranged_.breakBeforeRows && columns && rows);
    showHistoryItems(popupMenu1_);
}

void MainWindow::setField(const char* name, long long value)
{
    if (auto* field = findChild<NumberEdit*>(QString::fromLatin1(name)))
        field->setValue(value);
}

void MainWindow::fillFromCapture(const CaptureItem& item, bool alsoRow)
{
    const CaretRecord& c = session_->caretRecord;
    const auto row = static_cast<long long>(c.row) + 1;
    const auto column = static_cast<long long>(c.column) + 1;
    if (item.field)
        setField(item.field, item.fillsColumn ? column : row);
    if (alsoRow)
        setField(kRowField, row);
}

void MainWindow::colPos11Click()
{
    fillFromCapture(arranged_.beginColumn, false);
}

void MainWindow::colPos21Click()
{
    fillFromCapture(arranged_.endColumn, false);
}

void MainWindow::rowPos11Click()
{
    fillFromCapture(arranged_.beginRow, true);
}

void MainWindow::rowPos21Click()
{
    fillFromCapture(arranged_.endRow, false);
}

}  // namespace tabulex::ui
