#include "ops/text/RowReplace.h"

#include "core/Check.h"

namespace tabulex::ops {

namespace {

// The stop is asked for every so many rows (a row takes well under a microsecond, asking the
// host takes about as long), the bar moved every so many more.
constexpr std::size_t kPollRows = 256;
constexpr std::size_t kProgressRows = 1024;

}  // namespace

RowReplaceOutcome replaceRowsInto(const RowView& rows, RowBuilder& result, const RowReplaceWalk& walk)
{
    const std::size_t n = rows.rowCount();
    if (walk.progress.show)
        walk.progress.show(static_cast<long long>(n));
    RowReplaceOutcome outcome;
    std::size_t row = 0;
    for (; row < n; ++row) {
        if (walk.finished && walk.finished())
            break;
        if (walk.keepGoing && row % kPollRows == 0 && !walk.keepGoing()) {
            outcome.completed = false;
            break;
        }
        if (walk.progress.set && row % kProgressRows == 0)
            walk.progress.set(static_cast<long long>(row));
        if (walk.row(rows, row, result))
            outcome.changed = true;
        else
            result.copy(rows, row);
    }
    result.copyRows(rows, row, n);
    if (walk.progress.hide)
        walk.progress.hide();
    return outcome;
}

RowReplaceOutcome replaceRows(Session& session, Surface& surface, const RowReplaceWalk& walk)
{
    const bool sheet = &surface == &session.spreadsheet();
    TABULEX_CHECK(sheet || &surface == &session.editor());
    // The walk polls for itself: a stop keeps what was done, which the frame's poll would not.
    OperationRunner runner(session, WholeDocument | Unflagged | Unpolled | NoSnapshot | (sheet ? Spreadsheet : 0u));
    const RowView& rows = runner.prepareView();
    RowBuilder result = runner.resultBuilder();
    const RowReplaceOutcome outcome = replaceRowsInto(rows, result, walk);
    if (outcome.changed) {
        // Unpolled: the write-back goes through whatever comes.
        (void)runner.finishBuilt(result, std::nullopt);
    } else {
        runner.abandon();
    }
    return outcome;
}

}  // namespace tabulex::ops
