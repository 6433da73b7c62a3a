/*
 * Puts up one button and its label; a click has the host run the HTML realign routine on the
 * session, recorded as the html-realign command, with no fields to read or reset.
 */
#include "ui/panels/HtmlRealignPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/text/HtmlTools.h"

namespace tabulex::ui {

HtmlRealignPanel::HtmlRealignPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* run = addRunButton(QStringLiteral("SpeedButton8"));
    connect(run, &QToolButton::clicked, this, &HtmlRealignPanel::realignClick);
    addLabel(QStringLiteral("Realign html."));
    row()->addStretch();
}

void HtmlRealignPanel::realignClick()
{
    host().runOperation([this] { return ops::runHtmlRealign(host().session()); }, {{}, {"html-realign"}});
}

}  // namespace tabulex::ui
