// Groups of equal keys found by hashing, in one pass: the duplicate marker and the sort use it so
// that equal lines are never compared with one another pair by pair.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "core/Text.h"

namespace tabulex::ops {

struct KeyGroups {
    std::vector<std::uint32_t> group;  // per item: its group, numbered in order of first occurrence
    std::vector<std::uint32_t> first;  // per group: its first item
    std::vector<std::uint32_t> size;   // per group: how many items it has
};

// Groups the keys key(0) .. key(n - 1). key(i) gives item i's key, a value std::hash takes,
// which need only stay valid until the next call of key(); sameKey(k, j) tells whether the key
// k equals item j's key. So the keys of items read one at a time (rows decoded on demand) are
// never all held. poll(i) is called once per item; false stops the grouping (and the result is
// not to be used).
template <class Key, class SameKey, class Poll>
bool groupKeys(std::size_t n, Key&& key, SameKey&& sameKey, Poll&& poll, KeyGroups& out)
{
    if (n >= UINT32_MAX)
        throw std::length_error("too many lines");
    out.group.assign(n, 0);
    out.first.clear();
    out.size.clear();
    // At most two slots in three taken: few probes, and a third less memory than twice the items.
    std::size_t capacity = 16;
    while (capacity < n + n / 2)
        capacity *= 2;
    // Each slot holds a group + 1 (0: empty) in its low half and its key's hash in its high half.
    std::vector<std::uint64_t> slots(capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < n; ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        const auto k = key(i);
        const std::size_t h = std::hash<std::decay_t<decltype(k)>>()(k);
        const auto tag = static_cast<std::uint32_t>(h >> 32) ^ static_cast<std::uint32_t>(h);
        std::size_t s = h & mask;
        for (;;) {
            const std::uint64_t slot = slots[s];
            if (slot == 0) {
                const auto g = static_cast<std::uint32_t>(out.first.size());
                slots[s] = (static_cast<std::uint64_t>(tag) << 32) | (g + 1ULL);
                out.first.push_back(static_cast<std::uint32_t>(i));
                out.size.push_back(1);
                out.group[i] = g;
                break;
            }
            const auto g = static_cast<std::uint32_t>(slot) - 1;
            if (static_cast<std::uint32_t>(slot >> 32) == tag && sameKey(k, out.first[g])) {
                ++out.size[g];
                out.group[i] = g;
                break;
            }
            s = (s + 1) & mask;
        }
    }
    return true;
}

}  // namespace tabulex::ops
