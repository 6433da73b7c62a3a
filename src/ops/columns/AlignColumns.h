// Align Data into Columns: blank-separated fields padded to one common width.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

struct AlignColumnsParams {
    bool rightJustify = false;  // "Right justify.": padding before each field instead of after it
};

// Runs over the whole document: one pass reads every row's fields and finds the common width,
// a second pass writes each row aligned, with its own break. The number of lines never changes.
Outcome runAlignColumns(Session& session, const AlignColumnsParams& p);

}  // namespace tabulex::ops
