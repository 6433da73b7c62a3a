/*
 * Reads the row where the lower part begins and runs the shuffle from it, after turning down
 * values below 2 when the session's host is a QtHost.
 */
#include "ui/panels/ShuffleDataPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/Reorder.h"
#include "ui/NumberEdit.h"
#include "ui/QtHost.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

ShuffleDataPanel::ShuffleDataPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    connect(addRunButton(QStringLiteral("SpeedButton99")), &QToolButton::clicked, this,
            &ShuffleDataPanel::shuffleClick);
    addLabel(QStringLiteral("Shuffle lines starting at row 1 with beginning lower row:"));
    lowerRow_ = addNumber(QStringLiteral("umNumberEdit29"), 1);
    lowerRow_->setValue(1);
    row()->addStretch();
}

void ShuffleDataPanel::shuffleClick()
{
    const long long lowerRow = lowerRow_->value();
    // This warning leaves the mouse pointer where it is.
    if (auto* qt = dynamic_cast<QtHost*>(&host().session().host()); qt && lowerRow < 2) {
        // A lower row of 1 stops here, before runOperation, so no run and no record arise; 2 is
        // the smallest value that goes on. With another kind of host the test is passed over and
        // the value goes to the operation as it is.
        qt->warn(ops::kShuffleRefusal, PointerMove::None);
        return;
    }
    host().runOperation([this, lowerRow] {
        return withinMemory(host().session(), [&] { return ops::runShuffleData(host().session(), lowerRow); });
    }, {{}, {"shuffle-data", "--lower-row", std::to_string(lowerRow)}});
}

}  // namespace tabulex::ui
