// The shapes of walk the line operations run in the frame: a walk over the whole text that reads
// its rows by position and builds its result, and a walk over the restrained rows in which a
// row may refuse the run.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/OperationRunner.h"
#include "core/RowView.h"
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
// characters, so that it needs no memory of its own, the first of them a noncharacter that no
// text is expected to hold. Each has a UTF-8 form, so a tag comes back unchanged from a walk
// that builds its result as bytes.
Line rowTag(std::size_t n);
// The row a line stands for; nothing for a line that an operation put in.
std::optional<std::size_t> rowOfTag(LineView line);
// Writes lines that stand for rows of a byte text (row(n): row n's bytes, without its break) as
// the bytes of those rows, and any other line as UTF-8; every line is followed by `lineBreak`,
// the last one only when `finalBreak`.
void writeTaggedLines(const std::function<std::string_view(std::size_t)>& row, const Lines& lines,
                      std::string_view lineBreak, bool finalBreak, const std::function<void(std::string_view)>& sink);

// The breaks of the rows a walk makes, as the frame keeps them for lines that come out with the
// text of input lines: where the input's breaks are mixed, a new row with the text of input rows
// of which some has an uncommon break takes those rows' breaks in turn (an input row put
// unchanged uses one up too). Only the rows of such texts are remembered (their numbers and
// breaks); nothing where the breaks are all alike.
class TextBreaks {
public:
    explicit TextBreaks(const RowView& rows);
    // The break for a new row of these characters; nothing when no input row's is left to it.
    std::optional<LineBreak> forNew(LineView text);
    // Input row `row` was put unchanged.
    void copied(std::size_t row);

private:
    const RowView& rows_;
    std::vector<std::uint32_t> groupOf_;  // per input row: 1 + its text's group, 0 for no group
    std::vector<std::uint32_t> first_;    // per group: its first row
    std::vector<std::uint32_t> start_;    // per group: where its breaks start, and the end
    std::vector<LineBreak> breaks_;       // the breaks of each group's rows in order, group by group
    std::vector<std::uint32_t> used_;     // per group: how many of its breaks are taken
    std::unordered_multimap<std::size_t, std::uint32_t> byHash_;  // a group by its text's hash
    std::string text_;
    std::string other_;
    Line decoded_;
};

// For tests and callers without a frame: never stops.
inline bool neverStop(long long) { return true; }

// Runs a walk over the rows of `lines` (walk(rows, result) as for runBuiltWalk, false when a
// poll said stop) and gives `lines` the rows it built: the walks for callers that hold lines.
bool rebuildLines(Lines& lines, const std::function<bool(const RowView& rows, RowBuilder& result)>& walk);

// The frame's steps around a walk over the whole text that reads its rows by position and
// builds its result: walk(rows, result, poll) reads `rows` (a RowView), puts the result's rows
// into `result` (a RowBuilder), calls poll once per row (or every few thousand rows in a pass
// that is cheap per row), and returns false when a poll said stop. No decoded copy of the text is made. With `showPie` the pie is shown with the number of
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
