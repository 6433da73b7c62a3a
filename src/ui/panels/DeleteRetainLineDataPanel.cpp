/*
 * Builds the panel that removes or keeps the part of a line before or after some data, and starts
 * that operation. The click takes the search text, the offset and the two radio choices, prepares
 * parameters for the operation and a command for the record, and passes the host a lambda that
 * does its work inside withinMemory.
 */
#include "ui/panels/DeleteRetainLineDataPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

#include "ops/lines/LineData.h"
#include "ui/OffsetEdit.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

DeleteRetainLineDataPanel::DeleteRetainLineDataPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton64"));
    connect(run, &QToolButton::clicked, this, &DeleteRetainLineDataPanel::deleteRetainClick);
    auto* action = new QButtonGroup(this);
    // Delete and Before are the starting choices and have no stored pointer; they apply when
    // retain_ or after_ is unchecked.
    addRadioButton(QStringLiteral("RadioButton10"), QStringLiteral("Delete"), action)->setChecked(true);
    retain_ = addRadioButton(QStringLiteral("RadioButton11"), QStringLiteral("Retain"), action);
    addLabel(QStringLiteral("data within line:"));
    auto* side = new QButtonGroup(this);
    addRadioButton(QStringLiteral("RadioButton12"), QStringLiteral("Before"), side)->setChecked(true);
    after_ = addRadioButton(QStringLiteral("RadioButton13"), QStringLiteral("After"), side);
    addLabel(QStringLiteral("this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox13"));
    fitHistoryBox(find_);
    addLabel(QStringLiteral("+/- offset:"));
    offset_ = new OffsetEdit(QStringLiteral("Edit16"), this);
    row()->addWidget(offset_);
    row()->addStretch();
}

void DeleteRetainLineDataPanel::deleteRetainClick()
{
    // The search text goes through fieldText for the operation, while the record below takes the
    // box's text directly. The offset travels as text in both, with no conversion to a number
    // here.
    ops::DeleteRetainLineDataParams p{retain_->isChecked(), after_->isChecked(), fieldText(find_->currentText()),
                                      offset_->text().toStdString()};
    RunRecord record{{},
                     {retain_->isChecked() ? "retain-line-data" : "delete-line-data", "--find",
                      find_->currentText().toStdString(), after_->isChecked() ? "--after" : "--before", "--offset",
                      offset_->text().toStdString()}};
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] {
            // Saving the search history is handed over as a callback, so the operation decides
            // whether and when it happens.
            return ops::runDeleteRetainLineData(host().session(), p,
                                                [this] { host().saveHistory(find_, kFindHistory); });
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
