// Append Data: append a text after some blanks to every row, or to the rows that contain a
// piece of data.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class AppendDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 18;
    static constexpr int kDataHistory = 3;  // combo3.tbx
    static constexpr int kFindHistory = 4;  // combo4.tbx

    AppendDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton55Click: runs the operation with the panel's values.
    void appendDataClick();

private:
    QComboBox* data_;       // PieComboBox3
    QCheckBox* onlyWith_;   // CheckBox12
    QLabel* findLabel_;     // "containing this data:"
    QComboBox* find_;       // PieComboBox4
    NumberEdit* blanks_;    // umNumberEdit17
};

}  // namespace tabulex::ui
