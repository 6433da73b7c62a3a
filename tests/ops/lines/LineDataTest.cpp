/*
 * Checks edits made inside single lines (removing characters, deleting or retaining text beside a
 * found string, appending data) and the stripping of stretches between a start and an end string,
 * which may span lines. Table tests call the line functions directly. The run tests go through a
 * session and count how often the save callback is called, which must happen on completion but not
 * on a refusal or a stop. The case-ignoring search is compared with a plain search over
 * pseudo-random text.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/lines/LineData.h"
#include "ops/lines/Search.h"
#include "core/Pseudorandom.h"

using namespace tabulex;
using namespace tabulex::ops;

using Doc = tabulex::testing::SessionFixture;

TEST(RemoveCharacters, CutsOnlyInsideTheLine)
{
    struct Case {
        long long start, count;
        Line out;
    };
    // The start is a column counted from 1. A start outside 1 to 6 or a count below 1 leaves the
    // line alone rather than being moved into range, while a count that is too large stops at the
    // line's end: start 5 with count 99 removes only "ef".
    const std::vector<Case> cases = {
        {1, 2, U"cdef"}, {3, 2, U"abef"}, {5, 99, U"abcd"}, {6, 1, U"abcde"},
        {0, 3, U"abcdef"}, {-2, 3, U"abcdef"}, {7, 1, U"abcdef"}, {2, 0, U"abcdef"}, {2, -1, U"abcdef"},
    };
    for (const Case& c : cases) {
        Line line = U"abcdef";
        removeCharacters(line, c.start, c.count);
        EXPECT_EQ(line, c.out) << c.start << " " << c.count;
    }
}

TEST(DeleteRetainLineData, CutsOnTheChosenSideOfTheFirstOccurrence)
{
    struct Case {
        bool retain, after;
        Line find;
        long long offset;
        Line in, out;
    };
    const Line longTail = U"k:" + Line(25000, U'z');
    // The colon is at column 5 of "Name: Smith". Deleting before it removes 4 + offset characters,
    // so offset 1 takes the colon too and offset -4 takes nothing. Retaining before it removes
    // everything from column 5 + offset: offset -4 starts at column 1 and empties the line, while
    // offset -5 starts at column 0, which is no column, and the line stays whole.
    const std::vector<Case> cases = {
        {false, false, U":", 0, U"Name: Smith", U": Smith"},
        {false, false, U":", 1, U"Name: Smith", U" Smith"},
        {true, true, U":", 0, U"Name: Smith", U" Smith"},
        {true, true, U": ", 0, U"Name: Smith", U"Smith"},
        {false, true, U":", 0, U"Name: Smith", U"Name:"},
        {true, false, U":", 0, U"Name: Smith", U"Name"},
        {true, false, U":", -5, U"Name: Smith", U"Name: Smith"},  // cut before the first column
        {true, false, U":", -4, U"Name: Smith", U""},
        {false, false, U":", -4, U"Name: Smith", U"Name: Smith"},  // count <= 0
        {false, true, U"h", 1, U"Name: Smith", U"Name: Smith"},    // start past the end
        {false, false, U"x", 0, U"Name: Smith", U"Name: Smith"},
        {false, false, U"", 0, U"Name: Smith", U"Name: Smith"},
        {false, false, U"m", 0, U"Name: Smith", U"me: Smith"},    // the first occurrence
        // Cuts towards the end take the whole rest of the line, however long.
        {false, true, U":", 0, longTail, U"k:"},
        {true, false, U":", 0, longTail, U"k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in.substr(0, 20)) + (c.retain ? " retain" : " delete") + (c.after ? " after " : " before ") +
                     std::to_string(c.offset));
        Line line = c.in;
        deleteRetainLineData(line, c.find, c.retain, c.after, c.offset);
        EXPECT_EQ(line, c.out);
    }
}

TEST(DeleteRetainLineData, RunsOverTheRangeAndRefusesABadOffsetAtAMatch)
{
    Doc d({U"a:1", U"b:2", U"c:3"});
    int saves = 0;
    EXPECT_EQ(runDeleteRetainLineData(d.session, {true, true, U":", "0"}, [&] { ++saves; }), Outcome::Completed);
    EXPECT_EQ(d.editor.view(), (Lines{U"1", U"2", U"3"}));
    EXPECT_EQ(saves, 1);

    // Only the second row holds the colon. The refusal must leave both rows as they were and must
    // not call the save callback, so the count stays at 1.
    Doc bad({U"a", U"b:2"});
    EXPECT_EQ(runDeleteRetainLineData(bad.session, {false, false, U":", "--1"}, [&] { ++saves; }), Outcome::Refused);
    EXPECT_EQ(bad.host.texts(), std::vector<std::string>{"'--1' is not a valid integer value"});
    EXPECT_EQ(bad.editor.view(), (Lines{U"a", U"b:2"}));
    EXPECT_EQ(saves, 1);
}

namespace {

// The lines are taken by value, so the table's input stays intact for the comparison. A false
// result, which would mean an unfinished run, fails the test.
Lines strip(Lines lines, LineView s, LineView e)
{
    EXPECT_TRUE(stripOutData(lines, s, e));
    return lines;
}

}  // namespace

TEST(StripOutData, RemovesEachStretchInOnePass)
{
    struct Case {
        Line s, e;
        Lines in, out;
    };
    // The search goes on behind each cut. In "aabcbc" the cut from "ab" to "c" leaves "a" and
    // "bc", and the "abc" they form stays although it would match again. In the four-line case the
    // second stretch starts on the line that the first one has just joined, which gives "aeh".
    const std::vector<Case> cases = {
        {U"<", U">", {U"<b>word</b>"}, {U"word"}},
        {U"<B>", U"</b>", {U"x<b>bold</B>y"}, {U"xy"}},  // letter case ignored
        {U"<", U">", {U"a<b", U"c>d", U"e"}, {U"ad", U"e"}},  // a stretch across lines joins them
        {U"<", U">", {U"a<b", U"c", U"d>e<f", U"g>h"}, {U"aeh"}},
        {U"<", U">", {U"> <a>"}, {U"> <a>"}},  // E before the first S: the run ends at once
        {U"<", U">", {U"<a> x > <b>"}, {U" x > <b>"}},  // the next E comes before the next S
        {U"<", U">", {U"a<b"}, {U"a<b"}},      // S without E
        {U"<", U">", {U"a>b"}, {U"a>b"}},      // E without S
        {U"", U">", {U"<a>"}, {U"<a>"}},
        {U"<", U"", {U"<a>"}, {U"<a>"}},
        {U"ab", U"c", {U"aabcbc"}, {U"abc"}},  // what the cut joins is not searched again
        {U"<", U">", {U"<>", U"<>"}, {U"", U""}},
        {U"<", U">", {}, {}},
        {U"x", U"É", {U"axbéc"}, {U"axbéc"}},  // only ASCII letters have their case ignored
        {U"é", U"é", {U"xéyéz"}, {U"xéyéz"}},  // an E that ends where S begins ends the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.s) + " " + toUtf8(c.e) + " " + (c.in.empty() ? "" : toUtf8(c.in[0])));
        EXPECT_EQ(strip(c.in, c.s, c.e), c.out);
    }
}

TEST(StripOutData, BothMethodsWriteBackOnceAndAStopChangesNothing)
{
    for (bool lineByLine : {false, true}) {
        Doc d({U"a<b", U"c>d", U"<e>f"});
        int saves = 0;
        // The first run meets the stop and must leave the editor's change count at the 1 of the
        // set-up.
        d.host.raiseStopAtYield(d.session.stopRequest, 1);
        EXPECT_EQ(runStripOutData(d.session, {U"<", U">", lineByLine}, [&] { ++saves; }), Outcome::Stopped);
        EXPECT_EQ(d.editor.view(), (Lines{U"a<b", U"c>d", U"<e>f"}));
        EXPECT_EQ(d.editor.changeCount(), 1);  // only the set-up
        // The same session runs again and completes, so a stop must not carry over into the next
        // run. The write-back is a single change, whatever the number of rows or stretches.
        EXPECT_EQ(runStripOutData(d.session, {U"<", U">", lineByLine}, [&] { ++saves; }), Outcome::Completed);
        EXPECT_EQ(d.editor.view(), (Lines{U"ad", U"f"}));
        EXPECT_EQ(d.editor.changeCount(), 2);
        EXPECT_EQ(d.session.undoSnapshot.lines(), (Lines{U"a<b", U"c>d", U"<e>f"}));
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(d.host.progressShows, 0);
    }
}

TEST(AppendData, AppendsAfterTheBlanksToTheChosenLines)
{
    struct Case {
        AppendDataParams p;
        Line in, out;
    };
    // The fields are the text, the check box, the string F that a line must hold when the box is
    // checked, and the number of blanks. The blanks are added even when the text is empty, and F
    // is compared with letter case, so "B" does not choose "abc".
    const std::vector<Case> cases = {
        {{U"xyz", false, U"", 3}, U"abc", U"abc   xyz"},
        {{U"xyz", false, U"", 0}, U"abc", U"abcxyz"},
        {{U"", false, U"", 2}, U"abc", U"abc  "},
        {{U"<<", true, U"b", 1}, U"abc", U"abc <<"},
        {{U"<<", true, U"B", 1}, U"abc", U"abc"},
        {{U"<<", true, U"", 1}, U"abc", U"abc"},  // box checked, F empty: no line changes
        {{U"!", false, U"", 200}, U"a", U"a" + Line(200, U' ') + U"!"},  // no cap on the blanks
    };
    for (const Case& c : cases) {
        Line line = c.in;
        appendData(line, c.p);
        EXPECT_EQ(line, c.out);
    }
}

TEST(AppendData, RefusesARangeOfOneRow)
{
    // With one row, From and To are the same row, and the run refuses before it changes or saves
    // anything.
    Doc d({U"only"});
    int saves = 0;
    EXPECT_EQ(runAppendData(d.session, {U"x", false, U"", 1}, [&] { ++saves; }), Outcome::Refused);
    EXPECT_EQ(d.host.texts(), std::vector<std::string>{"Row restraint To position must\nbe greater than From position."});
    EXPECT_EQ(saves, 0);
}

TEST(AsciiCaseMatcher, AgreesWithASearchAtEveryPosition)
{
    // Texts over a small alphabet in both cases, so that partial matches overlap often.
    tabulex::testing::Pseudorandom next(3);
    // Lengths run from 0 to maxLength - 1, so empty search data and empty lines occur as well.
    const auto word = [&](std::size_t maxLength) {
        Line w;
        for (std::size_t i = 0, n = next() % maxLength; i < n; ++i)
            w += static_cast<Char>(U"aAbB\u00e9"[next() % 5]);
        return w;
    };
    const auto fold = [](Line s) {
        for (Char& c : s)
            c = (c >= U'A' && c <= U'Z') ? c + 32 : c;
        return s;
    };
    for (int round = 0; round < 500; ++round) {
        const Line data = word(5);
        const Line line = word(16);
        // The start may lie beyond the end of a short line; the loop below then finds nothing, and
        // the matcher has to agree.
        const std::size_t from = next() % 4;
        std::optional<std::size_t> expected;
        // Only A to Z are folded, which keeps the length of the text, so a position in the folded
        // line is also one in the original.
        const Line f = fold(line), d = fold(data);
        // Empty search data is expected to match nowhere, whereas compare would report a match at
        // once.
        if (!d.empty())
            for (std::size_t i = from; !expected && i + d.size() <= f.size(); ++i)
                if (f.compare(i, d.size(), d) == 0)
                    expected = i;
        EXPECT_EQ(AsciiCaseMatcher(data).find(line, from), expected) << toUtf8(data) << " in " << toUtf8(line);
    }
}
