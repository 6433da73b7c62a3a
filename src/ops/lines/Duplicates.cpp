#include "ops/lines/Duplicates.h"

#include <algorithm>
#include <string>

#include "ops/lines/KeyGroups.h"
#include "ops/lines/RowBytes.h"
#include "ops/lines/RowOrder.h"

namespace tabulex::ops {

namespace {

// Squeezes every run of two or more blanks to one blank (characters or bytes).
template <class Text>
void squeezeBlanks(Text& line)
{
    const auto blanks = [](auto a, auto b) { return a == ' ' && b == ' '; };
    const auto pair = std::adjacent_find(line.begin(), line.end(), blanks);
    if (pair == line.end())
        return;
    line.erase(std::unique(pair, line.end(), blanks), line.end());
}

// The row without the characters up to code 32 at both ends (over UTF-8 bytes, whose
// multi-byte characters are all above it).
std::string_view trimmedKey(std::string_view line)
{
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && static_cast<unsigned char>(line[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 32)
        --end;
    return line.substr(begin, end - begin);
}

bool hasBlankPair(std::string_view bytes) { return bytes.find("  ") != std::string_view::npos; }

// A row of the view as the marker reads it: its text after the squeeze (when ignoring multiple
// blanks), as ASCII bytes or as characters, and its comparison key as bytes (see RowBytes). The
// results stay valid until the next read.
class DuplicateRows {
public:
    DuplicateRows(const RowView& rows, bool squeeze) : rows_(rows), squeeze_(squeeze) {}

    // Reads row `row`; false when it is unchanged by the squeeze (or there is none).
    bool read(std::size_t row)
    {
        if (const auto ascii = rows_.asciiBytes(row)) {
            ascii_ = true;
            if (!squeeze_ || !hasBlankPair(*ascii)) {
                bytes_ = *ascii;
                return false;
            }
            buffer_.assign(*ascii);
            squeezeBlanks(buffer_);
            bytes_ = buffer_;
            return true;
        }
        ascii_ = false;
        rows_.decode(row, line_);
        const std::size_t size = line_.size();
        if (squeeze_)
            squeezeBlanks(line_);
        exactUtf8(line_, buffer_);
        bytes_ = buffer_;
        return line_.size() != size;
    }
    std::string_view key(std::size_t row)
    {
        read(row);
        return trimmedKey(bytes_);
    }
    // The text read last: ASCII bytes when ascii(), else characters.
    bool ascii() const { return ascii_; }
    std::string_view bytes() const { return bytes_; }
    const Line& line() const { return line_; }

private:
    const RowView& rows_;
    bool squeeze_;
    bool ascii_ = false;
    std::string_view bytes_;
    Line line_;
    std::string buffer_;
};

}  // namespace

bool markDuplicateLines(Lines& lines, bool ignoreMultipleBlanks, const Poll& poll)
{
    return rebuildLines(lines, [&](const RowView& rows, RowBuilder& result) {
        return markDuplicateRows(rows, ignoreMultipleBlanks, result, poll);
    });
}

bool markDuplicateRows(const RowView& rows, bool ignoreMultipleBlanks, RowBuilder& result, const Poll& poll)
{
    const std::size_t n = rows.rowCount();
    KeyGroups groups;
    {
        // The key of the row being placed, and that of a group's first row it is compared with.
        DuplicateRows current(rows, ignoreMultipleBlanks);
        DuplicateRows earlier(rows, ignoreMultipleBlanks);
        const auto key = [&](std::size_t i) { return current.key(i); };
        const auto same = [&](std::string_view k, std::size_t j) { return earlier.key(j) == k; };
        if (!groupKeys(n, key, same, poll, groups))
            return false;
    }
    // Numbers in the order of the groups' first lines, which is the order of the groups; each
    // takes the place of its group's size (0: not numbered). On the way, the bytes the markers
    // add at most, so that the result is sized once (room that goes unused is never touched, so
    // it holds no memory).
    DuplicateRows reader(rows, ignoreMultipleBlanks);
    std::vector<std::uint32_t>& number = groups.size;
    std::uint32_t next = 0;
    std::size_t added = 0;
    for (std::size_t g = 0; g < groups.first.size(); ++g) {
        const std::uint32_t members = number[g];
        number[g] = members >= 2 && !reader.key(groups.first[g]).empty() ? ++next : 0;
        if (number[g] != 0)
            added += members * (std::to_string(number[g]).size() + 3 + reader.bytes().size());
    }
    result.reserve(rows.byteSize() + added + 2 * n + 64);
    // Each member of a numbered group becomes the number, "-->" and the first member's text; a
    // row keeps its own break either way.
    std::string markedBytes;
    Line marked;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kPollEvery == 0 && !poll(static_cast<long long>(i)))
            return false;
        const std::uint32_t g = groups.group[i];
        const std::uint32_t k = number[g];
        if (k == 0) {
            if (!reader.read(i))
                result.copy(rows, i);
            else if (reader.ascii())
                result.putUtf8(reader.bytes(), rows.breakAt(i));
            else
                result.put(reader.line(), rows.breakAt(i));
            continue;
        }
        reader.read(groups.first[g]);
        markedBytes = std::to_string(k);
        markedBytes += "-->";
        if (reader.ascii()) {
            markedBytes += reader.bytes();
            result.putUtf8(markedBytes, rows.breakAt(i));
        } else {
            marked.assign(markedBytes.begin(), markedBytes.end());
            marked += reader.line();
            result.put(marked, rows.breakAt(i));
        }
    }
    return true;
}

Outcome runMarkDuplicateLines(Session& session, bool ignoreMultipleBlanks)
{
    return runBuiltWalk(session, Plain, true,
                        [ignoreMultipleBlanks](const RowView& rows, RowBuilder& result, const Poll& poll) {
                            return markDuplicateRows(rows, ignoreMultipleBlanks, result, poll);
                        });
}

void removeMarker(Line& line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= U'0' && line[digits] <= U'9')
        ++digits;
    if (digits > 0 && LineView(line).substr(digits, 3) == U"-->")
        line.erase(0, digits + 3);
}

Outcome runRemoveMarkers(Session& session)
{
    return OperationRunner(session, WholeDocument).run([](Line& line, std::size_t) { removeMarker(line); });
}

namespace {

// Whether a row, as characters or as bytes of ASCII, is empty or holds only blanks.
template <class Row>
bool isBlankRow(const Row& row)
{
    return std::all_of(row.begin(), row.end(), [](auto c) { return c == ' ' || c == 0; });
}

}  // namespace

bool removeBlankLines(Lines& lines, const Poll& poll)
{
    std::vector<char> keep(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        keep[i] = !isBlankRow(lines[i]);
    }
    keepFlagged(lines, keep);
    return true;
}

Outcome runRemoveBlankLines(Session& session)
{
    return OperationRunner(session, Unflagged)
        .filter({[](LineView row) { return isBlankRow(row); }, [](std::string_view row) { return isBlankRow(row); }, 0,
                 false});
}

}  // namespace tabulex::ops
