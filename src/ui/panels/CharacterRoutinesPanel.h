// Special Routines: nine one-click routines over the whole text.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class SpecialRoutinesPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 17;

    SpecialRoutinesPanel(PanelHost& host, QWidget* parent);

    void speedButton38Click();  // All capital letters.
    void speedButton45Click();  // All small letters.
    void speedButton36Click();  // Capitalize first letter of each: word / sentence.
    void speedButton50Click();  // Delete all letters.
    void speedButton51Click();  // Delete all numerics.
    void speedButton52Click();  // Delete all special characters.
    void speedButton53Click();  // Total characters and blanks.
    void speedButton54Click();  // Delete HTML tags.
    void speedButton98Click();  // Truncate multiple blanks.

private:
    QRadioButton* word_;      // RadioButton16 "word"
    QRadioButton* sentence_;  // RadioButton17 "sentence."
};

}  // namespace tabulex::ui
