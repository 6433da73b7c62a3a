/*
 * Checks the two ways of joining rows of a document: the vertical one puts the rows from row B on
 * beside the rows from the top, the horizontal one strings every K rows together into one. The
 * table tests fill a new session's editor for each case, run the operation and compare the
 * outcome, the rows and, where they matter, the line breaks. The others cover refused values, a
 * stop in the middle of a run and more blanks than memory can hold, where the document has to stay
 * as it was.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/Concatenation.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

namespace {

Line blanks(std::size_t n) { return Line(n, U' '); }

// Taken from the program's own constant, so the tests below fix where the separator row goes, not
// what it says.
const Line kSep = kConcatSeparator;

}  // namespace

// Counting from 1, result row i is row i, the blanks, then row i + B - 1; a row without a partner
// still gets its blanks. The separator stands in front of row B: with a to d and B = 3, a meets c,
// b meets d, then come the separator, c and d. With B = 0 the partner is the row above, which the
// first row lacks, and there is no separator.
TEST(VerticalConcat, JoinsTheUpperPartWithTheLowerPart)
{
    struct Case {
        const char* name;
        Lines in;
        // In order: B, the number of blanks, symmetrical, right-justified. Symmetrical pads both
        // parts of a joined row to the widest row of the document: with aa, b, c, dd the width is
        // 2, so b and dd make "b dd", or " bdd" when right-justified.
        VerticalConcatParams p;
        Lines out;
    };
    const Lines abcd = {U"a", U"b", U"c", U"d"};
    const std::vector<Case> cases = {
        {"B = 3, one blank", abcd, {3, 1}, {U"a c", U"b d", kSep, U"c ", U"d "}},
        {"symmetrical", {U"aa", U"b", U"c", U"dd"}, {3, 0, true}, {U"aac ", U"b dd", kSep, U"c ", U"dd"}},
        {"symmetrical, right-justified", {U"aa", U"b", U"c", U"dd"}, {3, 0, true, true},
         {U"aa c", U" bdd", kSep, U" c", U"dd"}},
        {"right justify alone pads nothing", {U"aa", U"b"}, {2, 0, false, true}, {U"aab", kSep, U"b"}},
        {"B = 1: every row with itself, separator first", {U"a", U"b"}, {1, 1}, {kSep, U"a a", U"b b"}},
        {"B = N + 1: separator after the last row", {U"a", U"b"}, {3, 1}, {U"a ", U"b ", kSep}},
        {"B beyond N + 1: blanks only, no separator", {U"a", U"b"}, {4, 1}, {U"a ", U"b "}},
        {"B = 0: each row with the one above it", {U"a", U"b", U"c"}, {0, 1}, {U"a ", U"b a", U"c b"}},
        // The blanks and the padding are as wide as asked.
        {"200 blanks", {U"a", U"b"}, {2, 200}, {U"a" + blanks(200) + U"b", kSep, U"b" + blanks(200)}},
        {"padding of 299 blanks", {Line(300, U'x'), U"y"}, {3, 0, true},
         {Line(300, U'x'), U"y" + blanks(299), kSep}},
        {"empty document, B = 1", {}, {1, 0}, {kSep}},
        {"non-ASCII characters are one column each", {U"é日", U"a", U"b", U"c"}, {3, 0, true},
         {U"é日b ", U"a c ", kSep, U"b ", U"c "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.in);
        EXPECT_EQ(runVerticalConcat(f.session, c.p), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_TRUE(f.host.boxes.empty());
        // Holds even for the cases that add nothing but blanks or the separator.
        EXPECT_TRUE(f.session.textChanged);
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}

// A joined row takes the break of its upper part, not of the partner put beside it. The separator
// is a new row and has no break of its own to keep.
TEST(VerticalConcat, JoinedRowsKeepTheirBreaksAndTheSeparatorGetsTheCommonOne)
{
    SessionFixture f;
    // The second argument is the common break. Row d alone has CR LF, so its break shows whether
    // the rows below the separator moved down together with their breaks.
    f.editor.setText({{U"a", U"b", U"c", U"d"},
                      LineBreaks::fromKinds({LineBreak::Lf, LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf},
                                            LineBreak::Lf)});
    EXPECT_EQ(runVerticalConcat(f.session, {3, 0}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"ac", U"bd", kSep, U"c", U"d"}));
    // The third entry is the separator's; the LF and CR LF after it belong to c and d.
    const std::vector<LineBreak> expected = {LineBreak::Lf, LineBreak::Cr, LineBreak::Lf, LineBreak::Lf,
                                             LineBreak::CrLf};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(f.editor.breaks().at(i), expected[i]) << i;
}

TEST(VerticalConcat, TextWithoutAFinalBreakKeepsItsEndWhenTheSeparatorComesLast)
{
    // B = N + 1: no row has a partner, the separator row comes after the last row, and the text
    // still ends without a break.
    SessionFixture f;
    // The false says that the last row has no break, although the kept bytes end in one.
    f.editor.restoreText("a\rb\n", false, {});
    EXPECT_EQ(runVerticalConcat(f.session, {3, 1}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"a ", U"b ", kSep}));
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::Cr);
    EXPECT_FALSE(f.editor.finalBreak());
}

// A joined row is matched with the old rows by its text, and a match hands over that row's break.
// In the first case e stays e and keeps its CR; in the second it becomes "e ", matches nothing and
// gets the common LF.
TEST(HorizontalConcat, AJoinedRowGetsTheCommonBreakUnlessItsTextIsThatOfRowsWithAnotherOne)
{
    using B = LineBreak;
    struct Case {
        const char* name;
        Lines in;
        std::vector<LineBreak> inBreaks;  // the common one is LF
        HorizontalConcatParams p;
        Lines out;
        std::vector<LineBreak> outBreaks;
    };
    const std::vector<Case> cases = {
        {"the last row alone, as it was", {U"a", U"b", U"c", U"d", U"e"}, {B::Cr, B::Lf, B::CrLf, B::Lf, B::Cr},
         {2, 0}, {U"ab", U"cd", U"e"}, {B::Lf, B::Lf, B::Cr}},
        {"the last row alone with its blank", {U"a", U"b", U"c", U"d", U"e"}, {B::Cr, B::Lf, B::CrLf, B::Lf, B::Cr},
         {2, 1}, {U"a b ", U"c d ", U"e "}, {B::Lf, B::Lf, B::Lf}},
        // ab is the text of a row that had a CR: the first joined row with that text gets it,
        // a second one is a new row.
        {"a joined row with the text of a row", {U"a", U"b", U"ab", U"c", U"a", U"b", U"d", U"e"},
         {B::Cr, B::Lf, B::Cr, B::Lf, B::Lf, B::Lf, B::Lf, B::Lf}, {2, 0}, {U"ab", U"abc", U"ab", U"de"},
         {B::Cr, B::Lf, B::Lf, B::Lf}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f;
        f.editor.setText({c.in, LineBreaks::fromKinds(c.inBreaks, B::Lf)});
        EXPECT_EQ(runHorizontalConcat(f.session, c.p), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        for (std::size_t i = 0; i < c.outBreaks.size(); ++i)
            EXPECT_EQ(f.editor.breaks().at(i), c.outBreaks[i]) << i;
    }
}

// The blanks follow each row, the last one of a group included. A short last group makes a row
// too: seven rows with K = 3 give three rows, the last from g alone. Symmetrical pads each row
// before its blanks: at width 3 with one blank, b becomes b and three blanks.
TEST(HorizontalConcat, JoinsEveryKRows)
{
    struct Case {
        const char* name;
        Lines in;
        HorizontalConcatParams p;
        Lines out;
    };
    const Lines seven = {U"a", U"b", U"c", U"d", U"e", U"f", U"g"};
    const std::vector<Case> cases = {
        {"K = 3, one blank", seven, {3, 1}, {U"a b c ", U"d e f ", U"g "}},
        {"no blanks", seven, {2, 0}, {U"ab", U"cd", U"ef", U"g"}},
        {"K beyond the rows: one row", seven, {100, 0}, {U"abcdefg"}},
        {"symmetrical", {U"aa", U"b", U"ccc"}, {3, 1, true}, {U"aa  b   ccc "}},
        {"symmetrical, right-justified", {U"aa", U"b", U"ccc"}, {2, 0, true, true}, {U" aa  b", U"ccc"}},
        // Trailing empty rows make their row too.
        {"empty rows at the end", {U"a", U"b", U"", U"", U""}, {2, 0}, {U"ab", U"", U""}},
        {"200 blanks", {U"a", U"b"}, {2, 200}, {U"a" + blanks(200) + U"b" + blanks(200)}},
        {"empty document", {}, {2, 0}, {}},
        {"non-ASCII characters are one column each", {U"é", U"日本", U"ab"}, {3, 0, true, true}, {U" é日本ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.in);
        EXPECT_EQ(runHorizontalConcat(f.session, c.p), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_TRUE(f.host.boxes.empty());
    }
}

// The second run, on the same session, shows that a refusal leaves nothing behind that would block
// a valid one.
TEST(HorizontalConcat, RefusesFewerThanTwoRowsWithoutRaisingTheBusyFlag)
{
    for (long long k : {0, 1}) {
        SessionFixture f({U"a", U"b"});
        // No busy flag has this value, so the last check also fails if the editor never reports a
        // change.
        int busySeen = -1;
        f.editor.onChanged = [&] { busySeen = f.session.busyFlag; };
        EXPECT_EQ(runHorizontalConcat(f.session, {k, 0}), Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kRowPositionMessage});
        EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
        EXPECT_EQ(f.host.progressShows, 0);
        EXPECT_EQ(runHorizontalConcat(f.session, {2, 0}), Outcome::Completed);
        EXPECT_EQ(busySeen, 0);  // the write-back came with the flag down
    }
}

// Both operations run symmetrical here because the widths have to be measured first, which gives
// the stop a pass to hit before any row is joined.
TEST(Concatenation, StopLeavesTheDocument)
{
    const Lines in = {U"aa", U"b", U"c", U"d"};
    for (long long at : {0, 3, 5}) {  // the measuring pass, its end, the joining pass
        SCOPED_TRACE(at);
        SessionFixture v(in);
        // The stop is raised from inside a yield of the host, so the operation meets it while it
        // is running and not before it starts.
        v.host.raiseStopAtYield(v.session.stopRequest, at);
        EXPECT_EQ(runVerticalConcat(v.session, {3, 1, true}), Outcome::Stopped);
        EXPECT_EQ(v.editor.view(), in);
        EXPECT_EQ(v.session.busyFlag, 0);

        SessionFixture h(in);
        h.host.raiseStopAtYield(h.session.stopRequest, at);
        EXPECT_EQ(runHorizontalConcat(h.session, {3, 1, true}), Outcome::Stopped);
        EXPECT_EQ(h.editor.view(), in);
        EXPECT_EQ(h.host.texts(), std::vector<std::string>{kStoppedMessage});
    }
}

// The exception leaves the operation, so the busy flag and the progress display have to be put
// back on the way out, not only at a normal end.
TEST(Concatenation, BlanksBeyondMemoryAreRefusedBeforeAnythingIsBuilt)
{
    // A trillion blanks after each row: far more than any machine has; the largest number a
    // field holds: more than a size can count.
    for (long long blanks : {1'000'000'000'000LL, 999'999'999'999'999'999LL}) {
        SCOPED_TRACE(blanks);
        SessionFixture f({U"a", U"b"});
        EXPECT_THROW(runHorizontalConcat(f.session, {2, blanks}), std::bad_alloc);
        // Runs on the session the first exception came through, so it also needs that one to have
        // left the session usable.
        EXPECT_THROW(runVerticalConcat(f.session, {2, blanks}), std::bad_alloc);
        EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
        EXPECT_EQ(f.session.busyFlag, 0);
        EXPECT_FALSE(f.host.progressVisible);
    }
}
