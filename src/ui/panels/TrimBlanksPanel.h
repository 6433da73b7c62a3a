// Delete Leading/Trailing Blanks over the rows of the Row/To restraint.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class TrimBlanksPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 7;

    TrimBlanksPanel(PanelHost& host, QWidget* parent);

    void speedButton18Click();  // Take out leading blanks.
    void speedButton44Click();  // Take out trailing blanks.
};

}  // namespace tabulex::ui
