// Where the panels with controls of their own are registered, one function per group of
// operations.
#pragma once

#include <map>

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

using PanelFactory = ToolPanel* (*)(PanelHost&, QWidget*);
using PanelFactories = std::map<int, PanelFactory>;

template <class P>
ToolPanel* makePanelOf(PanelHost& host, QWidget* parent)
{
    return new P(host, parent);
}

// Registers panel class P under its panel number P::kNumber.
template <class P>
void registerPanel(PanelFactories& r)
{
    r[P::kNumber] = &makePanelOf<P>;
}

void addColumnPanels(PanelFactories& r);
void addLayoutPanels(PanelFactories& r);
void addLinePanels(PanelFactories& r);
void addTextPanels(PanelFactories& r);
void addSearchPanels(PanelFactories& r);

}  // namespace tabulex::ui
