// Replace Data with Data List: successive occurrences of one text replaced by the lines of a list.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ReplaceDataWithListPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 28;
    static constexpr int kHistoryFile = 12;  // combo12.tbx

    ReplaceDataWithListPanel(PanelHost& host, QWidget* parent);

    // SpeedButton82Click: runs the operation with the panel's values.
    void replaceDataClick();

private:
    QComboBox* find_;       // PieComboBox12 "Replace this data:"
    DataField* list_;  // Memo8 "with this data:"
};

}  // namespace tabulex::ui
