/*
 * Exercises the cutting of a document's text, joined into one string, into lines of a given width,
 * either exactly at that width or at the blank nearest to it. The pure steps are checked first
 * from tables: the cutting itself and the width taken from the caret. The session tests then run
 * the whole command on a fixture and look at the editor, the undo snapshot, the busy flag and the
 * message boxes after a completed, a refused and a stopped run.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/lines/InsertCr.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

namespace {

// An empty optional fails the test here, and value_or then gives an empty list, so the caller's
// comparison fails normally instead of reading a missing value.
Lines cut(const Lines& in, std::size_t width, bool nearest)
{
    std::optional<Lines> out = cutJoinedText(in, width, nearest);
    EXPECT_TRUE(out.has_value());
    return out.value_or(Lines{});
}

}  // namespace

TEST(InsertCr, CutsTheJoinedTextIntoLines)
{
    struct Case {
        const char* name;
        Lines in;
        std::size_t width;
        bool nearest;
        Lines out;
    };
    // Each input line brings its text plus one blank, the last line included, so 26 letters make
    // 27 characters, cut as 10, 10 and 7. With nearest set, a line ends just behind a blank: in
    // "ab cde fg" at width 5 the possible lengths are 3 and 7, both 2 away, and the longer wins. A
    // rest no longer than the width is the last line; a longer rest that one cut takes whole
    // leaves an empty line behind it.
    const std::vector<Case> cases = {
        {"fixed width, the rest is the last line", {U"abcdefghijklmnopqrstuvwxyz"}, 10, false,
         {U"abcdefghij", U"klmnopqrst", U"uvwxyz "}},
        {"every line break becomes a blank", {U"aaa bbb", U"ccc"}, 3, false, {U"aaa", U" bb", U"b c", U"cc "}},
        {"short lines fill up", {U"a", U"b", U"c", U"d"}, 4, false, {U"a b ", U"c d "}},
        {"nearer blank after the width", {U"the quick brown fox"}, 8, true, {U"the quick ", U"brown fox ", U""}},
        {"nearer blank before the width", {U"ab cdefghij"}, 4, true, {U"ab ", U"cdefghij ", U""}},
        {"a tie goes forward", {U"ab cde fg"}, 5, true, {U"ab cde ", U"fg "}},
        {"the blank before is strictly nearer", {U"ab cd ef"}, 4, true, {U"ab ", U"cd ", U"ef "}},
        {"no blank before the width: the next one after it", {U"abcdefghij klm"}, 3, true,
         {U"abcdefghij ", U"klm ", U""}},
        {"a blank at the width itself", {U"abc def ghi"}, 4, true, {U"abc ", U"def ", U"ghi "}},
        {"TAB is no blank", {U"a\tb\tc d"}, 2, true, {U"a\tb\tc ", U"d "}},
        {"characters count one column each", {U"é日ßØ\u00a0x"}, 2, false, {U"é日", U"ßØ", U"\u00a0x", U" "}},
        {"empty lines are blanks too", {U"", U"", U"ab"}, 2, false, {U"  ", U"ab", U" "}},
        {"no lines give no lines", {}, 5, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cut(c.in, c.width, c.nearest), c.out);
    }
}

TEST(InsertCr, LongTextWithFewBlanksIsCutWhole)
{
    // A word far longer than the width, then many short words: every character arrives once.
    Lines in{Line(5000, U'x') + U" a b c", Line(3000, U'y')};
    const Lines out = cut(in, 7, true);
    Line joined;
    for (const Line& l : out)
        joined += l;
    // The joined text has one blank for every line break and one at the end, and the cuts neither
    // drop nor add a character.
    EXPECT_EQ(joined, in[0] + U" " + in[1] + U" ");
    EXPECT_EQ(out[0], Line(5000, U'x') + U" ");
}

TEST(InsertCr, WidthComesFromTheCaret)
{
    const Line line = U"aaa bbb";
    struct Case {
        const Line* line;
        std::size_t column;
        std::size_t width;
    };
    // The width is the number of characters before the caret, less one when the last of them is a
    // blank. At column 4 of "aaa bbb" the blank at index 3 is left out, which gives 3.
    const std::vector<Case> cases = {
        {&line, 0, 0},   // caret in column 1
        {&line, 3, 3},   // after "aaa"
        {&line, 4, 3},   // after the blank: one fewer
        {&line, 7, 7},   // at the line's end
        {&line, 40, 40}, // beyond the line (command line): not clamped
        {nullptr, 5, 5}, // no such row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(insertCrWidth(c.line, c.column), c.width);
    }
    const Line blankFirst = U" x";
    EXPECT_EQ(insertCrWidth(&blankFirst, 1), 0u);  // column 2 behind a blank: nothing could be cut
}

TEST(InsertCr, RunReflowsTheDocumentAndUndoGivesItBack)
{
    SessionFixture f({U"aaa bbb", U"ccc"});
    // An older snapshot is stored first, so the last check proves that the run replaced it.
    f.session.undoSnapshot.store({U"older"}, LineBreaks());
    // Column 4 stands behind the blank of "aaa bbb", so the run cuts at width 3.
    EXPECT_EQ(runInsertCr(f.session, {{0, 4}, false}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"aaa", U" bb", U"b c", U"cc "}));
    EXPECT_TRUE(f.session.textChanged);
    EXPECT_EQ(f.session.busyFlag, 0);
    EXPECT_FALSE(f.host.progressVisible);
    EXPECT_TRUE(f.host.boxes.empty());
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"aaa bbb", U"ccc"}));
}

TEST(InsertCr, RefusesAWidthOfZeroWithoutTouchingAnything)
{
    // Both carets give width 0: the first has nothing before it, the second only the leading blank
    // of " def".
    for (TextPosition caret : {TextPosition{0, 0}, TextPosition{1, 1}}) {
        SessionFixture f({U"abc", U" def"});
        f.session.undoSnapshot.store({U"older"}, LineBreaks());
        EXPECT_EQ(runInsertCr(f.session, {caret, true}), Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kColumnPositionMessage});
        EXPECT_EQ(f.editor.view(), (Lines{U"abc", U" def"}));
        EXPECT_EQ(f.session.busyFlag, 0);
        EXPECT_FALSE(f.session.textChanged);
        EXPECT_EQ(f.session.undoSnapshot.lines(), Lines{U"older"});
    }
}

TEST(InsertCr, AStopLeavesTheDocumentAsItWas)
{
    // Stops before the join and in the middle of the cutting.
    for (long long stopAt : {0, 1, 5}) {
        SCOPED_TRACE(stopAt);
        const Lines before(20, U"one two three four");
        SessionFixture f(before);
        f.host.raiseStopAtYield(f.session.stopRequest, stopAt);
        // The character before column 6 is a letter, so the width is 6 and the run gets past the
        // refusal of a zero width.
        EXPECT_EQ(runInsertCr(f.session, {{0, 6}, true}), Outcome::Stopped);
        EXPECT_EQ(f.editor.view(), before);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});
        EXPECT_EQ(f.session.busyFlag, 0);
        EXPECT_FALSE(f.host.progressVisible);
    }
}
