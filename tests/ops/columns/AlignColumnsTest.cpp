/*
 * Runs runAlignColumns on documents held in memory and compares the whole text afterwards. The
 * operation goes over the rows twice, first to find the longest field and then to pad, and the
 * editor must see the result only when both passes are done. The tests therefore also raise a stop
 * in each pass, and check the session's flags, the row restraint and the line breaks.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/AlignColumns.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

TEST(AlignColumns, PadsEveryFieldToTheLongestFieldOfTheDocument)
{
    struct Case {
        const char* name;
        bool right;
        Lines in, out;
    };
    // A field of 200 characters makes each column 200 wide: "y" gets 199 blanks of padding and the
    // one blank between columns, so 200 stand before "z".
    const Line wide(200, U'w');
    // One width serves all columns. The longest field of the first case is "apple" or "price",
    // five characters, so "qty" is padded to five as well although nothing in its column is longer
    // than three. Left-justified rows get no padding after their last field.
    const std::vector<Case> cases = {
        {"left", false, {U"name  qty price", U"apple 3 1.25", U"kiwi 12"},
         {U"name  qty   price", U"apple 3     1.25", U"kiwi  12"}},
        {"right", true, {U"name  qty price", U"apple 3 1.25", U"kiwi 12"},
         {U" name   qty price", U"apple     3  1.25", U" kiwi    12"}},
        {"blanks at the ends and an empty line", false, {U"  a   bb ", U"", U"ccc"}, {U"a   bb", U"", U"ccc"}},
        {"empty and blank lines right-justified", true, {U"", U"   ", U"ab"}, {U"", U"", U"ab"}},
        {"a tab inside is a field character, tabs at the ends go", false, {U"\ta\tb c\t", U"dddd e"},
         {U"a\tb  c", U"dddd e"}},
        {"other control characters at the ends go too", false, {U"\x01 x y\x1f"}, {U"x y"}},
        {"one column right-justified to the longest line", true, {U"a", U"  bbb  ", U"cc"},
         {U"  a", U"bbb", U" cc"}},
        // The columns line up however wide the widest field is.
        {"a field of 200 characters", false, {wide + U" x", U"y z"}, {wide + U" x", U"y" + Line(200, U' ') + U"z"}},
        {"non-ASCII characters are one column each", false, {U"é日 x", U"a y"}, {U"é日 x", U"a  y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.in);
        EXPECT_EQ(runAlignColumns(f.session, {c.right}), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_TRUE(f.host.boxes.empty());
        // Set even where the result may equal the input; the test asks for it in each case.
        EXPECT_TRUE(f.session.textChanged);
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}

TEST(AlignColumns, EmptyDocumentStaysEmptyAndTheRowRangeIsNotUsed)
{
    // With no rows there is no longest field; the run still completes, without a message.
    SessionFixture empty;
    EXPECT_EQ(runAlignColumns(empty.session, {}), Outcome::Completed);
    EXPECT_TRUE(empty.editor.view().empty());
    EXPECT_TRUE(empty.host.boxes.empty());

    SessionFixture f({U"a b", U"c d"});
    restrain(f, 2, 2);
    EXPECT_EQ(runAlignColumns(f.session, {}), Outcome::Completed);
    // The restraint still reads 2 to 2, so the run neither uses it up nor resets it.
    EXPECT_EQ(f.session.rowRestraint.from(), 2);
    EXPECT_EQ(f.session.rowRestraint.to(), 2);
}

TEST(AlignColumns, EveryLineKeepsItsOwnLineBreak)
{
    SessionFixture f;
    // The middle row has a different break from its neighbours, so a rewrite that gave all rows
    // one common break would show up.
    f.editor.setText({{U"a  b", U"ccc d", U"e"},
                      LineBreaks::fromKinds({LineBreak::Lf, LineBreak::CrLf, LineBreak::Lf}, LineBreak::Lf)});
    EXPECT_EQ(runAlignColumns(f.session, {}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"a   b", U"ccc d", U"e"}));
    EXPECT_EQ(f.editor.breaks().at(1), LineBreak::CrLf);
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::Lf);
}

TEST(AlignColumns, StopInEitherPassLeavesTheDocument)
{
    const Lines in = {U"a  b", U"ccc d", U"e f g"};
    // The yield count runs on from one pass into the next, so with three rows yield 4 falls in the
    // second pass.
    for (long long at : {0, 2, 4}) {  // first pass, its end, the padding pass
        SCOPED_TRACE(at);
        SessionFixture f(in);
        f.host.raiseStopAtYield(f.session.stopRequest, at);
        EXPECT_EQ(runAlignColumns(f.session, {}), Outcome::Stopped);
        // Even a stop in the padding pass must leave the input intact, so no padded row may reach
        // the editor before the last one is ready.
        EXPECT_EQ(f.editor.view(), in);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}
