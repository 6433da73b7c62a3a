/*
 * Checks the matcher under the searches: where a text is found, which letters count as equal
 * without case matching, and how replaced text is built up. Characters and raw bytes are covered,
 * each with tables or single calls that expect a start index or npos.
 */
#include <gtest/gtest.h>

#include "ops/text/TextSearch.h"

using namespace tabulex;
using namespace tabulex::ops;

TEST(TextMatcher, FindsWithAndWithoutLetterCase)
{
    struct Case {
        Line needle;
        bool matchCase;
        Line text;
        std::size_t from;
        std::size_t found;
    };
    constexpr auto npos = TextMatcher::npos;
    // Indexes count from the start of the text, not from the given start. In "aaab" the try at 0
    // fails on its third character and the one at 1 succeeds. In "ABAABABAB" the first full match
    // begins at 3. A start beyond the end, such as 5 in "ab", gives npos.
    const Case cases[] = {
        {U"cat", false, U"cat Cat cAt", 0, 0},
        {U"cat", false, U"cat Cat cAt", 1, 4},
        {U"cat", false, U"cat Cat cAt", 5, 8},
        {U"cat", true, U"cat Cat cAt", 1, npos},
        {U"CAT", true, U"cat Cat CAT", 0, 8},
        {U"é", false, U"CAFÉ", 0, 3},           // letters beyond ASCII fold too
        {U"σ", false, U"ΣΑΣ", 1, 2},
        {U"k", false, U"\u212A", 0, npos},      // only letters of a one-to-one case pair fold:
        {U"s", false, U"\u017F", 0, npos},      // not the Kelvin sign, long s, final sigma
        {U"σ", false, U"ς", 0, npos},            // or a title-case digraph
        {U"\u01C6", false, U"\u01C5\u01C4", 0, 1},
        {U"ß", false, U"SS", 0, npos},          // no one-to-many folding
        {U"aab", true, U"aaab", 0, 1},          // a partial match restarts correctly
        {U"abab", false, U"ABAABABAB", 0, 3},
        {U"a", true, U"bbb", 0, npos},
        {U"", false, U"abc", 0, npos},          // an empty search text finds nothing
        {U"abc", true, U"ab", 0, npos},
        {U"b", true, U"ab", 5, npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.needle) + " in " + toUtf8(c.text));
        EXPECT_EQ(TextMatcher(c.needle, c.matchCase).find(c.text, c.from), c.found);
    }
    EXPECT_TRUE(TextMatcher(U"cat", false).matches(U"CaT"));
    EXPECT_FALSE(TextMatcher(U"cat", true).matches(U"CaT"));
    // matches() compares the whole text, so a needle that is merely its beginning is not enough.
    EXPECT_FALSE(TextMatcher(U"cat", false).matches(U"cats"));
}

TEST(TextMatcher, BytesAreMatchedExactly)
{
    const ByteMatcher m("a;", true);
    EXPECT_EQ(m.find(std::string_view("xxa;a;")), 2u);
    // Starting at 3, inside the first "a;", the search goes on to the one at 4.
    EXPECT_EQ(m.find(std::string_view("xxa;a;"), 3), 4u);
    EXPECT_EQ(m.find(std::string_view("A;")), ByteMatcher::npos);
}

TEST(TextMatcher, AppendReplacedNeverSearchesWhatItPutIn)
{
    struct Case {
        Line text, find, replace, result;
        std::size_t count;
    };
    // The count is of occurrences that do not overlap: "aaaa" holds "aa" twice, not three times.
    const Case cases[] = {
        {U"a a a a", U"a", U"bbb", U"bbb bbb bbb bbb", 4},
        {U"aaba", U"aba", U"baab", U"abaab", 1},  // re-forms the search text with a neighbour
        {U"aaa", U"a", U"aa", U"aaaaaa", 3},      // holds the search text
        {U"aaaa", U"aa", U"", U"", 2},
        {U"xyz", U"q", U"r", U"xyz", 0},
    };
    for (const Case& c : cases) {
        // The "<" already there must survive, which shows that the function appends to the output
        // and does not overwrite it.
        Line out = U"<";
        std::size_t end = 0;
        EXPECT_EQ(appendReplaced<Char>(c.text, 0, TextMatcher(c.find, true), c.replace, out, &end), c.count);
        EXPECT_EQ(out, U"<" + c.result);
    }
}
