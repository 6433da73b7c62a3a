/*
 * Builds the two panels that insert and delete rows at a regular interval. A click reads the
 * fields into a parameter value, writes the same values into a command record and gives both to
 * the host to run. Each closure owns its parameters by move, so it does not depend on the click
 * method's locals.
 */
#include "ui/panels/AddDeleteRowPanels.h"

#include <QHBoxLayout>
#include "ui/DataField.h"
#include <QTextDocument>
#include <QToolButton>

#include "ops/lines/AddDeleteRow.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

AddRowPanel::AddRowPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton13"));
    connect(run, &QToolButton::clicked, this, &AddRowPanel::addRowClick);
    addLabel(QStringLiteral("Insert this data:"));
    data_ = addMemo(QStringLiteral("Memo5"));
    addLoadButton(data_);
    addLabel(QStringLiteral("every:"));
    every_ = addNumber(QStringLiteral("umNumberEdit5"), 1);
    addLabel(QStringLiteral("row."));
    every_->setValue(1);
}

void AddRowPanel::modeButtonClicked(bool, bool keepFields)
{
    // The data stays as it was.
    if (keepFields)
        return;
    host().session().rowRestraint.reset();
    every_->setValue(1);
}

void AddRowPanel::addRowClick()
{
    // The field's raw text keeps no-break spaces as typed; it is read once, as it may be long.
    ops::AddRowParams params{ops::blockRows(fromUtf8(data_->utf8())), every_->value()};
    RunRecord record{{}, {"add-row", "--block-file", "BLOCK-FILE", "--every", std::to_string(params.every)}};
    // The 2 is the position, counted from 0, of BLOCK-FILE in the command above; an argument put
    // before it would shift it. The text is taken here because params is moved away in the next
    // statement.
    record.fieldFiles.emplace_back(2, stepFileText(params.block));
    host().runOperation([this, params = std::move(params)] { return ops::runAddRow(host().session(), params); },
                        std::move(record));
}

DeleteRowPanel::DeleteRowPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton14"));
    connect(run, &QToolButton::clicked, this, &DeleteRowPanel::deleteRowClick);
    addLabel(QStringLiteral("Delete row:"));
    first_ = addNumber(QStringLiteral("umNumberEdit7"), 1);
    addLabel(QStringLiteral("and every:"));
    every_ = addNumber(QStringLiteral("umNumberEdit8"), 2);
    addLabel(QStringLiteral("row thereafter."));
    row()->addStretch();
    first_->setValue(1);
    every_->setValue(2);
}

// keepFields leaves the numbers and the session's row restraint alone; otherwise all three are
// reset together.
void DeleteRowPanel::modeButtonClicked(bool, bool keepFields)
{
    if (keepFields)
        return;
    first_->setValue(1);
    every_->setValue(2);
    host().session().rowRestraint.reset();
}

void DeleteRowPanel::deleteRowClick()
{
    // The last member lets the operation set the "every" field back to 2. With the defaults 1 and
    // 2, rows 1, 3, 5 and so on are meant.
    ops::DeleteRowParams params{first_->value(), every_->value(), [this] { every_->setValue(2); }};
    RunRecord record{{},
                     {"delete-row", "--first-row", std::to_string(params.first), "--every", std::to_string(params.every)}};
    host().runOperation([this, params = std::move(params)] { return ops::runDeleteRow(host().session(), params); },
                        std::move(record));
}

}  // namespace tabulex::ui
