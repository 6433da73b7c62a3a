// The capture menu of the editors' right click: Begin / End Column and Row fill the shown
// panel's fields from the caret, arranged as the panel's mode asks.
#include "ui/MainWindow.h"

#include <QAction>
#include <QMenu>

#include "ui/NumberEdit.h"

namespace tabulex::ui {

// Builds one right-click menu that the editor and the spreadsheet share, and turns a click in it
// into numbers in the shown panel's fields. Each opening runs captureMenuPopup, which picks the
// layout for the visible panel and keeps it in arranged_. The click handlers then read arranged_
// together with the session's caret record, so the popup step has to come before a click for the
// right fields to be filled.
void MainWindow::buildCaptureMenu()
{
    captureMenu_ = new QMenu(this);
    captureMenu_->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [this](const char* name, const char* caption, void (MainWindow::*handler)()) {
        QAction* a = captureMenu_->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    beginColumn_ = add("ColPos11", "Begin Column", &MainWindow::beginColumnClick);
    endColumn_ = add("ColPos21", "End    Column", &MainWindow::endColumnClick);
    // Menus have no column break; a separator stands in its place.
    rowBreak_ = captureMenu_->addSeparator();
    beginRow_ = add("RowPos11", "Begin Row", &MainWindow::beginRowClick);
    endRow_ = add("RowPos21", "End    Row", &MainWindow::endRowClick);
    addHistoryItems(captureMenu_);
    connect(captureMenu_, &QMenu::aboutToShow, this, &MainWindow::captureMenuPopup);

    // captureOn_ is read at each request, so a mode switch turns the menu on or off without
    // setting the providers again.
    auto provider = [this]() -> QMenu* { return captureOn_ ? captureMenu_ : nullptr; };
    editor_->captureMenu = provider;
    spreadsheet_->captureMenu = provider;
}

void MainWindow::captureMenuPopup()
{
    static constexpr CaptureLayout kEveryItem{{}, {}, {}, {true, true, nullptr, kToField, false}};
    const ToolPanel* p = visiblePanel();
    const ModeInfo* m = p ? modeByPanel(p->number()) : nullptr;
    // With no visible panel, or a panel that belongs to no mode, the fallback layout applies.
    arranged_ = m ? m->captureLayout : kEveryItem;

    auto arrange = [](QAction* a, const CaptureItem& item, const char* caption) {
        a->setVisible(item.shown);
        a->setEnabled(item.enabled);
        a->setText(QString::fromLatin1(item.caption ? item.caption : caption));
    };
    arrange(beginColumn_, arranged_.beginColumn, "Begin Column");
    arrange(endColumn_, arranged_.endColumn, "End    Column");
    arrange(beginRow_, arranged_.beginRow, "Begin Row");
    arrange(endRow_, arranged_.endRow, "End    Row");
    const bool columns = arranged_.beginColumn.shown || arranged_.endColumn.shown;
    const bool rows = arranged_.beginRow.shown || arranged_.endRow.shown;
    // The separator needs a shown item on both sides, so a layout with columns alone does not end
    // in a stray line.
    rowBreak_->setVisible(arranged_.breakBeforeRows && columns && rows);
    showHistoryItems(captureMenu_);
}

void MainWindow::setField(const char* name, long long value)
{
    // A name that matches no NumberEdit under this window changes nothing.
    if (auto* field = findChild<NumberEdit*>(QString::fromLatin1(name)))
        field->setValue(value);
}

void MainWindow::fillFromCapture(const CaptureItem& item, bool alsoRow)
{
    const CaretRecord& c = session_->caretRecord;
    // The record counts from 0 and the fields from 1: a caret at row 0, column 4 gives row 1 and
    // column 5.
    const auto row = static_cast<long long>(c.row) + 1;
    const auto column = static_cast<long long>(c.column) + 1;
    if (item.field)
        setField(item.field, item.fillsColumn ? column : row);
    if (alsoRow)
        setField(kRowField, row);
}

void MainWindow::beginColumnClick()
{
    fillFromCapture(arranged_.beginColumn, false);
}

void MainWindow::endColumnClick()
{
    fillFromCapture(arranged_.endColumn, false);
}

void MainWindow::beginRowClick()
{
    // Begin Row alone also writes the row to kRowField, even when its own item names no field.
    fillFromCapture(arranged_.beginRow, true);
}

void MainWindow::endRowClick()
{
    fillFromCapture(arranged_.endRow, false);
}

}  // namespace tabulex::ui
