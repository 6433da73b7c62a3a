/*
 * Gathers a text to append, a number of blanks and an optional text that a line must contain, then
 * runs the append through the host. The check box decides whether the search text counts, both in
 * the operation and in the recorded command.
 */
#include "ui/panels/AppendDataPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "ops/lines/LineData.h"
#include "ui/NumberEdit.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

AppendDataPanel::AppendDataPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton55"));
    connect(run, &QToolButton::clicked, this, &AppendDataPanel::appendDataClick);
    addLabel(QStringLiteral("Append this data:"));
    data_ = addHistoryBox(QStringLiteral("PieComboBox3"));
    fitHistoryBox(data_);
    addLabel(QStringLiteral("to every line"));
    onlyWith_ = addCheckBox(QStringLiteral("CheckBox12"), QString());
    findLabel_ = addLabel(QStringLiteral("containing this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox4"));
    fitHistoryBox(find_);
    addLabel(QStringLiteral("separated by:"));
    blanks_ = addNumber(QStringLiteral("umNumberEdit17"), 1);
    blanks_->setValue(1);
    blanks_->setFixedWidth(blanks_->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    addLabel(QStringLiteral("blanks."));
    row()->addStretch();
    // The label and the field of F are usable only while the box is checked (also when the
    // remembered mark is put back at start).
    const auto follow = [this](bool on) {
        findLabel_->setEnabled(on);
        find_->setEnabled(on);
    };
    connect(onlyWith_, &QCheckBox::toggled, this, follow);
    // toggled is emitted only on a change, so the state the box starts with has to be applied by
    // hand.
    follow(onlyWith_->isChecked());
}

void AppendDataPanel::appendDataClick()
{
    // The search text is filled in even when the box is unchecked; onlyContaining tells whether it
    // applies.
    ops::AppendDataParams p{fieldText(data_->currentText()), onlyWith_->isChecked(), fieldText(find_->currentText()),
                            blanks_->value()};
    // The record is finished before p is moved into the closure, and takes the boxes' text without
    // fieldText.
    RunRecord record{{}, {"append-data", "--data", data_->currentText().toStdString(), "--blanks", std::to_string(p.blanks)}};
    if (p.onlyContaining)
        record.command.insert(record.command.end(), {"--find", find_->currentText().toStdString()});
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] {
            // Saving the histories is passed in as a callback, which leaves it to the operation
            // when the two texts are stored.
            return ops::runAppendData(host().session(), p, [this] {
                host().saveHistory(data_, kDataHistory);
                host().saveHistory(find_, kFindHistory);
            });
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
