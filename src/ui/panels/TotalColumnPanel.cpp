/*
 * Lays out one row with a run button, a column range and an editable history box for the sum. A
 * click copies both number fields into parameters, describes the run as a command line and hands
 * both to the host; the total returns through a callback that fills the box before its history is
 * saved.
 */
#include "ui/panels/TotalColumnPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/TotalColumn.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

TotalColumnPanel::TotalColumnPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton62"));
    connect(run, &QToolButton::clicked, this, &TotalColumnPanel::totalClick);
    addLabel(QStringLiteral("Total defined column:"));
    total_ = addHistoryBox(QStringLiteral("PieComboBox14"));
    addLabel(QStringLiteral("in column:"));
    start_ = addNumber(QStringLiteral("umNumberEdit21"), 0);
    addLabel(QStringLiteral("to"));
    end_ = addNumber(QStringLiteral("umNumberEdit22"), 0);
    row()->addStretch();
    // The fields keep their values across mode changes: the mode button resets nothing.
    start_->setValue(0);
    end_->setValue(0);
}

void TotalColumnPanel::totalClick()
{
    // The lambda below copies these values, so the run and its record carry the same numbers even
    // if the fields are edited before the host calls it.
    const ops::TotalColumnParams params{start_->value(), end_->value()};
    RunRecord record{"Total Column",
                     {"total-column", "--start", std::to_string(params.start), "--end", std::to_string(params.end)}};
    host().runOperation([this, params] {
        return ops::runTotalColumn(host().session(), params, [this](const std::string& total) {
            total_->setEditText(QString::fromStdString(total));
            host().saveHistory(total_, kHistoryFile);
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
