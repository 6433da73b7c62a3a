// Find / Replace: finding a typed text in the editor (or in the spreadsheet surface while that
// is shown), replacing the selected occurrence, and replacing every occurrence from a position
// on in one left-to-right pass.
#pragma once

#include <functional>
#include <optional>

#include "core/OperationRunner.h"
#include "ops/text/RowReplace.h"
#include "ops/text/TextSearch.h"

namespace tabulex::ops {

inline constexpr const char* kNoFurtherOccurrences = "No further occurrences.";

struct FindReplaceParams {
    Line find;       // "Find what:"
    Line replace;    // "Replace with:"
    bool matchCase = false;
};

// Replaces every occurrence in `line` that starts at or after `from`, left to right; each
// search resumes right after the text just put in, so a replacement that holds the searched
// text, or forms it again with its neighbours, is never searched again. Returns the number of
// replacements; `end` gets the column right after the last one.
std::size_t replaceAllInLine(Line& line, std::size_t from, const TextMatcher& matcher, LineView replacement,
                             std::size_t* end = nullptr);

// Replace All's rule on one row: every occurrence from a column on replaced, over the row's
// characters or, for a row of ASCII where the search allows it, straight over its bytes.
class RowReplacement {
public:
    explicit RowReplacement(const FindReplaceParams& p);
    // Whether a row of ASCII is searched as its bytes: ASCII on both sides, and letter case
    // either kept or of no matter (no letter is searched; only letters have case partners).
    bool onBytes() const { return bytes_; }
    // The row with every occurrence from `from` on replaced (see replaceAllInLine).
    std::size_t replace(Line& line, std::size_t from, std::size_t* end = nullptr) const
    {
        return replaceAllInLine(line, from, matcher_, replacement_, end);
    }
    // The same over the bytes of a row of ASCII (onBytes() only): appends the new row to
    // `out` and returns the number of replacements, or returns 0, appending nothing, when
    // there is no occurrence.
    std::size_t replaceBytes(std::string_view row, std::size_t from, std::string& out, std::size_t* end = nullptr) const;

private:
    TextMatcher matcher_;
    Line replacement_;
    bool bytes_ = false;
    ByteMatcher byteMatcher_;
    std::string byteReplacement_;
};

// Replace All over the whole editor (the command line's find-replace), in the frame.
Outcome runFindReplace(Session& session, const FindReplaceParams& p);

// The editor as the dialog sees it: a surface with a selection.
class SearchView {
public:
    virtual ~SearchView() = default;
    virtual Surface& surface() = 0;
    // The selection's ends in text order; both are the caret when nothing is selected.
    virtual TextPosition selectionStart() const = 0;
    virtual TextPosition selectionEnd() const = 0;
    // Selects from `from` to `to` (the caret at `to`), scrolls it into view and gives the editor
    // the focus.
    virtual void select(TextPosition from, TextPosition to) = 0;
};

enum class SearchAction { Find, Replace, ReplaceAll };
enum class SearchResult {
    Found,          // an occurrence is selected
    NotFound,       // "No further occurrences." (also the end of every Replace All)
    EmptyDocument,  // nothing happened; the editor has the focus
    Stopped,        // "Processing stopped!" was shown
};

// Where a Replace All shows its progress.
using SearchProgress = WalkProgress;

// One action of the dialog. Find and Replace search from the end of the selection (the caret
// when nothing is selected) to the end of the text, never wrapping. Replace and Replace All
// first replace the selection, but only when it is an occurrence of the search text; Replace
// All then replaces every occurrence after it in one pass, polling the stop request every few
// hundred rows (see RowReplaceWalk). A stop keeps the replacements made so far. The undo snapshot is not touched.
SearchResult findReplaceAction(Session& session, SearchView& view, const FindReplaceParams& p, SearchAction action,
                               const SearchProgress& progress = {});

}  // namespace tabulex::ops
