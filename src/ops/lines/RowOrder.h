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

// The frame around a walk that only puts the rows in another order: `findOrder` gives the
// order (order[k]: the row that goes to row k; false when a poll said stop), the rows are moved
// there, and each row keeps its own break wherever it goes.
template <class FindOrder>
Outcome runReordering(Session& session, FindOrder&& findOrder)
{
    OperationRunner runner(session, WholeDocument);
    runner.keepBreaksByRow();
    runner.prepare();
    runner.beginWalk(static_cast<long long>(runner.work().size()));
    const Poll poll([&runner](long long row) { return runner.poll(row); });
    std::vector<std::uint32_t> order;
    if (!findOrder(static_cast<const Lines&>(runner.work()), order, poll))
        return Outcome::Stopped;
    runner.rowsMoved(order);
    if (!applyOrder(runner.work(), order, poll))
        return Outcome::Stopped;
    if (!runner.finish(std::nullopt))
        return Outcome::Stopped;
    return Outcome::Completed;
}

}  // namespace tabulex::ops
