// Replace Special: a typed text replaced by a special character (a token's character, repeated),
// or, in reverse, the character replaced by the typed text, in the spreadsheet surface.
//
// The text searched is the surface's lines joined with CR LF (no break after the last line), so
// "{CarriageReturn}" and "{LineFeed}" each match one half of a line break; the result is split
// again at every CR LF, lone CR and lone LF, every piece (the last one too) being a line. Since
// the typed text is one line, every replacement stays within a line or one line break, which
// lets the work go line by line.
#pragma once

#include <optional>

#include "core/OperationRunner.h"
#include "ops/text/RowReplace.h"
#include "ops/text/TextSearch.h"

namespace tabulex::ops {

inline constexpr const char* kNoReplaceCharacter = "No replace character selected.";
inline constexpr const char* kNoFurtherSpecialOccurrences = "Could not find any further occurrences.";

struct ReplaceSpecialParams {
    Line text;                         // "Find what:" (one line; anything after a line break is ignored)
    std::optional<std::size_t> token;  // the position picked in the token list
    long long quantity = 1;            // "Quantity:"
    bool reverse = false;              // "Reverse"
};

// The rule on one row of the text.
class ReplaceSpecialRows {
public:
    // Needs a picked token. `once`: only the first occurrence of the whole text.
    ReplaceSpecialRows(const ReplaceSpecialParams& p, bool once);

    // Rewrites line `row` (`last`: no line follows it). Returns false when the line stays as it
    // is; otherwise `out`, empty on entry, holds the lines it becomes (at least one).
    bool rewrite(const Line& line, std::size_t row, bool last, Lines& out);
    // The same over row `row` of `rows`, straight over its bytes when it is ASCII and the rule
    // allows it: puts the rows it becomes into `result` (the ones before the last with the
    // common break, the last with the row's own) and returns true, or returns false, putting
    // nothing, when it stays.
    bool put(const RowView& rows, std::size_t row, RowBuilder& result);
    // True once no later line can change.
    bool finished() const { return once_ && found_; }

    bool found() const { return found_; }
    // After a single replacement: the position right after the text put in, in the result.
    std::optional<TextPosition> caretAfter() const { return caret_; }

private:
    // The work on one line, over characters or over bytes: appends the new line to `out`, or
    // returns false (appending nothing) when it stays as it is.
    template <class CharT>
    bool rewriteText(std::basic_string_view<CharT> line, std::size_t row, bool last, const BasicMatcher<CharT>& matcher,
                     std::basic_string_view<CharT> replacement, std::basic_string<CharT>& out);

    Line search_;
    Line replacement_;
    TextMatcher matcher_;
    bool bytes_ = false;  // ASCII in, ASCII out, no line break put in
    ByteMatcher byteMatcher_;
    std::string byteReplacement_;
    bool reverse_;
    bool once_;
    bool cascade_ = false;  // replacements can form new occurrences with their neighbours
    bool breaks_ = false;   // the replacement holds line-break characters
    bool found_ = false;
    std::optional<TextPosition> caret_;
    Line line_;          // put()'s buffers
    Lines pieces_;
    std::string bytesOut_;
};

// "Replace": the first occurrence of the whole text of `surface`, always from its start. The
// caret goes right after the text put in. Refuses without a picked token; says so when there is
// no occurrence. The undo snapshot is not touched.
Outcome replaceSpecialOnce(Session& session, Surface& surface, const ReplaceSpecialParams& p);
// "Replace All": the undo snapshot takes the surface's lines, then every occurrence is replaced,
// again and again as long as the text holds one; when the replacement holds the searched text,
// each occurrence is replaced once, left to right (that would never end otherwise). Polls the
// stop request every few hundred rows (see RowReplaceWalk); a stop keeps what was replaced.
Outcome replaceSpecialAll(Session& session, Surface& surface, const ReplaceSpecialParams& p);

}  // namespace tabulex::ops
