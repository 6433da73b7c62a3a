// Delete/Retain Line Data: cut away the part of each row before or after a piece of data, or
// keep only that part.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class OffsetEdit;

class DeleteRetainLineDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 22;
    static constexpr int kFindHistory = 13;  // combo13.tbx

    DeleteRetainLineDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton64Click: runs the operation with the panel's values.
    void deleteRetainClick();

private:
    QRadioButton* retain_;  // RadioButton11 "Retain" (RadioButton10 "Delete")
    QRadioButton* after_;   // RadioButton13 "After" (RadioButton12 "Before")
    QComboBox* find_;       // PieComboBox13
    OffsetEdit* offset_;    // Edit16
};

}  // namespace tabulex::ui
