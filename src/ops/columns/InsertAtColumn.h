// Putting text at a character column of a row: the insertion of every column operation that
// puts text at a column (Insert Into Column, Insert Column, Insert Data per Data).
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

// Inserts data so that its first character stands at column `at` (0 and 1: the front; a line
// shorter than at - 1 characters gets it appended, without padding). The insertion of every
// column operation that puts text at a column.
void insertAtColumn(Line& line, LineView data, long long at);
// insertAtColumn over the bytes of a row of ASCII alone, for a run's `asciiRows`; none when
// `data` is not ASCII.
RunExtras::AsciiTransform insertingAscii(LineView data, long long at);

}  // namespace tabulex::ops
