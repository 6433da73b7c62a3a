// Html Realign: the rows of a table copied from a web page, one cell per line, laid over one
// another again.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class HtmlRealignPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 2;

    HtmlRealignPanel(PanelHost& host, QWidget* parent);

    void realignClick();  // SpeedButton8
};

}  // namespace tabulex::ui
