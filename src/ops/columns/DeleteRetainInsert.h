// Delete/Retain Column and Insert Into Column.
#pragma once

#include <functional>

#include "core/OperationRunner.h"

namespace tabulex::ops {

// Band S..E-1 of character columns (1-based); E is the column just after the band.
struct DeleteRetainColumnParams {
    bool deleteBand = true;  // "Delete"; otherwise "Retain"
    long long start = 1;     // S
    long long end = 1;       // E
};

void deleteRetainColumn(Line& line, const DeleteRetainColumnParams& p);
Outcome runDeleteRetainColumn(Session& session, const DeleteRetainColumnParams& p);

struct InsertIntoColumnParams {
    Line data;        // D, exactly as typed
    long long at = 1; // P; 0 and 1 both mean the front
};

void insertIntoColumn(Line& line, const InsertIntoColumnParams& p);
// Inserts data so that its first character stands at column `at` (0 and 1: the front; a line
// shorter than at - 1 characters gets it appended, without padding). The insertion of every
// column operation that puts text at a column.
void insertAtColumn(Line& line, LineView data, long long at);
// insertAtColumn over the bytes of a row of ASCII alone, for a run's `asciiRows`; none when
// `data` is not ASCII.
RunExtras::AsciiTransform insertingAscii(LineView data, long long at);
// saveHistory runs only after a completed run.
Outcome runInsertIntoColumn(Session& session, const InsertIntoColumnParams& p,
                            const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
