// Total a Specified Column: the numbers in a band of columns of the rows, added up.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class TotalColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 21;
    static constexpr int kHistoryFile = 14;  // combo14.tbx

    TotalColumnPanel(PanelHost& host, QWidget* parent);

    // SpeedButton62Click: runs the total; it shows in PieComboBox14 and joins its history.
    void totalClick();

private:
    QComboBox* total_;   // PieComboBox14
    NumberEdit* start_;  // umNumberEdit21
    NumberEdit* end_;    // umNumberEdit22
};

}  // namespace tabulex::ui
