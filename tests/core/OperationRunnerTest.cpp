/*
 * Drives OperationRunner over small in-memory documents and checks what a run leaves behind: the
 * text, the From and To fields, the caret, the message boxes, the progress, the busy flag, the
 * undo snapshot and the history. In the common path a fixture is filled with numbered lines, a run
 * appends '*' to the rows it visits, and the marks found in the surface afterwards tell which rows
 * were written back. Stops are raised at a chosen yield of the recording host, which interrupts
 * the walk or the write-back at a known point. Later tests call the runner's steps by hand, write
 * through a surface that can break off, and wrap runs in command scopes.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "Fixture.h"
#include "core/RowView.h"

using namespace tabulex;
using tabulex::testing::numberedLines;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

namespace {

// Finds the rows by their trailing '*' and numbers them from 1, to compare directly with the From
// and To fields. The empty check must come first, because back() on an empty line is undefined.
std::vector<std::size_t> markedRows(const Lines& lines)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i].back() == U'*')
            rows.push_back(i + 1);
    return rows;
}

// Both ends are included: range(2, 4) gives {2, 3, 4}. With a greater than b the result is empty.
std::vector<std::size_t> range(std::size_t a, std::size_t b)
{
    std::vector<std::size_t> v;
    for (std::size_t i = a; i <= b; ++i)
        v.push_back(i);
    return v;
}

}  // namespace

// The fields are checked after the run because the run writes its corrected values back into them,
// also when it then refuses.
TEST(OperationRunner, RestraintIsNormalisedWrittenBackAndChecked)
{
    struct Case {
        const char* name;
        int lines;
        bool autoReset;
        long long from, to;
        Outcome outcome;
        // What the two fields hold after the run. They are still 1-based, so an empty document
        // shows From 1 and To 0.
        long long shownFrom, shownTo;
        std::vector<std::size_t> rows;  // 1-based rows processed
    };
    // A zero counts as not given: From 0 becomes 1 and To 0 becomes the last row. To 999 in ten
    // lines is cut to 10, while From 12 is left at 12, so that range runs from 12 to 10 and is
    // refused. The range left after this must hold at least two rows.
    const std::vector<Case> cases = {
        {"empty document", 0, true, 0, 0, Outcome::Refused, 1, 0, {}},
        {"one line", 1, true, 0, 0, Outcome::Refused, 1, 1, {}},
        {"auto reset overrides typed values", 10, true, 5, 8, Outcome::Completed, 1, 10, range(1, 10)},
        {"To beyond the end is clamped", 10, false, 0, 999, Outcome::Completed, 1, 10, range(1, 10)},
        {"a single row is refused", 10, false, 3, 3, Outcome::Refused, 3, 3, {}},
        {"a range in the middle", 10, false, 2, 4, Outcome::Completed, 2, 4, range(2, 4)},
        {"From after To", 10, false, 8, 5, Outcome::Refused, 8, 5, {}},
        {"From beyond the end", 10, false, 12, 0, Outcome::Refused, 12, 10, {}},
        {"two lines", 2, true, 0, 0, Outcome::Completed, 1, 2, range(1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(numberedLines(c.lines));
        f.session.rowRestraint.setAutoReset(c.autoReset);
        // Set in the auto reset cases too: there the run has to replace the typed 5 and 8 with 1
        // and 10.
        f.session.rowRestraint.setFrom(c.from);
        f.session.rowRestraint.setTo(c.to);
        EXPECT_EQ(f.markRows(), c.outcome);
        EXPECT_EQ(f.session.rowRestraint.from(), c.shownFrom);
        EXPECT_EQ(f.session.rowRestraint.to(), c.shownTo);
        EXPECT_EQ(markedRows(f.editor.view()), c.rows);
        EXPECT_EQ(f.session.busyFlag, 0);
        if (c.outcome == Outcome::Refused) {
            // Comparing the whole list also proves that the message appears once and that no other
            // box follows it.
            EXPECT_EQ(f.host.texts(), std::vector<std::string>{kRestraintMessage});
            EXPECT_EQ(f.host.progressShows, 0);
            // The fixture lowers textChanged after loading its lines, so a raised flag here could
            // come only from the run.
            EXPECT_FALSE(f.session.textChanged);
        } else {
            EXPECT_TRUE(f.host.boxes.empty());
            EXPECT_TRUE(f.session.textChanged);
            // A completed run puts the caret at the start of its last row. Positions count from 0,
            // so To 4 gives row 3, column 0.
            EXPECT_EQ(f.editor.caret(), (TextPosition{static_cast<std::size_t>(c.shownTo - 1), 0}));
        }
    }
}

// With short texts taken (the command line), a range left unset is the whole text of any number
// of rows; a range asked for must still hold two.
TEST(OperationRunner, AnUnsetRangeTakesAShortTextWhenAllowed)
{
    struct Case {
        const char* name;
        std::size_t lines;
        long long from, to;
        Outcome outcome;
        std::vector<std::size_t> rows;
    };
    // One line with From 1 and To 0 becomes the range 1 to 1. That is the same single row as in
    // the unset case above it, but it was asked for, so it is refused.
    const std::vector<Case> cases = {
        {"empty document", 0, 0, 0, Outcome::Completed, {}},
        {"one line", 1, 0, 0, Outcome::Completed, {1}},
        {"one line, a range given", 1, 1, 0, Outcome::Refused, {}},
        {"a single row asked for", 10, 3, 3, Outcome::Refused, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(numberedLines(c.lines));
        f.session.rowRestraint.setShortTextTaken(true);
        // Zero in both leaves the restraint as the fixture created it, which is what makes the
        // range count as unset.
        if (c.from != 0 || c.to != 0) {
            f.session.rowRestraint.setAutoReset(false);
            f.session.rowRestraint.setFrom(c.from);
            f.session.rowRestraint.setTo(c.to);
        }
        EXPECT_EQ(f.markRows(), c.outcome);
        EXPECT_EQ(markedRows(f.editor.view()), c.rows);
        EXPECT_EQ(f.host.texts(), c.outcome == Outcome::Refused ? std::vector<std::string>{kRestraintMessage}
                                                                 : std::vector<std::string>{});
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}

TEST(OperationRunner, ProgressCountsTheRowsWalkedAndEndsHidden)
{
    SessionFixture f(numberedLines(6));
    f.session.rowRestraint.setAutoReset(false);
    f.session.rowRestraint.setFrom(2);
    f.session.rowRestraint.setTo(5);
    EXPECT_EQ(f.markRows(), Outcome::Completed);
    // The maximum is 5, the same as To, while the reported positions count the rows walked from 1.
    // A range of four rows starting at row 2 therefore ends at 4, short of the maximum, and the
    // pie has to be hidden explicitly.
    EXPECT_EQ(f.host.progressMaximum, 5);
    EXPECT_EQ(f.host.progress, (std::vector<long long>{1, 2, 3, 4}));
    EXPECT_EQ(f.host.yields, 4);
    EXPECT_FALSE(f.host.progressVisible);
}

TEST(OperationRunner, StopEndsTheRunAndLeavesTheDocument)
{
    // Yields are counted from 0, so 0 raises the stop at the poll before the first row and 3 at
    // the poll before the fourth.
    for (long long stopAt : {-1LL, 0LL, 3LL}) {  // -1: raised before the run started
        SCOPED_TRACE(stopAt);
        SessionFixture f(numberedLines(8));
        // A completed run over eight lines would move the caret to {7, 0}, so this position shows
        // whether the stopped run touched it.
        f.editor.setCaret({6, 2});
        if (stopAt < 0)
            f.session.stopProcessing();
        else
            f.host.raiseStopAtYield(f.session.stopRequest, stopAt);
        bool saved = false;
        // The second argument is called after a run that completed. It must stay uncalled here, or
        // a stopped run would be followed by its save.
        EXPECT_EQ(f.markRows(Plain, [&] { saved = true; }), Outcome::Stopped);
        EXPECT_EQ(f.editor.view(), numberedLines(8));
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});
        // The run that obeys the stop also clears it. Left raised, it would end the next run at
        // its first row.
        EXPECT_FALSE(f.session.stopRequest.raised());
        EXPECT_FALSE(f.host.progressVisible);
        EXPECT_EQ(f.session.busyFlag, 0);
        EXPECT_FALSE(saved);
        EXPECT_FALSE(f.session.textChanged);
        EXPECT_EQ(f.editor.caret(), (TextPosition{6, 2}));
        // A poll yields before it reports progress, so the poll that meets the stop reports
        // nothing: a stop at yield 3 leaves three reports, and a stop before the run leaves none.
        EXPECT_EQ(f.host.progress.size(), static_cast<std::size_t>(std::max(0LL, stopAt)));
        // The next run goes through.
        EXPECT_EQ(f.markRows(), Outcome::Completed);
    }
}

TEST(OperationRunner, UndoGivesBackTheTextBeforeTheLastRunWhateverItsEnd)
{
    SessionFixture f({U"a", U"b", U"c"});
    ASSERT_EQ(f.markRows(), Outcome::Completed);
    ASSERT_EQ(f.editor.view(), (Lines{U"a*", U"b*", U"c*"}));

    f.session.undo();
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b", U"c"}));
    f.session.undo();  // one level only: pressing twice gives the same text
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(f.editor.caret(), (TextPosition{0, 0}));
    EXPECT_TRUE(f.session.textChanged);

    // Marks the undone text again, so the document is back at a*, b*, c* and the snapshot holds a,
    // b, c. The refused run below must replace that snapshot, otherwise undo would give the
    // unmarked text.
    ASSERT_EQ(f.markRows(), Outcome::Completed);
    f.session.rowRestraint.setAutoReset(false);
    f.session.rowRestraint.setFrom(2);
    f.session.rowRestraint.setTo(2);
    ASSERT_EQ(f.markRows(), Outcome::Refused);  // the snapshot was replaced before the refusal
    f.session.undo();
    EXPECT_EQ(f.editor.view(), (Lines{U"a*", U"b*", U"c*"}));

    // The range must be valid again for this run to get past the restraint and reach the poll
    // where the waiting stop ends it.
    f.session.rowRestraint.setAutoReset(true);
    f.session.stopProcessing();
    ASSERT_EQ(f.markRows(), Outcome::Stopped);
    f.session.undo();
    EXPECT_EQ(f.editor.view(), (Lines{U"a*", U"b*", U"c*"}));
}

TEST(OperationRunner, WriteBackHappensWithTheBusyFlagDownAndCountsAsAChange)
{
    // An edit made while the run yields does not count as a change of the document.
    struct TypingHost : RecordingHost {
        // Borrowed from the fixture and set before the run starts; the first yield that types
        // would dereference null otherwise.
        MemorySurface* editor = nullptr;
        void yield() override
        {
            // The count is compared before it is raised, so the typing happens once, at the second
            // yield. The base class's yield is not called, which is why the count is kept here.
            if (yields++ == 1)
                editor->replaceLine(0, U"typed");
        }
    };
    SessionFixture f(numberedLines(4));
    std::vector<int> busyAtChange;
    TypingHost typing;
    typing.editor = &f.editor;
    // A second session over the same surfaces, because the fixture's own session is bound to the
    // fixture's host and would never call this yield.
    Session s(f.editor, f.sheet, typing);
    // Passes surface changes on to the session as the window would, noting the busy flag first.
    // The session ignores a change that arrives with the flag at 1 and counts one that arrives
    // with it at 0.
    s.editor().onChanged = [&] {
        busyAtChange.push_back(s.busyFlag);
        s.richEdit3Change();
    };
    // A total is shown beforehand so that the write-back can be seen to make it out of date,
    // turning the number into a question mark.
    s.status.setText(StatusPanels::TotalChr, "Total Chr = 12");
    int busyDuringWalk = -1;
    OperationRunner(s).run([&](Line& l, std::size_t) {
        busyDuringWalk = s.busyFlag;
        l += U'*';
    });
    EXPECT_EQ(busyDuringWalk, 1);
    EXPECT_EQ(busyAtChange, (std::vector<int>{1, 0}));  // the typing, then the write-back
    EXPECT_TRUE(s.textChanged);
    EXPECT_EQ(s.status.text(StatusPanels::TotalChr), "Total Chr = ?");
    EXPECT_EQ(f.editor.line(0), U"line1*");  // the write-back replaces what was typed
}

TEST(OperationRunner, VariantsDepartFromThePlainFrame)
{
    {
        SCOPED_TRACE("whole document: one line is fine, Row/To untouched, caret stays");
        // With From at 7 and one line, a plain run would be refused. Completing here shows that
        // the restraint is not consulted at all, and From still being 7 shows that it is not
        // written back either.
        SessionFixture f({U"only"});
        f.session.rowRestraint.setAutoReset(false);
        f.session.rowRestraint.setFrom(7);
        f.editor.setCaret({0, 3});
        EXPECT_EQ(f.markRows(WholeDocument), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), Lines{U"only*"});
        EXPECT_EQ(f.session.rowRestraint.from(), 7);
        EXPECT_EQ(f.host.progressMaximum, 1);
    }
    {
        SCOPED_TRACE("unflagged: the busy flag stays down");
        SessionFixture f(numberedLines(3));
        // Starts at a value the flag does not take in these tests, so a 0 afterwards proves that
        // the transform ran and read it.
        int busy = -1;
        OperationRunner(f.session, Unflagged).run([&](Line&, std::size_t) { busy = f.session.busyFlag; });
        EXPECT_EQ(busy, 0);
        EXPECT_TRUE(f.session.textChanged);
    }
    {
        SCOPED_TRACE("unpolled: no yield, no pie, a stop request waits");
        SessionFixture f(numberedLines(3));
        // The request is raised before the run and must still be raised after it: a run that does
        // not poll neither obeys a stop nor uses it up.
        f.session.stopProcessing();
        EXPECT_EQ(f.markRows(Unpolled), Outcome::Completed);
        EXPECT_EQ(f.host.yields, 0);
        EXPECT_EQ(f.host.progressShows, 0);
        EXPECT_TRUE(f.session.stopRequest.raised());
    }
    {
        SCOPED_TRACE("in place: a stop leaves the rows done so far");
        SessionFixture f(numberedLines(5));
        // Yield 2 is the poll before the third row, so two rows are done by then. In the plain
        // variant the same stop would discard them.
        f.host.raiseStopAtYield(f.session.stopRequest, 2);
        EXPECT_EQ(f.markRows(InPlace), Outcome::Stopped);
        EXPECT_EQ(markedRows(f.editor.view()), (std::vector<std::size_t>{1, 2}));
    }
    {
        SCOPED_TRACE("no snapshot: undo still gives the older text");
        SessionFixture f({U"a", U"b"});
        f.markRows();
        // The text is now a**, b**, but the snapshot still dates from before the first run, so one
        // undo skips both runs and does not stop at a*, b*.
        f.markRows(NoSnapshot);
        f.session.undo();
        EXPECT_EQ(f.editor.view(), (Lines{U"a", U"b"}));
    }
    {
        SCOPED_TRACE("spreadsheet: works on the spreadsheet surface");
        SessionFixture f({U"e1", U"e2"});
        f.sheet.setLines({U"s1", U"s2"});
        f.markRows(Spreadsheet);
        EXPECT_EQ(f.sheet.view(), (Lines{U"s1*", U"s2*"}));
        EXPECT_EQ(f.editor.view(), (Lines{U"e1", U"e2"}));
        // The run got its surface from the variant. Undo takes no variant, so the shell has to
        // report the spreadsheet mode as down before undo is called.
        f.session.shell.spreadsheetModeDown = [] { return true; };
        f.session.undo();
        EXPECT_EQ(f.sheet.view(), (Lines{U"s1", U"s2"}));
    }
}

// The transform throws at the first row, so the run never reaches its write-back, yet the flag and
// the pie must be put back before the exception gets to the caller. A flag left at 1 would make
// the session ignore later edits.
TEST(OperationRunner, AnExceptionInTheTransformStillLowersTheBusyFlag)
{
    SessionFixture f(numberedLines(3));
    EXPECT_THROW(OperationRunner(f.session).run([](Line&, std::size_t) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(f.session.busyFlag, 0);
    EXPECT_FALSE(f.host.progressVisible);
    EXPECT_EQ(f.editor.view(), numberedLines(3));
}

TEST(OperationRunner, CommandLineSurfaceLendsItsLinesWithoutACopy)
{
    SessionFixture f(numberedLines(3));
    // Works with lent lines and with snapshots switched off. The rows must still be marked in the
    // surface, and the snapshot must stay empty after the run.
    f.editor.setLendsLines(true);
    f.session.undoSnapshot.setEnabled(false);
    EXPECT_EQ(f.markRows(), Outcome::Completed);
    EXPECT_EQ(markedRows(f.editor.view()), range(1, 3));
    EXPECT_TRUE(f.session.undoSnapshot.empty());
}

TEST(OperationRunner, AStopRaisedDuringARunBelongsToThatRun)
{
    SessionFixture f(numberedLines(5));
    // Raised after the last poll (as a click during the write-back would be): the run completes
    // and the stop ends with it.
    Outcome first = OperationRunner(f.session).run([&](Line& l, std::size_t row) {
        l += U'*';
        // The transform gets rows counted from 0, so 4 is the last of the five lines and the walk
        // has no poll left to notice the stop.
        if (row == 4)
            f.session.stopProcessing();
    });
    EXPECT_EQ(first, Outcome::Completed);
    // Ending the run clears the unused request. Without that the second run would stop at its
    // first row for a click that belonged to the first.
    EXPECT_FALSE(f.session.stopRequest.raised());
    EXPECT_EQ(f.markRows(), Outcome::Completed);
    EXPECT_TRUE(f.host.texts().empty());

    // Raised with no run under way: it waits for the next run, which stops at its first row.
    f.session.stopProcessing();
    EXPECT_EQ(f.markRows(), Outcome::Stopped);
    EXPECT_FALSE(f.session.stopRequest.raised());
}

TEST(OperationRunner, AWalkThatReordersLinesKeepsEachUnchangedLinesBreak)
{
    SessionFixture f;
    // The two b lines have different breaks, LF for the first and CR LF for the second, so the
    // result shows whether equal lines keep their breaks in the original order.
    DecodedText text = decodeText("c\r\nb\na\r\nb\r\n");
    f.editor.setText({text.lines, text.breaks});
    // The steps are called one by one, because a transform passed to run sees a single line at a
    // time and could not sort them. The order matters: prepare fills the working lines, the walk
    // is begun and polled, and finish writes back.
    OperationRunner runner(f.session, WholeDocument);
    runner.prepare();
    runner.beginWalk(1);
    ASSERT_TRUE(runner.poll(0));
    Lines& work = runner.work();
    // Sorting moves the texts but not the breaks, so finish has to match each line to its former
    // break by content. Here a gets CR LF, the two b lines LF and then CR LF, and c CR LF. The
    // added line has no former break and goes out with CR LF, as three of the four original rows
    // do.
    std::sort(work.begin(), work.end());
    work.push_back(U"new");
    ASSERT_TRUE(runner.finish(std::nullopt));
    EXPECT_EQ(encodeText(f.editor.view(), f.editor.breaks(), text.format), "a\r\nb\nb\r\nc\r\nnew\r\n");
}

namespace {

// A surface that writes a text in four pieces, asking keepGoing after each, as the window's
// editor does with a long text; it keeps its text when a piece is refused.
class PiecewiseSurface : public MemorySurface {
public:
    using MemorySurface::MemorySurface;
    bool replaceText(TextLines text, const KeepGoing& keepGoing) override
    {
        // The piece is counted before the question is asked, so a refusal at the second piece
        // leaves the count at 2. The text is replaced after the fourth consent, which is why a
        // refused write changes nothing.
        for (int piece = 0; piece < 4; ++piece) {
            ++pieces;
            if (!keepGoing())
                return false;
        }
        setText(std::move(text));
        return true;
    }
    // Adds up over all writes to this surface and is not reset between them.
    int pieces = 0;
};

}  // namespace

TEST(OperationRunner, AStopDuringALongWriteBackLeavesTheTextAndEndsTheRunAsAStop)
{
    const Lines doc = numberedLines(10);
    // The casts give the list one element type, which the loop needs to deduce it. In place is
    // included because a stop in its walk keeps the rows done, whereas a stop in the write itself
    // must leave the whole text as it was.
    for (const unsigned variant : {unsigned(Plain), unsigned(InPlace), unsigned(WholeDocument | Unflagged)}) {
        PiecewiseSurface editor(doc);
        MemorySurface sheet;
        RecordingHost host;
        // Built anew for each variant, so the yield count, the pieces and the messages start from
        // nothing.
        Session session(editor, sheet, host);
        // The walk polls once per row; the stop comes with the write-back's second piece.
        host.raiseStopAtYield(session.stopRequest, 10 + 1);
        bool saved = false;
        const Outcome outcome =
            OperationRunner(session, variant).run([](Line& l, std::size_t) { l += U'*'; }, [&] { saved = true; });
        EXPECT_EQ(outcome, Outcome::Stopped) << variant;
        EXPECT_EQ(editor.pieces, 2) << variant;  // broken off at once
        EXPECT_EQ(editor.view(), doc) << variant;
        EXPECT_FALSE(saved) << variant;
        EXPECT_EQ(host.texts(), std::vector<std::string>{"Processing stopped!"}) << variant;
        EXPECT_FALSE(host.progressVisible) << variant;
        EXPECT_EQ(session.busyFlag, 0) << variant;
        EXPECT_FALSE(session.stopRequest.raised()) << variant;
    }
}

// The surface asks after each piece whether to go on, and for this variant the answer must be yes
// although the stop is raised. Refusing would lose the result of a walk that was never meant to be
// interrupted.
TEST(OperationRunner, AnUnpolledRunWritesBackWhateverTheStopRequest)
{
    const Lines doc = numberedLines(3);
    PiecewiseSurface editor(doc);
    MemorySurface sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    session.stopRequest.raise();
    EXPECT_EQ(OperationRunner(session, Unpolled).run([](Line& l, std::size_t) { l += U'*'; }), Outcome::Completed);
    EXPECT_EQ(editor.view().front(), U"line1*");
    EXPECT_GT(host.yields, 0);  // the write-back still lets the event loop run
}

// A command is one step of the history when the frame replaced the text for it, and none when
// it ended without replacing it: the session decides from what the frame reported alone.
TEST(OperationRunner, ACommandIsAStepOnlyWhenItsRunReplacedTheText)
{
    const Lines doc = numberedLines(3);
    // The empty braces in the call stand for the callback after the run, which these cases do not
    // need.
    auto mark = [](Session& s, unsigned variant, const RunExtras& extras = {}) {
        return OperationRunner(s, variant).run([](Line& l, std::size_t) { l += U'*'; }, {}, extras);
    };
    // The rows in reverse order, built from a view of the text.
    auto buildReversed = [](Session& s) {
        OperationRunner runner(s, WholeDocument);
        const RowView& rows = runner.prepareView();
        RowBuilder result = runner.resultBuilder();
        // The index is tested before it is lowered, so three rows are visited as 2, 1, 0 and the
        // unsigned value is not used after it wraps.
        for (std::size_t i = rows.rowCount(); i-- > 0;)
            result.copy(rows, i);
        return runner.finishBuilt(result, std::nullopt) ? Outcome::Completed : Outcome::Stopped;
    };
    struct Case {
        const char* name;
        unsigned where;  // Plain: the editor, Spreadsheet: the spreadsheet surface
        std::function<Outcome(Session&, RecordingHost&)> run;
        bool step;
    };
    // Three things must hold for a step: a snapshot was taken, the text was replaced, and the
    // write was not broken off. Each false case fails one of them, and the stop in place counts
    // because the rows done were written.
    const std::vector<Case> cases = {
        {"completed", Plain, [&](Session& s, RecordingHost&) { return mark(s, Plain); }, true},
        {"on the spreadsheet surface", Spreadsheet, [&](Session& s, RecordingHost&) { return mark(s, Spreadsheet); },
         true},
        {"refused by the restraint", Plain,
         [&](Session& s, RecordingHost&) {
             s.rowRestraint.setAutoReset(false);
             s.rowRestraint.setFrom(3);
             s.rowRestraint.setTo(2);
             return mark(s, Plain);
         },
         false},
        {"refused by its options", Plain,
         [&](Session& s, RecordingHost&) {
             RunExtras extras;
             // A refusal text in the extras ends the run as refused, although the range itself is
             // valid.
             extras.refusal = "No.";
             return mark(s, Plain, extras);
         },
         false},
        {"stopped in the walk", Plain,
         [&](Session& s, RecordingHost& host) {
             host.raiseStopAtYield(s.stopRequest, 1);
             return mark(s, Plain);
         },
         false},
        {"stopped in place: the rows done stay", Plain,
         [&](Session& s, RecordingHost& host) {
             host.raiseStopAtYield(s.stopRequest, 1);
             return mark(s, InPlace);
         },
         true},
        {"stopped during the write-back", Plain,
         [&](Session& s, RecordingHost& host) {
             // Three polls for the rows are yields 0 to 2, and the pieces follow from yield 3, so
             // the stop falls on the second piece.
             host.raiseStopAtYield(s.stopRequest, 3 + 1);
             return mark(s, Plain);
         },
         false},
        {"a total: the text read, not written", Plain,
         [](Session& s, RecordingHost&) {
             OperationRunner reading(s);
             reading.prepareReading();
             return reading.finish(std::nullopt) ? Outcome::Completed : Outcome::Stopped;
         },
         false},
        {"written without taking a snapshot", Plain, [&](Session& s, RecordingHost&) { return mark(s, NoSnapshot); },
         false},
        {"a walk that builds its result", Plain, [&](Session& s, RecordingHost&) { return buildReversed(s); }, true},
        {"a built result stopped during its write", Plain,
         [&](Session& s, RecordingHost& host) {
             // This walk makes no polls, so the yields come from the write and yield 1 is its
             // second piece. The count starts at this call, not at the yields the first command
             // already used.
             host.raiseStopAtYield(s.stopRequest, 1);
             return buildReversed(s);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PiecewiseSurface editor(doc);
        PiecewiseSurface sheet(doc);
        RecordingHost host;
        Session session(editor, sheet, host);
        const bool onSheet = c.where == Spreadsheet;
        // Tells the session which surface is in use, so that undo at the end acts on the one the
        // commands wrote to.
        session.shell.spreadsheetModeDown = [onSheet] { return onSheet; };
        PiecewiseSurface& surface = onSheet ? sheet : editor;
        {
            // The inner block closes this scope before the second command opens its own, so that
            // the two are recorded as separate steps.
            CommandScope first(session, StepInfo{"First", {}});
            ASSERT_EQ(mark(session, c.where), Outcome::Completed);
        }
        const Lines afterFirst = surface.view();
        {
            CommandScope command(session, StepInfo{"Second", {}});
            c.run(session, host);
        }
        EXPECT_EQ(session.busyFlag, 0);
        EXPECT_FALSE(session.runUnderWay());
        EXPECT_EQ(session.history.undoCount(), c.step ? 2u : 1u);
        EXPECT_EQ(session.undoName(), c.step ? "Second" : "First");
        // Undo takes back the second command where it was a step; else it passes over the
        // snapshot the command took and takes back the first.
        session.undo();
        // Also holds for the case without a snapshot, where the text was marked twice: the
        // snapshot at hand is the first command's, so undo goes back past both to the original
        // rows.
        EXPECT_EQ(surface.view(), c.step ? afterFirst : doc);
    }
}

// Copy as Command Line repeats the last command that ran to its end, until Undo or Redo moves
// through the steps or a new document comes; then the newest step of the history.
TEST(OperationRunner, TheLastCommandIsTheLastCompletedOneUntilUndoMoves)
{
    enum Kind { Writes, Reads, Refused };
    SessionFixture f(numberedLines(2));
    EXPECT_EQ(f.session.lastCommand(), nullptr);
    auto command = [&f](const char* name, Kind kind) {
        // The step carries the name and one command whose single word is that name, so both can be
        // checked later. The scope stays open until the lambda returns, which covers the
        // commandCompleted call below.
        CommandScope scope(f.session, StepInfo{name, {{{name}, {}}}});
        Outcome outcome = Outcome::Refused;
        if (kind == Reads) {
            OperationRunner reading(f.session);
            reading.prepareReading();
            outcome = reading.finish(std::nullopt) ? Outcome::Completed : Outcome::Stopped;
        } else {
            // From 2 with To 1 is refused. The fields keep these values afterwards, so the refused
            // command has to be the last one run here.
            if (kind == Refused)
                restrain(f, 2, 1);
            outcome = f.markRows();
        }
        // The caller reports completion itself. A refused command skips this and so does not
        // displace the last command.
        if (outcome == Outcome::Completed)
            f.session.commandCompleted();
    };
    command("first", Writes);
    command("second", Writes);
    command("total", Reads);  // completed: the last command, though no step
    command("refused", Refused);
    // The total read the text without replacing it and the refused command never ran, so just the
    // two writing commands are steps.
    EXPECT_EQ(f.session.history.undoCount(), 2u);
    ASSERT_NE(f.session.lastCommand(), nullptr);
    EXPECT_EQ(f.session.lastCommand()->name, "total");
    EXPECT_EQ(f.session.lastCommand()->commands.at(0).words, std::vector<std::string>{"total"});
    // Takes back "second", the newest step. The total had no step of its own, so it is no longer
    // the last command once undo has moved.
    f.session.undo();
    ASSERT_NE(f.session.lastCommand(), nullptr);
    EXPECT_EQ(f.session.lastCommand()->name, "first");  // the newest step left
    // With the steps forgotten there is nothing to fall back on, and the last command is null
    // again as at the start.
    f.session.forgetUndo();
    EXPECT_EQ(f.session.lastCommand(), nullptr);
}
