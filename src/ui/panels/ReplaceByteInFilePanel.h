// Replace Byte in File: a copy of a file with one byte value written as another.
#pragma once

#include "ui/panels/ByteToolPanel.h"

namespace tabulex::ui {

class ReplaceByteInFilePanel : public ByteToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 29;

    ReplaceByteInFilePanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton84Click: runs the tool with the panel's values.
    void replaceBytesClick();

private:
    QLineEdit* input_;     // Edit20
    QLineEdit* output_;    // Edit21
    QComboBox* find_;      // ComboBox2
    QComboBox* replace_;   // ComboBox3
    QProgressBar* progress_;  // ProgressBar3
};

}  // namespace tabulex::ui
