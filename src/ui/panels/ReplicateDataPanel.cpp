/*
 * Reads one number and hands the host a replication run together with the command words that
 * repeat it.
 */
#include "ui/panels/ReplicateDataPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/Reorder.h"
#include "ui/NumberEdit.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

ReplicateDataPanel::ReplicateDataPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    connect(addRunButton(QStringLiteral("SpeedButton106")), &QToolButton::clicked, this,
            &ReplicateDataPanel::replicateClick);
    addLabel(QStringLiteral("Replicate data:"));
    copies_ = addNumber(QStringLiteral("umNumberEdit33"), 1);
    copies_->setValue(1);
    row()->addStretch();
}

void ReplicateDataPanel::replicateClick()
{
    // Reading the field once keeps the run and its record in step: 3 reaches the operation as 3
    // and the command as --copies 3.
    const long long copies = copies_->value();
    host().runOperation([this, copies] {
        return withinMemory(host().session(), [&] { return ops::runReplicateData(host().session(), copies); });
    }, {{}, {"replicate-data", "--copies", std::to_string(copies)}});
}

}  // namespace tabulex::ui
