#include "ops/text/FindReplace.h"

#include <algorithm>

#include "core/OperationRunner.h"

namespace tabulex::ops {

std::size_t replaceAllInLine(Line& line, std::size_t from, const TextMatcher& matcher, LineView replacement,
                             std::size_t* end)
{
    if (matcher.find(line, from) == TextMatcher::npos)
        return 0;
    Line out;
    out.reserve(line.size() + replacement.size());
    const std::size_t count = appendReplaced<Char>(line, from, matcher, replacement, out, end);
    line.swap(out);
    return count;
}

FindReplaceRewrite::FindReplaceRewrite(const FindReplaceParams& p, TextPosition start)
    : matcher_(p.find, p.matchCase), replacement_(p.replace), start_(start)
{
    // ASCII on both sides, from the start of the text, and letter case either kept or of no
    // matter (no letter is searched; only letters have case partners): the bytes can be worked on
    // as they are.
    const bool noLetters = std::none_of(p.find.begin(), p.find.end(),
                                        [](Char c) { return foldCase(c) != c || (c >= U'a' && c <= U'z'); });
    bytes_ = (p.matchCase || noLetters) && start == TextPosition{} && isAsciiText(p.find) &&
             isAsciiText(p.replace);
    if (bytes_) {
        byteMatcher_ = ByteMatcher(asciiBytes(p.find), true);
        byteReplacement_ = asciiBytes(p.replace);
    }
}

bool FindReplaceRewrite::rewriteLineBytes(std::string_view line, std::size_t row, bool, std::string& out)
{
    if (byteMatcher_.find(line) == ByteMatcher::npos)
        return false;
    const std::size_t start = out.size();
    std::size_t end = start;
    count_ += appendReplaced<char>(line, 0, byteMatcher_, byteReplacement_, out, &end);
    lastEnd_ = TextPosition{row, utf8Characters(std::string_view(out).substr(start, end - start))};
    return true;
}

bool FindReplaceRewrite::rewrite(const Line& line, std::size_t row, bool, Lines& out)
{
    if (row < start_.row)
        return false;
    const std::size_t from = row == start_.row ? start_.column : 0;
    if (matcher_.find(line, from) == TextMatcher::npos)
        return false;
    Line changed = line;
    std::size_t end = 0;
    count_ += replaceAllInLine(changed, from, matcher_, replacement_, &end);
    lastEnd_ = TextPosition{row, end};
    out.push_back(std::move(changed));
    return true;
}

bool FindReplaceRewrite::mayAddNon1252() const
{
    return std::any_of(replacement_.begin(), replacement_.end(), [](Char c) { return charToWindows1252(c) < 0; });
}

Outcome runFindReplace(Session& session, const FindReplaceParams& p)
{
    const TextMatcher matcher(p.find, p.matchCase);
    // Where the bytes of an ASCII row can be searched as they are, a streamed row of ASCII is
    // never widened into characters.
    FindReplaceRewrite bytes(p);
    RunExtras extras;
    if (bytes.worksOnBytes())
        extras.asciiRows = [&bytes](std::string_view row, std::string& out) {
            out.clear();
            if (!bytes.rewriteLineBytes(row, 0, false, out))
                out += row;
        };
    return OperationRunner(session, WholeDocument)
        .run([&](Line& line, std::size_t) { replaceAllInLine(line, 0, matcher, p.replace); }, {}, extras);
}

namespace {

// Once per row of a long walk: the event loop, the stop request. False after StopProcess.
bool pollStop(Session& session)
{
    session.host().yield();
    return !session.stopRequest.raised();
}

SearchResult replaceAll(Session& session, SearchView& view, const FindReplaceParams& p, TextPosition start,
                        const SearchProgress& progress)
{
    FindReplaceRewrite rewrite(p, start);
    const RewriteOutcome outcome = rewriteSurface(view.surface(), rewrite, [&] { return pollStop(session); }, progress);
    if (outcome.changed)
        session.textReplaced(view.surface());
    // What was replaced stays, also after a stop.
    if (const auto end = rewrite.lastEnd())
        view.select(*end, *end);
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
                start = {a.row, a.column + p.replace.size()};
                view.select(start, start);
            }
        }
    }
    if (action == SearchAction::ReplaceAll)
        return replaceAll(session, view, p, start, progress);

    std::optional<TextPosition> found;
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
