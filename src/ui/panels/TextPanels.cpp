// The panels of Insert CR, Replace Data with Data List, the special routines, the HTML tools and Read Me.
#include "ui/panels/HtmlRealignPanel.h"
#include "ui/panels/InsertCrPanel.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/ReadMePanel.h"
#include "ui/panels/ReplaceDataWithListPanel.h"
#include "ui/panels/CharacterRoutinesPanel.h"
#include "ui/panels/TrimBlanksPanel.h"

namespace tabulex::ui {

void addTextPanels(PanelFactories& r)
{
    registerPanel<InsertCrPanel>(r);
    registerPanel<ReplaceDataWithListPanel>(r);
    registerPanel<SpecialRoutinesPanel>(r);
    registerPanel<TrimBlanksPanel>(r);
    registerPanel<HtmlRealignPanel>(r);
    registerPanel<ReadMePanel>(r);
}

}  // namespace tabulex::ui
