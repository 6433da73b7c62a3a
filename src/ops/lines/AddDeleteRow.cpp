#include "ops/lines/AddDeleteRow.h"

#include <algorithm>

#include "ops/lines/Walk.h"

namespace tabulex::ops {

Lines blockRows(LineView text)
{
    Lines rows;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'\r' && text[i] != U'\n')
            continue;
        rows.emplace_back(text.substr(start, i - start));
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            ++i;
        start = i + 1;
    }
    rows.emplace_back(text.substr(start));
    return rows;
}

Outcome runAddRow(Session& session, const AddRowParams& p)
{
    OperationRunner runner(session);
    const RowView& rows = runner.prepareView();
    if (!runner.restrain())
        return runner.unrestrained();
    if (p.every <= 0) {
        session.host().warn(kZeroStartMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    const auto n = static_cast<long long>(rows.rowCount());
    const long long from = static_cast<long long>(runner.firstRow()) + 1;
    const long long to = runner.lastRow() + 1;
    // The insertion points n, 2n, ... up to the last multiple of n, M; those in From..To-1 get
    // the block.
    const long long m = n - n % p.every;
    const long long firstPoint = std::max(p.every, (from + p.every - 1) / p.every * p.every);
    const long long lastPoint = std::min(m, to - 1);
    const Lines block = p.block.empty() ? Lines{Line()} : p.block;
    const long long points = lastPoint >= firstPoint ? (lastPoint - firstPoint) / p.every + 1 : 0;
    std::size_t blockBytes = 0;
    for (const Line& line : block)
        blockBytes += toUtf8(line).size() + 2;

    // The rows keep their own breaks; the block's rows, new ones, get the common break (see
    // TextBreaks). The result is sized once for the blocks too.
    RowBuilder result = runner.resultBuilder();
    TextBreaks breaks(rows);
    result.reserve(rows.byteSize() + rows.byteSize() / 16 + static_cast<std::size_t>(points) * blockBytes + 64);
    runner.beginWalk(m);
    for (long long r = 1; r <= n; ++r) {
        if (r <= m && !runner.poll(r))
            return Outcome::Stopped;
        result.copy(rows, static_cast<std::size_t>(r - 1));
        breaks.copied(static_cast<std::size_t>(r - 1));
        if (r >= firstPoint && r <= lastPoint && r % p.every == 0)
            for (const Line& line : block)
                result.put(line, breaks.forNew(line).value_or(result.commonBreak()));
    }
    if (!runner.finishBuilt(result, to - 1))
        return Outcome::Stopped;
    return Outcome::Completed;
}

Outcome runDeleteRow(Session& session, const DeleteRowParams& p)
{
    OperationRunner runner(session);
    const RowView& rows = runner.prepareView();
    if (p.first <= 0) {
        session.host().warn(kZeroStartMessage);
        runner.abandon();
        return Outcome::Refused;
    }
    if (p.every <= 1) {
        session.host().warn(kIncrementMessage);
        runner.abandon();
        if (p.incrementRefused)
            p.incrementRefused();
        return Outcome::Refused;
    }
    if (!runner.restrain())
        return runner.unrestrained();
    const auto n = static_cast<long long>(rows.rowCount());
    const auto first = static_cast<long long>(runner.firstRow());
    const long long last = runner.lastRow();
    // One step per row of the range, each deleting at most the next row of the series.
    long long allowed = last - first + 1;

    // The kept rows go over as they are, each with its own break.
    RowBuilder result = runner.resultBuilder();
    runner.beginWalk(last + 1);
    long long next = p.first - 1;  // the next row of the series, 0-based
    for (long long i = 0; i < n; ++i) {
        if (i >= first && i <= last && !runner.poll(i))
            return Outcome::Stopped;
        if (i == next && allowed > 0) {
            --allowed;
            next += p.every;
            continue;
        }
        result.copy(rows, static_cast<std::size_t>(i));
    }
    if (!runner.finishBuilt(result, last))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
