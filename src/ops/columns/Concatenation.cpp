#include "ops/columns/Concatenation.h"

#include <algorithm>
#include <optional>

#include "ops/columns/LayoutSizes.h"
#include "ops/columns/RowText.h"
#include "ops/lines/Walk.h"

namespace tabulex::ops {

namespace {

// The number of characters in valid UTF-8 bytes.
std::size_t characterCount(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Reads rows of a view as UTF-8 bytes with their length in characters, into a reused buffer.
class RowReader {
public:
    explicit RowReader(const RowView& rows) : rows_(rows) {}

    // The row's bytes, valid until the next read; `characters` is set to its length.
    std::string_view read(std::size_t row, std::size_t& characters)
    {
        if (const auto ascii = rows_.asciiBytes(row)) {
            characters = ascii->size();
            return *ascii;
        }
        buffer_.clear();
        rows_.appendUtf8(row, buffer_);
        characters = characterCount(buffer_);
        return buffer_;
    }
    std::size_t length(std::size_t row)
    {
        std::size_t characters = 0;
        read(row, characters);
        return characters;
    }

private:
    const RowView& rows_;
    std::string buffer_;
};

// How every row is padded before it is joined: to `width` characters, blanks after the row or
// before it. A width of 0 pads nothing.
struct Padding {
    std::size_t width = 0;
    bool before = false;

    // Appends row `row` padded.
    void append(std::string& out, RowReader& reader, std::size_t row) const
    {
        std::size_t characters = 0;
        const std::string_view bytes = reader.read(row, characters);
        const std::size_t blanks = width > characters ? width - characters : 0;
        if (before)
            out.append(blanks, ' ');
        out += bytes;
        if (!before)
            out.append(blanks, ' ');
    }
};

// The longest row, polled per row. False when the run was stopped.
bool measure(OperationRunner& runner, const RowView& rows, bool symmetrical, bool rightJustify, Padding& padding)
{
    padding = {0, rightJustify};
    if (!symmetrical)
        return true;
    RowReader reader(rows);
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return false;
        padding.width = std::max(padding.width, reader.length(i));
    }
    return true;
}

std::size_t blankCount(long long blanks) { return static_cast<std::size_t>(std::max(blanks, 0LL)); }

// About the characters of all rows once padded (at most their bytes when nothing is padded).
std::size_t paddedSize(const RowView& rows, const Padding& padding)
{
    return padding.width == 0 ? rows.byteSize() : mulSize(rows.rowCount(), padding.width);
}

}  // namespace

Outcome runVerticalConcat(Session& session, const VerticalConcatParams& p)
{
    OperationRunner runner(session, WholeDocument);
    const RowView& rows = runner.prepareView();
    const std::size_t count = rows.rowCount();
    const auto n = static_cast<long long>(count);
    runner.beginWalk(n);
    Padding padding;
    if (!measure(runner, rows, p.symmetrical, p.rightJustify, padding))
        return Outcome::Stopped;
    const std::size_t blanks = blankCount(p.blanks);
    // Every row at most twice, with its blanks.
    checkResultFits(addSize(mulSize(paddedSize(rows, padding), 2), mulSize(count, blanks)), count + 1);

    // Row i (0-based) is joined with row i + B - 1 where that row exists; each joined row keeps
    // the break of its row, the separator row in front of new row B gets the common break.
    const long long offset = p.lowerRow - 1;
    const bool separated = p.lowerRow >= 1 && p.lowerRow - 1 <= n;
    const auto separatorAt = separated ? static_cast<std::size_t>(p.lowerRow - 1) : count + 1;
    const std::string separator = toUtf8(kConcatSeparator);
    RowBuilder result = runner.resultBuilder();
    // At most every row twice, padded, with its blanks: room that is not used is never touched.
    result.reserve(addSize(mulSize(addSize(rows.byteSize(), mulSize(count, padding.width)), 2),
                           addSize(mulSize(count, blanks), separator.size() + 2)));
    RowReader reader(rows);
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        if (i == separatorAt)
            result.putUtf8(separator);
        out.clear();
        padding.append(out, reader, i);
        out.append(blanks, ' ');
        const long long partner = static_cast<long long>(i) + offset;
        if (partner >= 0 && partner < n)
            padding.append(out, reader, static_cast<std::size_t>(partner));
        result.putUtf8(out, rows.breakAt(i));
    }
    if (separatorAt == count)
        result.putUtf8(separator);
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

Outcome runHorizontalConcat(Session& session, const HorizontalConcatParams& p)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    const RowView& rows = runner.prepareView();
    if (p.rows <= 1) {
        session.host().warn(kRowPositionMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    const std::size_t n = rows.rowCount();
    runner.beginWalk(static_cast<long long>(n));
    Padding padding;
    if (!measure(runner, rows, p.symmetrical, p.rightJustify, padding))
        return Outcome::Stopped;
    const std::size_t blanks = blankCount(p.blanks);
    checkResultFits(addSize(paddedSize(rows, padding), mulSize(n, blanks)), n / 2 + 1);
    const auto k = static_cast<std::size_t>(std::min<long long>(p.rows, static_cast<long long>(n) + 1));

    // Rows g*K .. g*K+K-1 become row g, a new row: it gets the common break, unless its text is
    // that of rows with an uncommon break (the last row left alone, as it was, among them), which
    // only a text with mixed breaks has.
    std::optional<TextBreaks> breaks;
    for (std::size_t i = 0; i < n && !breaks; ++i)
        if (rows.breakAt(i) != rows.commonBreak())
            breaks.emplace(rows);
    Line joined;
    RowBuilder result = runner.resultBuilder();
    result.reserve(addSize(rows.byteSize(), mulSize(n, addSize(padding.width, blanks))));
    RowReader reader(rows);
    std::string out;
    for (std::size_t start = 0; start < n; start += k) {
        const std::size_t stop = std::min(n, start + k);
        out.clear();
        for (std::size_t i = start; i < stop; ++i) {
            if (!runner.poll(static_cast<long long>(i)))
                return Outcome::Stopped;
            padding.append(out, reader, i);
            out.append(blanks, ' ');
        }
        // An unfinished last group becomes a row too, even when its rows are all empty.
        LineBreak kind = rows.commonBreak();
        if (breaks) {
            decodeValidUtf8(out, joined);
            kind = breaks->forNew(joined).value_or(kind);
        }
        result.putUtf8(out, kind);
    }
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
