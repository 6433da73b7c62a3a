// The panels of the line operations.
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addLinePanels(PanelFactories& /*r*/)
{
}

}  // namespace tabulex::ui
