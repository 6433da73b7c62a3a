// Finding a text in lines, with or without regard to letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Text.h"

namespace tabulex::ops {

// Simple one-to-one Unicode case folding: one character for one character, so positions and
// lengths stay the same (ASCII letters, and every other letter with a one-to-one case pair).
Char foldCase(Char c);

// A search text, prepared for finding it again and again. Searching is linear in the text
// searched, whatever the search text (no rescanning after a partial match). Over characters
// (Char) letter case may be ignored; over bytes (char) the match is always exact, which is
// right for ASCII search texts in UTF-8 and Windows-1252 bytes alike.
template <class CharT>
class BasicMatcher {
public:
    using String = std::basic_string<CharT>;
    using View = std::basic_string_view<CharT>;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    BasicMatcher() = default;
    BasicMatcher(String needle, bool matchCase) : needle_(std::move(needle)), matchCase_(matchCase)
    {
        for (CharT& c : needle_)
            c = key(c);
        fail_.assign(needle_.size(), 0);
        std::uint32_t k = 0;
        for (std::size_t i = 1; i < needle_.size(); ++i) {
            while (k > 0 && needle_[i] != needle_[k])
                k = fail_[k - 1];
            if (needle_[i] == needle_[k])
                ++k;
            fail_[i] = k;
        }
    }

    bool empty() const { return needle_.empty(); }
    std::size_t size() const { return needle_.size(); }
    bool matchCase() const { return matchCase_; }

    // The first occurrence that starts at or after `from`, or npos. An empty search text is
    // never found.
    std::size_t find(View text, std::size_t from = 0) const
    {
        const std::size_t m = needle_.size();
        const std::size_t n = text.size();
        if (m == 0 || from > n || n - from < m)
            return npos;
        const CharT first = needle_[0];
        const bool exact = exactCase();
        if (m == 1) {
            if (exact)
                return text.find(first, from);
            for (std::size_t i = from; i < n; ++i)
                if (key(text[i]) == first)
                    return i;
            return npos;
        }
        std::uint32_t j = 0;
        for (std::size_t i = from; i < n; ++i) {
            if (j == 0 && exact) {
                // Nothing matched yet: skip straight to the next candidate.
                i = text.find(first, i);
                if (i == View::npos || n - i < m)
                    return npos;
            }
            j = step(j, text[i]);
            if (j == m)
                return i + 1 - m;
        }
        return npos;
    }

    // Whether the search text occurs in `text` at `at`.
    bool matchesAt(View text, std::size_t at) const
    {
        if (needle_.empty() || at > text.size() || text.size() - at < needle_.size())
            return false;
        for (std::size_t k = 0; k < needle_.size(); ++k)
            if (key(text[at + k]) != needle_[k])
                return false;
        return true;
    }
    // Whether `text` is the search text (under the letter-case setting).
    bool matches(View text) const { return text.size() == needle_.size() && matchesAt(text, 0); }

    // The matcher as an automaton: the length of the longest prefix of the search text that
    // ends the text read so far, after reading `c` in that state. Reaching size() is a match.
    std::uint32_t step(std::uint32_t state, CharT c) const
    {
        c = key(c);
        if (state == needle_.size())
            state = fail_[state - 1];
        while (state > 0 && needle_[state] != c)
            state = fail_[state - 1];
        return needle_[state] == c ? state + 1 : state;
    }

private:
    bool exactCase() const { return matchCase_ || !std::is_same_v<CharT, Char>; }
    CharT key(CharT c) const
    {
        if constexpr (std::is_same_v<CharT, Char>)
            return matchCase_ ? c : foldCase(c);
        else
            return c;
    }

    String needle_;  // folded when the case does not matter
    std::vector<std::uint32_t> fail_;  // the longest proper border of each prefix
    bool matchCase_ = true;
};

// Appends `text` to `out` with every occurrence that starts at or after `from` replaced, left to
// right; each search resumes right after the occurrence just replaced, so the text put in is
// never searched. Returns the number of replacements; `end` gets the size of `out` right after
// the last text put in.
template <class CharT>
std::size_t appendReplaced(std::basic_string_view<CharT> text, std::size_t from, const BasicMatcher<CharT>& matcher,
                           std::basic_string_view<CharT> replacement, std::basic_string<CharT>& out,
                           std::size_t* end = nullptr)
{
    std::size_t count = 0;
    std::size_t copied = 0;
    for (std::size_t pos = matcher.find(text, from); pos != BasicMatcher<CharT>::npos;
         pos = matcher.find(text, copied)) {
        out.append(text.substr(copied, pos - copied)).append(replacement);
        ++count;
        if (end)
            *end = out.size();
        copied = pos + matcher.size();
    }
    out.append(text.substr(copied));
    return count;
}

using TextMatcher = BasicMatcher<Char>;
using ByteMatcher = BasicMatcher<char>;

// Whether every character is ASCII (the same byte in UTF-8 and in Windows-1252).
bool isAsciiText(LineView text);
// The ASCII characters as bytes.
std::string asciiBytes(LineView text);

}  // namespace tabulex::ops
