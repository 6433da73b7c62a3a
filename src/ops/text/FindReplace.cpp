/*
 * Applies one replacement rule in two settings: over a whole document through OperationRunner, and
 * from a position on through replaceRows. RowReplacement decides once, when it is built, whether
 * ASCII rows can be handled as raw bytes; other rows are decoded and go through replaceAllInLine.
 * findReplaceAction first deals with the selected occurrence, which can move the start position,
 * and then either hands over to replaceAll or looks row by row for the next occurrence to select.
 */
#include "ops/text/FindReplace.h"

#include <algorithm>

#include "core/OperationRunner.h"

namespace tabulex::ops {

std::size_t replaceAllInLine(Line& line, std::size_t from, const TextMatcher& matcher, LineView replacement,
                             std::size_t* end)
{
    // Looking first spares a line without an occurrence the copy; `end` is then left unwritten, so
    // a caller may use it only after a result above 0.
    if (matcher.find(line, from) == TextMatcher::npos)
        return 0;
    Line out;
    out.reserve(line.size() + replacement.size());
    const std::size_t count = appendReplaced<Char>(line, from, matcher, replacement, out, end);
    line.swap(out);
    return count;
}

RowReplacement::RowReplacement(const FindReplaceParams& p) : matcher_(p.find, p.matchCase), replacement_(p.replace)
{
    // A small letter can fold to itself, so a to z need a test of their own. With matchCase off,
    // "12-3" passes as free of letters and "a1" does not; a small letter outside ASCII may pass
    // here but is refused by isAsciiText.
    const bool noLetters = std::none_of(p.find.begin(), p.find.end(),
                                        [](Char c) { return foldCase(c) != c || (c >= U'a' && c <= U'z'); });
    bytes_ = (p.matchCase || noLetters) && isAsciiText(p.find) && isAsciiText(p.replace);
    if (bytes_) {
        byteMatcher_ = ByteMatcher(asciiBytes(p.find), true);
        byteReplacement_ = asciiBytes(p.replace);
    }
}

std::size_t RowReplacement::replaceBytes(std::string_view row, std::size_t from, std::string& out,
                                         std::size_t* end) const
{
    if (byteMatcher_.find(row, from) == ByteMatcher::npos)
        return 0;
    const std::size_t start = out.size();
    const std::size_t count = appendReplaced<char>(row, from, byteMatcher_, byteReplacement_, out, end);
    // `out` may already hold text, so the position in it is turned into a column of the new row:
    // with 10 bytes there before and an end at 14, the column is 4.
    if (end)
        *end -= start;
    return count;
}

Outcome runFindReplace(Session& session, const FindReplaceParams& p)
{
    const RowReplacement rule(p);
    // Where the bytes of an ASCII row can be searched as they are, such a row is never widened
    // into characters.
    RunExtras extras;
    if (rule.onBytes())
        extras.asciiRows = [&rule](std::string_view row, std::string& out) {
            // The row must come out whole either way: replaceBytes appends nothing when it returns
            // 0, so the row is then copied.
            out.clear();
            if (rule.replaceBytes(row, 0, out) == 0)
                out += row;
        };
    return OperationRunner(session, WholeDocument)
        .run([&](Line& line, std::size_t) { rule.replace(line, 0); }, {}, extras);
}

namespace {

// Once per row of a long walk: the event loop, the stop request. False after StopProcess.
bool pollStop(Session& session)
{
    // Yielding comes first, so that a stop requested while events are handled is seen by the test
    // right after it.
    session.host().yield();
    return !session.stopRequest.raised();
}

SearchResult replaceAll(Session& session, SearchView& view, const FindReplaceParams& p, TextPosition start,
                        const SearchProgress& progress)
{
    const RowReplacement rule(p);
    std::optional<TextPosition> lastEnd;  // right after the last text put in
    Line line;
    std::string bytes;
    RowReplaceWalk walk;
    walk.row = [&](const RowView& rows, std::size_t row, RowBuilder& result) {
        if (row < start.row)
            return false;
        const std::size_t from = row == start.row ? start.column : 0;
        std::size_t end = 0;
        if (rule.onBytes()) {
            // A row that is not all ASCII gives no bytes and falls through to the decoding below,
            // even when the rule works on bytes.
            if (const auto ascii = rows.asciiBytes(row)) {
                bytes.clear();
                if (rule.replaceBytes(*ascii, from, bytes, &end) == 0)
                    return false;
                lastEnd = TextPosition{row, end};
                result.putUtf8(bytes, rows.breakAt(row));
                return true;
            }
        }
        rows.decode(row, line);
        if (rule.replace(line, from, &end) == 0)
            return false;
        lastEnd = TextPosition{row, end};
        result.put(line, rows.breakAt(row));
        return true;
    };
    walk.keepGoing = [&session] { return pollStop(session); };
    walk.progress = progress;
    const RowReplaceOutcome outcome = replaceRows(session, view.surface(), walk);
    // What was replaced stays, also after a stop.
    if (lastEnd)
        view.select(*lastEnd, *lastEnd);
    if (!outcome.completed) {
        session.stopProcess();
        return SearchResult::Stopped;
    }
    return SearchResult::NotFound;
}

}  // namespace

SearchResult findReplaceAction(Session& session, SearchView& view, const FindReplaceParams& p, SearchAction action,
                               const SearchProgress& progress)
{
    RunScope run(session);
    Surface& surface = view.surface();
    const std::size_t rows = surface.lineCount();
    if (rows == 0) {
        surface.focus();
        return SearchResult::EmptyDocument;
    }
    const TextMatcher matcher(p.find, p.matchCase);
    TextPosition start = view.selectionEnd();
    if (action != SearchAction::Find) {
        // Only a selected occurrence is replaced; a selection made by hand that does not match
        // the search text is left alone and the search starts after it.
        const TextPosition a = view.selectionStart();
        const TextPosition b = view.selectionEnd();
        if (a.row == b.row && a.row < rows && b.column > a.column && b.column - a.column == matcher.size()) {
            Line line = surface.line(a.row);
            if (matcher.matchesAt(line, a.column)) {
                line.replace(a.column, matcher.size(), p.replace);
                surface.replaceLine(a.row, line);
                session.textReplaced(surface);
                // The search goes on behind the text just put in: replacing "a" at column 3 by
                // "aa" gives column 5, so the new text is not found again.
                start = {a.row, a.column + p.replace.size()};
                view.select(start, start);
            }
        }
    }
    if (action == SearchAction::ReplaceAll)
        return replaceAll(session, view, p, start, progress);

    std::optional<TextPosition> found;
    // An empty search text skips the loop and ends as NotFound.
    for (std::size_t row = start.row; row < rows && !matcher.empty(); ++row) {
        if (!pollStop(session))
            break;
        const Line line = surface.line(row);
        const std::size_t from = row == start.row ? std::min(start.column, line.size()) : 0;
        const std::size_t pos = matcher.find(line, from);
        if (pos != TextMatcher::npos) {
            found = TextPosition{row, pos};
            break;
        }
    }
    // A stop that broke off the loop ends here too, and one raised during the last row counts even
    // when an occurrence was found, which is then not selected.
    if (!pollStop(session)) {
        session.stopProcess();
        return SearchResult::Stopped;
    }
    if (!found)
        return SearchResult::NotFound;
    view.select(*found, {found->row, found->column + matcher.size()});
    return SearchResult::Found;
}

}  // namespace tabulex::ops
