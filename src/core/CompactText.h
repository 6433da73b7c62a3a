// A whole text held compactly: the bytes as read in one buffer, the line starts in 32 bits a
// line, and the break record. A row is decoded into characters only when asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/PageArray.h"
#include "core/RowView.h"
#include "core/Text.h"

namespace tabulex {

class CompactText {
public:
    CompactText() = default;
    CompactText(CompactText&&) = default;
    CompactText& operator=(CompactText&&) = default;

    std::size_t rowCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // Row `row`'s bytes without its break: UTF-8 or Windows-1252 as read; a UTF-16 text's rows
    // are held as UTF-8 (a lone surrogate in its three-byte form).
    std::string_view row(std::size_t row) const
    {
        return withoutLineBreak(bytes_.data(), start(row), start(row + 1));
    }
    // The break that follows row `row` (a last row without one has the common break).
    LineBreak breakAt(std::size_t row) const { return breaks_.at(row); }
    const LineBreaks& breaks() const { return breaks_; }
    const TextFormat& format() const { return format_; }
    // Whether the rows' bytes are UTF-8 (also for a UTF-16 text), rather than Windows-1252.
    bool rowsAreUtf8() const { return format_.encoding != Encoding::Windows1252; }
    // Row `row` as characters, into `out` (its buffer is reused).
    void decodeRow(std::size_t row, Line& out) const;
    // Every row decoded, with the breaks and the format, as decodeText gives them. The store's
    // memory is given back as the rows are decoded: it is empty afterwards.
    DecodedText decodeAll();
    // The rows with their breaks as read, from the first row's start (after a byte order mark)
    // to the end: the text's own bytes for a UTF-8 or Windows-1252 text.
    std::string_view body() const
    {
        return rowCount() == 0 ? std::string_view() : std::string_view(bytes_.data() + start(0), start(rowCount()) - start(0));
    }
    // Adds an empty row at the end of a text of some rows, the text then ending without a break:
    // the one text whose bytes cannot show its last row.
    void endWithEmptyRow();
    // Reads the rows of a text found to be UTF-8 as Windows-1252, as declared after the fact.
    void takeAsWindows1252()
    {
        if (format_.encoding == Encoding::Utf8)
            format_.encoding = Encoding::Windows1252;
    }
    // Sets the break kept for the last row of a text that ends without one, which its bytes
    // cannot show either (a walk that moves the row elsewhere gives it that break).
    void setLastBreak(LineBreak kind)
    {
        if (rowCount() != 0 && !format_.finalBreak)
            breaks_.set(rowCount() - 1, kind);
    }
    // The rows as one buffer with 32-bit starts, while the bytes stay under 4 GiB (else empty).
    HeldRows heldRows() const
    {
        if (!wraps_.empty() || starts_.empty())
            return {};
        return {bytes_.data(), starts_.data()};
    }
    // The bytes held, about (for the memory a run may take).
    std::size_t byteSize() const { return bytes_.size(); }

    // Writes the text in its own format in pieces to `sink(std::string_view)`: rows order[0],
    // order[1], ... (all rows in order when `order` is null), the row at position k followed by
    // the break breakFor(k), the last one only when the text ended with a break.
    template <class Sink, class BreakFor>
    void writeRows(const std::uint32_t* order, std::size_t count, BreakFor&& breakFor, Sink&& sink) const;
    template <class Sink>
    void write(Sink&& sink) const
    {
        writeRows(nullptr, rowCount(), [this](std::size_t k) { return breaks_.at(k); }, sink);
    }
    // Writes rows order[0], order[1], ... (a permutation of the rows), each row followed by its
    // own break wherever it goes, as a walk that puts the rows in another order keeps them.
    template <class Sink>
    void writeInOrder(const std::uint32_t* order, std::size_t count, Sink&& sink) const
    {
        writeRows(order, count, [this, order](std::size_t k) { return breaks_.at(order[k]); }, sink);
    }
    std::string toString() const
    {
        std::string out;
        write([&](std::string_view piece) { out += piece; });
        return out;
    }

private:
    friend class CompactTextBuilder;

    std::size_t start(std::size_t row) const
    {
        std::size_t high = 0;
        if (!wraps_.empty()) [[unlikely]]
            high = highPart(row);
        return high + starts_[row];
    }
    std::size_t highPart(std::size_t row) const;
    // The invariants of the store: the row starts rise, with one more entry than rows, and end
    // within the bytes; each further 4 GiB is noted once, in order; no break is recorded past
    // the last row. A walk over every row: for the checks only.
    bool wellFormed() const;
    // Appends a row of a UTF-16 text as UTF-16.
    void appendRow(std::size_t row, std::string& out) const;

    PageArray<char> bytes_;
    // starts_[r]: the low 32 bits of where row r begins; one more entry for the end.
    PageArray<std::uint32_t> starts_;
    // The first row of each further 4 GiB of bytes, in order.
    std::vector<std::size_t> wraps_;
    LineBreaks breaks_;
    TextFormat format_;
};

// Builds a CompactText from pieces of bytes, read by TextReader: rows are positions in the one
// buffer, and a UTF-16 text is converted to UTF-8 (a lone surrogate in its three-byte form).
class CompactTextBuilder : private TextReader::Rows {
public:
    // The number of bytes to come, when known: the buffer is sized once.
    void expect(std::size_t bytes) { text_.bytes_.reserve(bytes); }
    // Reads the text in a declared encoding instead of by the rule: no UTF-16 byte order mark is
    // looked for; declared UTF-8, a row that is not throws NotUtf8Text (from feed or finish).
    void setReading(Reading reading) { reader_ = TextReader(reading); }
    void feed(std::string_view bytes);
    CompactText finish();

private:
    void row(std::string_view bytes, std::size_t begin, TextReader::RowKind kind) override;
    void addStart(std::size_t at);
    void convertUtf16();

    CompactText text_;
    TextReader reader_;
};

CompactText readCompactText(std::string_view bytes, Reading reading = Reading::Auto);

template <class Sink, class BreakFor>
void CompactText::writeRows(const std::uint32_t* order, std::size_t count, BreakFor&& breakFor, Sink&& sink) const
{
    ChunkedWriter writer(sink);
    std::string& chunk = writer.buffer();
    chunk += byteOrderMarkBytes(format_);
    const bool utf16 = format_.encoding == Encoding::Utf16Le || format_.encoding == Encoding::Utf16Be;
    LineBreak before = LineBreak::Lf;  // the break written last
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t r = order ? order[k] : k;
        bool empty;
        if (utf16) {
            appendRow(r, chunk);
            empty = row(r).empty();
        } else {
            const std::string_view bytes = row(r);
            empty = bytes.empty();
            writer.put(bytes);
        }
        if (k + 1 < count || format_.finalBreak) {
            before = separateBreak(before, empty, breakFor(k));
            appendLineBreak(chunk, before, format_.encoding);
        }
        writer.flushIfFull();
    }
    writer.flush();
}

}  // namespace tabulex
