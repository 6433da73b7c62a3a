#include "ops/text/HtmlTools.h"

#include <algorithm>

#include "ops/lines/Walk.h"

namespace tabulex::ops {

namespace {

constexpr Char kBlank = U' ';
constexpr std::size_t kRowsPerPoll = 4096;

}  // namespace

namespace {

// The deletion over `n` rows: rowAt(row) gives a row's characters (valid until the next call),
// keep(row) takes a row that stays as it is, put(line, joined) a row whose tags were deleted
// (`joined`: a tag over line breaks made it of several rows, the last one the row just read).
template <class RowAt, class Keep, class Put>
bool deleteTags(std::size_t n, RowAt&& rowAt, Keep&& keep, Put&& put, const Poll& poll)
{
    // A "<" opens a tag only when some ">" follows it somewhere in the text: find the last ">".
    std::size_t lastRow = 0;
    std::size_t lastColumn = Line::npos;
    for (std::size_t row = n; row-- > 0;) {
        const std::size_t c = LineView(rowAt(row)).rfind(U'>');
        if (c != Line::npos) {
            lastRow = row;
            lastColumn = c;
            break;
        }
    }
    auto closedLater = [&](std::size_t row, std::size_t column) {
        return row < lastRow || (row == lastRow && column < lastColumn);
    };
    if (lastColumn == Line::npos) {
        if (!keepGoing(poll, 0))
            return false;
        for (std::size_t row = 0; row < n; ++row)
            keep(row);
        return true;
    }

    Line current;
    bool inTag = false;   // a tag is open: the line break before this line lies inside it
    bool joined = false;  // the row being built takes in more than one row
    for (std::size_t row = 0; row < n; ++row) {
        if (!keepGoing(poll, static_cast<long long>(row)))
            return false;
        const LineView line = rowAt(row);
        if (!inTag && line.find(U'<') == Line::npos) {
            keep(row);  // nothing to delete in this line
            continue;
        }
        if (!inTag) {
            current.clear();
            current.reserve(line.size());
            joined = false;
        } else {
            joined = true;
        }
        std::size_t i = 0;
        while (i < line.size()) {
            if (inTag) {
                const std::size_t close = line.find(U'>', i);
                if (close == Line::npos) {
                    i = line.size();
                    break;
                }
                inTag = false;
                i = close + 1;
                continue;
            }
            const std::size_t open = line.find(U'<', i);
            if (open == Line::npos || !closedLater(row, open)) {
                current.append(line.substr(i));
                i = line.size();
                break;
            }
            current.append(line.substr(i, open - i));
            inTag = true;
            i = open + 1;
        }
        if (inTag)
            continue;  // the next line joins this one
        put(current, joined);
    }
    return true;
}

// Html Realign over `n` rows (rowAt as above); emit(line) takes each result line.
template <class RowAt, class Emit>
bool realign(std::size_t n, RowAt&& rowAt, Emit&& emit, bool& overlaid, const Poll& poll)
{
    overlaid = false;
    if (n == 0)
        return true;
    // The result line being built; it grows with blanks to the widest line laid over it and is
    // wiped only as far as it was written, so a long line early on costs nothing later.
    Line overlay;
    std::size_t used = 0;
    auto emitOverlay = [&] {
        std::size_t length = used;
        while (length > 0 && overlay[length - 1] <= 0x20)
            --length;
        emit(LineView(overlay.data(), length));
        std::fill(overlay.begin(), overlay.begin() + static_cast<std::ptrdiff_t>(used), kBlank);
        used = 0;
    };
    long long previousIndent = -1;
    for (std::size_t row = 0; row < n; ++row) {
        if (!keepGoing(poll, static_cast<long long>(row)))
            return false;
        const LineView line = rowAt(row);
        const std::size_t first = line.find_first_not_of(kBlank);
        const long long indent = first == Line::npos ? 0 : static_cast<long long>(first) + 1;
        if (indent <= previousIndent)
            emitOverlay();
        previousIndent = indent;
        if (first == Line::npos)
            continue;
        if (overlay.size() < line.size())
            overlay.resize(line.size(), kBlank);
        used = std::max(used, line.size());
        for (std::size_t j = first; j < line.size(); ++j) {
            if (line[j] == kBlank)
                continue;
            if (overlay[j] != kBlank)
                overlaid = true;
            overlay[j] = line[j];
        }
    }
    emitOverlay();
    return true;
}

// Row `row` of a view, decoded into a buffer of its own.
struct DecodedRows {
    const RowView& rows;
    Line buffer;
    const Line& operator()(std::size_t row)
    {
        rows.decode(row, buffer);
        return buffer;
    }
};

}  // namespace

bool deleteHtmlTags(Lines& lines, const Poll& poll)
{
    Lines out;
    out.reserve(lines.size());
    std::optional<std::size_t> previous;
    const bool done = deleteTags(
        lines.size(),
        [&](std::size_t row) -> const Line& {
            // Going forward, the row before is done with: the text is not held twice.
            if (previous && row == *previous + 1)
                Line().swap(lines[*previous]);
            previous = row;
            return lines[row];
        },
        [&](std::size_t row) { out.push_back(std::move(lines[row])); }, [&](const Line& line, bool) { out.push_back(line); },
        poll);
    if (!done)
        return false;
    lines.swap(out);
    return true;
}

bool deleteHtmlTags(const RowView& rows, RowBuilder& result, const Poll& poll)
{
    DecodedRows rowAt{rows, {}};
    TextBreaks breaks(rows);
    std::size_t row = 0;  // the row read last
    return deleteTags(
        rows.rowCount(),
        [&](std::size_t r) -> const Line& {
            row = r;
            return rowAt(r);
        },
        [&](std::size_t r) {
            result.copy(rows, r);
            breaks.copied(r);
        },
        // A row keeps its own break, one made of several rows is a new row, unless the text is
        // that of input rows with an uncommon break (see TextBreaks).
        [&](const Line& line, bool joined) {
            result.put(line, breaks.forNew(line).value_or(joined ? rows.commonBreak() : rows.breakAt(row)));
        },
        poll);
}

bool htmlRealign(Lines& lines, bool& overlaid, const Poll& poll)
{
    const std::size_t n = lines.size();
    // At most one result line per line, plus the last: appended in place, so room for them all
    // keeps every line where it is while the walk goes on.
    lines.reserve(2 * n + 1);
    return realign(
        n, [&](std::size_t row) -> const Line& { return lines[row]; },
        [&](LineView line) { lines.emplace_back(line); }, overlaid, poll);
}

bool htmlRealign(const RowView& rows, RowBuilder& result, bool& overlaid, const Poll& poll)
{
    // The rows stay as they are, each with its own break; the result lines come after them, at
    // most one a row (room for them all is made at once, not by growing a long text again and
    // again). The copy goes in pieces, so that the window goes on answering.
    const std::size_t n = rows.rowCount();
    result.reserve(2 * rows.byteSize() + 2 * n + 64);
    for (std::size_t from = 0; from < n; from += kRowsPerPoll) {
        if (!keepGoing(poll, 0))
            return false;
        result.copyRows(rows, from, std::min(n, from + kRowsPerPoll));
    }
    TextBreaks breaks(rows);
    for (std::size_t row = 0; row < n; ++row)
        breaks.copied(row);
    DecodedRows rowAt{rows, {}};
    return realign(
        n, rowAt, [&](LineView line) { result.put(line, breaks.forNew(line).value_or(rows.commonBreak())); }, overlaid,
        poll);
}

Outcome runDeleteHtmlTags(Session& session)
{
    return runBuiltWalk(session, Unflagged, true, [](const RowView& rows, RowBuilder& result, const Poll& poll) {
        return deleteHtmlTags(rows, result, poll);
    });
}

Outcome runHtmlRealign(Session& session)
{
    bool overlaid = false;
    return runBuiltWalk(
        session, Unflagged, true,
        [&overlaid](const RowView& rows, RowBuilder& result, const Poll& poll) {
            return htmlRealign(rows, result, overlaid, poll);
        },
        [&] {
            if (overlaid)
                session.host().warn(kOverlaidMessage);
        });
}

}  // namespace tabulex::ops
