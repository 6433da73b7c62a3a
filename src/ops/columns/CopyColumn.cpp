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
    OperationRunner::Extras extras;
    if (p.start == 0 || p.end == 0 || p.at == 0)
        extras.refusal = kColumnZeroMessage;
    else if (p.end <= p.start)
        extras.refusal = kColumnOrderMessage;
    return OperationRunner(session, WholeDocument | Unflagged)
        .run([&p](Line& line, std::size_t) { copyColumn(line, p); }, {}, extras);
}

}  // namespace tabulex::ops
