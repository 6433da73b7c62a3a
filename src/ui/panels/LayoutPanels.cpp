// The panels of Align Data into Columns, incrementing numbers and letters, the concatenations, Add Row and
// Delete Row.
#include "ui/panels/AddDeleteRowPanels.h"
#include "ui/panels/AlignColumnsPanel.h"
#include "ui/panels/ConcatenationPanels.h"
#include "ui/panels/IncrementingLabelPanels.h"
#include "ui/panels/PanelRegistry.h"

namespace tabulex::ui {

void addLayoutPanels(PanelFactories& r)
{
    registerPanel<AlignColumnsPanel>(r);
    registerPanel<IncrementingNumbersPanel>(r);
    registerPanel<IncrementingLettersPanel>(r);
    registerPanel<VerticalConcatPanel>(r);
    registerPanel<HorizontalConcatPanel>(r);
    registerPanel<AddRowPanel>(r);
    registerPanel<DeleteRowPanel>(r);
}

}  // namespace tabulex::ui
