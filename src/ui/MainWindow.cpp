// The main window's frame: it builds the window from its rooms (toolbar, panels, editors,
// status bar), wires the session to the fields and editors, places the window on the screen and
// answers its events (activation, hints, close, the F11 / F12 keys).
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/ColumnPointing.h"
#include "ui/MainWindowShared.h"
#include "ui/NumberEdit.h"
#include "ui/StatusPanel.h"

namespace tabulex::ui {

namespace {

constexpr int kMaxWindowWidth = 800;

constexpr const char* kTitle = "Tabulex v5.37";

constexpr const char* kSpreadsheetButton = "SpeedButton79";

constexpr int kSpreadsheetPanel = 27;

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
    editor_ = new TextArea(QStringLiteral("RichEdit3"), editorArea);
    spreadsheet_ = new TextArea(QStringLiteral("Memo7"), editorArea);
    editorGrid->addWidget(editor_, 0, 0);
    editorGrid->addWidget(spreadsheet_, 0, 0);  // fills the editor's area when shown
    spreadsheet_->hide();
    editorSurface_ = std::make_unique<ScintillaSurface>(*editor_);
    spreadsheetSurface_ = std::make_unique<ScintillaSurface>(*spreadsheet_);
    session_ = std::make_unique<Session>(*editorSurface_, *spreadsheetSurface_, host_);
    // A long read of a surface for a run lets the event loop in between its pieces.
    editorSurface_->yieldWhileReading = [this] { host_.yield(); };
    spreadsheetSurface_->yieldWhileReading = [this] { host_.yield(); };

    toolbar_ = new QWidget(central);
    toolbar_->setObjectName(QStringLiteral("ToolBar1"));
    toolbar_->setFocusPolicy(Qt::ClickFocus);
    buildToolbar(toolbar_);
    column->addWidget(toolbar_);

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
    connect(f12, &QShortcut::activated, this, &MainWindow::toStartKey);
    auto* f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setObjectName(QStringLiteral("fisHotKey2"));
    connect(f11, &QShortcut::activated, this, &MainWindow::toEndKey);

    pointing_ = new ColumnPointing(*this);
}

MainWindow::~MainWindow()
{
    // What follows the editors and fields goes before them.
    delete pointing_;
    pointing_ = nullptr;
    // The editors and fields go first, while the session their signals reach still exists.
    editorSurface_->onChanged = nullptr;
    spreadsheetSurface_->onChanged = nullptr;
    delete takeCentralWidget();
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
    connect(editor_, &TextArea::mouseReleased, this, [this] {
        session_->recordCaret(*editorSurface_);
        session_->status.setText(StatusPanels::TotalChrToCursor, "Total Chr to Cursor = ?");
        if (hooks.editorMouseUp)
            hooks.editorMouseUp();
    });
    connect(editor_, &TextArea::keyDown, this, [this] { session_->recordCaret(*editorSurface_); });
    // One timeline in both editors: Ctrl+Z is Undo, Ctrl+Y and Ctrl+Shift+Z are Redo, whether
    // the typing or an operation comes next; the right-click menu has them too.
    connect(editor_, &QsciScintilla::textChanged, this, [this] {
        if (!running_)
            updateUndoRedo();
    });
    connect(spreadsheet_, &QsciScintilla::textChanged, this, [this] {
        if (!running_)
            updateUndoRedo();
    });
    for (TextArea* area : {editor_, spreadsheet_}) {
        area->undoOverride = [this] {
            undoClick();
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
    connect(editor_, &TextArea::keyUp, this, [this] { session_->recordCaret(*editorSurface_); });
    connect(spreadsheet_, &TextArea::mouseReleased, this, [this] { session_->recordCaret(*spreadsheetSurface_); });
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
    if (event->type() == QEvent::Wheel && watched == selector_ && !selector_->view()->isVisible()) {
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (auto* b = qobject_cast<QToolButton*>(watched))
            modeButtonHover(b, static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == rowToBar_) {
        // Double clicks on "Row:", "To:" and the bar itself reach the bar.
        resetRowToClick();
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
        carryText(*spreadsheetSurface_, *editorSurface_);
    if (hooks.closeRequest && !hooks.closeRequest()) {
        event->ignore();
        return;
    }
    event->accept();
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

void MainWindow::setDocumentName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    setWindowTitle(name.isEmpty() ? QString::fromLatin1(kTitle)
                                  : name + QStringLiteral(" - ") + QString::fromLatin1(kTitle));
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

void MainWindow::toStartKey()
{
    sendControlKey(Qt::Key_Home);
}

void MainWindow::toEndKey()
{
    sendControlKey(Qt::Key_End);
}

}  // namespace tabulex::ui
