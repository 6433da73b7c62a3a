// Break Up File: a one-record file cut into records of a fixed length, each ended by CR LF.
#pragma once

#include "ui/panels/ByteToolPanel.h"

namespace tabulex::ui {

class BreakUpFilePanel : public ByteToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 24;

    BreakUpFilePanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton69Click: runs the tool with the panel's values.
    void breakUpClick();

private:
    QLineEdit* input_;     // Edit17
    QLineEdit* output_;    // Edit18
    NumberEdit* length_;   // umNumberEdit23
    QProgressBar* progress_;  // ProgressBar2
};

}  // namespace tabulex::ui
