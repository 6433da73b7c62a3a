// The panels of Break Up File and Replace Byte in File (the dialogs have windows of their own).
#include "ui/panels/BreakUpFilePanel.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/ReplaceByteInFilePanel.h"

namespace tabulex::ui {

void addSearchPanels(PanelFactories& r)
{
    registerPanel<BreakUpFilePanel>(r);
    registerPanel<ReplaceByteInFilePanel>(r);
}

}  // namespace tabulex::ui
