#include <gtest/gtest.h>

#include "Fixture.h"

using namespace tabulex;
using tabulex::testing::SessionFixture;

TEST(Session, ClearAsksAndKeepsTheTextForUndo)
{
    {
        SCOPED_TRACE("No: nothing changes");
        SessionFixture f({U"keep"});
        f.host.answers = {Answer::No};
        f.session.clear();
        EXPECT_EQ(f.editor.view(), Lines{U"keep"});
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kClearQuestion});
        EXPECT_FALSE(f.session.textChanged);
    }
    {
        SCOPED_TRACE("Yes: both surfaces empty, undo restores");
        SessionFixture f({U"a", U"b"});
        f.sheet.setLines({U"sheet"});
        f.host.answers = {Answer::Yes};
        f.session.clear();
        EXPECT_TRUE(f.editor.view().empty());
        EXPECT_TRUE(f.sheet.view().empty());
        EXPECT_TRUE(f.session.textChanged);
        f.session.undo();
        EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
    }
    {
        SCOPED_TRACE("Yes on an empty editor keeps the older snapshot");
        SessionFixture f({U"x", U"y"});
        f.markRows();
        f.editor.setLines({});
        f.session.clear();
        f.session.undo();
        EXPECT_EQ(f.editor.view(), (Lines{U"x", U"y"}));
    }
    {
        SCOPED_TRACE("spreadsheet mode: the snapshot is the spreadsheet's text");
        SessionFixture f({U"editor"});
        f.sheet.setLines({U"s1", U"s2"});
        f.session.shell.spreadsheetModeDown = [] { return true; };
        f.session.clear();
        f.session.undo();
        EXPECT_EQ(f.sheet.view(), (Lines{U"s1", U"s2"}));
        EXPECT_TRUE(f.editor.view().empty());
    }
}

TEST(Session, ChangeHandlingMarksChangesAndStartsReadMeOnce)
{
    SessionFixture f({U"short"});
    bool autoStart = true;
    int runs = 0;
    f.session.shell.readMeAutoStart = [&] { return autoStart; };
    f.session.readMeAutoStartRun = [&] { ++runs; };

    f.editor.setLines({U"0123456789"});  // ten characters: not longer than 10
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(f.session.textChanged);
    f.editor.setLines({U"0123456789a"});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.session.autoStartLatch, 1);
    f.editor.setLines({U"0123456789ab"});  // the latch holds while the run is under way
    EXPECT_EQ(runs, 1);
    f.session.autoStartLatch = 0;
    autoStart = false;
    f.editor.setLines({U"0123456789abc"});
    EXPECT_EQ(runs, 1);

    f.session.textChanged = false;
    f.session.busyFlag = 1;
    f.editor.setLines({U"while busy"});
    EXPECT_FALSE(f.session.textChanged);
}

TEST(Session, CaretCommandsAndRowToReset)
{
    SessionFixture f({U"abc", U"defg"});
    f.session.toBottom();
    EXPECT_EQ(f.editor.caret(), (TextPosition{2, 0}));  // after the last line break
    f.session.toTop();
    EXPECT_EQ(f.editor.caret(), (TextPosition{0, 0}));

    f.session.shell.spreadsheetPanelVisible = [] { return true; };
    f.sheet.setLines({U"s"});
    f.session.toBottom();
    EXPECT_EQ(f.sheet.caret(), (TextPosition{1, 0}));
    EXPECT_EQ(f.editor.caret(), (TextPosition{0, 0}));

    f.editor.setCaret({1, 2});
    f.session.goToLine(5);  // no such row: the caret stays
    EXPECT_EQ(f.editor.caret(), (TextPosition{1, 2}));
    f.session.goToLine(-1);
    EXPECT_EQ(f.editor.caret(), (TextPosition{1, 0}));

    f.session.recordCaret(f.editor);
    EXPECT_EQ(f.session.status.text(StatusPanels::Row), "Row = 2");
    EXPECT_EQ(f.session.status.text(StatusPanels::Column), "Col = 1");

    int changes = 0;
    f.session.rowRestraint.onChanged = [&] { ++changes; };
    f.session.rowRestraint.setAutoReset(false);
    f.session.rowRestraint.setFrom(3);
    f.session.rowRestraint.setTo(9);
    f.session.resetRowTo();  // auto reset off: nothing
    EXPECT_EQ(f.session.rowRestraint.to(), 9);
    f.session.resetRowToFields();
    EXPECT_EQ(f.session.rowRestraint.from(), 0);
    EXPECT_EQ(f.session.rowRestraint.to(), 0);
    EXPECT_EQ(changes, 4);
}

TEST(State, NumberFieldsReadDigitsAndSaturate)
{
    EXPECT_EQ(parseFieldNumber(""), 0);
    EXPECT_EQ(parseFieldNumber("0042"), 42);
    EXPECT_EQ(parseFieldNumber("99999999999999999999999"), 999'999'999'999'999'999LL);
}

TEST(State, UndoSnapshotKeepsAnyText)
{
    UndoSnapshot u;
    const Lines text = {U"", U"é中😀", Line(U"a\0b", 3), Line(5000, U'x')};
    EXPECT_FALSE(u.taken());
    u.store(text, LineBreaks());
    EXPECT_TRUE(u.taken());
    EXPECT_EQ(u.lines(), text);
    u.store({}, LineBreaks());
    EXPECT_TRUE(u.lines().empty());
    EXPECT_TRUE(u.taken());
}
