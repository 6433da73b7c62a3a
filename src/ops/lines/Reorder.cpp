#include "ops/lines/Reorder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <unicode/ucol.h>

#include "ops/lines/KeyGroups.h"

namespace tabulex::ops {

namespace {

// How many entries a pass of the sort handles between two polls.
constexpr std::size_t kPollEvery = 4096;

// Puts line order[k] at row k, following the permutation's cycles, so no second list is needed.
// `order` is used up. A stop leaves the lines moved about (the caller drops them).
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

// Sorts in slices so that the caller's poll is asked every few thousand entries: runs of a few
// hundred entries are sorted whole, then merged pairwise. The poll's position goes from 0 to
// the number of entries over the whole sort. False when a poll said stop (the entries are then
// left part-sorted).
template <class Entry, class Less>
bool sortInSlices(std::vector<Entry>& v, Less less, const Poll& poll)
{
    constexpr std::size_t kRun = 256;
    const std::size_t n = v.size();
    std::size_t passes = 1;
    for (std::size_t width = kRun; width < n; width *= 2)
        ++passes;
    const double scale = 1.0 / static_cast<double>(passes);
    std::size_t done = 0;  // entries handled, over all passes
    const auto keepGoing = [&] { return poll(static_cast<long long>(static_cast<double>(done) * scale)); };

    for (std::size_t start = 0; start < n; start += kRun) {
        if (start % kPollEvery == 0 && !keepGoing())
            return false;
        std::sort(v.begin() + static_cast<std::ptrdiff_t>(start),
                  v.begin() + static_cast<std::ptrdiff_t>(std::min(start + kRun, n)), less);
        done += std::min(kRun, n - start);
    }
    std::vector<Entry> merged(n);
    for (std::size_t width = kRun; width < n; width *= 2) {
        for (std::size_t low = 0; low < n; low += 2 * width) {
            const std::size_t mid = std::min(low + width, n);
            const std::size_t high = std::min(low + 2 * width, n);
            std::size_t i = low, j = mid, out = low;
            while (i < mid && j < high) {
                if (out % kPollEvery == 0 && !keepGoing())
                    return false;
                merged[out++] = less(v[j], v[i]) ? v[j++] : v[i++];
                ++done;
            }
            out = std::copy(v.begin() + static_cast<std::ptrdiff_t>(i), v.begin() + static_cast<std::ptrdiff_t>(mid),
                            merged.begin() + static_cast<std::ptrdiff_t>(out)) - merged.begin();
            std::copy(v.begin() + static_cast<std::ptrdiff_t>(j), v.begin() + static_cast<std::ptrdiff_t>(high),
                      merged.begin() + static_cast<std::ptrdiff_t>(out));
            done += (mid - i) + (high - j);
        }
        v.swap(merged);
    }
    return true;
}

std::size_t partStart(LineView line, long long column)
{
    return column <= 1 ? 0 : static_cast<std::size_t>(std::min<long long>(column - 1, static_cast<long long>(line.size())));
}

inline Char upper(Char c) { return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c; }

// Character codes, small ASCII letters read as capitals.
int compareIgnoringCase(LineView a, LineView b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Char x = upper(a[i]);
        const Char y = upper(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The first eight bytes of the UTF-8 form of `text`, small ASCII letters read as capitals,
// as one number: comparing these numbers orders texts as their characters do, as far as the
// bytes reach.
std::uint64_t prefixIgnoringCase(LineView text)
{
    std::uint64_t out = 0;
    int bytes = 0;
    std::string utf8;
    for (std::size_t i = 0; i < text.size() && bytes < 8; ++i) {
        utf8.clear();
        appendUtf8(utf8, upper(text[i]));
        for (char b : utf8) {
            if (bytes == 8)
                break;
            out = (out << 8) | static_cast<unsigned char>(b);
            ++bytes;
        }
    }
    // An empty part has no bytes: shifting by all 64 bits would be undefined.
    return bytes == 0 ? 0 : out << (8 * (8 - bytes));
}

std::uint64_t prefixOfBytes(std::string_view bytes)
{
    std::uint64_t out = 0;
    for (std::size_t i = 0; i < 8; ++i)
        out = (out << 8) | (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0);
    return out;
}

struct SortEntry {
    std::uint64_t prefix;
    std::uint32_t group;
};

struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The ICU sort keys of the groups' lines: the key of the part from the column, then (when the
// part is not the whole line) the key of the whole line. Each key ends with a 0 byte that no
// key holds inside, so comparing the two keys in one piece compares them as a pair.
class IcuKeys {
public:
    IcuKeys(const std::string& locale, long long column) : column_(column)
    {
        UErrorCode status = U_ZERO_ERROR;
        collator_.reset(ucol_open(locale.c_str(), &status));
        if (U_FAILURE(status) || !collator_) {
            status = U_ZERO_ERROR;
            collator_.reset(ucol_open("", &status));
        }
        if (U_FAILURE(status) || !collator_)
            throw std::runtime_error("the collation cannot be opened");
        // Secondary strength: accents count, letter case does not.
        ucol_setStrength(collator_.get(), UCOL_SECONDARY);
    }

    void add(LineView line)
    {
        offsets_.push_back(keys_.size());
        const std::size_t start = partStart(line, column_);
        append(line.substr(start));
        if (column_ > 1)
            append(line);
    }

    std::string_view key(std::uint32_t index) const
    {
        const std::size_t begin = offsets_[index];
        const std::size_t end = index + 1 < offsets_.size() ? offsets_[index + 1] : keys_.size();
        return std::string_view(keys_).substr(begin, end - begin);
    }

private:
    void append(LineView text)
    {
        utf16_.clear();
        for (Char c : text) {
            if (c < 0x10000) {
                utf16_.push_back(static_cast<UChar>(c));
            } else {
                c -= 0x10000;
                utf16_.push_back(static_cast<UChar>(0xD800 + (c >> 10)));
                utf16_.push_back(static_cast<UChar>(0xDC00 + (c & 0x3FF)));
            }
        }
        if (utf16_.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
            throw std::length_error("line too long for the collation");
        const auto length = static_cast<int32_t>(utf16_.size());
        const std::size_t at = keys_.size();
        keys_.resize(at + buffer_);
        int32_t need = ucol_getSortKey(collator_.get(), utf16_.data(), length,
                                       reinterpret_cast<uint8_t*>(keys_.data() + at), static_cast<int32_t>(buffer_));
        if (static_cast<std::size_t>(need) > buffer_) {
            buffer_ = static_cast<std::size_t>(need);
            keys_.resize(at + buffer_);
            need = ucol_getSortKey(collator_.get(), utf16_.data(), length,
                                   reinterpret_cast<uint8_t*>(keys_.data() + at), static_cast<int32_t>(buffer_));
        }
        keys_.resize(at + static_cast<std::size_t>(need));
    }

    std::unique_ptr<UCollator, CollatorCloser> collator_;
    long long column_;
    std::basic_string<UChar> utf16_;
    std::string keys_;
    std::vector<std::size_t> offsets_;
    std::size_t buffer_ = 256;
};

}  // namespace

std::string userCollationLocale()
{
    const char* name = nullptr;
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            name = value;
            break;
        }
    }
    if (!name)
        return "C";
    std::string locale(name);
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "POSIX")
        return "C";
    return locale;
}

bool sortLines(Lines& lines, const SortParams& p, const Poll& poll)
{
    const std::size_t n = lines.size();
    // Equal lines form one group and are sorted once, so no two of them are ever compared.
    KeyGroups groups;
    if (!groupKeys(n, [&lines](std::size_t i) { return LineView(lines[i]); }, poll, groups))
        return false;
    const std::size_t count = groups.first.size();
    const auto lineOf = [&](std::uint32_t group) -> const Line& { return lines[groups.first[group]]; };

    std::vector<SortEntry> entries(count);
    const std::string locale = p.locale.empty() ? userCollationLocale() : p.locale;
    const auto byText = [&](std::uint32_t a, std::uint32_t b) { return lineOf(a) < lineOf(b); };
    if (locale == "C" || locale == "POSIX") {
        for (std::uint32_t g = 0; g < count; ++g) {
            if (g % kPollEvery == 0 && !poll(g))
                return false;
            const Line& line = lineOf(g);
            entries[g] = {prefixIgnoringCase(LineView(line).substr(partStart(line, p.column))), g};
        }
        const bool sorted = sortInSlices(entries, [&](const SortEntry& a, const SortEntry& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const Line& x = lineOf(a.group);
            const Line& y = lineOf(b.group);
            int c = compareIgnoringCase(LineView(x).substr(partStart(x, p.column)),
                                        LineView(y).substr(partStart(y, p.column)));
            if (c == 0 && p.column > 1)
                c = compareIgnoringCase(x, y);
            return c != 0 ? c < 0 : byText(a.group, b.group);
        }, poll);
        if (!sorted)
            return false;
    } else {
        IcuKeys keys(locale, p.column);
        for (std::uint32_t g = 0; g < count; ++g) {
            if (g % kPollEvery == 0 && !poll(g))
                return false;
            keys.add(lineOf(g));
        }
        for (std::uint32_t g = 0; g < count; ++g)
            entries[g] = {prefixOfBytes(keys.key(g)), g};
        const bool sorted = sortInSlices(entries, [&](const SortEntry& a, const SortEntry& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const int c = keys.key(a.group).compare(keys.key(b.group));
            return c != 0 ? c < 0 : byText(a.group, b.group);
        }, poll);
        if (!sorted)
            return false;
    }

    // Each group's lines, in their order in the document, at the group's place.
    std::vector<std::uint32_t> next(count);
    std::uint32_t at = 0;
    for (const SortEntry& e : entries) {
        next[e.group] = at;
        at += groups.size[e.group];
    }
    std::vector<SortEntry>().swap(entries);
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        order[next[groups.group[i]]++] = static_cast<std::uint32_t>(i);
    }
    if (p.descending)
        std::reverse(order.begin(), order.end());
    return applyOrder(lines, order, poll);
}

Outcome runSort(Session& session, const SortParams& p)
{
    return runWholeDocument(session, Plain, true,
                            [&p](Lines& lines, const Poll& poll) { return sortLines(lines, p, poll); });
}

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
    return runWholeDocument(session, Plain, true, [column](Lines& lines, const Poll& poll) {
        return reverseOrder(lines, column, poll);
    });
}

bool shuffleData(Lines& lines, long long lowerRow, const Poll& poll)
{
    const std::size_t n = lines.size();
    if (n >= UINT32_MAX)
        throw std::length_error("too many lines");
    if (lowerRow < 2 || static_cast<unsigned long long>(lowerRow) > n)
        return true;  // no lower block: the text stays as it is
    const auto k = static_cast<std::size_t>(lowerRow - 1);  // 0-based first row of the lower block
    std::vector<std::uint32_t> order;
    order.reserve(n);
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
    return applyOrder(lines, order, poll);
}

Outcome runShuffleData(Session& session, long long lowerRow)
{
    if (lowerRow < 2) {
        session.host().warn(kShuffleRefusal);
        return Outcome::Refused;
    }
    return runWholeDocument(session, Plain, true, [lowerRow](Lines& lines, const Poll& poll) {
        return shuffleData(lines, lowerRow, poll);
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
    return runWholeDocument(session, Plain, true, [copies](Lines& lines, const Poll& poll) {
        return replicateData(lines, copies, poll);
    });
}

}  // namespace tabulex::ops
