/*
 * Inserts one text at a chosen column through the host's operation runner. A click takes a
 * snapshot of the text box and the column field as parameters and a matching command record, and
 * the operation calls back to save the text in the history. A mode button press can put the fields
 * back to their starting values, and reloads the history list when the button goes up.
 */
#include "ui/panels/InsertIntoColumnPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/DeleteRetainInsert.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

InsertIntoColumnPanel::InsertIntoColumnPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton9"));
    connect(run, &QToolButton::clicked, this, &InsertIntoColumnPanel::insertIntoColumnClick);
    addLabel(QStringLiteral("Insert this data:"));
    data_ = addHistoryBox(QStringLiteral("PieComboBox5"));
    addLabel(QStringLiteral("at column position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit2"), 1);
    row()->addStretch();
    at_->setValue(1);
}

void InsertIntoColumnPanel::modeButtonClicked(bool down, bool keepFields)
{
    // A fresh start also drops the session's row restraint, which lives outside this panel; with
    // keepFields set, restraint, column and text stay.
    if (!keepFields) {
        host().session().rowRestraint.reset();
        at_->setValue(1);
        data_->setEditText(QString());
    }
    // The history list is reloaded whether the button went down or up; the window loads the
    // lists of every mode on the way down.
    if (!down)
        host().loadHistory(data_, kHistoryFile);
}

void InsertIntoColumnPanel::insertIntoColumnClick()
{
    ops::InsertIntoColumnParams params{fromUtf8(data_->currentText().toStdString()), at_->value()};
    // Built before params is moved into the callable below, since it reads params.at.
    RunRecord record{{}, {"insert-into-column", "--data", data_->currentText().toStdString(), "--at",
                          std::to_string(params.at)}};
    host().runOperation(
        [this, params = std::move(params)] {
            return ops::runInsertIntoColumn(host().session(), params,
                                            [this] { host().saveHistory(data_, kHistoryFile); });
        },
        std::move(record));
}

}  // namespace tabulex::ui
