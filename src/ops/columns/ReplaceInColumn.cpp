#include "ops/columns/ReplaceInColumn.h"

#include <algorithm>

#include "ops/columns/CopyColumn.h"

namespace tabulex::ops {

namespace {

struct Band {
    std::size_t row;
    std::size_t begin;
    std::size_t length;
};

Band bandOf(const Line& line, std::size_t row, long long start, long long end)
{
    const auto n = static_cast<long long>(line.size());
    const auto begin = static_cast<std::size_t>(std::min(start - 1, n));
    const auto stop = static_cast<std::size_t>(std::min(end - 1, n));
    return {row, begin, stop - begin};
}

bool holds(const Line& line, const Band& b, LineView find)
{
    return LineView(line).substr(b.begin, b.length).find(find) != LineView::npos;
}

// The refusal of columns set wrong, or null.
const char* columnsRefusal(const ReplaceInColumnParams& p)
{
    if (p.start == 0 || p.end == 0)
        return kColumnsIncorrectMessage;
    return p.end <= p.start ? kColumnOrderMessage : nullptr;
}

}  // namespace

bool replaceInPart(Line& line, std::size_t begin, std::size_t& length, LineView find, LineView replace)
{
    const LineView part = LineView(line).substr(begin, length);
    std::size_t at = part.find(find);
    if (find.empty() || at == LineView::npos)
        return false;
    // The new line is built at its exact size: count first, then copy.
    std::size_t count = 0;
    for (std::size_t i = at; i != LineView::npos; i = part.find(find, i + find.size()))
        ++count;
    Line out;
    out.reserve(line.size() - count * find.size() + count * replace.size());
    out.append(line, 0, begin);
    std::size_t from = 0;
    while (at != LineView::npos) {
        out.append(part.substr(from, at - from)).append(replace);
        from = at + find.size();
        at = part.find(find, from);
    }
    out.append(part.substr(from));
    const std::size_t newLength = out.size() - begin;
    out.append(line, begin + length);
    line.swap(out);
    length = newLength;
    return true;
}

bool replacementShortens(const ReplaceInColumnParams& p)
{
    return p.find.empty() || p.replace.size() < p.find.size();
}

bool passesNeverEnd(const ReplaceInColumnParams& p)
{
    return !p.find.empty() && LineView(p.replace).find(p.find) != LineView::npos;
}

Outcome runReplaceInColumn(Session& session, const ReplaceInColumnParams& p,
                           const std::function<void()>& saveHistory)
{
    const LineView find = p.find;
    const LineView replace = p.replace;
    if (session.rowStream && replacementShortens(p)) {
        // Rows passing through the run one at a time (the command line): each row is done on its
        // own, all its passes at once. The passes over its band end by themselves and nothing
        // refuses once the columns are right, so the result is that of the passes below, which
        // go over every row, then again over the bands that still hold F, polling between them.
        RunExtras extras;
        extras.refusal = columnsRefusal(p);
        return OperationRunner(session, WholeDocument | Unflagged)
            .run(
                [&](Line& line, std::size_t row) {
                    Band b = bandOf(line, row, p.start, p.end);
                    while (replaceInPart(line, b.begin, b.length, find, replace)) {
                    }
                },
                saveHistory, extras);
    }
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.keepBreaksByRow();
    runner.prepare();
    auto refuse = [&](const char* message) {
        session.host().warn(message);
        runner.abandon();
        return Outcome::Refused;
    };
    if (const char* message = columnsRefusal(p))
        return refuse(message);

    Lines& work = runner.work();
    const std::size_t rows = work.size();
    // Every pass would bring F back: refused before anything is replaced.
    if (passesNeverEnd(p)) {
        for (std::size_t i = 0; i < rows; ++i)
            if (holds(work[i], bandOf(work[i], i, p.start, p.end), find))
                return refuse(kReplacementNeverEndsMessage);
    }

    // The first pass goes over every row; later passes only over the bands that still hold F.
    runner.beginWalk(static_cast<long long>(rows));
    std::vector<Band> again;
    std::size_t firstTotal = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        Band b = bandOf(work[i], i, p.start, p.end);
        if (replaceInPart(work[i], b.begin, b.length, find, replace) && holds(work[i], b, find))
            again.push_back(b);
        firstTotal += b.length;
    }

    // A shorter R shortens a band at every pass, so those passes end by themselves.
    const bool mayNotEnd = replace.size() >= find.size();
    const std::size_t growthLimit = kGrowthFactor * firstTotal + kGrowthAllowance;
    std::size_t total = firstTotal;
    std::size_t passes = 1;
    const long long lastRow = rows == 0 ? 0 : static_cast<long long>(rows) - 1;
    while (!again.empty()) {
        if (mayNotEnd && passes >= kMaxReplacePasses)
            return refuse(kReplacementKeepsComingBackMessage);
        if (!runner.poll(lastRow))
            return Outcome::Stopped;
        ++passes;
        std::size_t kept = 0;
        for (Band b : again) {
            const std::size_t before = b.length;
            replaceInPart(work[b.row], b.begin, b.length, find, replace);
            total = total + b.length - before;
            if (holds(work[b.row], b, find))
                again[kept++] = b;
        }
        again.resize(kept);
        if (mayNotEnd && !again.empty() && total > growthLimit)
            return refuse(kReplacementKeepsComingBackMessage);
    }
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    if (saveHistory)
        saveHistory();
    return Outcome::Completed;
}

}  // namespace tabulex::ops
