/*
 * Reorders the session's lines in three ways from one column field: ascending, descending or
 * reversed. Both sort buttons meet in one method and differ only by a flag, while the reverse
 * button has its own. Each path hands the host the operation and a matching command.
 */
#include "ui/panels/SortPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/Reorder.h"
#include "ops/lines/Sort.h"
#include "ui/NumberEdit.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

SortPanel::SortPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    addLabel(QStringLiteral("Sort Ascending:"));
    // This run button is made first, so Enter in the column field presses the ascending sort;
    // moving the calls would change that.
    connect(addRunButton(QStringLiteral("SpeedButton39")), &QToolButton::clicked, this, &SortPanel::ascendingClick);
    addLabel(QStringLiteral("Sort Descending:"));
    connect(addRunButton(QStringLiteral("SpeedButton66")), &QToolButton::clicked, this, &SortPanel::descendingClick);
    addLabel(QStringLiteral("Beginning at this column:"));
    column_ = addNumber(QStringLiteral("umNumberEdit20"), 1);
    column_->setValue(1);
    addLabel(QStringLiteral("Reverse order:"));
    connect(addRunButton(QStringLiteral("SpeedButton72")), &QToolButton::clicked, this, &SortPanel::reverseOrderClick);
    row()->addStretch();
}

void SortPanel::sort(bool descending)
{
    // Column 5 descending becomes sort --start 5 --descending; ascending has the same words
    // without the last.
    const ops::SortParams p{column_->value(), descending, {}};
    host().runOperation([this, p] {
        return withinMemory(host().session(), [&] { return ops::runSort(host().session(), p); });
    }, {{}, descending ? std::vector<std::string>{"sort", "--start", std::to_string(p.column), "--descending"}
                       : std::vector<std::string>{"sort", "--start", std::to_string(p.column)}});
}

void SortPanel::reverseOrderClick()
{
    const long long column = column_->value();
    host().runOperation([this, column] {
        return withinMemory(host().session(), [&] { return ops::runReverseOrder(host().session(), column); });
    }, {{}, {"reverse-order", "--start", std::to_string(column)}});
}

}  // namespace tabulex::ui
