// Copy/Move a Column: a band of every row copied to another column of the same row.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char* kColumnZeroMessage = "Column parameters can not equal 0.";
inline constexpr const char* kColumnOrderMessage = "Column End position must\nbe greater than Start position.";

struct CopyColumnParams {
    long long start = 1;  // S, the band's first column
    long long end = 1;    // E, the column just after the band
    long long at = 1;     // T, where the copy goes, in the row as it was read
};

// The band S..E-1 (as far as the row reaches) inserted at column T of the row as it was read;
// a row too short to reach S is left as it is, one too short to reach T gets the copy appended.
// The positions must be checked (none 0, E > S).
void copyColumn(Line& line, const CopyColumnParams& p);
// The refusal of positions set wrong (a 0 among them first, then E <= S), or null.
const char* copyColumnRefusal(const CopyColumnParams& p);
// Refuses as copyColumnRefusal says.
Outcome runCopyColumn(Session& session, const CopyColumnParams& p);

}  // namespace tabulex::ops
