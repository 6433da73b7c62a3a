// Insert Into Column: insert one text at a fixed character column of every row.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class InsertIntoColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 3;
    static constexpr int kHistoryFile = 5;  // combo5.tbx

    InsertIntoColumnPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton9Click: runs the operation with the panel's values.
    void insertIntoColumnClick();

private:
    QComboBox* data_;   // PieComboBox5
    NumberEdit* at_;    // umNumberEdit2
};

}  // namespace tabulex::ui
