/*
 * Tests operations that change the order of rows or repeat them: sorting from a column, reversing,
 * interleaving two blocks and appending copies. The functions on plain lines are checked first,
 * with small tables and written results. The runs on a session then show that line breaks travel
 * with their rows, that snapshots and the clipboard are treated as promised and that a stop leaves
 * the document alone. The last test places its stop inside the sort by counting the polls of a
 * full run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/Fixture.h"
#include "ops/lines/Reorder.h"
#include "ops/lines/Sort.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

using Doc = tabulex::testing::SessionFixture;

// Takes the lines by value, so a test can sort the same list several times and still compare with
// the original.
Lines sorted(Lines lines, long long column, bool descending, const std::string& locale)
{
    EXPECT_TRUE(sortLines(lines, {column, descending, locale}));
    return lines;
}

}  // namespace

TEST(Sort, IgnoresLetterCaseInEveryCollation)
{
    for (const char* locale : {"C", "en_US", "de"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(sorted({U"pear", U"Apple", U"banana"}, 1, false, locale), (Lines{U"Apple", U"banana", U"pear"}));
        EXPECT_EQ(sorted({U"pear", U"Apple", U"banana"}, 1, true, locale), (Lines{U"pear", U"banana", U"Apple"}));
        // The part from column 3 decides; equal parts are ordered by the whole line.
        EXPECT_EQ(sorted({U"10b", U"02a", U"05c"}, 3, false, locale), (Lines{U"02a", U"10b", U"05c"}));
        // From column 2, both 3 and 0 have an empty part and come first; 1x and 2x share the part
        // x. Within each pair the whole line decides. Column 0 in the next check acts as column 1.
        EXPECT_EQ(sorted({U"2x", U"1x", U"3", U"0"}, 2, false, locale), (Lines{U"0", U"3", U"1x", U"2x"}));
        EXPECT_EQ(sorted({U"b", U"a"}, 0, false, locale), (Lines{U"a", U"b"}));
    }
}

// Letters are compared as capitals, and the direction matters: '_' is 5F, after Z at 5A but before
// a at 61, so folding to small letters would put it ahead of them. When the folded parts are
// equal, the plain codes of the whole line decide, which gives Ab, aB, ab. In the longest lines
// the first eight letters are equal and the ninth decides.
TEST(Sort, CLocaleOrdersByCharacterCodeWithSmallLettersAsCapitals)
{
    // As `sort -f` in the C locale: '_' (5F) comes after the letters, ',' before the digits.
    EXPECT_EQ(sorted({U"_x", U"b", U"A", U"1", U",", U"a"}, 1, false, "C"),
              (Lines{U",", U"1", U"A", U"a", U"b", U"_x"}));
    EXPECT_EQ(sorted({U"ab", U"a", U"aB", U"Ab"}, 1, false, "POSIX"), (Lines{U"a", U"Ab", U"aB", U"ab"}));
    // Non-ASCII characters by their codes, after every ASCII one.
    EXPECT_EQ(sorted({U"é", U"z", U"日", U"Z"}, 1, false, "C"), (Lines{U"Z", U"z", U"é", U"日"}));
    // Beyond the first eight bytes.
    EXPECT_EQ(sorted({U"abcdefghZ", U"ABCDEFGHa", U"abcdefgh"}, 1, false, "C"),
              (Lines{U"abcdefgh", U"ABCDEFGHa", U"abcdefghZ"}));
}

TEST(Sort, EmptyPartsComeFirstOrderedByTheWholeLine)
{
    // Empty lines, and a column past a line's end, give an empty part to compare.
    for (const char* locale : {"C", "en_US"}) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(sorted({U"b", U"", U"a", U""}, 1, false, locale), (Lines{U"", U"", U"a", U"b"}));
        // Column 5 lies past the end of each line, so all parts are empty and the whole lines give
        // the order.
        EXPECT_EQ(sorted({U"ab", U"x", U"", U"aa"}, 5, false, locale), (Lines{U"", U"aa", U"ab", U"x"}));
        EXPECT_EQ(sorted({U"abcd", U"ab", U"abc"}, 3, true, locale), (Lines{U"abcd", U"abc", U"ab"}));
    }
}

// German sorts ö with o, so öl comes before ost because l comes before s. Swedish has ö as a
// letter of its own after z. The same words therefore need two different orders.
TEST(Sort, FollowsTheLocalesAlphabet)
{
    const Lines words = {U"zebra", U"öl", U"ost"};
    EXPECT_EQ(sorted(words, 1, false, "de_DE"), (Lines{U"öl", U"ost", U"zebra"}));
    EXPECT_EQ(sorted(words, 1, false, "sv_SE"), (Lines{U"ost", U"zebra", U"öl"}));
}

TEST(Sort, DescendingIsTheExactReverseAndNoLineIsLost)
{
    Lines lines;
    // The 500 lines take just 40 different values, five letters by two cases by four digits, so
    // there are many equal lines and many that differ in letter case alone.
    for (int i = 0; i < 500; ++i)
        lines.push_back(fromUtf8(std::string(1, static_cast<char>('a' + (i * 7) % 5)) +
                                 std::string(1, static_cast<char>(i % 3 ? 'X' : 'x')) + std::to_string(i % 4)));
    for (const char* locale : {"C", "en"}) {
        for (long long column : {1LL, 2LL, 3LL}) {
            Lines up = sorted(lines, column, false, locale);
            Lines down = sorted(lines, column, true, locale);
            // Ties must be turned round as well: a descending sort that kept lines with equal
            // parts in ascending order would fail here.
            std::reverse(down.begin(), down.end());
            EXPECT_EQ(up, down) << locale << " " << column;
            Lines a = up, b = lines;
            // Ordering both lists by plain comparison removes the effect of the sort, so equality
            // means that no line was lost, doubled or altered.
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
            // Sorting the sorted lines changes nothing.
            EXPECT_EQ(sorted(up, column, false, locale), up);
        }
    }
}

TEST(Sort, UsesTheUsersCollationName)
{
    const char* saved[3];
    const char* names[3] = {"LC_ALL", "LC_COLLATE", "LANG"};
    std::string copies[3];
    for (int i = 0; i < 3; ++i) {
        saved[i] = std::getenv(names[i]);
        // The text is copied because later setenv and unsetenv calls may invalidate the pointer
        // from getenv. After this loop the pointer serves just to tell a variable that was set
        // from one that was not.
        if (saved[i])
            copies[i] = saved[i];
        unsetenv(names[i]);
    }
    EXPECT_EQ(userCollationLocale(), "C");
    // The variables are added from the weakest to the strongest and stay set: LC_COLLATE must win
    // over LANG, and LC_ALL over both. The name is cut at the encoding or the modifier, so
    // sv_SE@euro gives sv_SE, and POSIX is given as C.
    setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(userCollationLocale(), "de_DE");
    setenv("LC_COLLATE", "sv_SE@euro", 1);
    EXPECT_EQ(userCollationLocale(), "sv_SE");
    setenv("LC_ALL", "C.UTF-8", 1);
    EXPECT_EQ(userCollationLocale(), "C");
    setenv("LC_ALL", "POSIX", 1);
    EXPECT_EQ(userCollationLocale(), "C");
    // Puts the environment back for the tests that follow in the same process. A variable that was
    // not set is removed again, since an empty value is not the same as none.
    for (int i = 0; i < 3; ++i) {
        if (saved[i])
            setenv(names[i], copies[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
}

TEST(ReverseOrder, SwapsTheTailsFromTheColumn)
{
    struct Case {
        long long column;
        Lines in, out;
    };
    // The characters before the column stay in their rows and the tails change places, first with
    // last. A row that ends before the column has an empty tail: with column 3, 1 takes -tail
    // directly after its one character, without padding, and ab is left alone. Columns 0 and 1
    // both move whole rows.
    const std::vector<Case> cases = {
        {1, {U"a", U"b", U"c"}, {U"c", U"b", U"a"}},
        {0, {U"a", U"b", U"c"}, {U"c", U"b", U"a"}},
        {3, {U"1:x", U"2:y", U"3:z"}, {U"1:z", U"2:y", U"3:x"}},
        {3, {U"1:", U"2:long tail", U"3"}, {U"1:", U"2:long tail", U"3"}},
        {3, {U"1", U"ab-tail"}, {U"1-tail", U"ab"}},
        {2, {}, {}},
        {1, {U"only"}, {U"only"}},
    };
    for (const Case& c : cases) {
        Lines lines = c.in;
        ASSERT_TRUE(reverseOrder(lines, c.column));
        EXPECT_EQ(lines, c.out) << c.column;
    }
}

TEST(ShuffleData, InterleavesTheBlocksWithoutLosingOrDoublingARow)
{
    struct Case {
        int n;
        long long k;
        Lines out;
    };
    // Row k starts the lower block, and rows are taken in turn, beginning with the upper one. With
    // five rows and k = 5, the blocks are 1 to 4 and 5, which gives 1, 5, 2, 3, 4: once a block is
    // used up, the rest of the other follows in order.
    const std::vector<Case> cases = {
        {6, 4, {U"line1", U"line4", U"line2", U"line5", U"line3", U"line6"}},
        {3, 2, {U"line1", U"line2", U"line3"}},
        {5, 2, {U"line1", U"line2", U"line3", U"line4", U"line5"}},                 // lower block longer
        {5, 5, {U"line1", U"line5", U"line2", U"line3", U"line4"}},                 // upper block longer
        {4, 4, {U"line1", U"line4", U"line2", U"line3"}},
        {3, 4, {U"line1", U"line2", U"line3"}},                               // k beyond the last row
        {3, 99, {U"line1", U"line2", U"line3"}},
    };
    for (const Case& c : cases) {
        Lines lines = tabulex::testing::numberedLines(c.n);
        ASSERT_TRUE(shuffleData(lines, c.k));
        EXPECT_EQ(lines, c.out) << c.n << " " << c.k;
    }
}

// With k = 1 there would be no upper block. The refusal comes before the snapshot is taken, so the
// earlier one survives, while k = 2 replaces it even though two rows keep their order.
TEST(ShuffleData, RefusesALowerRowBelowTwoWithoutASnapshot)
{
    Doc d({U"a", U"b"});
    d.session.undoSnapshot.store({U"before"}, LineBreaks());
    for (long long k : {0LL, 1LL})
        EXPECT_EQ(runShuffleData(d.session, k), Outcome::Refused);
    EXPECT_EQ(d.host.texts(), (std::vector<std::string>{kShuffleRefusal, kShuffleRefusal}));
    EXPECT_EQ(d.session.undoSnapshot.lines(), Lines{U"before"});
    EXPECT_EQ(runShuffleData(d.session, 2), Outcome::Completed);
    EXPECT_EQ(d.session.undoSnapshot.lines(), (Lines{U"a", U"b"}));
}

TEST(ReplicateData, AppendsWholeCopiesOnLinesOfTheirOwn)
{
    struct Case {
        long long copies;
        Lines in, out;
    };
    // One empty line stands between the original and the first copy, but not between the copies.
    // It is added even for no copies, and an empty document stays without content except for that
    // line.
    const std::vector<Case> cases = {
        {2, {U"a", U"b"}, {U"a", U"b", U"", U"a", U"b", U"a", U"b"}},
        {0, {U"a", U"b"}, {U"a", U"b", U""}},
        {3, {}, {U""}},
    };
    for (const Case& c : cases) {
        Lines lines = c.in;
        replicateData(lines, c.copies);
        EXPECT_EQ(lines, c.out);
    }
}

TEST(ReplicateData, TakesTheSnapshotKeepsTheClipboardAndTheFinalBreak)
{
    DecodedText text = decodeText("a\nb");  // no final line break
    MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
    MemorySurface sheet;
    RecordingHost host;
    Session s(editor, sheet, host);
    // The clipboard is filled beforehand to show that copying the rows does not go through it.
    host.clipboard = "the user's";
    EXPECT_EQ(runReplicateData(s, 2), Outcome::Completed);
    EXPECT_EQ(host.clipboard, "the user's");
    EXPECT_EQ(s.undoSnapshot.lines(), (Lines{U"a", U"b"}));
    // The original last row b had no break and gains one because rows now follow it; the new last
    // row has none, as the old one did.
    EXPECT_EQ(encodeText(editor.view(), editor.breaks(), TextFormat{Encoding::Utf8, false, false}),
              "a\nb\n\na\nb\na\nb");
    s.undo();
    EXPECT_EQ(editor.view(), (Lines{U"a", U"b"}));
}

TEST(Reorder, EachRowTakesItsOwnBreakAlongWhereverItGoes)
{
    // Equal rows with different breaks: a row's break goes with the row, not with its text.
    const std::string doc = "b\r\na\nb\nc\r\nb\r";
    // The three b rows end in \r\n, \n and \r, which makes them traceable. The ascending sort
    // keeps them in their first order, and the descending one turns them round, as it does with
    // the whole result. For the shuffle, k = 3 divides the rows into b, a and b, c, b.
    const struct {
        const char* name;
        std::function<Outcome(Session&)> run;
        std::string out;
    } cases[] = {
        {"reverse", [](Session& s) { return runReverseOrder(s, 1); }, "b\rc\r\nb\na\nb\r\n"},
        {"sort", [](Session& s) { return runSort(s, {1, false, "C"}); }, "a\nb\r\nb\nb\rc\r\n"},
        {"sort descending", [](Session& s) { return runSort(s, {1, true, "C"}); }, "c\r\nb\rb\nb\r\na\n"},
        {"shuffle", [](Session& s) { return runShuffleData(s, 3); }, "b\r\nb\na\nc\r\nb\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DecodedText text = decodeText(doc);
        MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
        MemorySurface sheet;
        RecordingHost host;
        Session s(editor, sheet, host);
        EXPECT_EQ(c.run(s), Outcome::Completed);
        EXPECT_EQ(encodeText(editor.view(), editor.breaks(), text.format), c.out);
    }
}

TEST(Reorder, AStopLeavesTheDocumentAsItWas)
{
    const Lines doc = {U"c", U"b", U"a", U"d"};
    const std::function<Outcome(Session&)> runs[] = {
        [](Session& s) { return runSort(s, {1, false, "C"}); },
        [](Session& s) { return runReverseOrder(s, 1); },
        [](Session& s) { return runShuffleData(s, 3); },
    };
    for (const auto& run : runs) {
        Doc d(doc);
        // The stop comes at the second poll, since yields count from 0, when the work has begun
        // but nothing may have been written.
        d.host.raiseStopAtYield(d.session.stopRequest, 1);
        EXPECT_EQ(run(d.session), Outcome::Stopped);
        EXPECT_EQ(d.editor.view(), doc);
        EXPECT_EQ(d.session.busyFlag, 0);
        EXPECT_EQ(d.host.texts(), std::vector<std::string>{"Processing stopped!"});
    }
}

TEST(Sort, AStopDuringTheSortItselfEndsTheRunThereAndLeavesTheDocument)
{
    // Lines "NNNNNNN kKKK" sorted from column 9: every line distinct, a thousand keys.
    Lines doc;
    // 7919 shares no factor with 100,000, so the numbers 0 to 99,999 each occur once, in scattered
    // order. Each of the thousand keys occurs on a hundred lines, so ties have to be settled too.
    // The products stay below 800 million and fit an int.
    for (int i = 0; i < 100000; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%07d k%03d", (i * 7919) % 100000, (i * 31) % 1000);
        doc.push_back(fromUtf8(line));
    }
    const auto n = static_cast<long long>(doc.size());
    // The grouping asks once per line and the key pass once per 4,096 keys; then the sort
    // itself asks every few thousand entries of each of its passes.
    const long long sortStarts = n + (n + 4095) / 4096;
    // A run without a stop counts the polls first. If the sort itself asked no more than about
    // twenty times, the stops below would fall in a later phase and prove nothing about the sort.
    Doc whole(doc);
    ASSERT_EQ(runSort(whole.session, {9, false, "C"}), Outcome::Completed);
    // The pass that follows the sort asks once per line: the stops below come inside the sort.
    ASSERT_GT(whole.host.yields, sortStarts + 20 + n);
    for (long long at : {sortStarts + 1, sortStarts + 20}) {
        Doc d(doc);
        d.host.raiseStopAtYield(d.session.stopRequest, at);
        // Yields are numbered from 0, so the one numbered "at" is the poll that brings the count
        // to at + 1.
        EXPECT_EQ(runSort(d.session, {9, false, "C"}), Outcome::Stopped);
        // Not one more poll after the one that found the stop.
        EXPECT_EQ(d.host.yields, at + 1);
        EXPECT_EQ(d.editor.view(), doc);
        EXPECT_EQ(d.session.busyFlag, 0);
        EXPECT_EQ(d.host.texts(), std::vector<std::string>{"Processing stopped!"});
    }
}
