#include "ops/columns/Concatenation.h"

#include <algorithm>

#include "ops/columns/LayoutSizes.h"

namespace tabulex::ops {

namespace {

// How every row is padded before it is joined: to `width` characters, blanks after the row or
// before it. A width of 0 pads nothing.
struct Padding {
    std::size_t width = 0;
    bool before = false;

    std::size_t size(const Line& row) const { return std::max(width, row.size()); }
    void append(Line& out, const Line& row) const
    {
        const std::size_t blanks = width > row.size() ? width - row.size() : 0;
        if (before)
            out.append(blanks, U' ');
        out += row;
        if (!before)
            out.append(blanks, U' ');
    }
};

// The longest row, polled per row. False when the run was stopped.
bool measure(OperationRunner& runner, bool symmetrical, bool rightJustify, Padding& padding)
{
    padding = {0, rightJustify};
    if (!symmetrical)
        return true;
    const Lines& lines = runner.work();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return false;
        padding.width = std::max(padding.width, lines[i].size());
    }
    return true;
}

std::size_t blankCount(long long blanks) { return static_cast<std::size_t>(std::max(blanks, 0LL)); }

// The characters of all rows once padded.
std::size_t paddedSize(const Lines& lines, const Padding& padding)
{
    std::size_t total = 0;
    for (const Line& l : lines)
        total += padding.size(l);
    return total;
}

}  // namespace

Outcome runVerticalConcat(Session& session, const VerticalConcatParams& p)
{
    OperationRunner runner(session, WholeDocument);
    runner.keepBreaksByRow();
    runner.prepare();
    Lines& lines = runner.work();
    const auto n = static_cast<long long>(lines.size());
    runner.beginWalk(n);
    Padding padding;
    if (!measure(runner, p.symmetrical, p.rightJustify, padding))
        return Outcome::Stopped;
    const std::size_t blanks = blankCount(p.blanks);
    // Every row at most twice, with its blanks.
    checkResultFits(addSize(mulSize(paddedSize(lines, padding), 2), mulSize(lines.size(), blanks)),
                    lines.size() + 1);

    // Row i (0-based) is joined with row i + B - 1. For B >= 1 that row lies at or below row i,
    // so a walk from the top reads it before it is changed; for B = 0 it is the row above, so
    // the walk runs from the bottom.
    const long long offset = p.lowerRow - 1;
    auto joinRow = [&](long long i) {
        const Line& row = lines[static_cast<std::size_t>(i)];
        const long long partner = i + offset;
        const Line* lower = partner >= 0 && partner < n ? &lines[static_cast<std::size_t>(partner)] : nullptr;
        std::size_t size = addSize(padding.size(row), blanks);
        if (lower)
            size = addSize(size, padding.size(*lower));
        Line out;
        out.reserve(size);
        padding.append(out, row);
        out.append(blanks, U' ');
        if (lower)
            padding.append(out, *lower);
        lines[static_cast<std::size_t>(i)].swap(out);
    };
    for (long long step = 0; step < n; ++step) {
        if (!runner.poll(step))
            return Outcome::Stopped;
        joinRow(offset >= 0 ? step : n - 1 - step);
    }

    // The separator row in front of new row B.
    if (p.lowerRow >= 1 && p.lowerRow - 1 <= n) {
        const auto at = static_cast<std::size_t>(p.lowerRow - 1);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), Line(kConcatSeparator));
        runner.rowInserted(at);
    }
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

Outcome runHorizontalConcat(Session& session, const HorizontalConcatParams& p)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.prepare();
    if (p.rows <= 1) {
        session.host().warn(kRowPositionMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    Lines& lines = runner.work();
    const std::size_t n = lines.size();
    runner.beginWalk(static_cast<long long>(n));
    Padding padding;
    if (!measure(runner, p.symmetrical, p.rightJustify, padding))
        return Outcome::Stopped;
    const std::size_t blanks = blankCount(p.blanks);
    checkResultFits(addSize(paddedSize(lines, padding), mulSize(n, blanks)), n / 2 + 1);
    const auto k = static_cast<std::size_t>(std::min<long long>(p.rows, static_cast<long long>(n) + 1));

    // Group g is built from rows g*K .. g*K+K-1 and stored at row g, which no later group reads;
    // each row is freed once it is joined, so the text is held about once.
    std::size_t groups = 0;
    for (std::size_t start = 0; start < n; start += k) {
        const std::size_t stop = std::min(n, start + k);
        std::size_t size = 0;
        for (std::size_t i = start; i < stop; ++i)
            size = addSize(size, addSize(padding.size(lines[i]), blanks));
        Line out;
        out.reserve(size);
        for (std::size_t i = start; i < stop; ++i) {
            if (!runner.poll(static_cast<long long>(i)))
                return Outcome::Stopped;
            padding.append(out, lines[i]);
            out.append(blanks, U' ');
            Line().swap(lines[i]);
        }
        // An unfinished last group becomes a row too, even when its rows are all empty.
        lines[groups++].swap(out);
    }
    lines.resize(groups);
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
