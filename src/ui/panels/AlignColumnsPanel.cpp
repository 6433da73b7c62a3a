/*
 * Offers column alignment as a run button with one option, and gives the host the operation along
 * with its command.
 */
#include "ui/panels/AlignColumnsPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QToolButton>

#include "ops/columns/AlignColumns.h"

namespace tabulex::ui {

AlignColumnsPanel::AlignColumnsPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton97"));
    connect(run, &QToolButton::clicked, this, &AlignColumnsPanel::alignClick);
    addLabel(QStringLiteral("Align data into columns."));
    rightJustify_ = addCheckBox(QStringLiteral("CheckBox13"), QStringLiteral("Right justify."));
    row()->addStretch();
}

void AlignColumnsPanel::alignClick()
{
    // The box is read once, so the run and its record cannot differ: checked gives align-columns
    // with --right-justify, unchecked gives align-columns alone.
    const ops::AlignColumnsParams params{rightJustify_->isChecked()};
    host().runOperation([this, params] { return ops::runAlignColumns(host().session(), params); },
                        {{}, params.rightJustify ? std::vector<std::string>{"align-columns", "--right-justify"}
                                                 : std::vector<std::string>{"align-columns"}});
}

}  // namespace tabulex::ui
