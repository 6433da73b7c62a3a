// The editors of the window: a QScintilla text area in UTF-8 mode and the engine's surface
// over it.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/Surface.h"
#include "ui/PlainDocument.h"

class QMenu;

namespace tabulex::ui {

// A plain-text editor: UTF-8, LF line ends, no wrap, TAB as a character, a fixed-width font
// and a narrow line-number margin. Reports mouse releases and key strokes, and opens the
// capture menu on a right click when one is offered.
class TextArea : public QsciScintilla {
    Q_OBJECT
public:
    explicit TextArea(const QString& objectName, QWidget* parent = nullptr);

    // Asked on every right click: the capture menu to open, or null for the editor's own menu.
    std::function<QMenu*()> captureMenu;
    // Asked on Ctrl+Z: true when it has undone something else than the editor's own typing.
    std::function<bool()> undoOverride;
    // Asked on Ctrl+Y and Ctrl+Shift+Z: true when it has redone something else than typing.
    std::function<bool()> redoOverride;
    // Adds the window's own items to the editor's right-click menu.
    std::function<void(QMenu*)> extendMenu;

    // Runs `edit` (the library's handling of a key, a click or a drop, or a change of the text
    // made through the library) with the library told of insertions and deletions only before
    // they happen, and announces the change (textChanged, linesChanged) once `edit` is done: the
    // library's own handling of the notice after a change counts the characters from the start
    // of the text to tell assistive technology where it is, which near the end of a
    // million-line text costs a quarter of a second a keystroke. While assistive technology is
    // active, the library's handling stays as it is.
    void editAnnouncedAfter(const std::function<void()>& edit);

    // Widens the line-number margin to the number of digits the line count needs.
    void fitLineNumberMargin();

    // The editor's fixed-width font at this size in points, in the text and the margin.
    void setFontSize(int points);
    int fontSize() const { return fontSize_; }
    // The size the text is drawn in: the font size with the zoom of Ctrl+wheel.
    int shownFontSize() const;
    // Tab stops every `pixels` pixels. Scintilla places tab stops in whole characters, so the
    // nearest whole number of the font's characters is taken, at least one; the width follows
    // later font size changes. 0 gives one character, the narrowest stop there is.
    void setTabStopWidth(int pixels);
    int tabStopWidth() const { return tabStopPixels_; }

    // Block selection: Alt+drag and Alt+Shift+arrows always select a block (a rectangle of
    // columns); while block mode is on, a plain drag and Shift+arrows do too.
    void setBlockMode(bool on) { blockMode_ = on; }
    // The editor's documents (made without styles); swap them through this, never through the
    // library's setDocument().
    PlainDocuments& documents() { return documents_; }
    bool blockMode() const { return blockMode_; }
    // Whether the selection is drawn; hidden while a band shaded in its place shows what a run
    // will touch.
    void setSelectionShown(bool shown);
    bool selectionShown() const { return selectionShown_; }

signals:
    // The font size or the zoom changed.
    void fontSizeChanged();
    void mouseReleased();
    void keyDown();  // before the key takes effect
    // A key that edits the selection (typing, Backspace, Delete, Cut, Paste) while the selection
    // is hidden, before the key takes effect: the selection may be set to what is shown instead.
    void editingHiddenSelection();
    void keyUp();    // after it

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Files dragged over the editor are left to the window, which opens them.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void applyTabStops();

    PlainDocuments documents_{*this};
    int marginDigits_ = 0;
    int fontSize_ = 10;
    int tabStopPixels_ = 64;
    bool blockMode_ = false;
    bool selectionShown_ = true;
    std::pair<long, long> shownAlpha_{0, 0};  // the selection's alphas while it is drawn
    int editDepth_ = 0;
    bool editedMeanwhile_ = false;  // an insertion or deletion was noticed during such an edit
};

// The editors' font family, chosen once: "Courier New" where installed, else the desktop's
// fixed-width font, else the first installed of a list of common monospace families, else any
// installed family; in each case the first one that is fixed-pitch by its measured advances
// (fontconfig does not mark every monospace font as such).
QString editorFontFamily();
// That family at this size.
QFont editorFont(int points);
// Whether every character of the font has one advance, by measuring a few of them.
bool fixedPitchByAdvances(const QFont& font);

// The engine's view of a TextArea. The text is every line followed by its own line break; new
// lines (typed or pasted) get the text's common break.
class ScintillaSurface : public tabulex::Surface {
public:
    explicit ScintillaSurface(TextArea& area);
    ~ScintillaSurface() override;
    ScintillaSurface(const ScintillaSurface&) = delete;
    ScintillaSurface& operator=(const ScintillaSurface&) = delete;

    TextArea& area() { return area_; }

    std::size_t lineCount() const override;
    Lines lines() const override;
    Line line(std::size_t row) const override;
    TextLines text() const override;
    LineBreak commonBreak() const override { return common_; }
    // A text that ended without a line break keeps ending without one, as on the command line.
    void setText(TextLines text) override;
    // The same, the last line followed by its break only when `finalBreak` (a document read
    // from a file shows as the file holds it).
    void setText(TextLines text, bool finalBreak);
    bool finalBreak() const override { return finalBreakOf(buffer(), emptyLastLine_); }
    // Whether the text ends with an empty line that has no break, which the editor's bytes show
    // as a final break: the document keeps it beside them, until a change at the end of the
    // text lets the bytes tell again.
    bool emptyLastLine() const { return emptyLastLine_; }
    bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing) override;
    void replaceLine(std::size_t row, const Line& text) override;
    std::size_t textLength() const override;
    TextPosition caret() const override;
    void setCaret(TextPosition position) override;
    void moveCaretToEnd() override;
    void focus() override;

    // Sets the editor's text from UTF-8 bytes in one piece (a file's text, the benchmark).
    void setUtf8(std::string_view bytes) { setShown(bytes, false); }

    // A long text is written in pieces into a hidden editor, keepGoing asked between them, and
    // shown at once when it is whole; false from keepGoing abandons it and the text stays as it
    // was. A short text is set at once. Each returns whether the text was replaced.
    bool replaceText(TextLines text, const KeepGoing& keepGoing) override;
    bool replaceUtf8Text(std::string_view bytes, const KeepGoing& keepGoing) override;
    bool setText(TextLines text, bool finalBreak, const KeepGoing& keepGoing);
    // A text whose bytes end with a break has an empty last line without one when
    // `emptyLastLine`. Without keepGoing the text is set in one piece.
    bool setUtf8(std::string_view bytes, const KeepGoing& keepGoing, bool emptyLastLine = false);
    // Texts of at least this many bytes are written in pieces (tests lower it).
    static void setPieceThreshold(std::size_t bytes);
    static std::size_t pieceThreshold();
    // Asked between the pieces of a long read of the text for a run (the window lets its event
    // loop run there).
    std::function<void()> yieldWhileReading;
    TextLines textForRun() override;
    // The editor's own bytes, not copied: the editor takes no typing while the view lives. A long
    // text's reading asks yieldWhileReading every piece's worth of bytes, as textForRun does.
    std::unique_ptr<RowView> rowsForRun() override { return readRowsForRun({}); }
    // A long text's row index is built in pieces, keepGoing asked after each.
    std::unique_ptr<RowView> readRowsForRun(const KeepGoing& keepGoing) override;
    // A long new text is written into the hidden editor as it comes and shown in one step when
    // committed (see TextSink); a short one is left to restoreText.
    std::unique_ptr<TextSink> newText(std::size_t bytes) override;
    // A new text for the document that keeps whether it ends with a final break (a rewrite's or
    // a recipe's result): without one, bytes that end with a break end with an empty line.
    void setUtf8Text(std::string_view bytes) override { setShown(bytes, !finalBreak() && endsWithLineBreak(bytes)); }
    // The break that Enter and pasted text get.
    void setCommonBreak(LineBreak kind);
    // The editor's text as UTF-8 with its line breaks, valid until the text changes.
    std::string_view utf8View() const { return buffer(); }
    // Adds UTF-8 bytes at the end of the text, in one piece and with one notification.
    void appendText(std::string_view bytes);

    // Typing and pasting are kept in the editor's own undo until the text is next written
    // through the surface.
    bool canUndoEdit() const override;
    bool canRedoEdit() const override;
    void undoEdit() override;
    void redoEdit() override;
    void withEditedText(bool before, const std::function<void(std::string_view, bool)>& f) override;
    void forgetEdits() override;

private:
    long send(unsigned int message, unsigned long wParam = 0, long lParam = 0) const;
    std::string_view buffer() const;
    // Not where the bytes leave out an empty last line: the lines are read instead.
    std::optional<std::string_view> utf8Text() const override
    {
        return emptyLastLine_ ? std::nullopt : std::optional<std::string_view>(buffer());
    }
    // Sets the editor's bytes in one piece, with the empty last line they leave out or not.
    void setShown(std::string_view bytes, bool emptyLastLine);
    // Replaces the whole text or a range without Scintilla's own undo, with one notification.
    void replaceRange(long start, long end, std::string_view bytes);
    class WorkSink;
    // The hidden editor, empty, with room for about `bytes` bytes when given.
    TextArea& startWork(std::size_t bytes);
    void appendWork(std::string_view bytes);
    // Empties the hidden editor and gives it a new document, so that nothing of an abandoned
    // build stays held.
    void dropWork();
    // Shows the hidden editor's text in this editor in one step.
    void showWork(bool emptyLastLine);
    // Fills the hidden editor with the pieces `next` gives (false: no more), asking keepGoing
    // after each, then shows its text in this editor in one step.
    // `bytes`: how many bytes the pieces hold, room made for them at once (0: none).
    bool buildAndShow(const std::function<bool(std::string& piece)>& next, const KeepGoing& keepGoing,
                      bool emptyLastLine, std::size_t bytes);
    // A change typed (or pasted), or one the editor's undo takes back or makes again, told
    // before it is made: the empty last line follows it (a new change that reaches the end of
    // the text lets the bytes tell how it ends), and those who follow the text are told once
    // the editor announces it (textChanged).
    void edited(int position, int modification, int length);
    // The editor's undo holds nothing from here: its changes are counted from this text.
    void editsStartHere();
    // The text was replaced: margin, undo buffer, write count, notification.
    void replaced();

    TextArea& area_;
    std::unique_ptr<TextArea> work_;  // the hidden editor a long text is built in
    LineBreak common_ = LineBreak::CrLf;
    QMetaObject::Connection changes_;
    QMetaObject::Connection announced_;
    bool quiet_ = false;
    bool emptyLastLine_ = false;
    // Changes counted before they happened that those who follow the text are yet to be told of.
    bool editsUnannounced_ = false;
    // The editor's own undo: how many of its changes the shown text is made of, and from how
    // many on the text has no empty last line any more (kNever: none of them ends it).
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);
    std::size_t changesAt_ = 0;
    std::size_t endsDecidedAt_ = 0;
    // The changes a quiet walk through the editor's undo went over.
    bool walking_ = false;
    std::size_t walked_ = 0;
};

// Appends a line as UTF-8.
void appendLineUtf8(std::string& out, LineView line);

}  // namespace tabulex::ui
