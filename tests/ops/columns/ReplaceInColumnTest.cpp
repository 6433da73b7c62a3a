/*
 * Runs a search and replace confined to a band of character columns over in-memory documents, then
 * compares the rows, the message boxes, the undo snapshot and the number of save calls. Each test
 * fills a fixture, runs the operation on its session and reads the editor and the host afterwards.
 * A completed run saves once, while a refused or stopped run must leave the rows as they were and
 * save nothing. The later tests reach the repeated passes: their growth bound, the place of the
 * rows and a stop in each phase.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/CopyColumn.h"
#include "ops/columns/ReplaceInColumn.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

// S is the first column of the band, counted from 1, and E the first column after it: S = 3 and E
// = 6 on abcbcbcb take cbc, so one b of the four changes. The band is searched again after each
// pass, so aaaa becomes aa and then a.
TEST(ReplaceInColumn, ReplacesInsideTheBandOnlyUntilNoBandHoldsF)
{
    struct Case {
        const char* name;
        Line find, replace;
        long long s, e;
        Lines in, out;
    };
    const std::vector<Case> cases = {
        {"only the band is searched", U"b", U"X", 3, 6, {U"abcbcbcb"}, {U"abcXcbcb"}},
        {"the rest moves left", U"ab", U"", 2, 8, {U"-xabyab-tail"}, {U"-xy-tail"}},
        {"the rest moves right", U"b", U"BBB", 1, 3, {U"abc"}, {U"aBBBc"}},
        {"repeated until gone", U"aa", U"a", 1, 5, {U"aaaa"}, {U"a"}},
        {"passes on the bands that changed", U"aa", U"a", 1, 9, {U"aaaaaaaa", U"xaay", U"none"},
         {U"a", U"xay", U"none"}},
        {"a row shorter than S", U"a", U"X", 5, 8, {U"aaa"}, {U"aaa"}},
        {"a row ending inside the band", U"a", U"X", 2, 9, {U"aaa"}, {U"aXX"}},
        {"F never spans the band's edge", U"cd", U"X", 1, 4, {U"abcdcd"}, {U"abcdcd"}},
        {"case counts", U"A", U"X", 1, 4, {U"aAa"}, {U"aXa"}},
        {"an empty F replaces nothing", U"", U"X", 1, 4, {U"abc"}, {U"abc"}},
        {"R holds F but no band holds F", U"z", U"zz", 1, 4, {U"abcz"}, {U"abcz"}},
        {"a shorter R always ends", U"ab", U"a", 1, 20, {U"aabbbb"}, {U"aa"}},
        {"characters, not bytes", U"é", U"e", 2, 4, {U"éééé"}, {U"éeeé"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.in);
        int saves = 0;
        EXPECT_EQ(runReplaceInColumn(f.session, {c.find, c.replace, c.s, c.e}, [&] { ++saves; }),
                  Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_EQ(saves, 1);
        EXPECT_TRUE(f.host.boxes.empty());
        EXPECT_FALSE(f.host.progressVisible);
    }
}

TEST(ReplaceInColumn, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        Line find, replace;
        long long s, e;
        Lines in;
        const char* message;
    };
    // Columns below 1 are tested before their order: S = 2 with E = 0 breaks both rules and gets
    // the message for incorrect columns. S = E is refused as well, because such a band is empty.
    // An R that holds F is refused when some band holds F, here in the second row.
    const std::vector<Case> cases = {
        {"S = 0", U"a", U"b", 0, 5, {U"aaa"}, kColumnsIncorrectMessage},
        {"E = 0", U"a", U"b", 2, 0, {U"aaa"}, kColumnsIncorrectMessage},
        {"the defaults", U"a", U"b", 1, 1, {U"aaa"}, kColumnOrderMessage},
        {"E before S", U"a", U"b", 5, 2, {U"aaa"}, kColumnOrderMessage},
        {"R holds F and F is in a band", U"a", U"ab", 1, 5, {U"xyz", U"xa"}, kReplacementNeverEndsMessage},
        {"R equals F", U"a", U"a", 1, 5, {U"a"}, kReplacementNeverEndsMessage},
        // ab -> bbaa brings ab back at every pass and the band keeps growing.
        {"F keeps coming back", U"ab", U"bbaa", 1, 5, {U"aab"}, kReplacementKeepsComingBackMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.in);
        int saves = 0;
        EXPECT_EQ(runReplaceInColumn(f.session, {c.find, c.replace, c.s, c.e}, [&] { ++saves; }),
                  Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(f.editor.view(), c.in);
        EXPECT_EQ(f.editor.changeCount(), 1);  // only the fixture's own setLines
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(f.host.progressVisible);
        EXPECT_EQ(f.session.undoSnapshot.lines(), c.in);
    }
}

// The band aab becomes abbaa and then bbaabaa, which holds aab again, so the passes would never
// come to an end by themselves.
TEST(ReplaceInColumn, BandsGrowingWithoutEndAreStoppedBeforeTheMemoryRunsOut)
{
    // Many rows that each grow by two characters a pass: the growth bound ends it long before
    // the pass bound would.
    SessionFixture f(Lines(2000, U"aab"));
    EXPECT_EQ(runReplaceInColumn(f.session, {U"ab", U"bbaa", 1, 4}), Outcome::Refused);
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{kReplacementKeepsComingBackMessage});
    EXPECT_EQ(f.editor.view(), Lines(2000, U"aab"));
    // Passes are counted: fewer passes than the bound allows, so the growth ended the run.
    EXPECT_LT(f.host.yields, static_cast<long long>(2000 + kMaxReplacePasses));
}

// The rows finish at different passes: yaa needs one, aaaa two and aaaaaaaa three. Neighbouring
// rows have different breaks, so a result put back one row off would show.
TEST(ReplaceInColumn, RowsThatTakeMorePassesKeepTheirPlaceAndTheirBreak)
{
    SessionFixture f;
    f.editor.setText({{U"x", U"aaaa", U"yaa", U"aaaaaaaa", U"aa", U"z"},
                      LineBreaks::fromKinds({LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf, LineBreak::Cr,
                                             LineBreak::Lf, LineBreak::CrLf},
                                            LineBreak::Lf)});
    EXPECT_EQ(runReplaceInColumn(f.session, {U"aa", U"a", 1, 9}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"x", U"a", U"ya", U"a", U"a", U"z"}));
    const std::vector<LineBreak> breaks = {LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf,
                                           LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf};
    for (std::size_t i = 0; i < breaks.size(); ++i)
        EXPECT_EQ(f.editor.breaks().at(i), breaks[i]) << i;
}

TEST(ReplaceInColumn, AStopLeavesTheTextAsItWasAndSavesNoHistory)
{
    // Yields 0 to 2: the first pass over the rows; 3 and 4: the later passes over the first row;
    // 5 to 7: the rows put again from the first one whose band needed more passes.
    for (long long at : {1, 3, 6}) {
        // The first row shrinks to aaaa, aa and a: one pass over all rows and two later passes of
        // its own, which gives the three phases to stop in.
        SessionFixture f({U"aaaaaaaa", U"b", U"c"});
        int saves = 0;
        f.host.raiseStopAtYield(f.session.stopRequest, at);
        EXPECT_EQ(runReplaceInColumn(f.session, {U"aa", U"a", 1, 9}, [&] { ++saves; }), Outcome::Stopped);
        EXPECT_EQ(f.editor.view(), (Lines{U"aaaaaaaa", U"b", U"c"}));
        EXPECT_EQ(saves, 0);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
    }
}
