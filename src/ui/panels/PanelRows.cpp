/*
 * Turns a filled row layout into two stacked rows by emptying it, dealing its items out again in
 * their old order and putting the stack back into the same row.
 */
#include "ui/panels/PanelRows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <vector>

namespace tabulex::ui {

void wrapRowAt(QHBoxLayout* row, QWidget* first)
{
    const int at = row->indexOf(first);
    if (at < 0)
        return;
    std::vector<QLayoutItem*> items;
    while (row->count() > 0)
        items.push_back(row->takeAt(0));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(row->spacing());
    auto* top = new QHBoxLayout;
    auto* bottom = new QHBoxLayout;
    for (QHBoxLayout* r : {top, bottom})
        r->setSpacing(row->spacing());
    for (std::size_t i = 0; i < items.size(); ++i)
        (static_cast<int>(i) < at ? top : bottom)->addItem(items[i]);
    top->addStretch();
    // A row that already ends in a spacer gets no second stretch.
    if (items.empty() || !items.back()->spacerItem())
        bottom->addStretch();
    rows->addLayout(top);
    rows->addLayout(bottom);
    row->addLayout(rows);
}

}  // namespace tabulex::ui
