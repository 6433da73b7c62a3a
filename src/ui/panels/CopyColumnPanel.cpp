/*
 * Collects three column positions and starts the copy of that band through the host. The
 * constructor builds the fields and sets them to 1; the click gathers their values into one
 * parameter struct, which serves both the operation and the command line recorded with it.
 */
#include "ui/panels/CopyColumnPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/CopyColumn.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

CopyColumnPanel::CopyColumnPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton76"));
    connect(run, &QToolButton::clicked, this, &CopyColumnPanel::copyColumnClick);
    addLabel(QStringLiteral("Copy column starting at position:"));
    start_ = addNumber(QStringLiteral("umNumberEdit25"), 1);
    addLabel(QStringLiteral("and ending at column position:"));
    end_ = addNumber(QStringLiteral("umNumberEdit26"), 1);
    addLabel(QStringLiteral("to position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit27"), 1);
    row()->addStretch();
    // The fields keep their values across mode changes: the mode button resets nothing.
    for (NumberEdit* field : {start_, end_, at_})
        field->setValue(1);
}

void CopyColumnPanel::copyColumnClick()
{
    // Values are taken at the click and captured by copy, so later edits to the fields don't reach
    // this run. Positions 3, 5 and 10 are recorded as copy-column --start 3 --end 5 --at 10.
    const ops::CopyColumnParams params{start_->value(), end_->value(), at_->value()};
    host().runOperation([this, params] { return ops::runCopyColumn(host().session(), params); },
                        {{},
                         {"copy-column", "--start", std::to_string(params.start), "--end", std::to_string(params.end),
                          "--at", std::to_string(params.at)}});
}

}  // namespace tabulex::ui
