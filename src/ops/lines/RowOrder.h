// Putting the rows of a text in another order: the moves that carry out an order, and the
// frame around a walk that only reorders (Sort, Reverse order, Shuffle Data). Each row keeps its
// own break wherever it goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "ops/lines/Walk.h"

namespace tabulex::ops {

// How many rows or entries a pass over an order handles between two polls.
inline constexpr std::size_t kPollEvery = 4096;

// Where the part of `line` from column `column` starts (0 for column 1 and below; the line's
// end when it is shorter).
inline std::size_t partStart(LineView line, long long column)
{
    return column <= 1 ? 0 : static_cast<std::size_t>(std::min<long long>(column - 1, static_cast<long long>(line.size())));
}

// Puts line order[k] at row k, following the permutation's cycles, so no second list is needed.
// `order` is used up. A stop leaves the lines moved about (the caller drops them).
bool applyOrder(Lines& lines, std::vector<std::uint32_t>& order, const Poll& poll);

// The frame around a walk that only puts the rows in another order: `findOrder(rows, order,
// poll)` gives the order over the rows (a RowView; order[k]: the row that goes to row k; false
// when a poll said stop), and the rows are copied there as they are, each with its own break.
template <class FindOrder>
Outcome runReordering(Session& session, FindOrder&& findOrder)
{
    return runBuiltWalk(session, Plain, true, [&](const RowView& rows, RowBuilder& result, const Poll& poll) {
        std::vector<std::uint32_t> order;
        if (!findOrder(rows, order, poll))
            return false;
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (k % kPollEvery == 0 && !poll(static_cast<long long>(k)))
                return false;
            result.copy(rows, order[k]);
        }
        return true;
    });
}

}  // namespace tabulex::ops
