// Reverse order, Shuffle Data and Replicate Data: operations that reorder or repeat the lines of
// the whole document (the sorts are in Sort.h).
#pragma once

#include <cstdint>
#include <vector>

#include "ops/lines/Walk.h"

namespace tabulex::ops {

inline constexpr const char* kShuffleRefusal = "Begin row count must be greater than one.";

// Row j becomes the head of row j (columns 1..c-1) followed by the tail of row N+1-j.
bool reverseOrder(Lines& lines, long long column, const Poll& poll = neverStop);
// The same over the rows of a view, into `result`: at most two rows decoded at a time, whole
// rows copied as they are, each result row with the break of the row whose head it keeps.
bool reverseRows(const RowView& rows, long long column, RowBuilder& result, const Poll& poll = neverStop);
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
// The same over the rows of a view, copied into `result` as they are: the rows with their own
// breaks, the empty row and the copies with the common one.
bool replicateRows(const RowView& rows, long long copies, RowBuilder& result, const Poll& poll = neverStop);
// Takes the undo snapshot as every operation does and leaves the clipboard alone.
Outcome runReplicateData(Session& session, long long copies);

}  // namespace tabulex::ops
