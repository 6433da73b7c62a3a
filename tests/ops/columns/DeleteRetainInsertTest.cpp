/*
 * Checks deleting, keeping and inserting columns. The line functions deleteRetainColumn and
 * insertIntoColumn are run on tables of single lines, and the last test drives their run versions
 * through one Session, whose state carries over from step to step. That test shows how the row
 * restraint, a stop request and the history callback act together, so the order of its steps
 * matters.
 */
#include <gtest/gtest.h>

#include "core/RecordingHost.h"
#include "ops/columns/DeleteRetainInsert.h"

using namespace tabulex;
using namespace tabulex::ops;

TEST(DeleteRetainColumn, TransformsOneLine)
{
    struct Case {
        bool del;
        long long s, e;
        Line in, out;
    };
    // Digits repeat every ten columns, so a band that starts or ends one column off gives a
    // different text.
    const Line six100 = [] {
        Line l;
        for (int i = 0; i < 600; ++i)
            l += static_cast<Char>(U'0' + i % 10);
        return l;
    }();
    // E is exclusive, so 3 to 6 covers "cde". The two modes treat odd positions differently:
    // delete leaves the line alone if S is 0 or not below E, while retain takes S = 0 as column 1
    // and E = 0 as the end of the line, and gives an empty line when S equals E.
    const std::vector<Case> cases = {
        {true, 3, 6, U"abcdefgh", U"abfgh"},
        {true, 1, 1, U"abcdefgh", U"abcdefgh"},
        {true, 6, 3, U"abcdefgh", U"abcdefgh"},
        {true, 0, 5, U"abcdefgh", U"abcdefgh"},
        {true, 3, 20, U"abcdefgh", U"ab"},
        {true, 10, 12, U"abcdefgh", U"abcdefgh"},
        {true, 8, 9, U"abcdefgh", U"abcdefg"},
        {true, 9, 10, U"abcdefgh", U"abcdefgh"},
        {true, 1, 3, U"", U""},
        {true, 2, 3, U"a\tb", U"ab"},  // a TAB is one column
        {false, 3, 6, U"abcdefgh", U"cde"},
        {false, 1, 1, U"abcdefgh", U""},
        {false, 3, 3, U"abcdefgh", U""},
        {false, 3, 3, U"ab", U""},
        {false, 4, 0, U"abcdefgh", U"defgh"},
        {false, 3, 6, U"ab", U""},
        {false, 1, 9, U"abcdefgh", U"abcdefgh"},
        {false, 2, 20, U"abcdefgh", U"bcdefgh"},
        {false, 0, 4, U"abcdefgh", U"abc"},
        // Retain keeps exactly the band, however long the line.
        {false, 1, 11, six100, six100.substr(0, 10)},
        {false, 590, 0, six100, six100.substr(589)},
        {false, 20, 580, six100, six100.substr(19, 560)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in.substr(0, 20)) + (c.del ? " delete " : " retain ") + std::to_string(c.s) + ".." +
                     std::to_string(c.e));
        Line l = c.in;
        deleteRetainColumn(l, {c.del, c.s, c.e});
        EXPECT_EQ(l, c.out);
    }
}

TEST(InsertIntoColumn, TransformsOneLine)
{
    struct Case {
        Line data;
        long long at;
        Line in, out;
    };
    // The data goes in before the given column; 0 and 1 both mean the front, and a column past the
    // end appends without filling the gap. "{TAB}" is inserted as five plain characters, not
    // turned into a tab.
    const std::vector<Case> cases = {
        {U"XY", 3, U"abcd", U"abXYcd"},   {U"XY", 5, U"abcd", U"abcdXY"}, {U"XY", 9, U"abcd", U"abcdXY"},
        {U"XY", 0, U"abcd", U"XYabcd"},   {U"XY", 1, U"abcd", U"XYabcd"}, {U"XY", 7, U"", U"XY"},
        {U"", 2, U"abcd", U"abcd"},       {U"{TAB}", 2, U"ab", U"a{TAB}b"}, {U"é中", 2, U"ab", U"aé中b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.data) + " at " + std::to_string(c.at) + " into " + toUtf8(c.in));
        Line l = c.in;
        insertIntoColumn(l, {c.data, c.at});
        EXPECT_EQ(l, c.out);
    }
}

TEST(ColumnOperations, RunOverTheRestraintRangeAndSaveHistoryOnlyWhenCompleted)
{
    // The surfaces and the host come before the Session that works on them, so they are destroyed
    // after it.
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    Session s(editor, sheet, host);
    Lines ten;
    for (int i = 0; i < 10; ++i)
        ten.push_back(U"abcdefgh");
    editor.setLines(ten);

    s.rowRestraint.setAutoReset(false);
    s.rowRestraint.setFrom(2);
    s.rowRestraint.setTo(4);
    EXPECT_EQ(runDeleteRetainColumn(s, {true, 3, 6}), Outcome::Completed);
    // Rows 2 to 4 count from 1 and are indexes 1 to 3 here; the other seven rows must stay whole.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(editor.line(i), (i >= 1 && i <= 3) ? U"abfgh" : U"abcdefgh") << i;
    // The caret ends at the start of the last row of the range, not of the document.
    EXPECT_EQ(editor.caret(), (TextPosition{3, 0}));

    int saves = 0;
    // With auto reset on, the next run is no longer held to rows 2 to 4: row 1 gets "XY" as well.
    s.rowRestraint.setAutoReset(true);
    EXPECT_EQ(runInsertIntoColumn(s, {U"XY", 1}, [&] { ++saves; }), Outcome::Completed);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(editor.line(0), U"XYabcdefgh");

    // The request is made before the run starts, and the run must honour it rather than clear it
    // on entry.
    s.stopProcessing();
    EXPECT_EQ(runInsertIntoColumn(s, {U"Z", 1}, [&] { ++saves; }), Outcome::Stopped);
    // A document of one line is refused. The count stays at 1 because neither this run nor the
    // stopped one may call the history callback.
    editor.setLines({U"one line"});
    EXPECT_EQ(runInsertIntoColumn(s, {U"Z", 1}, [&] { ++saves; }), Outcome::Refused);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(editor.view(), Lines{U"one line"});
}
