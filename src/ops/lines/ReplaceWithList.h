// Replace Data with Data List: successive occurrences of one text replaced by the successive
// entries of a list.
#pragma once

#include <functional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char* kNoFurtherOccurrencesMessage = "Could not find any further occurrences.";

struct ReplaceWithListResult {
    std::size_t replaced = 0;  // entries used
    TextPosition end;          // just after the last replacement
};

// Replaces the first occurrence of `find` (letter case significant) by list[0], the next one
// after it by list[1], and so on; each search starts just after the previous replacement, so an
// entry holding `find` is never searched again. Occurrences beyond the list stay as they are.
// `find` must not be empty.
ReplaceWithListResult replaceWithList(Lines& lines, const Line& find, const Lines& list);
// The same over one line, the `row`-th, after the rows before it: `r` carries the entries used
// and the end of the last replacement from row to row.
void replaceWithList(Line& line, std::size_t row, const Line& find, const Lines& list, ReplaceWithListResult& r);

struct ReplaceWithListParams {
    Line find;   // "Replace this data:"
    Lines list;  // "with this data:", one entry per line
};

// An empty `find` is refused. When the occurrences run out before the list, the replacements
// made are kept and "Could not find any further occurrences." is shown; saveHistory runs only
// when every entry was used.
Outcome runReplaceDataWithList(Session& session, const ReplaceWithListParams& p,
                               const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
