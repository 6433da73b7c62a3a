// Insert Spread Sheet Delimiter: a column divider put at one column of every row of the
// spreadsheet surface.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class SpreadsheetDelimiterPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 27;

    SpreadsheetDelimiterPanel(PanelHost& host, QWidget* parent);

    // SpeedButton78Click: runs the operation over the spreadsheet surface.
    void delimitClick();

private:
    QComboBox* divider_;  // ComboBox1
    NumberEdit* at_;      // umNumberEdit28
};

}  // namespace tabulex::ui
