// The two shapes of walk the line operations run in the frame: a walk over the whole work list,
// and a walk over the restrained rows in which a row may refuse the run.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/OperationRunner.h"
#include "ops/Poll.h"

namespace tabulex::ops {

// Keeps the lines whose flag is set, in order, moving each at most once.
void keepFlagged(Lines& lines, const std::vector<char>& keep);

// Writes the lines of a byte text whose flag is set, each with its own break (the last one kept
// without, when the text ended without one), as decoding, keeping the lines and encoding them
// would. Kept lines that stand together go to `sink` as one piece; short pieces are gathered.
void writeFlaggedLines(std::string_view text, const std::vector<char>& keep,
                       const std::function<void(std::string_view)>& sink);

// A line that stands for row `n` of a text run by the positions of its rows alone: three
// characters, so that it needs no memory of its own, the first of them one that no text holds.
Line rowTag(std::size_t n);
// The row a line stands for; nothing for a line that an operation put in.
std::optional<std::size_t> rowOfTag(LineView line);
// Writes lines that stand for rows of a byte text (row(n): row n's bytes, without its break) as
// the bytes of those rows, and any other line as UTF-8; every line is followed by `lineBreak`,
// the last one only when `finalBreak`.
void writeTaggedLines(const std::function<std::string_view(std::size_t)>& row, const Lines& lines,
                      std::string_view lineBreak, bool finalBreak, const std::function<void(std::string_view)>& sink);

// For tests and callers without a frame: never stops.
inline bool neverStop(long long) { return true; }

// The frame's steps around a walk over the whole document: the walk edits the work list in one
// pass, calling poll once per row, and returns false when a poll said stop. With `showPie` the
// pie is shown with the number of rows as its maximum. The caret is not moved.
template <class Walk>
Outcome runWholeDocument(Session& session, unsigned variant, bool showPie, Walk&& walk,
                         const std::function<void()>& afterCompleted = {})
{
    OperationRunner runner(session, variant | WholeDocument);
    runner.prepare();
    if (showPie)
        runner.beginWalk(static_cast<long long>(runner.work().size()));
    if (!walk(runner.work(), Poll([&runner](long long row) { return runner.poll(row); })))
        return Outcome::Stopped;
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    if (afterCompleted)
        afterCompleted();
    return Outcome::Completed;
}

// The frame's steps around a walk over the whole text that reads its rows by position and
// builds its result: walk(rows, result, poll) reads `rows` (a RowView), puts the result's rows
// into `result` (a RowBuilder), calls poll once per row, and returns false when a poll said
// stop. No decoded copy of the text is made. With `showPie` the pie is shown with the number of
// rows as its maximum. The caret is not moved.
template <class Walk>
Outcome runBuiltWalk(Session& session, unsigned variant, bool showPie, Walk&& walk,
                     const std::function<void()>& afterCompleted = {})
{
    OperationRunner runner(session, variant | WholeDocument);
    const RowView& rows = runner.prepareView();
    if (showPie)
        runner.beginWalk(static_cast<long long>(rows.rowCount()));
    RowBuilder result = runner.resultBuilder();
    if (!walk(rows, result, Poll([&runner](long long row) { return runner.poll(row); })))
        return Outcome::Stopped;
    if (!runner.finishBuilt(result, std::nullopt))
        return Outcome::Stopped;
    if (afterCompleted)
        afterCompleted();
    return Outcome::Completed;
}

// The frame's walk over the restrained rows From..To, where a row may refuse the whole run:
// when `row` returns false, `refusal` is shown in the error box and the document stays as it was.
Outcome runRowsUntilRefused(Session& session, unsigned variant, const std::function<bool(Line&)>& row,
                            std::string_view refusal, const std::function<void()>& afterCompleted);

// The unflagged walk over the restrained rows of the operations with a "+/- offset:" field: each
// row that contains `find` gets edit(line, offset). The field is read as a whole number at each
// such row, so one that is not a number refuses the run at the first of them.
Outcome runRowsWithOffset(Session& session, std::string_view offsetText, LineView find,
                          const std::function<void(Line&, long long offset)>& edit,
                          const std::function<void()>& afterCompleted);

}  // namespace tabulex::ops
