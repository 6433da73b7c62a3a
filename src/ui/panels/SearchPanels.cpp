// The panels of Break Up File and Replace Byte in File (the dialogs have windows of their own).
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addSearchPanels(PanelFactories& /*r*/)
{
}

}  // namespace tabulex::ui
