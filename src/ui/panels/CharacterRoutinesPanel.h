// Special Routines: nine one-click routines over the whole text.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class SpecialRoutinesPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 17;

    SpecialRoutinesPanel(PanelHost& host, QWidget* parent);

    void capitalsClick();  // SpeedButton38: All capital letters.
    void smallLettersClick();  // SpeedButton45: All small letters.
    void capitalizeClick();  // SpeedButton36: Capitalize first letter of each: word / sentence.
    void deleteLettersClick();  // SpeedButton50: Delete all letters.
    void deleteNumericsClick();  // SpeedButton51: Delete all numerics.
    void deleteSpecialClick();  // SpeedButton52: Delete all special characters.
    void totalCharactersClick();  // SpeedButton53: Total characters and blanks.
    void deleteHtmlTagsClick();  // SpeedButton54: Delete HTML tags.
    void truncateBlanksClick();  // SpeedButton98: Truncate multiple blanks.

private:
    QRadioButton* word_;      // RadioButton16 "word"
    QRadioButton* sentence_;  // RadioButton17 "sentence."
};

}  // namespace tabulex::ui
