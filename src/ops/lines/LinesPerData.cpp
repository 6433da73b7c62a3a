/*
 * Deletes, keeps, replaces or adds to lines according to whether they contain given data. Deleting
 * takes two steps: a first pass flags the matching lines, then the flags are turned into the lines
 * to keep, since a match may decide the fate of a neighbour. Inserting whole lines builds a new
 * result row by row, while inserting data and replacing edit one line in place. The run functions
 * hand this same work to a session's runner.
 */
#include "ops/lines/LinesPerData.h"

#include "ops/columns/InsertAtColumn.h"
#include "ops/lines/Search.h"

namespace tabulex::ops {

namespace {

// The side as a signed row offset, shared by the in-memory, UTF-8 and session paths so that all
// three choose the same rows.
int lookAt(Side side)
{
    return side == Side::Before ? 1 : side == Side::After ? -1 : 0;
}

// Rewrites the flags in place: they come in saying which rows match and go out saying which rows
// stay. It therefore needs the flags of all rows first.
void keepSelected(std::vector<char>& flags, Side side, bool retain)
{
    flagsOfKeptRows(flags, lookAt(side), retain);
}

}  // namespace

bool deleteLinesPerData(Lines& lines, const DeleteLinesPerDataParams& p, const Poll& poll)
{
    const DataList list(p.items);
    std::vector<char> flags(lines.size(), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A stop here leaves `lines` untouched, as nothing is removed until every line has been
        // flagged.
        if (!poll(static_cast<long long>(i)))
            return false;
        flags[i] = list.matches(lines[i]);
    }
    keepSelected(flags, p.side, p.retain);
    keepFlagged(lines, flags);
    return true;
}

void deleteLinesPerDataUtf8(std::string_view text, const DeleteLinesPerDataParams& p,
                            const std::function<void(std::string_view)>& sink, const KeepGoing& keepGoing)
{
    std::vector<char> flags;
    const DataList list = DataList::overUtf8(p.items);
    forEachByteLine(text, [&](std::string_view line) {
        flags.push_back(list.matches(line));
        // Asked once every 65536 lines. The sink has received nothing yet, so an interruption here
        // leaves no partial output.
        if (flags.size() % 65536 == 0 && !goesOn(keepGoing))
            throw Interrupted();
    });
    keepSelected(flags, p.side, p.retain);
    writeFlaggedLines(text, flags, sink);
}

Outcome runDeleteLinesPerData(Session& session, const DeleteLinesPerDataParams& p)
{
    // The filter takes a test for decoded rows and one for bytes, so both lists are built from the
    // same items.
    const DataList list(p.items);
    const DataList bytesList = DataList::overUtf8(p.items);
    return OperationRunner(session).filter({[&list](LineView row) { return list.matches(row); },
                                            [&bytesList](std::string_view row) { return bytesList.matches(row); },
                                            lookAt(p.side), p.retain});
}

bool insertLinesPerDataRows(const RowView& rows, const InsertLinesPerDataParams& p, RowBuilder& result,
                           const Poll& poll)
{
    const DataList list(p.items);
    const DataList bytesList = DataList::overUtf8(p.items);
    // Each row goes over as it is, with its own break; the block's rows get the common break
    // (see TextBreaks).
    TextBreaks breaks(rows);
    const auto putBlock = [&] {
        for (const Line& blockLine : p.block)
            result.put(blockLine, breaks.forNew(blockLine).value_or(result.commonBreak()));
    };
    Line line;
    for (std::size_t i = 0; i < rows.rowCount(); ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        bool matched;
        // An ASCII row is matched on its bytes, which spares decoding it.
        if (const auto ascii = rows.asciiBytes(i)) {
            matched = bytesList.matches(*ascii);
        } else {
            rows.decode(i, line);
            matched = list.matches(line);
        }
        // One block per matching row, however many items match it. Block rows go only to the
        // result, so they are never searched themselves.
        if (matched && p.before)
            putBlock();
        result.copy(rows, i);
        breaks.copied(i);
        if (matched && !p.before)
            putBlock();
    }
    return true;
}

bool insertLinesPerData(Lines& lines, const InsertLinesPerDataParams& p, const Poll& poll)
{
    return rebuildLines(lines, [&](const RowView& rows, RowBuilder& result) {
        return insertLinesPerDataRows(rows, p, result, poll);
    });
}

Outcome runInsertLinesPerData(Session& session, const InsertLinesPerDataParams& p)
{
    return runBuiltWalk(session, Unflagged, true, [&p](const RowView& rows, RowBuilder& result, const Poll& poll) {
        return insertLinesPerDataRows(rows, p, result, poll);
    });
}

// CR, LF and CR LF each end a line, and what follows the last break is a line too: "a\r\nb\r"
// gives "a", "b" and an empty line, and empty text gives one empty line.
Lines fieldLines(LineView text)
{
    Lines out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Char c = text[i];
        if (c != U'\r' && c != U'\n')
            continue;
        out.emplace_back(text.substr(start, i - start));
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    out.emplace_back(text.substr(start));
    return out;
}

void insertDataPerData(Line& line, LineView data, LineView find, bool after, long long offset)
{
    const std::optional<std::size_t> p = findData(line, find);
    if (!p || data.empty())
        return;
    // The found index is 0-based, the column 1-based: for "cd" in "abcdef" the index is 2, so with
    // `after` and offset 0 the column is 2 + 1 + 2 = 5, that of "e".
    const long long column =
        static_cast<long long>(*p) + 1 + (after ? static_cast<long long>(find.size()) : 0) + offset;
    insertAtColumn(line, data, column);
}

Outcome runInsertDataPerData(Session& session, const InsertDataPerDataParams& p,
                             const std::function<void()>& saveHistory)
{
    return runRowsWithOffset(
        session, p.offset, p.find,
        [&p](Line& line, long long offset) { insertDataPerData(line, p.data, p.find, p.after, offset); }, saveHistory);
}

// The whole line gives way, not just the data found; an empty replacement leaves an empty line.
void replaceLinePerData(Line& line, LineView find, LineView replace)
{
    if (containsData(line, find))
        line.assign(replace);
}

Outcome runReplaceLinePerData(Session& session, const ReplaceLinePerDataParams& p,
                              const std::function<void()>& saveHistory)
{
    return OperationRunner(session).run(
        [&p](Line& line, std::size_t) { replaceLinePerData(line, p.find, p.replace); }, saveHistory);
}

}  // namespace tabulex::ops
