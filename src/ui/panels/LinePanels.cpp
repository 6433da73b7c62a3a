// The panels of the line operations.
#include "ui/panels/AppendDataPanel.h"
#include "ui/panels/DeleteLinesPerDataPanel.h"
#include "ui/panels/DeleteRetainLineDataPanel.h"
#include "ui/panels/InsertDataPerDataPanel.h"
#include "ui/panels/InsertLinesPerDataPanel.h"
#include "ui/panels/MarkDuplicateLinesPanel.h"
#include "ui/panels/PanelRegistry.h"
#include "ui/panels/RemoveBlankLinesPanel.h"
#include "ui/panels/ReplaceLinePerDataPanel.h"
#include "ui/panels/ReplicateDataPanel.h"
#include "ui/panels/ShuffleDataPanel.h"
#include "ui/panels/SortPanel.h"
#include "ui/panels/StripOutDataPanel.h"

namespace tabulex::ui {

// Each call stores a factory under the panel's kNumber, for example 13 for InsertLinesPerDataPanel
// and 34 for MarkDuplicateLinesPanel. The map is ordered by that number, so the order of the calls
// has no effect while the numbers differ; two panels with one number would leave only the later
// one, without any error. No panel is created here.
void addLinePanels(PanelFactories& r)
{
    registerPanel<DeleteLinesPerDataPanel>(r);
    registerPanel<InsertLinesPerDataPanel>(r);
    registerPanel<InsertDataPerDataPanel>(r);
    registerPanel<ReplaceLinePerDataPanel>(r);
    registerPanel<DeleteRetainLineDataPanel>(r);
    registerPanel<StripOutDataPanel>(r);
    registerPanel<AppendDataPanel>(r);
    registerPanel<SortPanel>(r);
    registerPanel<ShuffleDataPanel>(r);
    registerPanel<ReplicateDataPanel>(r);
    registerPanel<MarkDuplicateLinesPanel>(r);
    registerPanel<RemoveBlankLinesPanel>(r);
}

}  // namespace tabulex::ui
