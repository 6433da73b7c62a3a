// Align Data into Columns: blank-separated fields padded to one common width.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class AlignColumnsPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 32;

    AlignColumnsPanel(PanelHost& host, QWidget* parent);

    // SpeedButton97Click: runs the operation over the whole document.
    void alignClick();

private:
    QCheckBox* rightJustify_;  // CheckBox13
};

}  // namespace tabulex::ui
