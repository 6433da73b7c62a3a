/*
 * Exercises the list replacement at two levels: the bare function on lines in memory, then the
 * complete run on a session with an editor, message boxes, an undo snapshot and a save callback.
 * Each occurrence takes the next list entry, and replacing ends when either side runs out. Which
 * side runs out first decides whether the history is saved or a message is shown.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/lines/ReplaceWithList.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

TEST(ReplaceWithList, ReplacesSuccessiveOccurrencesFromTheTop)
{
    struct Case {
        const char* name;
        Lines text;
        Line find;
        Lines list;
        Lines out;
        std::size_t replaced;
    };
    // The entry aXa puts a new X into the line, yet the next entry lands on the old second X,
    // because the search goes on behind the inserted text. Over several lines the list position
    // carries on from row to row, so #ID##ID# gets 8 and 9.
    const std::vector<Case> cases = {
        {"more occurrences than entries", {U"X X X X"}, U"X", {U"1", U"2", U"3"}, {U"1 2 3 X"}, 3},
        {"fewer occurrences", {U"X X"}, U"X", {U"1", U"2", U"3"}, {U"1 2"}, 2},
        {"an entry holding the text is not searched again", {U"X X"}, U"X", {U"aXa", U"XX"}, {U"aXa XX"}, 2},
        {"over several lines", {U"#ID# a", U"none", U"#ID##ID#"}, U"#ID#", {U"7", U"8", U"9"},
         {U"7 a", U"none", U"89"}, 3},
        {"letter case counts", {U"x X"}, U"X", {U"1"}, {U"x 1"}, 1},
        {"an empty entry deletes", {U"aXb"}, U"X", {U""}, {U"ab"}, 1},
        {"overlapping occurrences: left to right", {U"aaaa"}, U"aa", {U"1", U"2", U"3"}, {U"12"}, 2},
        {"characters beyond ASCII", {U"éXé"}, U"é", {U"ß", U"Ø"}, {U"ßXØ"}, 2},
        {"empty list", {U"X"}, U"X", {}, {U"X"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.text;
        EXPECT_EQ(replaceWithList(lines, c.find, c.list).replaced, c.replaced);
        EXPECT_EQ(lines, c.out);
    }
}

TEST(ReplaceWithList, RunSavesTheHistoryOnlyWhenTheListIsUsedUp)
{
    // One counter serves all three blocks. The first block brings it to 1, so a 1 in the later
    // blocks means that their runs did not save.
    int saves = 0;
    const auto save = [&saves] { ++saves; };
    {
        SessionFixture f({U"X X X X"});
        EXPECT_EQ(runReplaceDataWithList(f.session, {U"X", {U"1", U"2", U"3"}}, save), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), Lines{U"1 2 3 X"});
        EXPECT_TRUE(f.host.boxes.empty());
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(f.editor.caret(), (TextPosition{0, 5}));  // just after the last replacement
        EXPECT_EQ(f.session.undoSnapshot.lines(), Lines{U"X X X X"});
        EXPECT_TRUE(f.session.textChanged);
    }
    {
        // The occurrences run out: what was replaced stays, the message follows.
        SessionFixture f({U"X", U"X"});
        // Two occurrences use up two of the three entries. The run still counts as completed,
        // unlike the refusal below.
        EXPECT_EQ(runReplaceDataWithList(f.session, {U"X", {U"1", U"2", U"3"}}, save), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), (Lines{U"1", U"2"}));
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kNoFurtherOccurrencesMessage});
        EXPECT_EQ(saves, 1);
    }
    {
        // Nothing to find: refused at once, the text is not even written back.
        SessionFixture f({U"X X"});
        EXPECT_EQ(runReplaceDataWithList(f.session, {U"", {U"1"}}, save), Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kNoFurtherOccurrencesMessage});
        EXPECT_EQ(f.editor.changeCount(), 1);  // the fixture's own setLines
        EXPECT_FALSE(f.session.textChanged);
        EXPECT_EQ(saves, 1);
    }
}
