// Shuffle Data: interleave the rows above a lower row with the rows from it on.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ShuffleDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 33;

    ShuffleDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton99Click: runs the operation with the panel's value.
    void shuffleClick();

private:
    NumberEdit* lowerRow_;  // umNumberEdit29
};

}  // namespace tabulex::ui
