/*
 * Finds fixed texts in lines and reads signed offsets. A list of items is built into a trie with
 * fail links at construction, and matching then walks a line once, carrying a single state number
 * and stopping at the first item seen. The case-blind search works the same way for one text, with
 * a border table in place of the trie. After construction the searches only read these tables.
 */
#include "ops/lines/Search.h"

#include <algorithm>
#include <type_traits>

namespace tabulex::ops {

std::optional<std::size_t> findData(LineView line, LineView data)
{
    // A search for an empty text would succeed at position 0, so every line would count as
    // containing it.
    if (data.empty())
        return std::nullopt;
    const std::size_t p = line.find(data);
    if (p == LineView::npos)
        return std::nullopt;
    return p;
}

// Node 0 is the root. No edge ever leads back to it, so 0 can also mean "no child". Duplicate
// items end in the same node and add nothing.
DataList::DataList(const Lines& items) : nodes_(1)
{
    for (const Line& item : items) {
        if (item.empty())
            continue;
        std::uint32_t node = 0;
        for (Char c : item) {
            std::uint32_t next = child(node, c);
            if (next == 0) {
                next = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
                // This reference is taken only after emplace_back, which may move the nodes and
                // would leave an earlier one dangling.
                auto& edges = nodes_[node].next;
                edges.insert(std::lower_bound(edges.begin(), edges.end(), std::pair<Char, std::uint32_t>(c, 0)),
                             {c, next});
                // child() reads only this table for ASCII characters at the root, so it must be
                // kept in step with the root's edges.
                if (node == 0 && c < 128)
                    rootAscii_[c] = next;
            }
            node = next;
        }
        nodes_[node].output = true;
    }
    if (nodes_[0].next.size() == 1 && nodes_[0].next[0].first < 256)
        onlyFirst_ = static_cast<int>(nodes_[0].next[0].first);
    // Fail links breadth first: a node's link is the longest proper suffix of its path that is
    // also a path of the trie.
    std::vector<std::uint32_t> queue;
    queue.reserve(nodes_.size());
    for (const auto& [c, v] : nodes_[0].next)
        queue.push_back(v);
    // A link is found through the links of shallower nodes, so parents must be finished before
    // their children.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t u = queue[head];
        for (const auto& [c, v] : nodes_[u].next) {
            std::uint32_t f = nodes_[u].fail;
            while (f != 0 && child(f, c) == 0)
                f = nodes_[f].fail;
            const std::uint32_t target = child(f, c);
            nodes_[v].fail = target == v ? 0 : target;
            // With items "shed" and "he", the node for "she" links to "he" and becomes an output
            // too, so the line "she" matches without following links during the search.
            nodes_[v].output = nodes_[v].output || nodes_[nodes_[v].fail].output;
            queue.push_back(v);
        }
    }
}

std::uint32_t DataList::child(std::uint32_t node, Char c) const
{
    if (node == 0 && c < 128 && nodes_.size() > 1)
        return rootAscii_[c];
    const auto& edges = nodes_[node].next;
    auto it = std::lower_bound(edges.begin(), edges.end(), std::pair<Char, std::uint32_t>(c, 0));
    return it != edges.end() && it->first == c ? it->second : 0;
}

// Each fail link leads to a shorter path, so the loop ends at the root at the latest.
std::uint32_t DataList::step(std::uint32_t node, Char c) const
{
    for (;;) {
        if (const std::uint32_t next = child(node, c); next != 0)
            return next;
        if (node == 0)
            return 0;
        node = nodes_[node].fail;
    }
}

DataList DataList::overUtf8(const Lines& items)
{
    Lines bytes;
    bytes.reserve(items.size());
    for (const Line& item : items) {
        const std::string utf8 = toUtf8(item);
        bytes.emplace_back(utf8.begin(), utf8.end());
        // Where char is signed, byte 0xC3 is -61 and would widen to a huge Char; the mask brings
        // it back to 0xC3, the value matchesUnits() looks up.
        for (Char& c : bytes.back())
            c &= 0xFF;
    }
    return DataList(bytes);
}

template <class Units>
bool DataList::matchesUnits(const Units& line) const
{
    if (empty())
        return false;
    std::uint32_t state = 0;
    const auto* it = line.data();
    const auto* const end = it + line.size();
    while (it != end) {
        if (state == 0 && onlyFirst_ >= 0) {
            // Outside a partial match only the items' first character can start one.
            it = std::find(it, end, static_cast<typename Units::value_type>(onlyFirst_));
            if (it == end)
                return false;
        }
        state = step(state, static_cast<Char>(static_cast<std::make_unsigned_t<typename Units::value_type>>(*it++)));
        if (nodes_[state].output)
            return true;
    }
    return false;
}

bool DataList::matches(LineView line) const { return matchesUnits(line); }

bool DataList::matches(std::string_view utf8Line) const { return matchesUnits(utf8Line); }

namespace {

inline Char foldChar(Char c) { return (c >= U'A' && c <= U'Z') ? c + (U'a' - U'A') : c; }

}  // namespace

AsciiCaseMatcher::AsciiCaseMatcher(LineView data) : folded_(data), border_(data.size(), 0)
{
    for (Char& c : folded_)
        c = foldChar(c);
    // For "abab" the borders are 0, 0, 1, 2: after a mismatch the search resumes from the longest
    // prefix that still fits.
    for (std::size_t k = 1, b = 0; k < folded_.size(); ++k) {
        while (b > 0 && folded_[k] != folded_[b])
            b = border_[b - 1];
        if (folded_[k] == folded_[b])
            ++b;
        border_[k] = b;
    }
}

std::optional<std::size_t> AsciiCaseMatcher::find(LineView line, std::size_t from) const
{
    const std::size_t m = folded_.size();
    if (m == 0)
        return std::nullopt;
    for (std::size_t i = from, k = 0; i < line.size(); ++i) {
        const Char c = foldChar(line[i]);
        while (k > 0 && c != folded_[k])
            k = border_[k - 1];
        // A full match returns at once, so k stays below m and folded_[k] is in range. Finding
        // "ab" in "xAB" ends at i = 2 and gives 2 + 1 - 2 = 1.
        if (c == folded_[k] && ++k == m)
            return i + 1 - m;
    }
    return std::nullopt;
}

std::optional<long long> parseOffset(std::string_view text)
{
    if (text.empty())
        return 0;
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    constexpr long long kLimit = 2147483647;
    long long value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never exceeds the limit before the next
        // multiplication and long digit strings cannot overflow.
        if (value > kLimit)
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::string invalidIntegerMessage(std::string_view text)
{
    std::string out = "'";
    out.append(text).append("' is not a valid integer value");
    return out;
}

}  // namespace tabulex::ops
