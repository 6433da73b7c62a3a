/*
 * Keeps one text in one of three forms, the compact store, the UTF-8 bytes a walk built, or
 * decoded lines, with held_ telling which one counts, and answers questions about rows from that
 * form. The text starts in the store and leaves it for good once a walk's result is adopted, a run
 * takes the lines or a row is replaced. Each change of form or text drops rows_, the cached view.
 * For output, prepareOutput() goes first: it picks the encoding and may build the encoder that
 * write() then follows, so a change to the text in between calls for preparing again.
 */
#include "cli/StoredSurface.h"

#include <algorithm>
#include <stdexcept>

#include "core/ChunkedWriter.h"
#include "core/StreamedText.h"

namespace tabulex::cli {

namespace {

// The rows of a walk's result in the form Undo keeps (every row followed by its break, the last
// one included) for a text that may end without a final break.
class KeptRowView final : public RowView {
public:
    // A text without rows counts as ending with a break, the same answer
    // StoredSurface::finalBreak() gives.
    KeptRowView(std::string_view kept, LineBreak common, bool finalBreak)
        : rows_(kept, common), finalBreak_(finalBreak || rows_.rowCount() == 0)
    {
    }
    std::size_t rowCount() const override { return rows_.rowCount(); }
    void decode(std::size_t row, Line& out) const override { rows_.decode(row, out); }
    std::optional<std::string_view> asciiBytes(std::size_t row) const override { return rows_.asciiBytes(row); }
    void appendUtf8(std::size_t row, std::string& out) const override { rows_.appendUtf8(row, out); }
    LineBreak breakAt(std::size_t row) const override { return rows_.breakAt(row); }
    LineBreak commonBreak() const override { return rows_.commonBreak(); }
    bool finalBreak() const override { return finalBreak_; }
    std::size_t byteSize() const override { return rows_.byteSize(); }

private:
    // Must stay declared before finalBreak_, whose initialiser asks it for the row count.
    Utf8RowView rows_;
    bool finalBreak_;
};

// The kept bytes without the break after the last row.
std::string_view withoutLastBreak(std::string_view kept)
{
    // CR LF is tested before the single characters: "a\r\n" also ends with LF, and taking off one
    // byte would leave "a\r".
    if (kept.ends_with("\r\n"))
        return kept.substr(0, kept.size() - 2);
    if (kept.ends_with('\n') || kept.ends_with('\r'))
        return kept.substr(0, kept.size() - 1);
    return kept;
}

}  // namespace

// format_ and common_ are read from store_ after the move into it, which relies on their order in
// the class. They are kept apart because the store is emptied later while both are still needed.
StoredSurface::StoredSurface(CompactText text)
    : store_(std::move(text)), format_(store_.format()), common_(store_.breaks().common())
{
    lines_.setLendsLines(true);
}

// Builds the view on the first question and keeps it for the next ones. Any method that changes
// the held text must reset rows_, and a reference returned earlier is dead after that.
const RowView& StoredSurface::rows() const
{
    if (!rows_)
        rows_ = view();
    return *rows_;
}

std::unique_ptr<RowView> StoredSurface::view() const
{
    switch (held_) {
    case Held::Store:
        return std::make_unique<CompactRowView>(store_);
    case Held::Bytes:
        return std::make_unique<KeptRowView>(kept_, common_, format_.finalBreak);
    case Held::Lines:
        break;
    }
    return std::make_unique<LinesRowView>(lines_.view(), lines_.breaks(), format_.finalBreak);
}

std::size_t StoredSurface::lineCount() const
{
    if (held_ == Held::Lines)
        return lines_.lineCount();
    return rows().rowCount();
}

Line StoredSurface::line(std::size_t row) const
{
    if (held_ == Held::Lines)
        return lines_.line(row);
    if (row >= rows().rowCount())
        throw std::out_of_range("StoredSurface::line");
    return rows().row(row);
}

// Decodes a full copy and leaves the held form as it is, unlike textForRun(). In the Store and
// Bytes forms each call pays for the whole text again.
TextLines StoredSurface::text() const
{
    switch (held_) {
    case Held::Store: {
        TextLines out{{}, store_.breaks()};
        out.lines.resize(store_.rowCount());
        for (std::size_t r = 0; r < out.lines.size(); ++r)
            store_.decodeRow(r, out.lines[r]);
        return out;
    }
    case Held::Bytes:
        return textLinesFromUtf8(kept_, common_);
    case Held::Lines:
        break;
    }
    return lines_.text();
}

// The text itself stays the same, so the caret is kept and no change is announced. The cached view
// goes too, as it was made over the store that is now empty.
void StoredSurface::storeToLines()
{
    DecodedText decoded = store_.decodeAll();
    store_ = CompactText();
    lines_.setText({std::move(decoded.lines), std::move(decoded.breaks)});
    held_ = Held::Lines;
    rows_.reset();
}

void StoredSurface::bytesToLines()
{
    TextLines lines = textLinesFromUtf8(kept_, common_);
    // Swapping with an empty string gives the memory back, where clear() may keep the capacity;
    // the bytes and their decoded lines need not both stay.
    std::string().swap(kept_);
    lines_.setText(std::move(lines));
    held_ = Held::Lines;
    rows_.reset();
}

TextLines StoredSurface::textForRun()
{
    if (held_ == Held::Store)
        storeToLines();
    else if (held_ == Held::Bytes)
        bytesToLines();
    return lines_.textForRun();
}

std::unique_ptr<RowView> StoredSurface::rowsForRun()
{
    // A new view instead of rows_, because the caller owns what it gets.
    return view();
}

void StoredSurface::setText(TextLines text)
{
    // Both other forms are emptied, whichever was held. The notice comes last, when the text, its
    // form and the caret agree again.
    store_ = CompactText();
    std::string().swap(kept_);
    held_ = Held::Lines;
    rows_.reset();
    lines_.setText(std::move(text));
    caret_ = {};
    notifyChanged();
}

bool StoredSurface::restoreText(std::string_view kept, bool finalBreak, const KeepGoing& keepGoing)
{
    // The rows read so far are done with: the store goes before the result is copied.
    store_ = CompactText();
    lines_.setText({});
    return adoptText(std::string(kept), finalBreak, keepGoing);
}

// Takes the bytes over without a copy. The two unnamed arguments play no part: whether the text
// ends with a break stays as format_ says.
bool StoredSurface::adoptText(std::string&& kept, bool /*finalBreak*/, const KeepGoing& /*keepGoing*/)
{
    store_ = CompactText();
    lines_.setText({});
    kept_ = std::move(kept);
    held_ = Held::Bytes;
    rows_.reset();
    caret_ = {};
    notifyChanged();
    return true;
}

// One row can only be replaced among decoded lines, so the first call decodes the whole text;
// later ones find it in lines.
void StoredSurface::replaceLine(std::size_t row, const Line& text)
{
    if (held_ == Held::Store)
        storeToLines();
    else if (held_ == Held::Bytes)
        bytesToLines();
    lines_.replaceLine(row, text);
    rows_.reset();
    notifyChanged();
}

std::size_t StoredSurface::textLength() const
{
    if (held_ == Held::Lines)
        return lines_.textLength();
    const RowView& rows = this->rows();
    const std::size_t n = rows.rowCount();
    // Each break between rows counts as 2, whatever its kind, and the one after the last row is
    // not counted: rows of 3, 4 and 0 characters give 4 + 7 = 11. Without the test for 0, n - 1
    // would wrap.
    std::size_t length = n == 0 ? 0 : 2 * (n - 1);
    Line line;
    for (std::size_t r = 0; r < n; ++r) {
        rows.decode(r, line);
        length += line.size();
    }
    return length;
}

void StoredSurface::setCaret(TextPosition position)
{
    const std::size_t n = lineCount();
    if (n == 0) {
        caret_ = {};
        return;
    }
    // A position past the end is pulled back, and the column may equal the row's length. With 3
    // rows, the last of 2 characters, row 9 column 5 becomes row 2 column 2.
    caret_.row = std::min(position.row, n - 1);
    caret_.column = std::min(position.column, line(caret_.row).size());
}

void StoredSurface::moveCaretToEnd()
{
    const std::size_t n = lineCount();
    caret_ = n == 0 ? TextPosition{} : TextPosition{n - 1, line(n - 1).size()};
}

TextFormat StoredSurface::prepareOutput()
{
    // An encoder left from an earlier call would be used by write() before anything else.
    encoder_.reset();
    written_ = format_;
    asWindows1252_ = false;
    // A text as read, or the bytes a walk built for a UTF-8 text, go out as they are.
    if (held_ == Held::Store || (held_ == Held::Bytes && format_.encoding == Encoding::Utf8))
        return written_;
    if (held_ == Held::Bytes && format_.encoding == Encoding::Windows1252) {
        // Row by row, as TextEncoder decides it over lines: Windows-1252 when every character
        // fits, else UTF-8, refused when the text also holds UTF-8 characters.
        const RowView& rows = this->rows();
        Line line;
        bool fits = true;
        for (std::size_t r = 0; r < rows.rowCount() && fits; ++r) {
            rows.decode(r, line);
            fits = fitsWindows1252(line);
        }
        if (fits) {
            asWindows1252_ = true;
            return written_;
        }
        for (std::size_t r = 0; r < rows.rowCount(); ++r) {
            rows.decode(r, line);
            if (holdsUtf8MultiByteSequences(LineView(line)))
                throw UnfaithfulResult();
        }
        // asWindows1252_ stays false here, so write() sends the kept bytes as they are: they are
        // UTF-8 already.
        written_.encoding = Encoding::Utf8;
        return written_;
    }
    // Bytes that reach this point belong to a text in some other encoding, which TextEncoder
    // writes from lines.
    if (held_ == Held::Bytes)
        bytesToLines();
    encoder_.emplace(lines_.view(), lines_.breaks(), format_);
    if (encoder_->effectiveFormat().encoding != format_.encoding && holdsUtf8MultiByteSequences(lines_.view()))
        throw UnfaithfulResult();
    return encoder_->effectiveFormat();
}

void StoredSurface::write(const std::function<void(std::string_view)>& sink) const
{
    if (encoder_) {
        encoder_->write(sink);
        return;
    }
    if (held_ == Held::Store) {
        store_.write(sink);
        return;
    }
    ChunkedWriter writer(sink);
    writer.put(byteOrderMarkBytes(written_));
    if (asWindows1252_) {
        const RowView& rows = this->rows();
        const std::size_t n = rows.rowCount();
        Line line;
        for (std::size_t r = 0; r < n; ++r) {
            rows.decode(r, line);
            appendWindows1252(writer.buffer(), line);
            // The last row gets its break only if the text had one: 3 rows without a final break
            // are written with 2 breaks.
            if (r + 1 < n || format_.finalBreak)
                writer.buffer() += lineBreakBytes(rows.breakAt(r));
            writer.flushIfFull();
        }
        writer.flush();
        return;
    }
    // The built bytes in blocks, so that a stop is seen between them.
    std::string_view bytes = format_.finalBreak ? std::string_view(kept_) : withoutLastBreak(kept_);
    while (!bytes.empty()) {
        // At most 1,048,576 bytes go at a time. A block may end inside a character or between CR
        // and LF, which the next block completes.
        const std::size_t n = std::min(bytes.size(), std::size_t(1) << 20);
        writer.put(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    writer.flush();
}

bool StoredSurface::lastRowEmpty() const
{
    if (held_ == Held::Lines)
        return !lines_.view().empty() && lines_.view().back().empty();
    const RowView& rows = this->rows();
    const std::size_t n = rows.rowCount();
    return n != 0 && rows.row(n - 1).empty();
}

// Gives the break stored with the last row without looking at format_.finalBreak, so a value does
// not mean that the break is written. Only a text without rows gives nullopt.
std::optional<LineBreak> StoredSurface::lastBreak() const
{
    if (held_ == Held::Lines)
        return lines_.view().empty() ? std::nullopt : std::optional(lines_.breaks().at(lines_.view().size() - 1));
    const RowView& rows = this->rows();
    const std::size_t n = rows.rowCount();
    if (n == 0)
        return std::nullopt;
    return rows.breakAt(n - 1);
}

}  // namespace tabulex::cli
