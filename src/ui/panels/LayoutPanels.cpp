// The panels of Align Data into Columns, incrementing numbers and letters, the concatenations, Add Row and
// Delete Row.
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addLayoutPanels(PanelFactories& /*r*/)
{
}

}  // namespace tabulex::ui
