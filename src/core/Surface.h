// An editable text as the engine sees it: the main editor, the spreadsheet surface, or an
// in-memory text for the command line and the tests.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/KeepGoing.h"
#include "core/RowView.h"
#include "core/Text.h"

namespace tabulex {

struct TextPosition {
    std::size_t row = 0;     // 0-based
    std::size_t column = 0;  // 0-based, in characters

    bool operator==(const TextPosition&) const = default;
};

// A new text a run writes piece by piece while the old one stays as it is: it replaces the old
// one only when committed. Dropped without a commit, it goes and the text stays as it was.
class TextSink {
public:
    virtual ~TextSink() = default;
    // The next bytes of the new text in the kept form (every line followed by its break).
    virtual void append(std::string_view bytes) = 0;
    // The last bytes; the new text then replaces the old one, keeping `finalBreak` as
    // Surface::restoreText does.
    virtual void commit(std::string_view rest, bool finalBreak) = 0;
};

class Surface {
public:
    virtual ~Surface() = default;

    virtual std::size_t lineCount() const = 0;
    virtual Lines lines() const = 0;
    virtual Line line(std::size_t row) const = 0;
    // The lines with the break each one keeps.
    virtual TextLines text() const = 0;
    // The break a new line gets: the text's most common one.
    virtual LineBreak commonBreak() const = 0;
    // The lines for an operation's work list. A surface that nobody reads during a run may
    // hand over its own storage instead of a copy (see MemorySurface::setLendsLines).
    virtual TextLines textForRun() { return text(); }
    // The rows for a walk that reads them by position (see RowView), without a decoded copy of
    // the text where the surface holds it as bytes. Valid until the text changes.
    virtual std::unique_ptr<RowView> rowsForRun();
    // The same for a run that may be stopped while a long text is read: keepGoing is asked
    // between the pieces of the reading, and when it says stop there are no rows (nothing).
    virtual std::unique_ptr<RowView> readRowsForRun(const tabulex::KeepGoing& /*keepGoing*/) { return rowsForRun(); }
    // Whether the surface keeps its text as decoded lines: run() and filter() then write their
    // result over the lines textForRun() gives, in place, and hand them back through
    // replaceText(), instead of building bytes.
    virtual bool holdsLines() const { return false; }
    // The whole text as UTF-8 with its line breaks, for a surface that holds it so (an
    // editor's buffer); the undo snapshot is then a plain copy of it. Valid until the text
    // changes.
    virtual std::optional<std::string_view> utf8Text() const { return std::nullopt; }
    // Replaces the whole text in one piece; the change notification runs. The breaks' common
    // kind becomes the surface's common break.
    virtual void setText(TextLines text) = 0;
    // The same, every line with the surface's common break.
    void setLines(Lines lines) { setText({std::move(lines), LineBreaks(commonBreak())}); }
    // Replaces the whole text with UTF-8 bytes that hold each line with its own break (the
    // form utf8Text() gives); the surface's common break stays.
    virtual void setUtf8Text(std::string_view bytes) { setText(textLinesFromUtf8(bytes, commonBreak())); }
    // Asked between the pieces of a long write: false abandons the write.
    using KeepGoing = tabulex::KeepGoing;
    // Replaces the whole text as setText does; a surface that writes a long text in pieces
    // asks keepGoing between them, and false from it leaves the text as it was. Returns
    // whether the text was replaced.
    virtual bool replaceText(TextLines text, const KeepGoing& keepGoing)
    {
        (void)keepGoing;
        setText(std::move(text));
        return true;
    }
    // The same for UTF-8 bytes in the form utf8Text() gives, as setUtf8Text does.
    virtual bool replaceUtf8Text(std::string_view bytes, const KeepGoing& keepGoing)
    {
        (void)keepGoing;
        setUtf8Text(bytes);
        return true;
    }
    // Whether the text ends with a line break after its last line (a text of no lines: true).
    // A run's write-back keeps it; Open sets it as the file has it.
    virtual bool finalBreak() const { return true; }
    // Replaces the whole text with one kept for Undo (UTF-8, every line followed by its break,
    // the last one included) that ended with a final break or not, as replaceText does.
    // The same, taking the bytes over: a surface that keeps a text as such bytes holds them
    // without a copy (a run's built result is then never held twice).
    virtual bool adoptText(PageArray<char>&& kept, bool finalBreak, const KeepGoing& keepGoing)
    {
        return restoreText(viewOf(kept), finalBreak, keepGoing);
    }
    virtual bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing)
    {
        (void)finalBreak;
        return replaceText(textLinesFromUtf8(kept, commonBreak()), keepGoing);
    }
    // A new text of about `bytes` bytes to be written piece by piece (see TextSink), or null where
    // the surface takes a text in one piece (the run then builds it whole).
    virtual std::unique_ptr<TextSink> newText(std::size_t bytes)
    {
        (void)bytes;
        return nullptr;
    }
    // Replaces one line in place (operations that write back row by row).
    virtual void replaceLine(std::size_t row, const Line& text) = 0;
    // Length of the whole text with every line break counting two characters.
    virtual std::size_t textLength() const = 0;

    // The caret; with a selection, the caret is reported at the selection's start.
    virtual TextPosition caret() const = 0;
    // Puts the caret with an empty selection, clamped to the text, and scrolls to it.
    virtual void setCaret(TextPosition position) = 0;
    virtual void moveCaretToEnd() = 0;
    virtual void focus() {}

    // Edits made in the surface itself (typing, pasting) since its text was last written
    // through it. An editor keeps them in its own undo; other surfaces have none.
    virtual bool canUndoEdit() const { return false; }
    virtual bool canRedoEdit() const { return false; }
    // One edit back or forward.
    virtual void undoEdit() {}
    virtual void redoEdit() {}
    // Calls `f` with the whole text as Undo keeps it (UTF-8, every line followed by its break)
    // and whether it ends with a final break: as it was before the edits (`before`), or with
    // every undone edit made again; the shown text is then put back.
    virtual void withEditedText(bool before, const std::function<void(std::string_view, bool)>& f)
    {
        (void)before;
        const TextLines lines = text();
        f(utf8WithLineBreaks(lines.lines, lines.breaks), finalBreak());
    }
    // The edits stay in the text but can no longer be undone or redone there.
    virtual void forgetEdits() {}

    // Called after every change of the text.
    std::function<void()> onChanged;
    // Called after each edit made in the surface itself.
    std::function<void()> onEdited;
    // Called before the text is written through the surface while it holds edits, so that
    // they can be kept first.
    std::function<void()> beforeWrite;

protected:
    void notifyChanged()
    {
        if (onChanged)
            onChanged();
    }
    void notifyEdited()
    {
        if (onEdited)
            onEdited();
    }
    void aboutToWrite()
    {
        if (beforeWrite && canUndoEdit())
            beforeWrite();
    }
};

// A surface that holds its lines in memory.
class MemorySurface : public Surface {
public:
    MemorySurface() = default;
    explicit MemorySurface(Lines lines) : lines_(std::move(lines)) {}

    explicit MemorySurface(TextLines text) : lines_(std::move(text.lines)), breaks_(std::move(text.breaks)) {}

    std::size_t lineCount() const override { return lines_.size(); }
    Lines lines() const override { return lines_; }
    Line line(std::size_t row) const override { return lines_.at(row); }
    TextLines text() const override { return {lines_, breaks_}; }
    LineBreak commonBreak() const override { return breaks_.common(); }
    TextLines textForRun() override;
    std::unique_ptr<RowView> rowsForRun() override;
    bool holdsLines() const override { return true; }
    void setText(TextLines text) override;
    bool finalBreak() const override { return finalBreak_ || lines_.empty(); }
    bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing) override;
    void replaceLine(std::size_t row, const Line& text) override;
    std::size_t textLength() const override { return tabulex::textLength(lines_); }
    TextPosition caret() const override { return caret_; }
    void setCaret(TextPosition position) override;
    void moveCaretToEnd() override;

    const Lines& view() const { return lines_; }
    const LineBreaks& breaks() const { return breaks_; }
    // The command line reads the text once and writes it out only after a completed run, so
    // the run may take the lines themselves instead of a copy. After a refused or stopped run
    // the text of such a surface is not to be used.
    void setLendsLines(bool lends) { lends_ = lends; }
    int changeCount() const { return changes_; }

private:
    Lines lines_;
    LineBreaks breaks_;
    TextPosition caret_;
    bool finalBreak_ = true;
    bool lends_ = false;
    int changes_ = 0;
};

// A text kept as UTF-8 bytes, every line followed by its break (the last one perhaps not), for
// a run that only reads it: the command line's totals and counts walk the bytes and never
// decode the whole text into lines. Whatever asks for lines gets them decoded.
class Utf8Surface : public Surface {
public:
    // The text must be valid UTF-8 without a byte order mark.
    explicit Utf8Surface(std::string text);

    std::size_t lineCount() const override { return lineCount_; }
    Lines lines() const override { return linesFromUtf8(text_); }
    Line line(std::size_t row) const override;
    TextLines text() const override { return textLinesFromUtf8(text_, common_); }
    LineBreak commonBreak() const override { return common_; }
    std::optional<std::string_view> utf8Text() const override { return std::string_view(text_); }
    void setText(TextLines text) override;
    // Takes the kept bytes as they are (every line followed by its break).
    bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing) override;
    void replaceLine(std::size_t row, const Line& text) override;
    std::size_t textLength() const override;
    TextPosition caret() const override { return caret_; }
    void setCaret(TextPosition position) override;
    void moveCaretToEnd() override { caret_ = {lineCount_, 0}; }

private:
    void recount();

    std::string text_;
    LineBreak common_ = LineBreak::CrLf;
    std::size_t lineCount_ = 0;
    TextPosition caret_;
};

}  // namespace tabulex
