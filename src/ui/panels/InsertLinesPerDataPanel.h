// Insert Lines Per Data: insert a block of lines before or after every line containing a listed item.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class InsertLinesPerDataPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 13;

    InsertLinesPerDataPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton24Click: runs the operation with the panel's values.
    void insertLinesClick();

private:
    DataField* block_;  // Memo4
    QRadioButton* before_;   // RadioButton3
    QRadioButton* after_;    // RadioButton4
    DataField* data_;   // Memo3
};

}  // namespace tabulex::ui
