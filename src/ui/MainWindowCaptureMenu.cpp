// The capture menu of the editors' right click: Begin / End Column and Row fill the shown
// panel's fields from the caret, arranged as the panel's mode asks.
#include "ui/MainWindow.h"

#include <QAction>
#include <QMenu>

#include "ui/NumberEdit.h"

namespace tabulex::ui {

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
