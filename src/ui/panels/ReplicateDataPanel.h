// Replicate Data: append copies of the whole text.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ReplicateDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 35;

    ReplicateDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton106Click: runs the operation with the panel's value.
    void replicateClick();

private:
    NumberEdit* copies_;  // umNumberEdit33
};

}  // namespace tabulex::ui
