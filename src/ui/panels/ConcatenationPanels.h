// Vertical Concatenation and Horizontal Concatenation.
#pragma once

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

// The controls both concatenation panels share: a row number, the blanks after each joined row
// and the two padding boxes.
class ConcatenationPanel : public ToolPanel {
    Q_OBJECT
public:
    struct Controls {
        int number;
        const char* runButton;
        const char* caption;      // the row number's label
        const char* rowField;
        long long rowDefault;     // also its double-click default
        const char* blanksField;
        const char* symmetricalBox;
        const char* rightJustifyBox;
        bool longCaption;         // the blanks go to the second row as well as the boxes
    };

    ConcatenationPanel(const Controls& controls, PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

protected:
    virtual Outcome run() = 0;

    long long rowNumber_;
    NumberEdit* row_;
    NumberEdit* blanks_;
    QCheckBox* symmetrical_;
    QCheckBox* rightJustify_;

private:
    void runClick();
};

// "Vertically concatenate starting at row 1 with beginning lower row:".
class VerticalConcatPanel : public ConcatenationPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 9;
    VerticalConcatPanel(PanelHost& host, QWidget* parent);

protected:
    // SpeedButton32: Vertical Concatenation over the whole document.
    Outcome run() override;
};

// "Horizontally concatenate row 1 through row:".
class HorizontalConcatPanel : public ConcatenationPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 15;
    HorizontalConcatPanel(PanelHost& host, QWidget* parent);

protected:
    // SpeedButton42: Horizontal Concatenation over the whole document.
    Outcome run() override;
};

}  // namespace tabulex::ui
