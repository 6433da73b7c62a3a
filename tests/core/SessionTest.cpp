#include <gtest/gtest.h>

#include "Fixture.h"

using namespace tabulex;
using tabulex::testing::SessionFixture;

// Each block builds its own fixture, so neither answers nor snapshots carry over from one to the
// next.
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
        // Emptied directly rather than by a command, so the snapshot still holds x, y from before
        // markRows. Clearing an empty text must not overwrite it with nothing.
        f.editor.setLines({});
        f.session.clear();
        f.session.undo();
        EXPECT_EQ(f.editor.view(), (Lines{U"x", U"y"}));
    }
    {
        SCOPED_TRACE("spreadsheet mode: the snapshot is the spreadsheet's text");
        SessionFixture f({U"editor"});
        f.sheet.setLines({U"s1", U"s2"});
        // The mode is on for both calls: clear uses it to choose which text to keep, undo to
        // choose where to put it back. The editor's own text is emptied as well and does not
        // return.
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

    // Setting the lines is enough to reach the session's change handler. It marks the change even
    // when the text is too short to start a run.
    f.editor.setLines({U"0123456789"});  // ten characters: not longer than 10
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(f.session.textChanged);
    f.editor.setLines({U"0123456789a"});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(f.session.autoStartLatch, 1);
    f.editor.setLines({U"0123456789ab"});  // the latch holds while the run is under way
    EXPECT_EQ(runs, 1);
    // The callback here only counts, so the test lowers the latch itself, as the end of a run
    // would.
    f.session.autoStartLatch = 0;
    // The latch is down and the next text is long enough, so only this switch keeps the count at
    // 1.
    autoStart = false;
    f.editor.setLines({U"0123456789abc"});
    EXPECT_EQ(runs, 1);

    f.session.textChanged = false;
    // While the flag is up, a change is taken as the program's own and does not mark the document.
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

    // From here toBottom acts on the sheet, and the editor's caret must stay where toTop left it.
    f.session.shell.spreadsheetPanelVisible = [] { return true; };
    f.sheet.setLines({U"s"});
    f.session.toBottom();
    EXPECT_EQ(f.sheet.caret(), (TextPosition{1, 0}));
    EXPECT_EQ(f.editor.caret(), (TextPosition{0, 0}));

    f.editor.setCaret({1, 2});
    f.session.goToLine(5);  // no such row: the caret stays
    EXPECT_EQ(f.editor.caret(), (TextPosition{1, 2}));
    // A negative row means the last one, and the column returns to 0. The editor's caret moves
    // although the spreadsheet panel is visible.
    f.session.goToLine(-1);
    EXPECT_EQ(f.editor.caret(), (TextPosition{1, 0}));

    f.session.recordCaret(f.editor);
    // Carets are 0-based and the status panels 1-based, so {1, 0} reads as row 2, column 1.
    EXPECT_EQ(f.session.status.text(StatusPanels::Row), "Row = 2");
    EXPECT_EQ(f.session.status.text(StatusPanels::Column), "Col = 1");

    int changes = 0;
    f.session.rowRestraint.onChanged = [&] { ++changes; };
    f.session.rowRestraint.setAutoReset(false);
    f.session.rowRestraint.setFrom(3);
    f.session.rowRestraint.setTo(9);
    f.session.resetRowTo();  // auto reset off: nothing
    EXPECT_EQ(f.session.rowRestraint.to(), 9);
    // Unlike resetRowTo, this zeroes both fields even with auto reset off.
    f.session.resetRowToFields();
    EXPECT_EQ(f.session.rowRestraint.from(), 0);
    EXPECT_EQ(f.session.rowRestraint.to(), 0);
    EXPECT_EQ(changes, 4);
}

// An empty field reads as 0 and leading zeros do not change the base. Too many digits stop at
// eighteen nines, which still fits in a long long, instead of overflowing.
TEST(State, NumberFieldsReadDigitsAndSaturate)
{
    EXPECT_EQ(parseFieldNumber(""), 0);
    EXPECT_EQ(parseFieldNumber("0042"), 42);
    EXPECT_EQ(parseFieldNumber("99999999999999999999999"), 999'999'999'999'999'999LL);
}

TEST(State, UndoSnapshotKeepsAnyText)
{
    UndoSnapshot u;
    // An empty row, characters of two, three and four UTF-8 bytes, an embedded NUL and a long row.
    // The explicit length 3 is needed because the literal would otherwise end at the NUL.
    const Lines text = {U"", U"é中😀", Line(U"a\0b", 3), Line(5000, U'x')};
    EXPECT_FALSE(u.taken());
    u.store(text, LineBreaks());
    EXPECT_TRUE(u.taken());
    EXPECT_EQ(u.lines(), text);
    u.store({}, LineBreaks());
    EXPECT_TRUE(u.lines().empty());
    // Whether a snapshot was taken is kept apart from its content: an empty text counts as one.
    EXPECT_TRUE(u.taken());
}

// Three steps walked back and forth; a new step after two Undos drops the redo branch.
TEST(SessionHistory, UndoAndRedoWalkTheStepsAndANewStepDropsWhatCouldBeRedone)
{
    SessionFixture f({U"a", U"b"});
    auto shown = [&] { return f.editor.view().at(0); };
    // Each run adds one '*', so the length of the first row tells which step is shown: a* after
    // Mark 1, a*** after Mark 3. The step is recorded after its run, once the new text is in
    // place.
    for (const char* name : {"Mark 1", "Mark 2", "Mark 3"}) {
        f.markRows();
        f.session.recordStep(name);
    }
    ASSERT_EQ(f.editor.view(), (Lines{U"a***", U"b***"}));
    // The text before the step is held once, packed in the history, not also as a plain copy.
    EXPECT_TRUE(f.session.undoSnapshot.utf8()->empty());
    EXPECT_EQ(f.session.undoName(), "Mark 3");
    EXPECT_FALSE(f.session.canRedo());
    // The text each undo shows, paired with the name of the step that the next undo would take
    // back.
    const std::vector<std::pair<Line, std::string>> back = {{U"a**", "Mark 2"}, {U"a*", "Mark 1"}, {U"a", ""}};
    for (const auto& [text, nextUndo] : back) {
        f.session.undo();
        EXPECT_EQ(shown(), text);
        EXPECT_EQ(f.session.undoName(), nextUndo);
    }
    f.session.undo();  // at the start: stays
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
    EXPECT_EQ(f.session.redoName(), "Mark 1");
    for (const Line& text : {Line(U"a*"), Line(U"a**"), Line(U"a***")}) {
        f.session.redo();
        EXPECT_EQ(shown(), text);
    }
    EXPECT_FALSE(f.session.canRedo());
    f.session.redo();
    EXPECT_EQ(shown(), U"a***");

    f.session.undo();
    f.session.undo();
    ASSERT_EQ(shown(), U"a*");
    f.markRows();
    f.session.recordStep("Mark 4");
    EXPECT_FALSE(f.session.canRedo());
    // The text is a** again, just as Mark 2 left it, so only the name and canRedo tell the new
    // branch from the old one.
    EXPECT_EQ(f.session.undoName(), "Mark 4");
    f.session.undo();
    EXPECT_EQ(shown(), U"a*");
    f.session.undo();
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
}

// A command that took the snapshot and recorded no step: the first Undo gives back its
// snapshot where that differs from the shown text, as the one level of Undo does; where it is
// the shown text, Undo changes nothing for it and steps back through the history at once.
TEST(SessionHistory, ASnapshotNoStepWasRecordedForIsGivenBackOnlyWhereItDiffers)
{
    for (bool changedSince : {true, false}) {
        SCOPED_TRACE(changedSince ? "the text changed since" : "the text as the snapshot holds it");
        SessionFixture f({U"a", U"b"});
        f.markRows();
        f.session.recordStep("Mark");
        restrain(f, 2, 1);
        ASSERT_EQ(f.markRows(), Outcome::Refused);  // took the snapshot, replaced nothing
        f.session.rowRestraint.setAutoReset(true);
        EXPECT_EQ(f.session.undoName(), "Mark");
        if (changedSince)
            f.editor.setLines({U"typed"});
        f.session.undo();
        if (changedSince) {
            EXPECT_EQ(f.editor.view(), (Lines{U"a*", U"b*"}));
            f.session.undo();
        }
        EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
        EXPECT_EQ(f.session.undoName(), "");
    }
}

TEST(SessionHistory, ANewDocumentForgetsTheSnapshotAndTheHistory)
{
    SessionFixture f({U"old"});
    f.markRows();
    f.session.recordStep("Mark");
    // Called before the new text is loaded. Afterwards undo and redo find neither a snapshot nor a
    // step and leave the text alone.
    f.session.forgetUndo();
    f.editor.setLines({U"new document"});
    f.session.undo();
    f.session.redo();
    EXPECT_EQ(f.editor.view(), Lines{U"new document"});
    EXPECT_FALSE(f.session.history.canUndo());
}

TEST(SessionHistory, ClearIsAStepAndEachLinesBreakComesBack)
{
    SessionFixture f;
    f.editor.setText(textLinesFromUtf8("one\r\ntwo\nthree\r\n", LineBreak::CrLf));
    f.markRows();
    f.session.recordStep("Mark");
    f.host.answers = {Answer::Yes};
    // Clear records its own step, so no recordStep follows it.
    f.session.clear();
    EXPECT_EQ(f.session.undoName(), "Clear");
    f.session.undo();
    EXPECT_EQ(utf8WithLineBreaks(f.editor.view(), f.editor.breaks()), "one*\r\ntwo*\nthree*\r\n");
    f.session.undo();
    EXPECT_EQ(utf8WithLineBreaks(f.editor.view(), f.editor.breaks()), "one\r\ntwo\nthree\r\n");
    // The first redo brings back the marked text, the second the cleared one.
    f.session.redo();
    f.session.redo();
    EXPECT_TRUE(f.editor.view().empty());
}

// Over a surface that keeps its bytes until they are replaced, the frame takes the snapshot only
// when it writes: packed from the bytes about to go, none for a refused or stopped run, and the
// step it makes gives the text back.
TEST(SessionHistory, ARunOverBytesPacksItsSnapshotOnlyWhenItReplacesTheText)
{
    const auto star = [](Line& l, std::size_t) { l += U'*'; };
    for (const char* before : {"a\r\nb\r\n", "a\nb", "a\rb\r\n\n"}) {
        SCOPED_TRACE(before);
        Utf8Surface editor(before);
        // This surface writes every text in the kept form, each line followed by its break.
        const std::string kept = keptForm(before, false, editor.commonBreak());
        MemorySurface sheet;
        RecordingHost host;
        Session session(editor, sheet, host);
        RunExtras refused;
        refused.refusal = "no";
        EXPECT_EQ(OperationRunner(session, WholeDocument).run(star, {}, refused), Outcome::Refused);
        host.raiseStopAtYield(session.stopRequest, 0);
        EXPECT_EQ(OperationRunner(session, WholeDocument).run(star), Outcome::Stopped);
        EXPECT_FALSE(session.undoSnapshot.taken());
        EXPECT_EQ(*editor.utf8Text(), before);

        {
            CommandScope command(session, StepInfo{"Star", {}});
            ASSERT_EQ(OperationRunner(session, WholeDocument).run(star), Outcome::Completed);
            ASSERT_TRUE(session.undoSnapshot.packed());
            EXPECT_EQ(*session.undoSnapshot.utf8(), kept);
            session.commandCompleted();
        }
        const std::string after(*editor.utf8Text());
        EXPECT_NE(after, before);
        // The packed snapshot went into the history as the step.
        EXPECT_EQ(session.history.undoName(), "Star");
        EXPECT_FALSE(session.undoSnapshot.packed());
        session.undo();
        EXPECT_EQ(*editor.utf8Text(), kept);
        session.redo();
        EXPECT_EQ(*editor.utf8Text(), after);
    }
}
