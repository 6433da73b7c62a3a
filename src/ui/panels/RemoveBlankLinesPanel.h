// Remove Blank Lines: delete every line that holds nothing but blanks.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class RemoveBlankLinesPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 10;

    RemoveBlankLinesPanel(PanelHost& host, QWidget* parent);

    // SpeedButton33Click: runs the operation.
    void removeBlankLinesClick();
};

}  // namespace tabulex::ui
