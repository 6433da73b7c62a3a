// Copy/Move a Column: a band of every row copied to another column of the row.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class CopyColumnPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 26;

    CopyColumnPanel(PanelHost& host, QWidget* parent);

    // SpeedButton76Click: runs the operation with the panel's values.
    void copyColumnClick();

private:
    NumberEdit* start_;  // umNumberEdit25
    NumberEdit* end_;    // umNumberEdit26
    NumberEdit* at_;     // umNumberEdit27
};

}  // namespace tabulex::ui
