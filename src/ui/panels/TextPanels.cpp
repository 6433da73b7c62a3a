// The panels of Insert CR, Replace Data with Data List, the special routines, the HTML tools and Read Me.
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addTextPanels(PanelFactories& /*r*/)
{
}

}  // namespace tabulex::ui
