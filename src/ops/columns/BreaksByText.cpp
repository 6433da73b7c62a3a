/*
 * Hands out line breaks by the text of a row. The constructor passes over the rows twice, first
 * hashing those with an uncommon break, then collecting the rows with a matching hash and grouping
 * them by their actual text. next() looks a text up by hash, confirms it by comparison and uses up
 * that group's breaks one by one, so its results depend on the order of calls.
 */
#include "ops/columns/BreaksByText.h"

#include <algorithm>
#include <functional>

namespace tabulex::ops {

namespace {

std::uint64_t hashOf(std::string_view utf8) { return std::hash<std::string_view>()(utf8); }

}  // namespace

// A result built in `buffer` holds only until that buffer is used again.
std::string_view BreaksByText::text(std::size_t row, std::string& buffer) const
{
    if (const auto ascii = rows_.asciiBytes(row))
        return *ascii;
    buffer.clear();
    rows_.appendUtf8(row, buffer);
    return buffer;
}

BreaksByText::BreaksByText(const RowView& rows) : rows_(rows), common_(rows.commonBreak())
{
    const std::size_t n = rows.rowCount();
    // The hashes of the rows with an uncommon break; nothing more when there is none.
    std::vector<std::uint64_t> uncommon;
    for (std::size_t i = 0; i < n; ++i)
        if (rows.breakAt(i) != common_)
            uncommon.push_back(hashOf(text(i, buffer_)));
    if (uncommon.empty())
        return;
    std::sort(uncommon.begin(), uncommon.end());
    uncommon.erase(std::unique(uncommon.begin(), uncommon.end()), uncommon.end());

    // Every row whose hash is one of them, in order, then grouped by its text.
    std::vector<Member> members;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t h = hashOf(text(i, buffer_));
        // Different texts can share a hash, so a row may get in by collision; its group then stays
        // unkeyed.
        if (std::binary_search(uncommon.begin(), uncommon.end(), h))
            members.push_back({h, i});
    }
    // The swap releases the memory, which clear() need not do.
    std::vector<std::uint64_t>().swap(uncommon);
    // Stability keeps rows of equal hash in row order, and so the breaks of each group.
    std::stable_sort(members.begin(), members.end(), [](const Member& a, const Member& b) { return a.hash < b.hash; });
    // A second buffer, because two row texts are compared below and `t` may lie in buffer_.
    std::string other;
    for (std::size_t from = 0; from < members.size();) {
        std::size_t to = from;
        while (to < members.size() && members[to].hash == members[from].hash)
            ++to;
        const std::size_t firstGroup = groups_.size();
        for (std::size_t m = from; m < to; ++m) {
            const std::string_view t = text(members[m].row, buffer_);
            std::size_t g = firstGroup;
            while (g < groups_.size() && text(groups_[g].row, other) != t)
                ++g;
            if (g == groups_.size())
                groups_.push_back({members[m].hash, members[m].row});
            const LineBreak kind = rows.breakAt(members[m].row);
            groups_[g].breaks.push_back(kind);
            groups_[g].keyed = groups_[g].keyed || kind != common_;
        }
        from = to;
    }
}

LineBreak BreaksByText::next(std::string_view utf8)
{
    if (groups_.empty())
        return common_;
    const std::uint64_t h = hashOf(utf8);
    auto it = std::lower_bound(groups_.begin(), groups_.end(), h, [](const Group& g, std::uint64_t x) { return g.hash < x; });
    for (; it != groups_.end() && it->hash == h; ++it) {
        if (text(it->row, buffer_) != utf8)
            continue;
        // If a text had a common and then an uncommon break, the first two calls return these in
        // turn and a third gets the common one.
        if (!it->keyed || it->used == it->breaks.size())
            return common_;
        return it->breaks[it->used++];
    }
    return common_;
}

}  // namespace tabulex::ops
