/*
 * Offers two run buttons in one row, one taking blanks off the start of rows and one off their
 * end. Each click passes the host a callable that works on the host's session, with a record of
 * the matching command.
 */
#include "ui/panels/TrimBlanksPanel.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "ops/text/CharacterRoutines.h"

namespace tabulex::ui {

TrimBlanksPanel::TrimBlanksPanel(PanelHost& host, QWidget* parent) : ToolPanel(kNumber, host, parent)
{
    QToolButton* leading = addRunButton(QStringLiteral("SpeedButton18"));
    connect(leading, &QToolButton::clicked, this, &TrimBlanksPanel::trimLeadingClick);
    addLabel(QStringLiteral("Take out leading blanks."));
    row()->addSpacing(24);
    QToolButton* trailing = addRunButton(QStringLiteral("SpeedButton44"));
    connect(trailing, &QToolButton::clicked, this, &TrimBlanksPanel::trimTrailingClick);
    addLabel(QStringLiteral("Take out trailing blanks."));
    row()->addStretch();
}

void TrimBlanksPanel::trimLeadingClick()
{
    // The record's first field stays empty, and its argument list is the command name alone
    // because the panel has no parameters to pass.
    host().runOperation([this] { return ops::runDeleteLeadingBlanks(host().session()); },
                        {{}, {"delete-leading-blanks"}});
}

void TrimBlanksPanel::trimTrailingClick()
{
    host().runOperation([this] { return ops::runDeleteTrailingBlanks(host().session()); },
                        {{}, {"delete-trailing-blanks"}});
}

}  // namespace tabulex::ui
