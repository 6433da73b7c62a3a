// The reorderings: Reverse order, Shuffle Data and Replicate Data.
#include "ops/lines/Reorder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ops/lines/RowOrder.h"

namespace tabulex::ops {

bool reverseRows(const RowView& rows, long long column, RowBuilder& result, const Poll& poll)
{
    // Row j is the head of row j and the tail of row n-1-j: whole rows with column 1, else two
    // rows decoded at a time, the result row with the break of the row whose head it keeps.
    const std::size_t n = rows.rowCount();
    Line head;
    Line tail;
    for (std::size_t j = 0; j < n; ++j) {
        if (!poll(static_cast<long long>(j)))
            return false;
        const std::size_t other = n - 1 - j;
        if (column <= 1) {
            result.copy(rows, other);
            continue;
        }
        if (other == j) {
            result.copy(rows, j);
            continue;
        }
        rows.decode(j, head);
        rows.decode(other, tail);
        head.resize(partStart(head, column));
        head.append(LineView(tail).substr(partStart(tail, column)));
        result.put(head, rows.breakAt(j));
    }
    return true;
}

bool reverseOrder(Lines& lines, long long column, const Poll& poll)
{
    return rebuildLines(lines, [&](const RowView& rows, RowBuilder& result) {
        return reverseRows(rows, column, result, poll);
    });
}

Outcome runReverseOrder(Session& session, long long column)
{
    return runBuiltWalk(session, Plain, true, [column](const RowView& rows, RowBuilder& result, const Poll& poll) {
        return reverseRows(rows, column, result, poll);
    });
}

bool shuffleOrder(std::size_t rows, long long lowerRow, std::vector<std::uint32_t>& order, const Poll& poll)
{
    const std::size_t n = rows;
    if (n >= UINT32_MAX)
        throw std::length_error("too many lines");
    order.clear();
    order.reserve(n);
    if (lowerRow < 2 || static_cast<unsigned long long>(lowerRow) > n) {
        // No lower block: the rows stay as they are.
        for (std::size_t i = 0; i < n; ++i)
            order.push_back(static_cast<std::uint32_t>(i));
        return true;
    }
    const auto k = static_cast<std::size_t>(lowerRow - 1);  // 0-based first row of the lower block
    std::size_t upper = 0;
    std::size_t lower = k;
    while (upper < k || lower < n) {
        if (!poll(static_cast<long long>(order.size())))
            return false;
        if (upper < k)
            order.push_back(static_cast<std::uint32_t>(upper++));
        if (lower < n)
            order.push_back(static_cast<std::uint32_t>(lower++));
    }
    return true;
}

bool shuffleData(Lines& lines, long long lowerRow, const Poll& poll)
{
    if (lowerRow < 2 || static_cast<unsigned long long>(lowerRow) > lines.size())
        return true;  // no lower block: the text stays as it is
    std::vector<std::uint32_t> order;
    return shuffleOrder(lines.size(), lowerRow, order, poll) && applyOrder(lines, order, poll);
}

Outcome runShuffleData(Session& session, long long lowerRow)
{
    if (lowerRow < 2) {
        session.host().warn(kShuffleRefusal);
        return Outcome::Refused;
    }
    return runReordering(session, [lowerRow](const RowView& rows, std::vector<std::uint32_t>& order, const Poll& poll) {
        return shuffleOrder(rows.rowCount(), lowerRow, order, poll);
    });
}

bool replicateRows(const RowView& rows, long long copies, RowBuilder& result, const Poll& poll)
{
    const std::size_t n = rows.rowCount();
    const auto c = static_cast<std::size_t>(std::max(copies, 0LL));
    const std::size_t size = rows.byteSize() + 2 * n + 2;
    if (c > std::numeric_limits<std::size_t>::max() / 2 / size)
        throw std::length_error("too many copies");
    // The whole result in one block: growing it by doubling would hold it twice for a while.
    result.reserve(size * (c + 1));
    // The rows keep their breaks; the empty row and the copies, new rows, get the common one.
    result.copyRows(rows, 0, n);
    result.put(LineView());
    for (std::size_t copy = 0; copy < c; ++copy) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!poll(static_cast<long long>(i)))
                return false;
            result.copy(rows, i, result.commonBreak());
        }
    }
    return true;
}

bool replicateData(Lines& lines, long long copies, const Poll& poll)
{
    return rebuildLines(lines, [&](const RowView& rows, RowBuilder& result) {
        return replicateRows(rows, copies, result, poll);
    });
}

Outcome runReplicateData(Session& session, long long copies)
{
    // Polled, with the pie, so that the window answers and Stop works while the copies are made.
    return runBuiltWalk(session, Plain, true, [copies](const RowView& rows, RowBuilder& result, const Poll& poll) {
        return replicateRows(rows, copies, result, poll);
    });
}

}  // namespace tabulex::ops
