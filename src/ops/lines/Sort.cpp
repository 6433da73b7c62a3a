// The sorts: Sort ascending / descending over the work list (by character code or in a
// collation), and the order of the sort found from the rows of a store as read.
#include "ops/lines/Sort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include <unicode/ucol.h>

#include "ops/lines/KeyGroups.h"
#include "ops/lines/RowBytes.h"
#include "ops/lines/RowOrder.h"

namespace tabulex::ops {

namespace {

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

inline Char upper(Char c) { return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c; }

inline unsigned char upperByte(unsigned char b) { return (b >= 'a' && b <= 'z') ? b - ('a' - 'A') : b; }

// The part of a row of UTF-8 bytes from column `column` on (a column is a character).
std::string_view utf8Part(std::string_view row, long long column)
{
    if (column <= 1)
        return row;
    const auto* b = reinterpret_cast<const unsigned char*>(row.data());
    std::size_t i = 0;
    for (auto left = static_cast<unsigned long long>(column - 1); left > 0 && i < row.size(); --left) {
        ++i;
        while (i < row.size() && (b[i] & 0xC0) == 0x80)
            ++i;
    }
    return row.substr(i);
}

// The first eight bytes of a part given as UTF-8, small ASCII letters read as capitals, as one
// number: comparing these numbers orders texts as their characters do, as far as the bytes
// reach. A surrogate's three-byte form (from a UTF-16 text) counts as the replacement
// character, the character it is written as.
std::uint64_t foldedUtf8Prefix(std::string_view part)
{
    std::uint64_t out = 0;
    int bytes = 0;
    const auto push = [&](unsigned char b) {
        out = (out << 8) | b;
        ++bytes;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(part.data());
    for (std::size_t i = 0; i < part.size() && bytes < 8; ++i) {
        if (p[i] == 0xED && i + 2 < part.size() && p[i + 1] >= 0xA0) {
            for (unsigned char b : {0xEF, 0xBF, 0xBD})
                if (bytes < 8)
                    push(b);
            i += 2;
            continue;
        }
        push(upperByte(p[i]));
    }
    // An empty part has no bytes: shifting by all 64 bits would be undefined.
    return bytes == 0 ? 0 : out << (8 * (8 - bytes));
}

// UTF-8 texts compared as their characters, small ASCII letters read as capitals.
int compareFoldedUtf8(std::string_view x, std::string_view y)
{
    const auto* p = reinterpret_cast<const unsigned char*>(x.data());
    const auto* q = reinterpret_cast<const unsigned char*>(y.data());
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char u = upperByte(p[i]);
        const unsigned char v = upperByte(q[i]);
        if (u != v)
            return u < v ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

// The bytes of each group's first row for the sort's comparisons: an ASCII row is read from the
// view whenever it is needed; the others are written as UTF-8 once, here.
class GroupTexts {
public:
    GroupTexts(const RowView& rows, const std::vector<std::uint32_t>& firsts) : rows_(rows), firsts_(firsts) {}

    // Reads the groups' rows; false when a poll said stop.
    bool read(const Poll& poll)
    {
        side_.assign(firsts_.size(), 0);
        Line line;
        std::string utf8;
        for (std::size_t g = 0; g < firsts_.size(); ++g) {
            if (g % kPollEvery == 0 && !poll(static_cast<long long>(g)))
                return false;
            if (rows_.asciiBytes(firsts_[g]))
                continue;
            rows_.decode(firsts_[g], line);
            exactUtf8(line, utf8);
            starts_.push_back(bytes_.size());
            bytes_ += utf8;
            side_[g] = static_cast<std::uint32_t>(starts_.size());
        }
        starts_.push_back(bytes_.size());
        return true;
    }

    std::string_view text(std::uint32_t group) const
    {
        const std::uint32_t side = side_[group];
        if (side == 0)
            return *rows_.asciiBytes(firsts_[group]);
        return std::string_view(bytes_).substr(starts_[side - 1], starts_[side] - starts_[side - 1]);
    }

private:
    const RowView& rows_;
    const std::vector<std::uint32_t>& firsts_;
    std::vector<std::uint32_t> side_;  // per group: 0 for an ASCII row, else its text's number + 1
    std::vector<std::size_t> starts_;
    std::string bytes_;
};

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

    // Sizes the keys' memory for `items` keys in all from those added so far, so that it is not
    // held twice while it grows by doubling.
    void expect(std::size_t items)
    {
        offsets_.reserve(items);
        if (!offsets_.empty())
            keys_.reserve(keys_.size() / offsets_.size() * items + keys_.size() / 8 * items / offsets_.size() + 4096);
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
        for (Char c : text)
            forEachUtf16Unit(c, [this](char16_t u) { utf16_.push_back(static_cast<UChar>(u)); });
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

bool sortOrder(const RowView& rows, const SortParams& p, std::vector<std::uint32_t>& order, const Poll& poll)
{
    const std::size_t n = rows.rowCount();
    if (n >= UINT32_MAX)
        throw std::length_error("too many lines");
    // Equal rows form one group and are sorted once, so no two of them are ever compared.
    KeyGroups groups;
    {
        RowBytes current(rows);
        RowBytes earlier(rows);
        if (!groupKeys(
                n, [&](std::size_t i) { return current(i); },
                [&](std::string_view k, std::size_t j) { return earlier(j) == k; }, poll, groups))
            return false;
    }
    const std::size_t count = groups.first.size();

    std::vector<SortEntry> entries(count);
    const std::string locale = p.locale.empty() ? userCollationLocale() : p.locale;
    if (locale == "C" || locale == "POSIX") {
        GroupTexts texts(rows, groups.first);
        if (!texts.read(poll))
            return false;
        for (std::uint32_t g = 0; g < count; ++g) {
            if (g % kPollEvery == 0 && !poll(g))
                return false;
            entries[g] = {foldedUtf8Prefix(utf8Part(texts.text(g), p.column)), g};
        }
        const bool sorted = sortInSlices(entries, [&](const SortEntry& a, const SortEntry& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const std::string_view x = texts.text(a.group);
            const std::string_view y = texts.text(b.group);
            int c = compareFoldedUtf8(utf8Part(x, p.column), utf8Part(y, p.column));
            if (c == 0 && p.column > 1)
                c = compareFoldedUtf8(x, y);
            return c != 0 ? c < 0 : x < y;
        }, poll);
        if (!sorted)
            return false;
    } else {
        // The collation keys are all that is held of the rows; two rows whose keys are equal are
        // read again to be ordered by their characters.
        IcuKeys keys(locale, p.column);
        Line line;
        for (std::uint32_t g = 0; g < count; ++g) {
            if (g % kPollEvery == 0 && !poll(g))
                return false;
            if (g == kPollEvery || (g == 0 && count <= kPollEvery))
                keys.expect(count);
            rows.decode(groups.first[g], line);
            keys.add(line);
        }
        for (std::uint32_t g = 0; g < count; ++g)
            entries[g] = {prefixOfBytes(keys.key(g)), g};
        RowBytes x(rows);
        RowBytes y(rows);
        const bool sorted = sortInSlices(entries, [&](const SortEntry& a, const SortEntry& b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const int c = keys.key(a.group).compare(keys.key(b.group));
            return c != 0 ? c < 0 : x(groups.first[a.group]) < y(groups.first[b.group]);
        }, poll);
        if (!sorted)
            return false;
    }

    // Each group's rows, in their order in the text, at the group's place.
    std::vector<std::uint32_t> next(count);
    std::uint32_t at = 0;
    for (const SortEntry& e : entries) {
        next[e.group] = at;
        at += groups.size[e.group];
    }
    std::vector<SortEntry>().swap(entries);
    order.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!poll(static_cast<long long>(i)))
            return false;
        order[next[groups.group[i]]++] = static_cast<std::uint32_t>(i);
    }
    if (p.descending)
        std::reverse(order.begin(), order.end());
    return true;
}

bool sortOrder(const Lines& lines, const SortParams& p, std::vector<std::uint32_t>& order, const Poll& poll)
{
    const LineBreaks breaks;
    return sortOrder(LinesRowView(lines, breaks, true), p, order, poll);
}

bool sortLines(Lines& lines, const SortParams& p, const Poll& poll)
{
    std::vector<std::uint32_t> order;
    return sortOrder(lines, p, order, poll) && applyOrder(lines, order, poll);
}

namespace {

// Thrown out of the sort's comparison when a poll says stop.
struct SortStopped {};

// How the rows of a store compare, byte for byte: each byte read through a table as the code of
// the character it stands for (UTF-8 bytes stand for themselves, as UTF-8 orders as the codes
// do), small ASCII letters read as capitals in the folded table.
class StoredRowKeys {
public:
    StoredRowKeys(const RowView& text, long long column)
        : text_(text),
          held_(text.heldRows()),
          column_(column),
          utf8_(!text.heldAsWindows1252()),
          surrogates_(text.heldFromUtf16())
    {
        for (unsigned b = 0; b < 256; ++b) {
            exact_[b] = utf8_ ? b : windows1252ToChar(static_cast<unsigned char>(b));
            folded_[b] = upper(exact_[b]);
        }
    }

    std::string_view row(std::uint32_t r) const { return held_ ? held_.row(r) : *text_.heldBytes(r); }

    // The part of a row from the column on.
    std::string_view part(std::string_view row) const
    {
        if (utf8_)
            return utf8Part(row, column_);
        if (column_ <= 1)
            return row;
        return row.substr(std::min(static_cast<std::size_t>(column_ - 1), row.size()));
    }

    // The first eight bytes of the UTF-8 form of a part, letters folded, as foldedUtf8Prefix
    // gives them for the UTF-8 of the part's characters.
    std::uint64_t prefix(std::string_view part) const
    {
        if (utf8_)
            return foldedUtf8Prefix(part);
        std::uint64_t out = 0;
        int bytes = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(part.data());
        for (std::size_t i = 0; i < part.size() && bytes < 8; ++i) {
            utf8Buffer_.clear();
            appendUtf8(utf8Buffer_, folded_[p[i]]);
            for (char b : utf8Buffer_) {
                if (bytes < 8) {
                    out = (out << 8) | static_cast<unsigned char>(b);
                    ++bytes;
                }
            }
        }
        return bytes == 0 ? 0 : out << (8 * (8 - bytes));
    }

    // Rows a and b in the sort's order (negative: a first): the parts from the column with letter
    // case ignored, then the whole rows so, then the rows' characters. 0 only for equal rows.
    int compare(std::uint32_t a, std::uint32_t b) const
    {
        const std::string_view x = row(a);
        const std::string_view y = row(b);
        if (x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0)
            return 0;
        if (surrogates_) {
            // The first bytes decide first, as they do where a surrogate reads as another
            // character there.
            const std::uint64_t u = prefix(part(x));
            const std::uint64_t v = prefix(part(y));
            if (u != v)
                return u < v ? -1 : 1;
        }
        int c = compare(part(x), part(y), folded_);
        if (c == 0 && column_ > 1)
            c = compare(x, y, folded_);
        if (c == 0)
            c = utf8_ ? x.compare(y) : compare(x, y, exact_);
        return c;
    }

private:
    static int compare(std::string_view x, std::string_view y, const std::uint32_t (&table)[256])
    {
        const auto* p = reinterpret_cast<const unsigned char*>(x.data());
        const auto* q = reinterpret_cast<const unsigned char*>(y.data());
        const std::size_t n = std::min(x.size(), y.size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t u = table[p[i]];
            const std::uint32_t v = table[q[i]];
            if (u != v)
                return u < v ? -1 : 1;
        }
        return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
    }

    const RowView& text_;
    const HeldRows held_;  // the rows read straight from their buffer, where the view has one
    long long column_;
    bool utf8_;
    bool surrogates_;  // a UTF-16 text's rows may hold a surrogate's three-byte form
    std::uint32_t exact_[256];
    std::uint32_t folded_[256];
    mutable std::string utf8Buffer_;
};

// Counts the comparisons of a sort and polls every so many; a stop breaks the sort off.
class SortPoll {
public:
    SortPoll(const Poll& poll, std::size_t rows) : poll_(poll)
    {
        // About n log2 n comparisons in all, shown over the rows.
        std::size_t log = 1;
        while ((std::size_t(1) << log) < rows)
            ++log;
        perRow_ = log;
        if (!poll_(0))
            throw SortStopped();
    }
    void tick() const
    {
        if ((++count_ & 0xFFFF) == 0 && !poll_(static_cast<long long>(count_ / perRow_)))
            throw SortStopped();
    }

private:
    const Poll& poll_;
    std::size_t perRow_ = 1;
    mutable std::size_t count_ = 0;
};

// Sorts row numbers by the rows' order, equal rows by their numbers. Quicksort with three-way
// partitions: the rows equal to the pivot are done in the pass that finds them, so a text of
// many equal rows costs one pass per distinct row, not a comparison of each pair; the equal
// rows are then put in their order in the text by number alone.
void sortRowNumbers(std::uint32_t* rows, std::size_t n, const StoredRowKeys& keys, const SortPoll& ticks)
{
    const auto cmp = [&](std::uint32_t a, std::uint32_t b) {
        ticks.tick();
        return keys.compare(a, b);
    };
    int depth = 0;
    for (std::size_t m = n; m > 1; m /= 2)
        depth += 2;
    while (n > 16) {
        if (depth-- == 0) {
            // A run of bad pivots: the rest goes to the standard sort.
            std::sort(rows, rows + n, [&](std::uint32_t a, std::uint32_t b) {
                const int c = cmp(a, b);
                return c != 0 ? c < 0 : a < b;
            });
            return;
        }
        // The median of three rows as the pivot.
        std::uint32_t x = rows[0], y = rows[n / 2], z = rows[n - 1];
        if (cmp(y, x) < 0)
            std::swap(x, y);
        if (cmp(z, y) < 0) {
            std::swap(y, z);
            if (cmp(y, x) < 0)
                std::swap(x, y);
        }
        const std::uint32_t pivot = y;
        std::size_t lt = 0, i = 0, gt = n;
        while (i < gt) {
            const int c = cmp(rows[i], pivot);
            if (c < 0)
                std::swap(rows[lt++], rows[i++]);
            else if (c > 0)
                std::swap(rows[i], rows[--gt]);
            else
                ++i;
        }
        std::sort(rows + lt, rows + gt);
        // The smaller side by recursion, the larger one in this loop.
        if (lt < n - gt) {
            sortRowNumbers(rows, lt, keys, ticks);
            rows += gt;
            n -= gt;
        } else {
            sortRowNumbers(rows + gt, n - gt, keys, ticks);
            n = lt;
        }
    }
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t v = rows[i];
        std::size_t j = i;
        for (; j > 0; --j) {
            const int c = cmp(v, rows[j - 1]);
            if (c > 0 || (c == 0 && v > rows[j - 1]))
                break;
            rows[j] = rows[j - 1];
        }
        rows[j] = v;
    }
}

struct PrefixEntry {
    std::uint64_t prefix;
    std::uint32_t row;
};

// Sorts entries by prefix, keeping the order of equal prefixes: a byte at a time from the last
// (a byte that every entry has alike costs only its count).
bool sortByPrefix(std::vector<PrefixEntry>& entries, const Poll& poll)
{
    std::vector<PrefixEntry> other(entries.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::size_t counts[256] = {};
        for (const PrefixEntry& e : entries)
            ++counts[(e.prefix >> shift) & 0xFF];
        if (std::find(std::begin(counts), std::end(counts), entries.size()) != std::end(counts))
            continue;
        if (!poll(0))
            return false;
        std::size_t at = 0;
        for (std::size_t& c : counts) {
            const std::size_t k = c;
            c = at;
            at += k;
        }
        for (const PrefixEntry& e : entries)
            other[counts[(e.prefix >> shift) & 0xFF]++] = e;
        entries.swap(other);
    }
    return true;
}


}  // namespace

bool sortsRowsAsRead(const SortParams& p)
{
    const std::string locale = p.locale.empty() ? userCollationLocale() : p.locale;
    return locale == "C" || locale == "POSIX";
}

bool sortRowOrder(const RowView& text, const SortParams& p, std::vector<std::uint32_t>& order, const Poll& poll)
{
    const std::size_t n = text.rowCount();
    if (n > 0 && !text.heldBytes(0))
        throw std::logic_error("the rows sorted as read must be held as bytes");
    if (n >= UINT32_MAX)
        throw std::length_error("too many lines");
    const StoredRowKeys keys(text, p.column);
    try {
        const SortPoll ticks(poll, n);
        order.resize(n);
        // Rows long enough for it get the first bytes of their parts beside their numbers: the
        // entries are put in the order of those bytes without reading a row, and only the rows
        // whose first bytes are alike are then compared. Short rows are sorted by number alone,
        // in less memory than their text.
        const bool withPrefix = n > 0 && text.byteSize() / n >= 32;
        if (withPrefix) {
            std::vector<PrefixEntry> entries(n);
            for (std::uint32_t r = 0; r < n; ++r) {
                if (r % kPollEvery == 0 && !poll(0))
                    return false;
                entries[r] = {keys.prefix(keys.part(keys.row(r))), r};
            }
            if (!sortByPrefix(entries, poll))
                return false;
            for (std::size_t k = 0; k < n; ++k)
                order[k] = entries[k].row;
            for (std::size_t i = 0; i < n;) {
                std::size_t j = i + 1;
                while (j < n && entries[j].prefix == entries[i].prefix)
                    ++j;
                if (j - i > 1)
                    sortRowNumbers(order.data() + i, j - i, keys, ticks);
                i = j;
            }
        } else {
            // The rows are first put in buckets by the first two bytes of their parts, read in
            // the text's order (which is the order of the bytes in memory); each bucket is then
            // sorted with its rows in the cache.
            const auto bucketOf = [&](std::uint32_t r) {
                return static_cast<std::size_t>(keys.prefix(keys.part(keys.row(r))) >> 48);
            };
            std::vector<std::uint32_t> starts(65537, 0);
            for (std::uint32_t r = 0; r < n; ++r) {
                if (r % kPollEvery == 0 && !poll(0))
                    return false;
                ++starts[bucketOf(r) + 1];
            }
            for (std::size_t b = 1; b < starts.size(); ++b)
                starts[b] += starts[b - 1];
            std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
            for (std::uint32_t r = 0; r < n; ++r) {
                if (r % kPollEvery == 0 && !poll(0))
                    return false;
                order[next[bucketOf(r)]++] = r;
            }
            for (std::size_t b = 0; b + 1 < starts.size(); ++b)
                if (starts[b + 1] - starts[b] > 1)
                    sortRowNumbers(order.data() + starts[b], starts[b + 1] - starts[b], keys, ticks);
        }
    } catch (const SortStopped&) {
        return false;
    }
    if (p.descending)
        std::reverse(order.begin(), order.end());
    return true;
}

Outcome runSort(Session& session, const SortParams& p)
{
    return runReordering(session, [&p](const RowView& rows, std::vector<std::uint32_t>& order, const Poll& poll) {
        return sortOrder(rows, p, order, poll);
    });
}

}  // namespace tabulex::ops
