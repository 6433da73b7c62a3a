#include "ops/text/TokenReplace.h"

#include <algorithm>

#include "ops/text/ByteTokens.h"

namespace tabulex::ops {

namespace {

bool isBreak(Char c)
{
    return c == U'\r' || c == U'\n';
}

// Splits at CR LF, lone CR and lone LF; every piece, the last one included, is a line.
void splitPieces(const Line& text, Lines& out)
{
    Line piece;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Char c = text[i];
        if (!isBreak(c)) {
            piece.push_back(c);
            continue;
        }
        if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            ++i;
        out.push_back(std::move(piece));
        piece.clear();
    }
    out.push_back(std::move(piece));
}

Line firstLine(const Line& text)
{
    const auto end = std::find_if(text.begin(), text.end(), isBreak);
    return Line(text.begin(), end);
}

}  // namespace

ReplaceSpecialRows::ReplaceSpecialRows(const ReplaceSpecialParams& p, bool once)
    : reverse_(p.reverse), once_(once)
{
    const Line special = specialString(p.token, p.quantity, p.reverse);
    const Line typed = firstLine(p.text);
    search_ = reverse_ ? special : typed;
    replacement_ = reverse_ ? typed : special;
    const bool holdsSearch = !search_.empty() && replacement_.find(search_) != Line::npos;
    // A single special character repeated can only form the searched text again where that
    // text contains the character; when the replacement itself holds the searched text, each
    // occurrence is replaced once instead, or the work would never end.
    cascade_ = !reverse_ && !holdsSearch && !special.empty() && search_.find(special[0]) != Line::npos;
    breaks_ = std::any_of(replacement_.begin(), replacement_.end(), isBreak);
    matcher_ = TextMatcher(search_, true);
    bytes_ = !breaks_ && isAsciiText(search_) && isAsciiText(replacement_);
    if (bytes_) {
        byteMatcher_ = ByteMatcher(asciiBytes(search_), true);
        byteReplacement_ = asciiBytes(replacement_);
    }
}

bool ReplaceSpecialRows::rewrite(const Line& line, std::size_t row, bool last, Lines& out)
{
    if (search_.empty() || finished())
        return false;
    Line result;
    result.reserve(line.size() + replacement_.size());
    if (!rewriteText<Char>(line, row, last, matcher_, replacement_, result))
        return false;
    if (breaks_)
        splitPieces(result, out);
    else
        out.push_back(std::move(result));
    return true;
}

bool ReplaceSpecialRows::put(const RowView& rows, std::size_t row, RowBuilder& result)
{
    if (search_.empty() || finished())
        return false;
    const bool last = row + 1 == rows.rowCount();
    if (bytes_) {
        if (const auto ascii = rows.asciiBytes(row)) {
            // A row of ASCII: a column is a byte, and the row stays one row.
            bytesOut_.clear();
            if (!rewriteText<char>(*ascii, row, last, byteMatcher_, byteReplacement_, bytesOut_))
                return false;
            result.putUtf8(bytesOut_, rows.breakAt(row));
            return true;
        }
    }
    rows.decode(row, line_);
    pieces_.clear();
    if (!rewrite(line_, row, last, pieces_))
        return false;
    for (std::size_t k = 0; k < pieces_.size(); ++k)
        result.put(pieces_[k], k + 1 < pieces_.size() ? rows.commonBreak() : rows.breakAt(row));
    return true;
}

template <class CharT>
bool ReplaceSpecialRows::rewriteText(std::basic_string_view<CharT> line, std::size_t row, bool last,
                                        const BasicMatcher<CharT>& matcher, std::basic_string_view<CharT> replacement,
                                        std::basic_string<CharT>& out)
{
    const std::size_t start = out.size();
    if (reverse_ && search_[0] == U'\r') {
        // The CR of the line break after this line: what is left of the break is a lone LF.
        if (last)
            return false;
        found_ = true;
        out.append(line).append(replacement);
        caret_ = TextPosition{row, out.size() - start};
        return true;
    }
    if (reverse_ && search_[0] == U'\n') {
        // The LF of the line break before this line: a lone CR is left before it.
        if (row == 0)
            return false;
        found_ = true;
        out.append(replacement).append(line);
        caret_ = TextPosition{row, replacement.size()};
        return true;
    }
    const std::size_t first = matcher.find(line, 0);
    if (first == BasicMatcher<CharT>::npos)
        return false;
    found_ = true;
    if (once_) {
        out.append(line.substr(0, first)).append(replacement);
        // Each special character that is a line-break character ends a line of the result.
        caret_ = breaks_ ? TextPosition{row + replacement.size(), 0} : TextPosition{row, out.size() - start};
        out.append(line.substr(first + matcher.size()));
        return true;
    }
    if (!cascade_) {
        appendReplaced<CharT>(line, first, matcher, replacement, out);
        return true;
    }
    // The first occurrence is replaced again and again: the text read so far is kept with the
    // matcher's state after each character, so after a replacement the search goes on from
    // where the new text could first hold an occurrence, not from the start.
    const std::size_t m = matcher.size();
    out.append(line.substr(0, first));
    std::vector<std::uint32_t> states(out.size() - start, 0);  // no occurrence ends before `first`
    std::uint32_t j = 0;
    for (std::size_t k = start; k < out.size(); ++k)
        states[k - start] = j = matcher.step(j, out[k]);
    std::vector<std::size_t> pending;  // replacements still being read, innermost last
    std::size_t i = first;
    for (;;) {
        CharT c;
        while (!pending.empty() && pending.back() == replacement.size())
            pending.pop_back();
        if (!pending.empty())
            c = replacement[pending.back()++];
        else if (i < line.size())
            c = line[i++];
        else
            break;
        j = matcher.step(j, c);
        out.push_back(c);
        states.push_back(j);
        if (j == m) {
            out.erase(out.size() - m);
            states.resize(states.size() - m);
            j = states.empty() ? 0 : states.back();
            pending.push_back(0);
        }
    }
    return true;
}

Outcome replaceSpecialOnce(Session& session, Surface& surface, const ReplaceSpecialParams& p)
{
    if (!p.token) {
        session.host().warn(kNoReplaceCharacter);
        return Outcome::Refused;
    }
    // The rows are read one by one up to the occurrence, which is replaced in its row alone
    // unless it makes the row into several.
    ReplaceSpecialRows rule(p, true);
    const std::size_t rows = surface.lineCount();
    Lines pieces;
    std::size_t row = 0;
    for (; row < rows; ++row) {
        pieces.clear();
        if (rule.rewrite(surface.line(row), row, row + 1 == rows, pieces))
            break;
    }
    if (!rule.found()) {
        session.host().warn(kNoFurtherSpecialOccurrences);
        return Outcome::Completed;
    }
    if (pieces.size() == 1) {
        surface.replaceLine(row, pieces[0]);
        session.textReplaced(surface);
    } else {
        RowReplaceWalk walk;
        walk.row = [&](const RowView& view, std::size_t r, RowBuilder& result) {
            if (r != row)
                return false;
            for (std::size_t k = 0; k < pieces.size(); ++k)
                result.put(pieces[k], k + 1 < pieces.size() ? view.commonBreak() : view.breakAt(r));
            return true;
        };
        replaceRows(session, surface, walk);
    }
    if (const auto caret = rule.caretAfter())
        surface.setCaret(*caret);
    surface.focus();
    return Outcome::Completed;
}

Outcome replaceSpecialAll(Session& session, Surface& surface, const ReplaceSpecialParams& p)
{
    // Without undo (the command line) no copy of the text is made for it.
    if (session.undoSnapshot.enabled())
        session.snapshotFrom(surface);
    if (!p.token) {
        session.host().warn(kNoReplaceCharacter);
        return Outcome::Refused;
    }
    RunScope run(session);
    Host& host = session.host();
    ReplaceSpecialRows rule(p, false);
    RowReplaceWalk walk;
    walk.row = [&rule](const RowView& rows, std::size_t row, RowBuilder& result) {
        return rule.put(rows, row, result);
    };
    walk.keepGoing = [&] {
        host.yield();
        return !session.stopRequest.raised();
    };
    walk.progress = {[&](long long maximum) { host.showProgress(maximum); },
                     [&](long long position) { host.setProgress(position); }, [&] { host.hideProgress(); }};
    const RowReplaceOutcome outcome = replaceRows(session, surface, walk);
    // What was replaced stays in the surface, also after a stop.
    if (outcome.changed)
        surface.setCaret({0, 0});
    if (!outcome.completed) {
        session.stopProcess();
        return Outcome::Stopped;
    }
    return Outcome::Completed;
}

}  // namespace tabulex::ops
