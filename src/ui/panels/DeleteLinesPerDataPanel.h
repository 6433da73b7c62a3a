// Delete Lines Per Data: delete the lines a listed item selects, or keep only them.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class DeleteLinesPerDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 14;

    DeleteLinesPerDataPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton40Click: runs the operation with the panel's values.
    void deleteLinesClick();

private:
    QRadioButton* retain_;  // RadioButton8 "Retain" (RadioButton9 "Delete")
    QRadioButton* same_;    // RadioButton7
    QRadioButton* before_;  // RadioButton5
    DataField* data_;  // Memo2
};

}  // namespace tabulex::ui
