// Insert a Column: a block of data lines merged side by side into the rows.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class InsertColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 25;

    InsertColumnPanel(PanelHost& host, QWidget* parent);

    // SpeedButton73Click: runs the operation with the panel's values.
    void insertColumnClick();

private:
    DataField* data_;     // Memo6
    NumberEdit* at_;           // umNumberEdit24
    QCheckBox* symmetrical_;   // CheckBox6, remembered between runs of the program
};

}  // namespace tabulex::ui
