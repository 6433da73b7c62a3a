/*
 * Lets the user pick or type a divider and a column, then runs the insertion with both and records
 * the command that repeats it.
 */
#include "ui/panels/SpreadsheetDelimiterPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/InsertColumn.h"
#include "ui/NumberEdit.h"

namespace tabulex::ui {

SpreadsheetDelimiterPanel::SpreadsheetDelimiterPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton78"));
    connect(run, &QToolButton::clicked, this, &SpreadsheetDelimiterPanel::delimitClick);
    addLabel(QStringLiteral("Insert this spread sheet column divider:"));
    divider_ = addChoiceBox(QStringLiteral("ComboBox1"),
                            {QStringLiteral("{TAB}"), QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"),
                             QStringLiteral("Space")},
                            true);
    // The box is editable, and without this Qt would add a typed divider to the choices when Enter
    // is pressed.
    divider_->setInsertPolicy(QComboBox::NoInsert);
    divider_->setCurrentIndex(0);
    addLabel(QStringLiteral("at column position:"));
    at_ = addNumber(QStringLiteral("umNumberEdit28"), 1);
    at_->setValue(1);
    row()->addStretch();
    // The fields keep their values across mode changes: the mode button resets nothing.
}

void SpreadsheetDelimiterPanel::delimitClick()
{
    // The divider goes on as the text shown, so {TAB} and Space are passed as those words and not
    // turned into characters here. With {TAB} at 9 the command is insert-delimiter --divider {TAB}
    // --at 9.
    const ops::InsertDelimiterParams params{fromUtf8(divider_->currentText().toStdString()), at_->value()};
    host().runOperation([this, params] { return ops::runInsertDelimiter(host().session(), params); },
                        {{},
                         {"insert-delimiter", "--divider", divider_->currentText().toStdString(), "--at",
                          std::to_string(params.at)}});
}

}  // namespace tabulex::ui
