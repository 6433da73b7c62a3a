/*
 * Offers a start and end column and a Delete/Retain choice, and runs the matching cut over the
 * session's text. modeButtonClicked sets the defaults for both the new panel and a later mode
 * change; the click reads the widgets into one parameter struct used by the operation and by its
 * recorded command.
 */
#include "ui/panels/DeleteRetainColumnPanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolButton>

#include "ops/columns/DeleteRetainInsert.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

DeleteRetainColumnPanel::DeleteRetainColumnPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton12"));
    connect(run, &QToolButton::clicked, this, &DeleteRetainColumnPanel::deleteRetainClick);

    deleteButton_ = new QRadioButton(QStringLiteral("Delete"), this);
    deleteButton_->setObjectName(QStringLiteral("RadioButton1"));
    retainButton_ = new QRadioButton(QStringLiteral("Retain"), this);
    retainButton_->setObjectName(QStringLiteral("RadioButton2"));
    auto* group = new QButtonGroup(this);
    group->addButton(deleteButton_);
    group->addButton(retainButton_);
    deleteButton_->setChecked(true);
    row()->addWidget(deleteButton_);
    row()->addWidget(retainButton_);

    addLabel(QStringLiteral("column starting at position:"));
    start_ = addNumber(QStringLiteral("umNumberEdit3"), 1);
    addLabel(QStringLiteral("and ending at column position:"));
    end_ = addNumber(QStringLiteral("umNumberEdit4"), 1);
    row()->addStretch();
    // Must follow the creation of the fields and buttons it writes to. Inside a constructor the
    // virtual call resolves to this class's own version. It also clears the session's row
    // restraint, so building the panel touches the session.
    modeButtonClicked(false, false);
}

void DeleteRetainColumnPanel::modeButtonClicked(bool, bool keepFields)
{
    // With keepFields the row restraint survives too, not just the field values.
    if (keepFields)
        return;
    host().session().rowRestraint.reset();
    start_->setValue(1);
    end_->setValue(1);
    deleteButton_->setChecked(true);
}

void DeleteRetainColumnPanel::deleteRetainClick()
{
    // The first member is true for Delete. With Retain checked and columns 3 to 5 the record reads
    // retain-column --start 3 --end 5.
    const ops::DeleteRetainColumnParams params{deleteButton_->isChecked(), start_->value(),
                                               end_->value()};
    host().runOperation([this, params] { return ops::runDeleteRetainColumn(host().session(), params); },
                        {{},
                         {params.deleteBand ? "delete-column" : "retain-column", "--start", std::to_string(params.start),
                          "--end", std::to_string(params.end)}});
}

}  // namespace tabulex::ui
