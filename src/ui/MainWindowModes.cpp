// Mode switching: the mode buttons, the operation selector and the scratch pad button decide
// which tool panel shows, which buttons are enabled and whether the capture menu and the
// Row/To bar are on.
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QToolButton>
#include <algorithm>

#include "ui/MainWindowShared.h"

namespace tabulex::ui {

namespace {

constexpr int kSpreadsheetMode = 79;

constexpr const char* kReadMeButton = "SpeedButton56";

// Buttons that a mode selection enables again (the spreadsheet surface and the Find / Replace
// dialog disable them).
constexpr const char* kReenabledByModes[] = {"SpeedButton5",  "SpeedButton25", "SpeedButton26",
                                             "SpeedButton30", "SpeedButton35", "SpeedButton48",
                                             "SpeedButton80"};

}  // namespace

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
    selector_->setCurrentIndex(text.isEmpty() ? -1 : selector_->findText(text, Qt::MatchExactly));
}

void MainWindow::resetIndividual(int mode)
{
    // 1. The editor in front, capture menu and Row/To bar off, Replace Special closed.
    editor_->show();
    spreadsheet_->hide();
    if (hooks.showScratchPad)
        hooks.showScratchPad(false);
    captureOn_ = false;
    rowToBar_->hide();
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

void MainWindow::modeButtonClick(const ModeInfo& mode, bool down)
{
    if (down) {
        resetIndividual(mode.number);
        if (mode.number == kSpreadsheetMode)
            setSpreadsheetSurface(true);
        if (mode.rowTo)
            rowToBar_->show();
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
    rowToBar_->hide();
    editor_->show();
    if (hooks.showScratchPad)
        hooks.showScratchPad(false);
    showSelectorText({});
    // Only Read Me can still be selected, and it does not use the capture menu.
    mode_ = buttons_.at(QString::fromLatin1(kReadMeButton))->isChecked() ? 56 : 0;
    captureOn_ = false;
    emit panelShown();
}

void MainWindow::selectorChange(int index)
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
    toolbar_->setFocus();
}

void MainWindow::scratchPadClick(bool down)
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
    editor_->setFocus();
    emit panelShown();
}

bool MainWindow::modeChangeCopiesText(int newMode) const
{
    return delimiterSurfaceActive || newMode == 79;
}

}  // namespace tabulex::ui
