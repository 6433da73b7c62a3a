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
// saveHistory runs only after a completed run.
Outcome runInsertIntoColumn(Session& session, const InsertIntoColumnParams& p,
                            const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
