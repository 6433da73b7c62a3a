/*
 * Collects a search text, a replacement and a column range, then hands one replacement run to the
 * host. The click handler takes the values up front, so the operation works from a copy. The
 * command record is built from the same values and describes the same run.
 */
#include "ui/panels/ReplaceInColumnPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/ReplaceInColumn.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

ReplaceInColumnPanel::ReplaceInColumnPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton60"));
    connect(run, &QToolButton::clicked, this, &ReplaceInColumnPanel::replaceInColumnClick);
    addLabel(QStringLiteral("Replace this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox6"));
    addLabel(QStringLiteral("with this data:"));
    replace_ = addHistoryBox(QStringLiteral("PieComboBox7"));
    addLabel(QStringLiteral("in column:"));
    // Two history boxes and the band share the window's 800 pixels.
    for (QComboBox* box : {find_, replace_})
        box->setMinimumWidth(140);
    // The 1 passed here only sets the double-click default; the starting value comes from setValue
    // below.
    start_ = addNumber(QStringLiteral("umNumberEdit18"), 1);
    addLabel(QStringLiteral("to"));
    end_ = addNumber(QStringLiteral("umNumberEdit19"), 1);
    row()->addStretch();
    // The fields keep their values across mode changes: the mode button resets nothing.
    start_->setValue(1);
    end_->setValue(1);
}

void ReplaceInColumnPanel::replaceInColumnClick()
{
    const ops::ReplaceInColumnParams params{fromUtf8(find_->currentText().toStdString()),
                                            fromUtf8(replace_->currentText().toStdString()), start_->value(),
                                            end_->value()};
    // Columns 5 to 9 give --start 5 --end 9, while the two texts go in exactly as typed, since
    // each word is its own list element and needs no quoting.
    RunRecord record{{},
                     {"replace-in-column", "--find", find_->currentText().toStdString(), "--replace",
                      replace_->currentText().toStdString(), "--start", std::to_string(params.start), "--end",
                      std::to_string(params.end)}};
    host().runOperation(
        [this, params] {
            return ops::runReplaceInColumn(host().session(), params, [this] {
                // Each box has its own history file number, so the two must not be swapped.
                host().saveHistory(find_, kFindHistory);
                host().saveHistory(replace_, kReplaceHistory);
            });
        },
        std::move(record));
}

}  // namespace tabulex::ui
