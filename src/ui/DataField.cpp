#include "ui/DataField.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>

#include "core/FileIO.h"
#include "core/FreeMemory.h"

namespace tabulex::ui {

DataField::DataField(const QString& objectName, QWidget* parent) : QsciScintilla(parent)
{
    setObjectName(objectName);
    setUtf8(true);
    setWrapMode(WrapNone);
    setEolMode(EolUnix);
    setAutoCompletionSource(AcsNone);
    setAutoIndent(false);
    setMarginWidth(0, 0);
    setMarginWidth(1, 0);
    setMarginWidth(2, 0);
    setFrameShape(QFrame::StyledPanel);
    // The field's own undo would keep a second copy of a pasted block, and the library's
    // handling of change notifications converts and counts the whole text at each change.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    // Tracking only widens the scroll range, so it starts at 1 and grows to the widest line shown.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    chooseFile = [this]() -> std::optional<QString> {
        const QString name = QFileDialog::getOpenFileName(this, QStringLiteral("Load the field from a file"));
        if (name.isEmpty())
            return std::nullopt;
        return name;
    };
}

namespace {

// After the paste is shown: the trim is skipped when little lies free in the heap.
void giveBackAfterPaste(QObject* field)
{
    QTimer::singleShot(0, field, [] { giveBackFreeMemory(); });
}

}  // namespace

void DataField::paste()
{
    QsciScintilla::paste();
    giveBackAfterPaste(this);
}

void DataField::keyPressEvent(QKeyEvent* event)
{
    QsciScintilla::keyPressEvent(event);
    if (event->matches(QKeySequence::Paste))
        giveBackAfterPaste(this);
}

std::string DataField::utf8() const
{
    auto* self = const_cast<DataField*>(this);
    const auto length = static_cast<std::size_t>(self->SendScintilla(SCI_GETLENGTH));
    const auto* p = reinterpret_cast<const char*>(self->SendScintilla(SCI_GETCHARACTERPOINTER));
    std::string out;
    if (length == 0 || !p)
        return out;
    out.reserve(length);
    // CR LF and a lone CR become LF, as the field's lines are what counts.
    for (std::size_t i = 0; i < length; ++i) {
        // For example, "a\r\nb\rc" becomes "a\nb\nc"; the bounds check covers a CR as the last
        // byte.
        if (p[i] == '\r') {
            out += '\n';
            if (i + 1 < length && p[i + 1] == '\n')
                ++i;
        } else {
            out += p[i];
        }
    }
    return out;
}

QString DataField::toPlainText() const
{
    const std::string bytes = utf8();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void DataField::loadFile(const std::string& path)
{
    // Reading comes before clearing, so a FileError leaves the old text in place.
    DecodedText text = readTextFile(path);
    std::string bytes;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        appendUtf8(bytes, text.lines[i]);
        // The last line gets a break too: lines a and b become "a\nb\n".
        bytes += '\n';
    }
    // Swapping with an empty temporary drops the decoded lines before the editor makes its own
    // copy of the bytes.
    Lines().swap(text.lines);
    SendScintilla(SCI_CLEARALL);
    if (!bytes.empty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()), bytes.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void DataField::loadButtonClick(const std::function<void(const std::string&)>& error)
{
    const std::optional<QString> name = chooseFile ? chooseFile() : std::nullopt;
    // An unset chooser, a cancelled dialog and an empty name all end here without an error.
    if (!name || name->isEmpty())
        return;
    try {
        loadFile(QFile::encodeName(*name).toStdString());
    } catch (const FileError& e) {
        error(e.what());
    }
}

}  // namespace tabulex::ui
