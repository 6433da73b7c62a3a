#include "ops/columns/CopyColumn.h"

#include <algorithm>

namespace tabulex::ops {

namespace {

// Written once for a row of characters and for the bytes of a row of ASCII alone.
template <class Text>
void copyColumnIn(Text& line, const CopyColumnParams& p)
{
    const auto n = static_cast<long long>(line.size());
    if (p.start > n)
        return;
    const auto from = static_cast<std::size_t>(p.start - 1);
    const auto length = static_cast<std::size_t>(std::min(p.end - 1, n)) - from;
    const auto head = static_cast<std::size_t>(p.at <= 1 ? 0 : std::min(p.at - 1, n));
    // All three pieces come from the row as it was read, so the new row is built beside it.
    Text out;
    out.reserve(line.size() + length);
    out.append(line, 0, head).append(line, from, length).append(line, head);
    line.swap(out);
}

}  // namespace

void copyColumn(Line& line, const CopyColumnParams& p)
{
    copyColumnIn(line, p);
}

const char* copyColumnRefusal(const CopyColumnParams& p)
{
    if (p.start == 0 || p.end == 0 || p.at == 0)
        return kColumnZeroMessage;
    return p.end <= p.start ? kColumnOrderMessage : nullptr;
}

Outcome runCopyColumn(Session& session, const CopyColumnParams& p)
{
    OperationRunner::Extras extras;
    extras.refusal = copyColumnRefusal(p);
    extras.asciiRows = changingAsciiCopy([&p](std::string& row) { copyColumnIn(row, p); });
    return OperationRunner(session, WholeDocument | Unflagged)
        .run([&p](Line& line, std::size_t) { copyColumn(line, p); }, {}, extras);
}

}  // namespace tabulex::ops
