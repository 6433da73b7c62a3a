// Align Data into Columns: blank-separated fields padded to one common width.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::ops {

struct AlignColumnsParams {
    bool rightJustify = false;  // "Right justify.": padding before each field instead of after it
};

// What normaliseFields found in a line.
struct FieldShape {
    std::size_t fields = 1;  // blanks + 1; an empty line has one empty field
    std::size_t widest = 0;  // length of its longest field
};

// Every run of blanks becomes one blank and the characters 0..32 are cut from both ends, in
// place. Afterwards the line's fields are separated by exactly one blank.
FieldShape normaliseFields(Line& line);
// Writes a normalised line back with every field padded to `width`, each followed by one blank,
// and the right end trimmed.
void padFields(Line& line, std::size_t width, bool rightJustify);

// Runs over the whole document: one pass normalises every line and finds the common width, a
// second pass pads. The number of lines never changes.
Outcome runAlignColumns(Session& session, const AlignColumnsParams& p);

}  // namespace tabulex::ops
