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

ReplaceSpecialRewrite::ReplaceSpecialRewrite(const ReplaceSpecialParams& p, bool once)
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

void ReplaceSpecialRewrite::reset()
{
    found_ = false;
    caret_.reset();
}

bool ReplaceSpecialRewrite::mayAddNon1252() const
{
    return std::any_of(replacement_.begin(), replacement_.end(), [](Char c) { return charToWindows1252(c) < 0; });
}

bool ReplaceSpecialRewrite::rewrite(const Line& line, std::size_t row, bool last, Lines& out)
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

bool ReplaceSpecialRewrite::rewriteLineBytes(std::string_view line, std::size_t row, bool last, std::string& out)
{
    if (search_.empty() || finished())
        return false;
    const std::size_t start = out.size();
    const bool hadCaret = caret_.has_value();
    if (!rewriteText<char>(line, row, last, byteMatcher_, byteReplacement_, out))
        return false;
    // The caret's column counts characters, not bytes.
    if (caret_ && !hadCaret)
        caret_->column = utf8Characters(std::string_view(out).substr(start, caret_->column));
    return true;
}

template <class CharT>
bool ReplaceSpecialRewrite::rewriteText(std::basic_string_view<CharT> line, std::size_t row, bool last,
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
    ReplaceSpecialRewrite rewrite(p, true);
    const std::size_t rows = surface.lineCount();
    Lines pieces;
    std::size_t row = 0;
    for (; row < rows; ++row) {
        pieces.clear();
        if (rewrite.rewrite(surface.line(row), row, row + 1 == rows, pieces))
            break;
    }
    if (!rewrite.found()) {
        session.host().warn(kNoFurtherSpecialOccurrences);
        return Outcome::Completed;
    }
    if (pieces.size() == 1) {
        surface.replaceLine(row, pieces[0]);
        session.textReplaced(surface);
    } else {
        ReplaceSpecialRewrite again(p, true);
        if (rewriteSurface(surface, again, {}).changed)
            session.textReplaced(surface);
    }
    if (const auto caret = rewrite.caretAfter())
        surface.setCaret(*caret);
    surface.focus();
    return Outcome::Completed;
}

Outcome replaceSpecialAll(Session& session, Surface& surface, const ReplaceSpecialParams& p)
{
    session.snapshotFrom(surface);
    if (!p.token) {
        session.host().warn(kNoReplaceCharacter);
        return Outcome::Refused;
    }
    RunScope run(session);
    Host& host = session.host();
    ReplaceSpecialRewrite rewrite(p, false);
    const RewriteOutcome outcome = rewriteSurface(
        surface, rewrite,
        [&] {
            host.yield();
            return !session.stopRequest.raised();
        },
        {[&](long long maximum) { host.showProgress(maximum); }, [&](long long position) { host.setProgress(position); },
         [&] { host.hideProgress(); }});
    // What was replaced stays in the surface, also after a stop.
    if (outcome.changed) {
        session.textReplaced(surface);
        surface.setCaret({0, 0});
    }
    if (!outcome.completed) {
        session.stopProcess();
        return Outcome::Stopped;
    }
    return Outcome::Completed;
}

}  // namespace tabulex::ops
