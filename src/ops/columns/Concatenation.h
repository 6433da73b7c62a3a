// Vertical and Horizontal Concatenation: rows put side by side.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

inline constexpr const char32_t* kConcatSeparator = U"---concat---";
inline constexpr const char* kRowPositionMessage = "Row position must be greater than 1.";

struct VerticalConcatParams {
    long long lowerRow = 1;     // B, the first row of the lower part (any value)
    long long blanks = 0;       // G, blanks after each row's own text
    bool symmetrical = false;   // "Symmetrical data.": every row padded to the longest first
    bool rightJustify = false;  // with symmetrical: padding before the row
};

struct HorizontalConcatParams {
    long long rows = 2;  // K, rows joined into one; at least 2
    long long blanks = 0;
    bool symmetrical = false;
    bool rightJustify = false;
};

// Row i becomes row i, G blanks, then row i + B - 1 where that row exists; the separator row
// "---concat---" goes in front of new row B (after the last row when B = N + 1; none when B = 0
// or B > N + 1).
Outcome runVerticalConcat(Session& session, const VerticalConcatParams& p);
// Every K rows, each followed by G blanks, become one row; the rows left over at the end make
// one more row.
Outcome runHorizontalConcat(Session& session, const HorizontalConcatParams& p);

}  // namespace tabulex::ops
