// Insert Incrementing Numbers and Insert Incrementing Letters.
#pragma once

#include <optional>

#include "ui/panels/ToolPanel.h"

namespace tabulex::ui {

// The "Replace (length):" box, its label and its length field: the box enables the other two.
class ReplaceLengthControls : public QObject {
    Q_OBJECT
public:
    ReplaceLengthControls(ToolPanel* panel, QHBoxLayout* row, const QString& box, const QString& label,
                          NumberEdit* length);
    // Unchecked, length 0, label and field disabled.
    void reset();
    std::optional<long long> value() const;

private:
    void apply(bool checked);

    QCheckBox* box_;
    QLabel* label_;
    NumberEdit* length_;
};

class IncrementingNumbersPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 16;

    IncrementingNumbersPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton46Click: runs Insert Incrementing Numbers with the panel's values.
    void insertNumbersClick();

private:
    NumberEdit* first_;            // umNumberEdit13
    NumberEdit* at_;               // umNumberEdit15
    NumberEdit* every_;            // umNumberEdit14
    ReplaceLengthControls* replace_;  // CheckBox2, Label37, umNumberEdit16
    QCheckBox* symmetrical_;       // CheckBox5
};

class IncrementingLettersPanel : public ToolPanel {
    Q_OBJECT
public:
    static constexpr int kNumber = 30;

    IncrementingLettersPanel(PanelHost& host, QWidget* parent);
    void modeButtonClicked(bool down, bool keepFields) override;

    // SpeedButton88Click: runs Insert Incrementing Letters with the panel's values.
    void insertLettersClick();

private:
    NumberEdit* at_;                  // umNumberEdit31
    NumberEdit* every_;               // umNumberEdit30
    ReplaceLengthControls* replace_;  // CheckBox10, Label103, umNumberEdit32
    QCheckBox* capitals_;             // CheckBox11
};

}  // namespace tabulex::ui
