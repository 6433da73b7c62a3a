// What the panels of the two file-to-file byte tools share: file-name fields filled only by
// their browse buttons, and a progress bar shown over the input field while the tool runs.
#pragma once

#include <functional>
#include <vector>

#include "ops/text/ByteTools.h"
#include "ui/panels/ToolPanel.h"

class QProgressBar;

namespace tabulex::ui {

class ByteToolPanel : public ToolPanel {
    Q_OBJECT
public:
    ByteToolPanel(int number, PanelHost& host, QWidget* parent);

    // The file dialogs: an existing file to read, or a file to write; an empty name when
    // cancelled. Replaceable, so tests can answer them.
    std::function<QString(bool forWriting)> chooseFile;

protected:
    // A file-name field (no typed keys; a double click selects nothing of its own) and its
    // browse button, which clears the field and fills it from the file dialog.
    QLineEdit* addFileField(const QString& fieldName, const QString& buttonName, bool forWriting);
    QProgressBar* addProgressBar(const QString& name);
    // Moves `first` and what follows into a second row, so the file fields have room to show
    // their names; the file fields take the spare width of their rows.
    void wrapAt(QWidget* first);
    // The progress of a run: the bar over the input field, 360 pixels wide.
    ops::ByteProgress progressOver(QProgressBar* bar, QLineEdit* inputField);
    // A file name as the file system spells it.
    static std::string fileName(const QLineEdit* field);

private:
    std::vector<QLineEdit*> fileFields_;
};

}  // namespace tabulex::ui
