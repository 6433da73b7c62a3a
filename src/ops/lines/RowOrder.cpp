/*
 * Permutes lines in place by moves, holding one line aside per cycle.
 */
#include "ops/lines/RowOrder.h"

namespace tabulex::ops {

bool applyOrder(Lines& lines, std::vector<std::uint32_t>& order, const Poll& poll)
{
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (start % kPollEvery == 0 && !poll(static_cast<long long>(start)))
            return false;
        if (order[start] == start)
            continue;
        Line held = std::move(lines[start]);
        std::size_t k = start;
        for (;;) {
            const std::size_t source = order[k];
            // Marks row k as settled; otherwise the outer loop would move this cycle again.
            order[k] = static_cast<std::uint32_t>(k);
            if (source == start) {
                lines[k] = std::move(held);
                break;
            }
            lines[k] = std::move(lines[source]);
            k = source;
        }
    }
    return true;
}

}  // namespace tabulex::ops
