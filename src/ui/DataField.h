// The multi-line data fields of the panels (a block, a list of data): a plain editor made for
// large text, so that a pasted million-line block takes no longer than the editor takes it, with
// a small button beside it that loads the field from a file.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "ui/PlainDocument.h"

class QToolButton;

namespace tabulex::ui {

class DataField : public QsciScintilla {
    Q_OBJECT
public:
    explicit DataField(const QString& objectName, QWidget* parent = nullptr);

    void setPlainText(const QString& text) { setText(text); }
    // The text with every line break as '\n'; no-break spaces and every other character kept.
    QString toPlainText() const;
    // The same as UTF-8 bytes, read once from the editor's own buffer.
    std::string utf8() const;

    // Replaces the text with the lines of a file, read as documents are (encoding and line
    // breaks recognised), one per line. Throws FileError when the file cannot be read.
    void loadFile(const std::string& path);
    // The file the load button asks for: the desktop's open dialog unless replaced (tests).
    std::function<std::optional<QString>()> chooseFile;
    // The load button: asks for a file and loads it; a file that cannot be read is reported
    // with `error` and the field keeps its text.
    void loadButtonClick(const std::function<void(const std::string&)>& error);

    // A paste (the menu's, or the keys') may replace a large block: the memory that held the old
    // one goes back to the system afterwards.
    void paste() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { selectAll(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    PlainDocuments documents_{*this};
};

}  // namespace tabulex::ui
