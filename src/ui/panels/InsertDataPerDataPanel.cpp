/*
 * Gathers two texts, a side and an offset, and passes them to the operation that inserts one text
 * beside the other. A click copies the fields into a parameter struct and, separately, into a
 * command-style record; the host receives both, the parameters inside a callable that runs the
 * operation. The entries of the two boxes reach their histories through a callback given to that
 * operation.
 */
#include "ui/panels/InsertDataPerDataPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

#include "ops/lines/LinesPerData.h"
#include "ui/OffsetEdit.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

InsertDataPerDataPanel::InsertDataPerDataPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton37"));
    connect(run, &QToolButton::clicked, this, &InsertDataPerDataPanel::insertDataClick);
    addLabel(QStringLiteral("Insert this data:"));
    data_ = addHistoryBox(QStringLiteral("PieComboBox8"));
    fitHistoryBox(data_);
    addLabel(QStringLiteral("within each line:"));
    auto* side = new QButtonGroup(this);
    // The group is exclusive, so one of the two buttons stays checked and Before needs no member:
    // after_ unchecked means Before.
    addRadioButton(QStringLiteral("RadioButton15"), QStringLiteral("Before"), side)->setChecked(true);
    after_ = addRadioButton(QStringLiteral("RadioButton14"), QStringLiteral("After"), side);
    addLabel(QStringLiteral("this data:"));
    find_ = addHistoryBox(QStringLiteral("PieComboBox9"));
    fitHistoryBox(find_);
    addLabel(QStringLiteral("+/- offset:"));
    offset_ = new OffsetEdit(QStringLiteral("Edit15"), this);
    row()->addWidget(offset_);
    row()->addStretch();
}

void InsertDataPerDataPanel::insertDataClick()
{
    ops::InsertDataPerDataParams p{fieldText(data_->currentText()), fieldText(find_->currentText()),
                                   after_->isChecked(), offset_->text().toStdString()};
    RunRecord record{{},
                     {"insert-data-per-data", "--data", data_->currentText().toStdString(), "--find",
                      find_->currentText().toStdString(), after_->isChecked() ? "--after" : "--before", "--offset",
                      offset_->text().toStdString()}};
    host().runOperation([this, p = std::move(p)] {
        return withinMemory(host().session(), [&] {
            // History saving travels as a callback, so the operation's own code settles when the
            // two texts are stored, not the click.
            return ops::runInsertDataPerData(host().session(), p, [this] {
                host().saveHistory(data_, kDataHistory);
                host().saveHistory(find_, kFindHistory);
            });
        });
    }, std::move(record));
}

}  // namespace tabulex::ui
