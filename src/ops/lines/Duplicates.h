// Mark Duplicate Lines, Remove markers and Remove Blank Lines.
#pragma once

#include "ops/lines/Walk.h"

namespace tabulex::ops {

// Every group of two or more lines with equal keys (the line trimmed of characters up to code 32
// at both ends; empty keys never count) gets the next number, in the order of its first line;
// every member becomes "N-->" and the text of the group's first line. With ignoreMultipleBlanks
// every run of blanks is first squeezed to one blank in all lines, and stays so.
bool markDuplicateLines(Lines& lines, bool ignoreMultipleBlanks, const Poll& poll = neverStop);
// The same over the rows of a view, the result put into `result`: unchanged rows are copied,
// and every row keeps its own break. Only the rows' group numbers are held, never their text.
bool markDuplicateRows(const RowView& rows, bool ignoreMultipleBlanks, RowBuilder& result,
                       const Poll& poll = neverStop);
Outcome runMarkDuplicateLines(Session& session, bool ignoreMultipleBlanks);

// A line that begins with one or more digits and "-->" loses that marker; other lines stay.
void removeMarker(Line& line);
Outcome runRemoveMarkers(Session& session);

// Removes every line that is empty or holds only blanks (a NUL counts as a blank).
bool removeBlankLines(Lines& lines, const Poll& poll = neverStop);
Outcome runRemoveBlankLines(Session& session);

}  // namespace tabulex::ops
