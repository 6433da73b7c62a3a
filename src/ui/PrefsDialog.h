// The Preferences dialog (TPrefs): font size with a live preview in the editors, tab spacing
// and "Show Hints"; "OK" saves them to "prefs.tbx", "Cancel" leaves the saved ones in force.
#pragma once

#include "ui/SmallDialog.h"

class QCheckBox;

namespace tabulex::ui {

class NumberEdit;
class Settings;

class PrefsDialog : public SmallDialog {
    Q_OBJECT
public:
    explicit PrefsDialog(Settings& settings);

    // FormActivate: the fields and the box from the saved settings.
    void formActivate();
    // TabSpacing: the tab stops of "Tab spacing:" in the editors.
    void tabSpacing();
    // fontSizeChange (both fields): the editors show the font size at once.
    void fontSizeChange();  // umNumberEdit1
    // "OK": settings saved, then the dialog closes. Also run by every close request.
    void okClick();  // Button1
    // "Cancel": the dialog closes; the next activation of the main window restores the editors.
    void cancelClick();  // Button2

    NumberEdit* fontSizeField() const { return fontSize_; }
    NumberEdit* tabSpacingField() const { return tabSpacing_; }
    QCheckBox* showHintsBox() const { return showHints_; }
    NumberEdit* undoBudgetField() const { return undoBudget_; }
    QCheckBox* columnRulerBox() const { return columnRuler_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Settings& settings_;
    NumberEdit* fontSize_;    // umNumberEdit1 "Font size:"
    NumberEdit* tabSpacing_;  // umNumberEdit2 "Tab spacing:"
    QCheckBox* showHints_;    // CheckBox1 "Show Hints"
    NumberEdit* undoBudget_;  // UndoBudgetEdit "Undo memory (MB):"
    bool budgetShown_ = false;  // the field holds the saved budget (the dialog was activated)
    QCheckBox* columnRuler_;  // "Column ruler" over the editor (kept in the window state)
};

}  // namespace tabulex::ui
