#include "ui/panels/InsertColumnPanel.h"

#include <QCheckBox>
#include "ui/DataField.h"
#include <QToolButton>

#include "ops/columns/InsertColumn.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

InsertColumnPanel::InsertColumnPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton73"));
    connect(run, &QToolButton::clicked, this, &InsertColumnPanel::insertColumnClick);
    addLabel(QStringLiteral("Insert this column of data:"));
    data_ = addMemo(QStringLiteral("Memo6"));
    addLoadButton(data_);
    addLabel(QStringLiteral("at column position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit24"), 1);
    at_->setValue(1);
    symmetrical_ = addCheckBox(QStringLiteral("CheckBox6"), QStringLiteral("Symmetrical data."));
    // The fields keep their values across mode changes: the mode button resets nothing.
}

void InsertColumnPanel::insertColumnClick()
{
    // A final line break adds no data line. The field is read once: it may hold a million lines.
    ops::InsertColumnParams params{linesFromUtf8(data_->utf8()), at_->value(), symmetrical_->isChecked()};
    RunRecord record{{}, {"insert-column", "--block-file", "BLOCK-FILE", "--at", std::to_string(params.at)}};
    if (params.symmetrical)
        record.command.push_back("--symmetrical");
    record.fieldFiles.emplace_back(2, stepFileText(params.data));
    host().runOperation([this, params = std::move(params)]() mutable {
        return ops::runInsertColumn(host().session(), std::move(params));
    }, std::move(record));
}

}  // namespace tabulex::ui
