// Sort ascending/descending, Reverse order, Shuffle Data and Replicate Data: operations that
// reorder or repeat the lines of the whole document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CompactText.h"
#include "ops/lines/Walk.h"

namespace tabulex::ops {

inline constexpr const char* kShuffleRefusal = "Begin row count must be greater than one.";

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
Outcome runSort(Session& session, const SortParams& p);
// Whether the sort's order can be found over the rows as read (sortRowOrder): for the "C"
// collation, where a character's code decides.
bool sortsRowsAsRead(const SortParams& p);
// The order sortLines would give the rows of `text`, found from the rows' bytes (a row that is
// not ASCII in a Windows-1252 text through its characters' codes): order[k] is the row that
// goes to row k. For sortsRowsAsRead() parameters. False when a poll said stop.
bool sortRowOrder(const CompactText& text, const SortParams& p, std::vector<std::uint32_t>& order,
                  const Poll& poll = neverStop);

// Row j becomes the head of row j (columns 1..c-1) followed by the tail of row N+1-j.
bool reverseOrder(Lines& lines, long long column, const Poll& poll = neverStop);
Outcome runReverseOrder(Session& session, long long column);

// Rows 1..k-1 and k..N interleaved while both blocks have rows, then the rest of the longer one.
bool shuffleData(Lines& lines, long long lowerRow, const Poll& poll = neverStop);
// The order shuffleData puts `rows` rows in (order[k]: the row that goes to row k), for k >= 2.
bool shuffleOrder(std::size_t rows, long long lowerRow, std::vector<std::uint32_t>& order,
                  const Poll& poll = neverStop);
// k < 2 is refused before anything is done (no undo snapshot).
Outcome runShuffleData(Session& session, long long lowerRow);

// The lines, one empty line, then the lines `copies` more times, each copy on lines of its own.
// False when a poll said stop.
bool replicateData(Lines& lines, long long copies, const Poll& poll = neverStop);
// Takes the undo snapshot as every operation does and leaves the clipboard alone.
Outcome runReplicateData(Session& session, long long copies);

}  // namespace tabulex::ops
