// Sort Ascending/Descending and Reverse order: reorder the lines by their part from a column.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class SortPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 12;

    SortPanel(PanelHost& host, QWidget* parent);

    // SpeedButton39Click / SpeedButton66Click: the sort, ascending / descending.
    void ascendingClick() { sort(false); }
    void descendingClick() { sort(true); }
    // SpeedButton72Click: Reverse order.
    void reverseOrderClick();

private:
    void sort(bool descending);

    NumberEdit* column_;  // umNumberEdit20
};

}  // namespace tabulex::ui
