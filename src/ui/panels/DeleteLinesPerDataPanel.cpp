/*
 * Gathers a list of data items and two radio choices, delete or retain and same, before or after,
 * and starts the line operation they describe. The click turns the widgets into one parameter
 * struct, derives the recorded command and its list file from that struct, then moves both into
 * the host's call.
 */
#include "ui/panels/DeleteLinesPerDataPanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

#include "ops/lines/LinesPerData.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

DeleteLinesPerDataPanel::DeleteLinesPerDataPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton40"));
    connect(run, &QToolButton::clicked, this, &DeleteLinesPerDataPanel::deleteLinesClick);
    auto* action = new QButtonGroup(this);
    // No pointer is kept for Delete: an unchecked retain_ means delete. After is treated the same
    // way, as neither same_ nor before_.
    addRadioButton(QStringLiteral("RadioButton9"), QStringLiteral("Delete"), action)->setChecked(true);
    retain_ = addRadioButton(QStringLiteral("RadioButton8"), QStringLiteral("Retain"), action);
    addLabel(QStringLiteral("every line:"));
    auto* side = new QButtonGroup(this);
    same_ = addRadioButton(QStringLiteral("RadioButton7"), QStringLiteral("Same"), side);
    before_ = addRadioButton(QStringLiteral("RadioButton5"), QStringLiteral("Before"), side);
    addRadioButton(QStringLiteral("RadioButton6"), QStringLiteral("After"), side);
    same_->setChecked(true);
    addLabel(QStringLiteral("every line containing this data:"));
    data_ = addMemo(QStringLiteral("Memo2"));
    addLoadButton(data_);
}

void DeleteLinesPerDataPanel::modeButtonClicked(bool, bool keepFields)
{
    // Resets the side alone; the Delete/Retain choice and the listed data stay as they were.
    if (!keepFields)
        same_->setChecked(true);
}

void DeleteLinesPerDataPanel::deleteLinesClick()
{
    ops::DeleteLinesPerDataParams p;
    p.retain = retain_->isChecked();
    p.side = same_->isChecked() ? ops::Side::Same : before_->isChecked() ? ops::Side::Before : ops::Side::After;
    const QString field = memoText(data_);  // read once and raw: it may be long
    p.items = ops::fieldLines(fieldText(field));
    RunRecord record{{},
                     {p.retain ? "retain-lines-per-data" : "delete-lines-per-data", "--list-file", "LIST-FILE",
                      p.side == ops::Side::Same ? "--same" : p.side == ops::Side::Before ? "--before" : "--after"}};
    // 2 is the zero-based place of LIST-FILE in the command above. The text is made from p.items
    // here, before p is moved into the lambda below.
    record.fieldFiles.emplace_back(2, stepFileText(p.items));
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] { return ops::runDeleteLinesPerData(host().session(), p); });
    }, std::move(record));
}

}  // namespace tabulex::ui
