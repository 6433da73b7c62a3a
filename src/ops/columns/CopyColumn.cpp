#include "ops/columns/CopyColumn.h"

#include <algorithm>

namespace tabulex::ops {

void copyColumn(Line& line, const CopyColumnParams& p)
{
    const auto n = static_cast<long long>(line.size());
    if (p.start > n)
        return;
    const auto from = static_cast<std::size_t>(p.start - 1);
    const auto length = static_cast<std::size_t>(std::min(p.end - 1, n)) - from;
    const auto head = static_cast<std::size_t>(p.at <= 1 ? 0 : std::min(p.at - 1, n));
    // All three pieces come from the row as it was read, so the new row is built beside it.
    Line out;
    out.reserve(line.size() + length);
    out.append(line, 0, head).append(line, from, length).append(line, head);
    line.swap(out);
}

Outcome runCopyColumn(Session& session, const CopyColumnParams& p)
{
    OperationRunner runner(session, WholeDocument | Unflagged);
    runner.keepBreaksByRow();
    runner.prepare();
    const char* refusal = nullptr;
    if (p.start == 0 || p.end == 0 || p.at == 0)
        refusal = kColumnZeroMessage;
    else if (p.end <= p.start)
        refusal = kColumnOrderMessage;
    if (refusal) {
        session.host().warn(refusal);
        runner.abandon();
        return Outcome::Refused;
    }
    Lines& work = runner.work();
    runner.beginWalk(static_cast<long long>(work.size()));
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (!runner.poll(static_cast<long long>(i)))
            return Outcome::Stopped;
        copyColumn(work[i], p);
    }
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
