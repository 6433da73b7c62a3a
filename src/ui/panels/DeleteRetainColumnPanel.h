// Delete/Retain Column: cut a band of character columns out of every row, or keep only it.
#pragma once

#include "ui/panels/ToolPanel.h"

class QRadioButton;

namespace tabulex::ui {

class DeleteRetainColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 4;

    DeleteRetainColumnPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton12Click: runs the operation with the panel's values.
    void deleteRetainClick();

private:
    QRadioButton* deleteButton_;  // RadioButton1
    QRadioButton* retainButton_;  // RadioButton2
    NumberEdit* start_;           // umNumberEdit3
    NumberEdit* end_;             // umNumberEdit4
};

}  // namespace tabulex::ui
