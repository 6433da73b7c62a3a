// The reorderings: Reverse order, Shuffle Data and Replicate Data.
#include "ops/lines/Reorder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "ops/lines/RowOrder.h"

namespace tabulex::ops {

bool reverseOrder(Lines& lines, long long column, const Poll& poll)
{
    const std::size_t n = lines.size();
    for (std::size_t j = 0; j < n / 2; ++j) {
        if (!poll(static_cast<long long>(2 * j)))
            return false;
        Line& a = lines[j];
        Line& b = lines[n - 1 - j];
        if (column <= 1) {
            a.swap(b);
            continue;
        }
        // Swap the tails from column c on; the heads stay.
        const std::size_t ha = partStart(a, column);
        const std::size_t hb = partStart(b, column);
        Line tailA = a.substr(ha);
        a.resize(ha);
        a.append(b, hb);
        b.resize(hb);
        b.append(tailA);
    }
    return true;
}

Outcome runReverseOrder(Session& session, long long column)
{
    if (column <= 1) {
        // Whole rows change places.
        return runReordering(session, [](const RowView& rows, std::vector<std::uint32_t>& order, const Poll& poll) {
            const std::size_t n = rows.rowCount();
            if (n >= UINT32_MAX)
                throw std::length_error("too many lines");
            order.resize(n);
            for (std::size_t k = 0; k < n; ++k) {
                if (k % kPollEvery == 0 && !poll(static_cast<long long>(k)))
                    return false;
                order[k] = static_cast<std::uint32_t>(n - 1 - k);
            }
            return true;
        });
    }
    // Row j is the head of row j and the tail of row n-1-j: two rows decoded at a time, each
    // result row with the break of the row whose head it keeps.
    return runBuiltWalk(session, Plain, true, [column](const RowView& rows, RowBuilder& result, const Poll& poll) {
        const std::size_t n = rows.rowCount();
        Line head;
        Line tail;
        for (std::size_t j = 0; j < n; ++j) {
            if (!poll(static_cast<long long>(j)))
                return false;
            const std::size_t other = n - 1 - j;
            if (other == j) {
                result.copy(rows, j);
                continue;
            }
            rows.decode(j, head);
            rows.decode(other, tail);
            head.resize(partStart(head, column));
            head.append(tail, partStart(tail, column));
            result.put(head, rows.breakAt(j));
        }
        return true;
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

bool replicateData(Lines& lines, long long copies, const Poll& poll)
{
    const std::size_t n = lines.size();
    const auto c = static_cast<std::size_t>(std::max(copies, 0LL));
    if (n != 0 && c > (lines.max_size() - 1) / n - 1)
        throw std::length_error("too many copies");
    lines.reserve(n * (c + 1) + 1);
    lines.emplace_back();
    for (std::size_t copy = 0; copy < c; ++copy) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!poll(static_cast<long long>(i)))
                return false;
            lines.push_back(lines[i]);
        }
    }
    return true;
}

Outcome runReplicateData(Session& session, long long copies)
{
    // Polled, with the pie, so that the window answers and Stop works while the copies are made.
    // The rows keep their breaks; the empty row and the copies, new rows, get the common one.
    return runBuiltWalk(session, Plain, true, [copies](const RowView& rows, RowBuilder& result, const Poll& poll) {
        const std::size_t n = rows.rowCount();
        const auto c = static_cast<std::size_t>(std::max(copies, 0LL));
        const std::size_t size = rows.byteSize() + 2 * n + 2;
        if (c > std::numeric_limits<std::size_t>::max() / 2 / size)
            throw std::length_error("too many copies");
        // The whole result in one block: growing it by doubling would hold it twice for a while.
        result.reserve(size * (c + 1));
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
    });
}

}  // namespace tabulex::ops
