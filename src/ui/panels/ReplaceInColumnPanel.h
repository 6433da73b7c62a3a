// Replace in Column: a text replaced by another inside a band of columns of every row.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ReplaceInColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 20;
    static constexpr int kFindHistory = 6;     // combo6.tbx
    static constexpr int kReplaceHistory = 7;  // combo7.tbx

    ReplaceInColumnPanel(PanelHost& host, QWidget* parent);

    // SpeedButton60Click: runs the operation with the panel's values.
    void replaceInColumnClick();

private:
    QComboBox* find_;     // PieComboBox6
    QComboBox* replace_;  // PieComboBox7
    NumberEdit* start_;   // umNumberEdit18
    NumberEdit* end_;     // umNumberEdit19
};

}  // namespace tabulex::ui
