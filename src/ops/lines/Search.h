// The searches the line operations share: the contains test, a list of data items matched in
// one pass, a search that ignores the letter case of ASCII letters, and the signed offset field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Text.h"

namespace tabulex::ops {

// The position (0-based) of the first occurrence of `data` in `line`, or nothing; an empty
// `data` is contained in no line. Letter case is significant.
std::optional<std::size_t> findData(LineView line, LineView data);
inline bool containsData(LineView line, LineView data) { return findData(line, data).has_value(); }

// A list of data items (one per line of a data field); a line matches when it contains any of
// them. Empty items match nothing. The items are matched together in one pass over the line
// (an Aho-Corasick automaton), so a long list costs no more per character than a short one.
class DataList {
public:
    explicit DataList(const Lines& items);
    // A list whose items are matched against UTF-8 bytes: for valid UTF-8 a line holds an item's
    // bytes exactly when it holds its characters.
    static DataList overUtf8(const Lines& items);
    // No item can match.
    bool empty() const { return nodes_.size() == 1; }
    bool matches(LineView line) const;
    // For a list made by overUtf8.
    bool matches(std::string_view utf8Line) const;

private:
    struct Node {
        std::vector<std::pair<Char, std::uint32_t>> next;  // sorted by character
        std::uint32_t fail = 0;
        bool output = false;  // an item ends here, or in a state the fail links lead to
    };
    std::uint32_t child(std::uint32_t node, Char c) const;  // 0 when there is none
    std::uint32_t step(std::uint32_t node, Char c) const;
    template <class Units>
    bool matchesUnits(const Units& line) const;

    std::vector<Node> nodes_;
    std::uint32_t rootAscii_[128] = {};  // the root's children by ASCII character
    int onlyFirst_ = -1;  // the first character of every item, when they all share one below 256
};

// A text searched for with ASCII letters compared without regard to their case, prepared once:
// each search is linear in the line searched, whatever the text searched for.
class AsciiCaseMatcher {
public:
    explicit AsciiCaseMatcher(LineView data);
    // The position of the first occurrence at or after `from`; nothing for an empty text.
    std::optional<std::size_t> find(LineView line, std::size_t from) const;
    std::size_t size() const { return folded_.size(); }

private:
    Line folded_;                     // the text with its capital ASCII letters made small
    std::vector<std::size_t> border_; // border_[k]: the longest proper border of folded_[0..k]
};

// The signed whole number of an offset field: digits after at most one leading '-'; an empty
// field reads as 0. Anything else, or a value outside +/-2147483647, is not a number.
std::optional<long long> parseOffset(std::string_view text);
// "'TEXT' is not a valid integer value"
std::string invalidIntegerMessage(std::string_view text);

}  // namespace tabulex::ops
