// Delete/Retain Line Data, Delete/Strip Out Data and Append Data: cut or add text within lines,
// positioned by a piece of data.
#pragma once

#include <functional>
#include <string>

#include "ops/lines/Walk.h"

namespace tabulex::ops {

// Removes `count` characters from column `start` (1-based): nothing when start < 1, start is
// past the line's end or count <= 0; at most what the line holds from start.
void removeCharacters(Line& line, long long start, long long count);

struct DeleteRetainLineDataParams {
    bool retain = false;       // "Retain"; else "Delete"
    bool after = false;        // "After"; else "Before"
    Line find;                 // F
    std::string offset = "0";  // the "+/- offset:" field's text
};

// With p the first position of F, f its length and n the offset: delete-before removes p+n-1
// characters from column 1, delete-after everything from p+f+n, retain-before everything from
// p+n, retain-after p+f+n-1 characters from column 1. Lines without F stay as they are.
void deleteRetainLineData(Line& line, LineView find, bool retain, bool after, long long offset);
// An offset that is not a whole number refuses the run at the first matching row.
Outcome runDeleteRetainLineData(Session& session, const DeleteRetainLineDataParams& p,
                                const std::function<void()>& saveHistory = {});

struct StripOutDataParams {
    Line start;               // S
    Line end;                 // E
    bool lineByLine = false;  // "Line by line." (the same stretches are removed either way)
};

// Removes every stretch from S through E, searching from the top with ASCII letters compared
// without regard to case; S and E are both searched from the same place, so an E that comes
// before the next S ends the run. A stretch may span lines, which are then joined. An empty S
// or E removes nothing.
bool stripOutData(Lines& lines, LineView start, LineView end, const Poll& poll = neverStop);
// The same over the rows of a view, read one at a time, the result put into `result`: one pass
// over the text (a row is read at most a few times). A row untouched goes over as it is; a row
// that lost a stretch, or that rows were joined into, ends with the break that ended its last
// piece in the text, as removing the stretches from the text itself would leave it.
bool stripOutRows(const RowView& rows, LineView start, LineView end, RowBuilder& result,
                  const Poll& poll = neverStop);
Outcome runStripOutData(Session& session, const StripOutDataParams& p,
                        const std::function<void()>& saveHistory = {});

struct AppendDataParams {
    Line data;                    // D
    bool onlyContaining = false;  // the check box: only lines that contain F change
    Line find;                    // F
    long long blanks = 1;         // k blanks between the line and D
};

void appendData(Line& line, const AppendDataParams& p);
Outcome runAppendData(Session& session, const AppendDataParams& p, const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
