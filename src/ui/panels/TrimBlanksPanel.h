// Delete Leading/Trailing Blanks over the rows of the Row/To restraint.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class TrimBlanksPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 7;

    TrimBlanksPanel(PanelHost& host, QWidget* parent);

    void trimLeadingClick();  // SpeedButton18: Take out leading blanks.
    void trimTrailingClick();  // SpeedButton44: Take out trailing blanks.
};

}  // namespace tabulex::ui
