// Add Row and Delete Row.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class AddRowPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 5;

    AddRowPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton13Click: inserts the data after every n-th row of the row range.
    void addRowClick();

private:
    DataField* data_;  // Memo5
    NumberEdit* every_;     // umNumberEdit5
};

class DeleteRowPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 6;

    DeleteRowPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton14Click: deletes row k and every n-th row after it.
    void deleteRowClick();

private:
    NumberEdit* first_;  // umNumberEdit7
    NumberEdit* every_;  // umNumberEdit8
};

}  // namespace tabulex::ui
