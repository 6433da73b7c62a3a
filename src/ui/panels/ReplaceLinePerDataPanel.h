// Replace Line per Data: replace every row that contains a piece of data by a new line.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ReplaceLinePerDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 31;
    static constexpr int kFindHistory = 10;     // combo10.tbx
    static constexpr int kReplaceHistory = 11;  // combo11.tbx

    ReplaceLinePerDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton94Click: runs the operation with the panel's values.
    void replaceLinesClick();

private:
    QComboBox* find_;     // PieComboBox10
    QComboBox* replace_;  // PieComboBox11
};

}  // namespace tabulex::ui
