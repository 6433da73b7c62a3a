// Delete/Retain Lines Per Data, Insert Lines Per Data, Insert Data Per Data and Replace Line per
// Data: operations on the lines that contain a given piece of data.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/FileIO.h"
#include "ops/lines/Walk.h"

namespace tabulex::ops {

// Which line a match selects, or where inserted lines go.
enum class Side { Same, Before, After };

struct DeleteLinesPerDataParams {
    bool retain = false;      // "Retain": keep only the selected lines; else "Delete" them
    Side side = Side::Same;   // the matching line itself, the line before it or the one after it
    Lines items;              // a line matches when it contains any of them
};

// Selection is a flag per line, taken from each line's own text; the kept lines come back whole.
bool deleteLinesPerData(Lines& lines, const DeleteLinesPerDataParams& p, const Poll& poll = neverStop);
Outcome runDeleteLinesPerData(Session& session, const DeleteLinesPerDataParams& p);
// The same straight over the bytes of a valid UTF-8 text without a byte order mark, with the
// result of decoding, filtering and encoding it: the kept lines are copied with their own
// breaks, the last one without when the text ended without one. The text is never held as
// characters. `keepGoing` is asked every 65,536 lines; false from it throws Interrupted.
void deleteLinesPerDataUtf8(std::string_view bytes, const DeleteLinesPerDataParams& p,
                            const std::function<void(std::string_view)>& sink, const KeepGoing& keepGoing = {});

struct InsertLinesPerDataParams {
    Lines block{Line()};  // the lines inserted at each match (at least one, perhaps empty)
    bool before = false;  // "Before"; else "After"
    Lines items;
};

// Every line that contains an item gets the block once; inserted lines are never tested.
bool insertLinesPerData(Lines& lines, const InsertLinesPerDataParams& p, const Poll& poll = neverStop);
// The same over the rows of a view, copied into `result` with their own breaks, the block's
// rows with the common one.
bool insertLinesPerDataRows(const RowView& rows, const InsertLinesPerDataParams& p, RowBuilder& result,
                           const Poll& poll = neverStop);
Outcome runInsertLinesPerData(Session& session, const InsertLinesPerDataParams& p);

// The text of a multi-line field as the lines it inserts: split at its line breaks, a break at
// its very end giving a last empty line; an empty field is one empty line.
Lines fieldLines(LineView text);

struct InsertDataPerDataParams {
    Line data;                // D, exactly as typed
    Line find;                // F
    bool after = false;       // "After"; else "Before"
    std::string offset = "0";  // the "+/- offset:" field's text
};

// D goes in at column p + n ("Before") or p + length(F) + n ("After"), p being the first
// occurrence of F; a column below 1 is the start, one past the end appends.
void insertDataPerData(Line& line, LineView data, LineView find, bool after, long long offset);
// An offset that is not a whole number refuses the run at the first matching row.
Outcome runInsertDataPerData(Session& session, const InsertDataPerDataParams& p,
                             const std::function<void()>& saveHistory = {});

struct ReplaceLinePerDataParams {
    Line find;     // F
    Line replace;  // R, the new line
};

void replaceLinePerData(Line& line, LineView find, LineView replace);
Outcome runReplaceLinePerData(Session& session, const ReplaceLinePerDataParams& p,
                              const std::function<void()>& saveHistory = {});

}  // namespace tabulex::ops
