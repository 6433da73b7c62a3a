/*
 * Offers a single run button and no fields: the click handler hands the host an operation that
 * works on the session, together with the command word that repeats it.
 */
#include "ui/panels/RemoveBlankLinesPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/Duplicates.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

RemoveBlankLinesPanel::RemoveBlankLinesPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    connect(addRunButton(QStringLiteral("SpeedButton33")), &QToolButton::clicked, this,
            &RemoveBlankLinesPanel::removeBlankLinesClick);
    addLabel(QStringLiteral("Take out blank lines."));
    row()->addStretch();
}

void RemoveBlankLinesPanel::removeBlankLinesClick()
{
    // Nothing is read from the panel, so the command is one fixed word.
    host().runOperation([this] {
        return withinMemory(host().session(), [&] { return ops::runRemoveBlankLines(host().session()); });
    }, {{}, {"remove-blank-lines"}});
}

}  // namespace tabulex::ui
