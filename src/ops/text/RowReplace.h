// The walk of the replacing commands (Find / Replace's Replace All, Replace Special) over the
// whole text of a surface, in the frame: the rows are read by position, a row that changes is
// put anew and every other row is copied as it is, each with its own break. The text is written
// back, in one piece, only when some row changed.
#pragma once

#include <cstddef>
#include <functional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

// The progress of a long walk, in rows: shown with its maximum, moved, hidden.
struct WalkProgress {
    std::function<void(long long maximum)> show;
    std::function<void(long long position)> set;
    std::function<void()> hide;
};

struct RowReplaceWalk {
    // Puts what row `row` of `rows` becomes into `result` (one row or more, the last with the
    // row's own break) and returns true, or returns false, putting nothing, when it stays.
    std::function<bool(const RowView& rows, std::size_t row, RowBuilder& result)> row;
    // True once no later row can change (a walk that replaces one occurrence only).
    std::function<bool()> finished;
    // Asked before the first row and then every few hundred rows; false stops the walk: the
    // rows done so far keep their changes and the others stay as they were. Empty: the walk
    // never stops and never yields.
    std::function<bool()> keepGoing;
    WalkProgress progress;
};

struct RowReplaceOutcome {
    bool completed = true;  // false: keepGoing stopped it
    bool changed = false;   // some row changed (and the text was written back)
};

// The walk itself: every row of `rows` put into `result` as the walk has it or copied; after a
// stop, and once the walk is finished, the rest are copied as they are.
RowReplaceOutcome replaceRowsInto(const RowView& rows, RowBuilder& result, const RowReplaceWalk& walk);

// Runs the walk over the whole text of `surface` (the session's editor or spreadsheet surface).
// The undo snapshot, the BusyFlag and the change handling are left to the caller.
RowReplaceOutcome replaceRows(Session& session, Surface& surface, const RowReplaceWalk& walk);

}  // namespace tabulex::ops
