// Sort ascending / descending: the lines of the whole document ordered by their part from a
// column, letter case ignored, by character code or in a collation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RowView.h"
#include "ops/lines/Walk.h"

namespace tabulex::ops {

// The collation the sort uses: "C" (or "POSIX") orders by character code; any other name is a
// locale for ICU ("de_DE", "sv", ...).
// The user's: LC_ALL, else LC_COLLATE, else LANG, without its ".codeset" and "@modifier"; "C"
// when none is set.
std::string userCollationLocale();

struct SortParams {
    long long column = 1;     // c: lines are compared by their part from column c (0 counts as 1)
    bool descending = false;  // the exact reverse of the ascending order
    std::string locale;       // empty: the user's collation
};

// Letter case ignored; lines whose parts compare equal are ordered by their whole text, and
// lines equal in both by their own characters. Every line is kept.
bool sortLines(Lines& lines, const SortParams& p, const Poll& poll = neverStop);
// The order sortLines puts the lines in (order[k]: the line that goes to row k). False when a
// poll said stop.
bool sortOrder(const Lines& lines, const SortParams& p, std::vector<std::uint32_t>& order,
               const Poll& poll = neverStop);
// The same over the rows of a view, each row decoded when it is read. Held meanwhile: a group
// number per row and, per distinct row, the first bytes of its part with (by character code)
// the UTF-8 of a row that is not ASCII, or (in a collation) its collation keys; never a decoded
// copy of the rows.
bool sortOrder(const RowView& rows, const SortParams& p, std::vector<std::uint32_t>& order,
               const Poll& poll = neverStop);
Outcome runSort(Session& session, const SortParams& p);
// Whether the sort's order can be found over the rows as read (sortRowOrder): for the "C"
// collation, where a character's code decides.
bool sortsRowsAsRead(const SortParams& p);
// The order sortLines would give the rows of `text`, found from the rows' bytes as held
// (RowView::heldBytes; a row that is not ASCII in a Windows-1252 text through its characters'
// codes): order[k] is the row that goes to row k. For sortsRowsAsRead() parameters. False when
// a poll said stop.
bool sortRowOrder(const RowView& text, const SortParams& p, std::vector<std::uint32_t>& order,
                  const Poll& poll = neverStop);

}  // namespace tabulex::ops
