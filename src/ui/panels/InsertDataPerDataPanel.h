// Insert Data Per Data: insert a text before or after the first occurrence of a piece of data
// in each row.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class OffsetEdit;

class InsertDataPerDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 23;
    static constexpr int kDataHistory = 8;  // combo8.tbx
    static constexpr int kFindHistory = 9;  // combo9.tbx

    InsertDataPerDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton37Click: runs the operation with the panel's values.
    void insertDataClick();

private:
    QComboBox* data_;     // PieComboBox8
    QRadioButton* after_;  // RadioButton14 "After" (RadioButton15 "Before")
    QComboBox* find_;     // PieComboBox9
    OffsetEdit* offset_;  // Edit15
};

}  // namespace tabulex::ui
