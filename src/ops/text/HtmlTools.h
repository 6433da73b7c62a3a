// Tools for text copied out of web pages: deleting tags, and laying the lines of a table that
// came out one cell per line over one another again.
#pragma once

#include "core/OperationRunner.h"
#include "ops/Poll.h"

namespace tabulex::ops {

inline constexpr const char* kOverlaidMessage = "Data has been overlayed!";

// Deletes every "<" through the first ">" after it, from the top of the text (the lines joined
// with line breaks); a tag that spans lines joins them. A ">" before the next "<" stays as
// text; a "<" with no ">" after it ends the deletion. poll is asked once per line with its row;
// when it answers false the result is false and the lines are left half moved (to be dropped).
bool deleteHtmlTags(Lines& lines, const Poll& poll = {});
// The same over the rows of a text by position, into `result`: a row without a tag is copied,
// a row whose tags were deleted keeps its own break, and a row that a tag joined to the rows
// after it gets the common break.
bool deleteHtmlTags(const RowView& rows, RowBuilder& result, const Poll& poll = {});

// Html Realign: each line whose indentation (the column of its first character other than a
// blank, 0 for a line of blanks) is not greater than the line before's starts a new result
// line; every line's characters other than blanks are written over the result line at their
// columns, the later line winning. The result lines, without trailing characters U+0000..U+0020,
// are appended after the lines; a line of any width is laid over whole. No lines stay no lines.
// `overlaid` tells whether two lines had a character other than a blank in the same column.
// Returns false when stopped; the lines are then to be dropped.
bool htmlRealign(Lines& lines, bool& overlaid, const Poll& poll = {});
// The same over the rows of a text by position, into `result`: the rows copied, each with its
// own break, and the result lines after them with the common break.
bool htmlRealign(const RowView& rows, RowBuilder& result, bool& overlaid, const Poll& poll = {});

// A stop leaves the text as it was.
Outcome runDeleteHtmlTags(Session& session);
// Shows "Data has been overlayed!" after the result is written when characters collided.
Outcome runHtmlRealign(Session& session);

}  // namespace tabulex::ops
