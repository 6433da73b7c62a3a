// Delete/Strip Out Data: remove every stretch of the text from a start text to an end text.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class StripOutDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 36;
    static constexpr int kStartHistory = 1;  // combo1.tbx
    static constexpr int kEndHistory = 2;    // combo2.tbx

    StripOutDataPanel(PanelHost& host, QWidget* parent);

    // SpeedButton20Click: runs the operation with the panel's values.
    void stripOutClick();

private:
    QComboBox* start_;       // PieComboBox1
    QComboBox* end_;         // PieComboBox2
    QCheckBox* lineByLine_;  // CheckBox19
};

}  // namespace tabulex::ui
