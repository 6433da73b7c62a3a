/*
 * Runs the column and delimiter insertions against an in-memory session and checks the resulting
 * rows, their line breaks, the message boxes and the undo text. Each test fills a surface of the
 * fixture, calls the operation with its parameters and reads the surface back. The two operations
 * differ on a stop: the column insertion drops its work, while the delimiter insertion writes back
 * the rows it has finished. They also differ in target, since the delimiter goes to the
 * spreadsheet surface unless the editor is asked for.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/InsertColumn.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

TEST(InsertColumn, MergesTheBlockSideBySide)
{
    // Much longer than its two-character neighbour in the last case, so symmetrical padding has to
    // supply 200 - 2 = 198 blanks.
    const Line wide(200, U'w');
    struct Case {
        const char* name;
        Lines text, data;
        long long at;
        bool symmetrical;
        Lines result;
    };
    // The position is 1-based and names the character the block goes in front of: 3 turns abcd
    // into abXYcd, and 0 acts like 1. Symmetrical pads each line merged into a row to the longest
    // data line, counting lines beyond the last row too, so "1" becomes "1 " because of "22". A
    // row that ends before the position gets its data directly at its end, without filler.
    const std::vector<Case> cases = {
        {"at column 3", {U"abcd", U"efgh"}, {U"XY", U"Z"}, 3, false, {U"abXYcd", U"efZgh"}},
        {"symmetrical", {U"abcd", U"efgh"}, {U"XY", U"Z"}, 3, true, {U"abXYcd", U"efZ gh"}},
        {"P = 1 in front", {U"abcd", U"efgh"}, {U"XY", U"Z"}, 1, false, {U"XYabcd", U"Zefgh"}},
        {"P = 0 in front", {U"abcd", U"efgh"}, {U"XY", U"Z"}, 0, false, {U"XYabcd", U"Zefgh"}},
        {"short row: appended", {U"abcd", U"ef"}, {U"XY", U"Z"}, 10, false, {U"abcdXY", U"efZ"}},
        {"more data than rows", {U"abcd"}, {U"1", U"2", U"3"}, 2, false, {U"a1bcd", U"2", U"3"}},
        {"more data than rows, symmetrical", {U"abcd"}, {U"1", U"22"}, 2, true, {U"a1 bcd", U"22"}},
        {"one data line, five rows", {U"a", U"b", U"c", U"d", U"e"}, {U"X"}, 1, false,
         {U"Xa", U"b", U"c", U"d", U"e"}},
        {"empty block", {U"ab", U"cd"}, {}, 2, true, {U"ab", U"cd"}},
        {"empty text", {}, {U"x", U"y"}, 5, false, {U"x", U"y"}},
        // Padding is never cut short, however long the longest data line.
        {"long symmetrical padding", {U"ab", U"cd"}, {U"12", wide}, 2, true,
         {U"a12" + Line(198, U' ') + U"b", U"c" + wide + U"d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.text);
        EXPECT_EQ(runInsertColumn(f.session, {c.data, c.at, c.symmetrical}), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.result);
        EXPECT_TRUE(f.host.boxes.empty());
        EXPECT_EQ(f.session.busyFlag, 0);
        // Holds for every case, even the empty block that leaves the rows as they were.
        EXPECT_TRUE(f.session.textChanged);
        f.session.undo();
        EXPECT_EQ(f.editor.view(), c.text);
    }
}

TEST(InsertColumn, RowsKeepTheirBreaksAndNewRowsGetTheCommonOne)
{
    SessionFixture f;
    // CrLf is both the most frequent break of these three rows and the kind passed to the
    // splitter. The fourth data line has no row to join, so it becomes a new row and takes CrLf.
    f.editor.setText(splitTextLines(U"ab\r\ncd\nef\r\n", LineBreak::CrLf));
    ASSERT_EQ(runInsertColumn(f.session, {{U"1", U"2", U"3", U"4"}, 2, false}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"a1b", U"c2d", U"e3f", U"4"}));
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::CrLf);
    EXPECT_EQ(f.editor.breaks().at(1), LineBreak::Lf);
    EXPECT_EQ(f.editor.breaks().at(3), LineBreak::CrLf);
}

TEST(InsertColumn, AStopLeavesTheTextAsItWas)
{
    SessionFixture f({U"a", U"b", U"c"});
    f.host.raiseStopAtYield(f.session.stopRequest, 1);
    // Four data lines against three rows would both change rows and append one, so a partial write
    // of either kind would show in the comparison below.
    EXPECT_EQ(runInsertColumn(f.session, {{U"1", U"2", U"3", U"4"}, 1, false}), Outcome::Stopped);
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
    EXPECT_EQ(f.session.busyFlag, 0);
    EXPECT_FALSE(f.host.progressVisible);
    // The snapshot is already stored when the stop arrives, and it equals the untouched text.
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"a", U"b", U"c"}));
}

TEST(InsertDelimiter, TheDividerFieldAsInserted)
{
    // Only the exact spellings {TAB} and Space are translated. Other input is used literally,
    // including its own blanks as in " | ", and an empty field gives an empty divider.
    const std::pair<Line, Line> cases[] = {
        {U"{TAB}", U"\t"}, {U"Space", U" "}, {U"{tab}", U"{tab}"}, {U"space", U"space"},
        {U";", U";"},      {U"", U""},       {U" | ", U" | "},
    };
    for (const auto& [field, divider] : cases)
        EXPECT_EQ(spreadsheetDivider(field), divider) << toUtf8(field);
}

TEST(InsertDelimiter, WorksOnTheSpreadsheetSurfaceAndUndoGivesItBack)
{
    SessionFixture f({U"main"});
    f.sheet.setText(splitTextLines(U"abcdefgh\r\nab\nabcd\r\n", LineBreak::CrLf));
    // Position 5 puts the divider in front of the fifth character. Rows of two and four characters
    // end before it, so they get the divider at their end with no blanks to reach the column.
    EXPECT_EQ(runInsertDelimiter(f.session, {U"{TAB}", 5}), Outcome::Completed);
    EXPECT_EQ(f.sheet.view(), (Lines{U"abcd\tefgh", U"ab\t", U"abcd\t"}));
    EXPECT_EQ(f.sheet.breaks().at(1), LineBreak::Lf);  // each row keeps its own break
    EXPECT_EQ(f.editor.view(), Lines{U"main"});
    // Changing the spreadsheet surface must not mark the main text as modified.
    EXPECT_FALSE(f.session.textChanged);
    EXPECT_TRUE(f.host.boxes.empty());

    // Undo asks this callback which surface to restore. Without it answering true, the snapshot of
    // the sheet would not be directed back to the sheet.
    f.session.shell.spreadsheetModeDown = [] { return true; };
    f.session.undo();
    EXPECT_EQ(f.sheet.view(), (Lines{U"abcdefgh", U"ab", U"abcd"}));
    EXPECT_EQ(f.editor.view(), Lines{U"main"});

    // A single row is fine: the restraint plays no part.
    f.sheet.setLines({U"xy"});
    EXPECT_EQ(runInsertDelimiter(f.session, {U"Space", 0}), Outcome::Completed);
    EXPECT_EQ(f.sheet.view(), Lines{U" xy"});
}

TEST(InsertDelimiter, AStopKeepsTheRowsAlreadyTreated)
{
    SessionFixture f;
    f.sheet.setLines({U"aa", U"bb", U"cc", U"dd", U"ee"});
    f.host.raiseStopAtYield(f.session.stopRequest, 2);
    EXPECT_EQ(runInsertDelimiter(f.session, {U",", 2}), Outcome::Stopped);
    // The two finished rows stay, unlike in a stopped column insertion. The snapshot still holds
    // all five original rows, so the undo below can take the partial result back.
    EXPECT_EQ(f.sheet.view(), (Lines{U"a,a", U"b,b", U"cc", U"dd", U"ee"}));
    EXPECT_EQ(f.sheet.changeCount(), 2);  // the setLines above and one write-back in one piece
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
    EXPECT_FALSE(f.host.progressVisible);
    f.session.shell.spreadsheetModeDown = [] { return true; };
    f.session.undo();
    EXPECT_EQ(f.sheet.view(), (Lines{U"aa", U"bb", U"cc", U"dd", U"ee"}));
}

TEST(InsertDelimiter, OnTheEditorForTheCommandLine)
{
    SessionFixture f({U"abc"});
    // The third argument redirects the operation from the sheet to the editor; position 2 lands
    // between a and b.
    EXPECT_EQ(runInsertDelimiter(f.session, {U"{TAB}", 2}, DelimiterTarget::Editor), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), Lines{U"a\tbc"});
}
