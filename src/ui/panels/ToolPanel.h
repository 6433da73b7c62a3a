// The parameter panels of the modes (ToolBar2 ... ToolBar36) and what they need from the window.
#pragma once

#include <QFrame>
#include <functional>
#include <optional>

#include "core/OperationRunner.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace tabulex::ui {

class NumberEdit;

// The window as the panels see it.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual Session& session() = 0;
    // Runs an operation from a run button; refused (with a beep) while another one runs.
    virtual void runOperation(const std::function<Outcome()>& operation) = 0;
    // Loads / records and saves the HistoryList of a history box from / to comboN.tbx.
    virtual void loadHistory(QComboBox* box, int fileNumber) = 0;
    virtual void saveHistory(QComboBox* box, int fileNumber) = 0;
};

class ToolPanel : public QFrame {
    Q_OBJECT
public:
    ToolPanel(int number, PanelHost& host, QWidget* parent);

    int number() const { return number_; }

    // The tail of the mode button's handler: the fields' defaults (unless keepFields, when the
    // scratch pad is being left) and whatever else the mode does when its button changes.
    virtual void modeButtonClicked(bool down, bool keepFields);

protected:
    PanelHost& host() { return host_; }
    QHBoxLayout* row() { return row_; }

    QLabel* addLabel(const QString& text);
    NumberEdit* addNumber(const QString& name, std::optional<long long> doubleClickDefault);
    QToolButton* addRunButton(const QString& name);
    // A history box (HistoryComboBox) with the given name, PieComboBoxN.
    QComboBox* addHistoryBox(const QString& name);

private:
    int number_;
    PanelHost& host_;
    QHBoxLayout* row_;
};

// The panel ToolBarN: its own class where its controls exist, otherwise a panel naming the mode.
ToolPanel* makePanel(int number, PanelHost& host, QWidget* parent);

}  // namespace tabulex::ui
