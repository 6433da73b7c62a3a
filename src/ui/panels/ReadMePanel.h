// Read Me: pasted web text turned into one plainly wrapped paragraph text, with the user's own
// change list, and copied to the clipboard.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class ReadMePanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 19;

    ReadMePanel(PanelHost& host, QWidget* parent);
    ~ReadMePanel() override;

    // The change list as the field holds it, one rule per line.
    void setChangeList(const std::vector<std::string>& rules);
    std::vector<std::string> changeList() const;

    void runClick();  // SpeedButton49: the run
    void saveListClick();  // SpeedButton93: "Save List"
    void deleteSelectionClick(); // SpeedButton105: "Delete": the editor's selected text

private:
    // The change handling's automatic start: the run follows once the edit that caused it is
    // complete, and never while another run is under way.
    void autoStart();

    DataField* list_;       // Memo9
    QCheckBox* autoStart_;       // CheckBox15 "Auto start upon paste."
    QCheckBox* deleteTags_;      // CheckBox4 "Delete all HTML tags."
    QCheckBox* deleteTabbed_;    // CheckBox16 "Delete tabed lines."
    QCheckBox* deleteAddresses_; // CheckBox18 "Delete web addresses."
};

}  // namespace tabulex::ui
