// Vertical Concatenation and Horizontal Concatenation.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

class VerticalConcatPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 9;

    VerticalConcatPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton32Click: runs Vertical Concatenation over the whole document.
    void speedButton32Click();

private:
    NumberEdit* lowerRow_;      // umNumberEdit10
    NumberEdit* blanks_;        // umNumberEdit11
    QCheckBox* symmetrical_;    // CheckBox1
    QCheckBox* rightJustify_;   // CheckBox9
};

class HorizontalConcatPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 15;

    HorizontalConcatPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton42Click: runs Horizontal Concatenation over the whole document.
    void speedButton42Click();

private:
    NumberEdit* rows_;          // umNumberEdit6
    NumberEdit* blanks_;        // umNumberEdit12
    QCheckBox* symmetrical_;    // CheckBox7
    QCheckBox* rightJustify_;   // CheckBox8
};

}  // namespace tabulex::ui
