// The panels of the column operations.
#include "ui/panels/CopyColumnPanel.h"
#include "ui/panels/DeleteRetainColumnPanel.h"
#include "ui/panels/InsertColumnPanel.h"
#include "ui/panels/InsertIntoColumnPanel.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/ReplaceInColumnPanel.h"
#include "ui/panels/SpreadsheetDelimiterPanel.h"
#include "ui/panels/TotalColumnPanel.h"

namespace tabulex::ui {

// Takes each panel class as a template argument, so a new column panel needs its header included
// above and its own line here. The concatenation and incrementing-label panels are not in this
// list.
void addColumnPanels(PanelFactories& r)
{
    registerPanel<DeleteRetainColumnPanel>(r);
    registerPanel<InsertIntoColumnPanel>(r);
    registerPanel<InsertColumnPanel>(r);
    registerPanel<SpreadsheetDelimiterPanel>(r);
    registerPanel<CopyColumnPanel>(r);
    registerPanel<ReplaceInColumnPanel>(r);
    registerPanel<TotalColumnPanel>(r);
}

}  // namespace tabulex::ui
