#include "ops/columns/InsertColumn.h"

#include <algorithm>

#include "ops/columns/DeleteRetainInsert.h"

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
    if (p.symmetrical)
        padToLongest(p.data);
    OperationRunner runner(session, WholeDocument);
    runner.keepBreaksByRow();
    runner.prepare();
    Lines& work = runner.work();
    const std::size_t rows = std::max(work.size(), p.data.size());
    work.resize(rows);  // rows beyond the text start empty and hold just their data line
    runner.beginWalk(static_cast<long long>(rows));
    for (std::size_t i = 0; i < rows; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        if (i < p.data.size()) {
            insertAtColumn(work[i], p.data[i], p.at);
            // A data line is needed once: its memory goes back at once, for the longer rows.
            Line().swap(p.data[i]);
        }
    }
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

Line spreadsheetDivider(const Line& field)
{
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
    return OperationRunner(session, variant).run(
        [&](Line& line, std::size_t) { insertAtColumn(line, divider, p.at); });
}

}  // namespace tabulex::ops
