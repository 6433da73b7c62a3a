// The panels of the column operations.
#include "ui/panels/DeleteRetainColumnPanel.h"
#include "ui/panels/InsertIntoColumnPanel.h"
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addColumnPanels(PanelFactories& r)
{
    registerPanel<DeleteRetainColumnPanel>(r);
    registerPanel<InsertIntoColumnPanel>(r);
}

}  // namespace tabulex::ui
