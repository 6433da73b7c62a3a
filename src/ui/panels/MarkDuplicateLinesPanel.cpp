/*
 * Offers two runs from one row: marking repeated lines and taking the markers off again. Each
 * click hands the host a callable and the command that describes it, with the operation wrapped so
 * that running out of memory ends in a message and a refused outcome.
 */
#include "ui/panels/MarkDuplicateLinesPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/lines/Duplicates.h"
#include "ui/panels/LinePanelKit.h"

namespace tabulex::ui {

MarkDuplicateLinesPanel::MarkDuplicateLinesPanel(PanelHost& host, QWidget* parent)
    : ToolPanel(kNumber, host, parent)
{
    connect(addRunButton(QStringLiteral("SpeedButton101")), &QToolButton::clicked, this,
            &MarkDuplicateLinesPanel::markClick);
    addLabel(QStringLiteral("Mark duplicate lines."));
    connect(addRunButton(QStringLiteral("SpeedButton102")), &QToolButton::clicked, this,
            &MarkDuplicateLinesPanel::removeMarkersClick);
    addLabel(QStringLiteral("Remove markers."));
    ignoreBlanks_ = addCheckBox(QStringLiteral("CheckBox14"), QStringLiteral("Ignore multiple blanks."));
    row()->addStretch();
}

void MarkDuplicateLinesPanel::markClick()
{
    // Read once, so the run and its recorded command agree on the option.
    const bool squeeze = ignoreBlanks_->isChecked();
    host().runOperation([this, squeeze] {
        return withinMemory(host().session(), [&] { return ops::runMarkDuplicateLines(host().session(), squeeze); });
    }, {{}, squeeze ? std::vector<std::string>{"mark-duplicate-lines", "--ignore-multiple-blanks"}
                    : std::vector<std::string>{"mark-duplicate-lines"}});
}

void MarkDuplicateLinesPanel::removeMarkersClick()
{
    // The blanks option is not consulted here: removal takes the session alone.
    host().runOperation([this] {
        return withinMemory(host().session(), [&] { return ops::runRemoveMarkers(host().session()); });
    }, {{}, {"remove-markers"}});
}

}  // namespace tabulex::ui
