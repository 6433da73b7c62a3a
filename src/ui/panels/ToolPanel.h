// The parameter panels of the modes (ToolBar2 ... ToolBar36) and what they need from the window.
#pragma once

#include <QFrame>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/OperationRunner.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace tabulex::ui {

class DataField;
class NumberEdit;

// What a run button tells the window about its run, besides running it.
struct RunRecord {
    // The step's name in the Undo and Redo hints ("Delete Column 5-9"); empty: taken from
    // `command`, else the mode's name.
    std::string name;
    // The tabulex-cli command that repeats the run, without the program's name, INPUT and -o
    // (empty: the run has none).
    std::vector<std::string> command;
    // For each --block-file / --list-file word of `command` whose file stands for a field of the
    // panel: the index of the word naming the file, and the bytes of that file (stepFileText of
    // the lines the run took from the field; the copied command names a placeholder file).
    std::vector<std::pair<std::size_t, std::string>> fieldFiles;
};

// The window as the panels see it.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual Session& session() = 0;
    // Runs an operation from a run button; refused (with a beep) while another one runs.
    virtual void runOperation(const std::function<Outcome()>& operation, RunRecord record = {}) = 0;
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

    // The panel's first run button, which Enter in one of its fields presses.
    QToolButton* defaultRunButton() const { return firstRun_; }

protected:
    PanelHost& host() { return host_; }
    QHBoxLayout* row() { return row_; }
    // Enter (or Return) in a one-line field of the panel presses its first run button.
    void keyPressEvent(QKeyEvent* event) override;

    QLabel* addLabel(const QString& text);
    NumberEdit* addNumber(const QString& name, std::optional<long long> doubleClickDefault);
    QToolButton* addRunButton(const QString& name);
    // A history box (HistoryComboBox) with the given name, PieComboBoxN.
    QComboBox* addHistoryBox(const QString& name);
    // Check boxes and radio buttons named in the window-state file keep their marks between
    // runs of the program by their names alone.
    QCheckBox* addCheckBox(const QString& name, const QString& text);
    QRadioButton* addRadioButton(const QString& name, const QString& text, QButtonGroup* group);
    // A one-line text field (EditN), about `characters` wide.
    QLineEdit* addTextField(const QString& name, int characters);
    // A multi-line data field (MemoN): plain text, no wrapping, `lines` lines high; a double
    // click selects its whole text ("Double click to highlight").
    DataField* addMemo(const QString& name, int lines = 3);
    // The small button right of a data field that loads the field from a file
    // (objectName: the field's name with "Load").
    QToolButton* addLoadButton(DataField* field);
    // A drop-down list of fixed choices (ComboBoxN), editable or not.
    QComboBox* addChoiceBox(const QString& name, const QStringList& choices, bool editable);

private:
    int number_;
    PanelHost& host_;
    QHBoxLayout* row_;
    QToolButton* firstRun_ = nullptr;
};

inline constexpr const char* kHighlightHint = "Double click to highlight";

// The text of a multi-line data field as typed: lines joined with LF, every other character
// kept as it is (a no-break space stays one, as the field's data is the user's own).
QString memoText(const DataField* memo);

// The text of the step file that gives the command line exactly the lines a run took from a
// field: each line followed by LF, so that an empty last line stays a line. The command line
// reads a file's lines as the window reads a text: a final line break adds no line.
std::string stepFileText(const Lines& lines);

// The panel ToolBarN: its own class where its controls exist, otherwise a panel naming the mode.
ToolPanel* makePanel(int number, PanelHost& host, QWidget* parent);

}  // namespace tabulex::ui
