// The main window's toolbar: its mode and command buttons in their order, the separators
// between groups, the operation selector's place, the hover naming of modes and the plain
// commands To Top, To Bottom and Quit.
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QToolButton>

#include "ui/FlowLayout.h"
#include "ui/Glyphs.h"
#include "ui/MainWindowShared.h"
#include "ui/ProgressPie.h"

namespace tabulex::ui {

namespace {

// Fills the toolbar from left to right: mode buttons, Scratch Pad, command buttons, Block
// Selection, the operation selector, the progress pie and the Row/To bar. addButton() files each
// button under its name in buttons_ and in display order in toolbarItems_, the list
// updateSeparators() walks to decide which gaps show. Commands with no handler start hidden, and
// setCommand() later connects and shows them, so buildToolbar() has to run first. Mode buttons and
// Scratch Pad share group_, where pressing one releases the others.
constexpr int kIconSize = 24;

constexpr int kHoverEdgeMargin = 5;

constexpr const char* kCourierButton = "SpeedButton21";

// Command buttons of the toolbar in their order; 0 names a gap. Buttons without a handler
// belong to later features and stay hidden until setCommand() connects them.
struct CommandButton {
    // A null name makes the row a gap. Hints are read as UTF-8, since some contain an ellipsis
    // character.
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
    {"SpeedButton4", "Undo", &MainWindow::undoClick},
    {"RedoButton", "Redo", &MainWindow::redoClick},
    {"SpeedButton77", "Stop Processing", &MainWindow::stopClick},
    {"SpeedButton81", "To Top", &MainWindow::toTopClick},
    {"SpeedButton58", "To Bottom", &MainWindow::toBottomClick},
    {"SpeedButton59", "Clear", &MainWindow::clearClick},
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
    {"SpeedButton92", "Quit", &MainWindow::quitClick},
};

// The "separator" property is what tells these lines from buttons in updateSeparators().
QFrame* makeSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(6, kButtonSize);
    line->setProperty("separator", true);
    return line;
}

}  // namespace

// Creates and registers a button but does not lay it out. The caller adds it to the layout, in the
// same order as the calls, because toolbarItems_ has to match what is seen.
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
    // The cut removes the 11 characters of "SpeedButton", so SpeedButton77 would read 77.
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
        // The result is used unchecked, so each nonzero number in the order must belong to a known
        // mode.
        const ModeInfo* m = modeByNumber(number);
        QToolButton* b = addButton(toolbar, QString::fromLatin1(m->button), QString::fromLatin1(m->name), true);
        // Without tracking, Qt reports mouse moves only while a mouse button is held, and hover
        // naming would see none.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        group_.push_back(b);
        buttonModes_[b] = m;
        // clicked arrives after the button has toggled, so down is already the new state. A
        // refused click must therefore put the old one back; setChecked() does not emit clicked,
        // so this handler is not entered again. A button going up counts as a change to mode 0.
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
    // Scratch Pad joins the group but not buttonModes_, as it has no ModeInfo.
    group_.push_back(pad);
    connect(pad, &QToolButton::clicked, this, [this, pad](bool down) {
        if (down)
            releaseGroupExcept(pad);
        scratchPadClick(down);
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
    // This button is checkable yet outside group_, so it can stay down together with a mode
    // button.
    flow->addWidget(block);
    // Stop Processing stays down while its request waits for the next run.
    buttons_.at(QStringLiteral("SpeedButton77"))->setCheckable(true);
    // This must follow the command loop: operator[] would insert a null pointer for a name not yet
    // registered.
    buttons_[QString::fromLatin1(kCourierButton)]->setMouseTracking(true);
    buttons_[QString::fromLatin1(kCourierButton)]->installEventFilter(this);
    separator();

    selector_ = new QComboBox(toolbar);
    selector_->setObjectName(QStringLiteral("ComboBox4"));
    for (const SelectorEntry& e : selectorEntries())
        selector_->addItem(QString::fromLatin1(e.text));
    selector_->setMaxVisibleItems(static_cast<int>(selectorEntries().size()));
    // No entry is selected at the start.
    selector_->setCurrentIndex(-1);
    selector_->setMinimumContentsLength(26);
    selector_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selector_->setFixedHeight(kButtonSize - 2);
    // Scrolling over the selector never switches modes (only its open list scrolls).
    selector_->installEventFilter(this);
    // activated is emitted for a user's choice only, so setting the index from code does not call
    // selectorChange().
    connect(selector_, &QComboBox::activated, this, &MainWindow::selectorChange);
    flow->addWidget(selector_);

    // The pie and the Row/To bar keep their place while hidden, so the toolbar does not jump.
    pie_ = new ProgressPie(toolbar);
    QSizePolicy keep = pie_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    pie_->setSizePolicy(keep);
    pie_->hide();
    flow->addWidget(pie_);

    // The cast holds because buildRowToBar() creates a QFrame, though it returns a QWidget
    // pointer.
    rowToBar_ = static_cast<QFrame*>(buildRowToBar());
    keep = rowToBar_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    rowToBar_->setSizePolicy(keep);
    rowToBar_->hide();
    flow->addWidget(rowToBar_);
    updateSeparators();
}

// The name must already be registered, or at() throws. Each call adds a connection, so a second
// handler for the same button runs as well as the first.
void MainWindow::setCommand(const QString& buttonName, std::function<void()> handler)
{
    QToolButton* b = buttons_.at(buttonName);
    connect(b, &QToolButton::clicked, this, [h = std::move(handler)] { h(); });
    b->show();
    updateSeparators();
}

// Unlike setCommand(), an unknown name is answered with null here.
QToolButton* MainWindow::toolButton(const QString& name) const
{
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::updateSeparators()
{
    // A separator shows only between two groups that both have a visible button.
    QWidget* pending = nullptr;
    bool seenButton = false;
    // For button, separator, hidden button, separator, button, the first separator becomes
    // pending, the second stays hidden, and the last button shows the first one.
    for (QWidget* w : toolbarItems_) {
        if (w->property("separator").toBool()) {
            w->hide();
            if (seenButton && !pending)
                pending = w;
        } else if (!w->isHidden()) {
            // The test is isHidden(), not isVisible(), because children of a window not yet shown
            // are not visible, though they were never hidden themselves.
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

// Names the mode under the pointer in the selector, but only while hints are on and no group
// button is down, so a chosen mode's text is not overwritten.
void MainWindow::modeButtonHover(QToolButton* button, QPoint pos)
{
    if (!hints_ || anyGroupButtonDown())
        return;
    const int w = button->width();
    const int h = button->height();
    // On a 28 pixel button the name shows for x and y from 6 to 22; the rim around that clears the
    // text.
    const bool nearEdge = pos.x() <= kHoverEdgeMargin || pos.y() <= kHoverEdgeMargin ||
                          pos.x() >= w - kHoverEdgeMargin || pos.y() >= h - kHoverEdgeMargin;
    auto it = buttonModes_.find(button);
    if (nearEdge || it == buttonModes_.end())
        showSelectorText({});
    else
        showSelectorText(QString::fromLatin1(it->second->name));
}

void MainWindow::toTopClick()
{
    session_->toTop();
}

void MainWindow::toBottomClick()
{
    session_->toBottom();
}

// close() sends a close event, which the window can still refuse.
void MainWindow::quitClick()
{
    close();
}

}  // namespace tabulex::ui
