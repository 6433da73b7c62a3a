// Insert CR: the whole text re-flowed into lines as wide as the caret's column.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class InsertCrPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 8;

    InsertCrPanel(PanelHost& host, QWidget* parent);

    // SpeedButton19Click: runs Insert CR at the editor's caret.
    void insertCrClick();

private:
    QCheckBox* nearest_;  // CheckBox3 "Break at nearest space."
};

}  // namespace tabulex::ui
