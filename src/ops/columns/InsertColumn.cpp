/*
 * Puts text at one column of the rows: a separate data line for each, or one divider for all. Both
 * runs insert through insertAtColumn under OperationRunner. Only the divider run adds an ASCII
 * byte form, since its text doesn't change from row to row.
 */
#include "ops/columns/InsertColumn.h"

#include <algorithm>

#include "ops/columns/InsertAtColumn.h"

namespace tabulex::ops {

void padToLongest(Lines& lines)
{
    std::size_t width = 0;
    for (const Line& l : lines)
        width = std::max(width, l.size());
    for (Line& l : lines)
        l.resize(width, U' ');
}

Outcome runInsertColumn(Session& session, InsertColumnParams p)
{
    // Padding comes before the run because an empty data line would insert nothing and leave that
    // row's later text unshifted.
    if (p.symmetrical)
        padToLongest(p.data);
    // Rows beyond the text start empty and hold just their data line.
    RunExtras extras;
    extras.rowsAtLeast = p.data.size();
    return OperationRunner(session, WholeDocument)
        .run(
            [&p](Line& line, std::size_t row) {
                if (row < p.data.size()) {
                    // The swap empties p.data[row], which is this run's own copy; a second call
                    // for the row would insert nothing.
                    insertAtColumn(line, p.data[row], p.at);
                    // A data line is needed once: its memory goes back at once, for the longer rows.
                    Line().swap(p.data[row]);
                }
            },
            {}, extras);
}

Line spreadsheetDivider(const Line& field)
{
    // The match is exact, so "{tab}" or "space" is inserted as typed.
    if (field == U"{TAB}")
        return U"\t";
    if (field == U"Space")
        return U" ";
    return field;
}

Outcome runInsertDelimiter(Session& session, const InsertDelimiterParams& p, DelimiterTarget target)
{
    const Line divider = spreadsheetDivider(p.divider);
    const unsigned variant = WholeDocument | Unflagged | InPlace |
                             (target == DelimiterTarget::Spreadsheet ? Spreadsheet : 0u);
    RunExtras extras;
    extras.asciiRows = insertingAscii(divider, p.at);
    return OperationRunner(session, variant).run(
        [&](Line& line, std::size_t) { insertAtColumn(line, divider, p.at); }, {}, extras);
}

}  // namespace tabulex::ops
