/*
 * Checks inserting a block of rows at regular intervals and deleting a regular series of rows. The
 * rows are their own 1-based numbers as text, so the expected results can be built from lists of
 * original row numbers. Both operations build on the row restraint but use it differently:
 * insertion works inside the range, deletion takes only a count from it. Their checks also run in
 * different orders, and a refusal or stop leaves the document as it was.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/lines/AddDeleteRow.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

namespace {

// Rows "1" .. "n".
Lines rows(int n)
{
    Lines out;
    for (int i = 1; i <= n; ++i)
        out.push_back(fromUtf8(std::to_string(i)));
    return out;
}

// The rows "1" .. "n" with `block` after each of the listed rows.
Lines withBlockAfter(int n, const std::vector<int>& after, const Lines& block = {U"X"})
{
    Lines out;
    for (int i = 1; i <= n; ++i) {
        out.push_back(fromUtf8(std::to_string(i)));
        // The listed numbers refer to the original rows, so earlier insertions don't shift later
        // ones.
        if (std::find(after.begin(), after.end(), i) != after.end())
            out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// The rows "1" .. "n" without the listed ones.
Lines without(int n, const std::vector<int>& gone)
{
    Lines out;
    for (int i = 1; i <= n; ++i)
        if (std::find(gone.begin(), gone.end(), i) == gone.end())
            out.push_back(fromUtf8(std::to_string(i)));
    return out;
}

}  // namespace

TEST(BlockRows, EveryLineBreakEndsARow)
{
    // An empty text is still one empty row, and a break at the end opens a further empty row, so X
    // followed by a break inserts two rows. The pair \r\n counts as a single break, while \r and
    // \n each count alone.
    const std::vector<std::pair<Line, Lines>> cases = {
        {U"", {U""}},
        {U"X", {U"X"}},
        {U"X\n", {U"X", U""}},
        {U"a\r\nb\rc\nd", {U"a", U"b", U"c", U"d"}},
        {U"\n\n", {U"", U"", U""}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(blockRows(text), expected) << toUtf8(text);
}

TEST(AddRow, InsertsAfterEveryNthRowButNeverAfterRowTo)
{
    struct Case {
        const char* name;
        int n;
        long long every, from, to;
        Lines block;
        Lines out;
    };
    // Row To itself gets no block: with ten rows and every 2 the last insertion follows row 8, and
    // in the range 5 to 10 only rows 6 and 8 qualify. A spacing larger than the number of rows
    // completes without inserting anything.
    const std::vector<Case> cases = {
        {"every 2", 10, 2, 0, 0, {U"X"}, withBlockAfter(10, {2, 4, 6, 8})},
        {"every 3", 10, 3, 0, 0, {U"X"}, withBlockAfter(10, {3, 6, 9})},
        {"every 1", 4, 1, 0, 0, {U"X"}, withBlockAfter(4, {1, 2, 3})},
        {"every beyond the rows", 4, 5, 0, 0, {U"X"}, rows(4)},
        {"an empty row", 3, 1, 0, 0, {U""}, withBlockAfter(3, {1, 2}, {U""})},
        {"two rows each time", 4, 2, 0, 0, {U"X", U"Y"}, withBlockAfter(4, {2}, {U"X", U"Y"})},
        {"a range", 20, 2, 5, 10, {U"X"}, withBlockAfter(20, {6, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(rows(c.n));
        // Two zeros mean that the case leaves the restraint of the fixture as it is.
        if (c.from || c.to)
            restrain(f, c.from, c.to);
        EXPECT_EQ(runAddRow(f.session, {c.block, c.every}), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_TRUE(f.host.boxes.empty());
        // Set even when the spacing was too large for a single insertion.
        EXPECT_TRUE(f.session.textChanged);
    }
}

TEST(AddRow, ChecksTheRowRangeBeforeTheSpacing)
{
    // This input breaks both rules, a single row and a spacing of 0. The message shows which check
    // comes first.
    SessionFixture one(rows(1));
    EXPECT_EQ(runAddRow(one.session, {{U"X"}, 0}), Outcome::Refused);
    EXPECT_EQ(one.host.texts(), std::vector<std::string>{kRestraintMessage});

    SessionFixture f(rows(3));
    EXPECT_EQ(runAddRow(f.session, {{U"X"}, 0}), Outcome::Refused);
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{kZeroStartMessage});
    EXPECT_EQ(f.editor.view(), rows(3));
    EXPECT_EQ(f.session.busyFlag, 0);
}

TEST(AddRow, UnchangedRowsKeepTheirBreaksAndNewRowsGetTheCommonOne)
{
    SessionFixture f;
    // Lf is the most frequent break, so the inserted rows should take it while row 1 keeps its Cr.
    f.editor.setText({{U"1", U"2", U"3"},
                      LineBreaks::fromKinds({LineBreak::Cr, LineBreak::Lf, LineBreak::Lf}, LineBreak::Lf)});
    EXPECT_EQ(runAddRow(f.session, {{U"X"}, 1}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"1", U"X", U"2", U"X", U"3"}));
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::Cr);
    EXPECT_EQ(f.editor.breaks().at(1), LineBreak::Lf);
    // Caret lines are 0-based, so row 3 is index 2. The number is not adjusted for the inserted
    // rows: the caret ends on the old row 2.
    EXPECT_EQ(f.editor.caret(), (TextPosition{2, 0}));  // row To of the restraint, 3
}

TEST(DeleteRow, DeletesTheSeriesCappedByTheRange)
{
    struct Case {
        const char* name;
        int n;
        long long first, every, from, to;
        Lines out;
    };
    // The range supplies only how many rows may go, To - From + 1. With 3 to 4 that is two, and
    // the series 1, 3, 5 ... loses its first two rows although row 1 lies outside the range. With
    // 1 to 3 and a start of 6, the three rows 6, 8 and 10 go. A start beyond the last row deletes
    // nothing and still completes.
    const std::vector<Case> cases = {
        {"1 and every 2", 10, 1, 2, 0, 0, without(10, {1, 3, 5, 7, 9})},
        {"3 and every 3", 10, 3, 3, 0, 0, without(10, {3, 6, 9})},
        {"the range caps the count, not the rows", 10, 1, 2, 3, 4, without(10, {1, 3})},
        {"a range below the series", 10, 6, 2, 1, 3, without(10, {6, 8, 10})},
        {"first row beyond the end", 10, 11, 2, 0, 0, rows(10)},
        {"last row", 10, 10, 5, 0, 0, without(10, {10})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(rows(c.n));
        if (c.from || c.to)
            restrain(f, c.from, c.to);
        EXPECT_EQ(runDeleteRow(f.session, {c.first, c.every, {}}), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        EXPECT_TRUE(f.host.boxes.empty());
    }
}

TEST(DeleteRow, ChecksItsFieldsBeforeTheRowRange)
{
    struct Case {
        int n;
        long long first, every;
        const char* message;
        bool incrementRefused;
    };
    // The order is start row, increment, row range. The second entry breaks all three rules and
    // reports the start row; the third breaks the last two and reports the increment. An increment
    // of 1 is refused just like 0, so consecutive rows cannot be deleted this way.
    const std::vector<Case> cases = {
        {1, 0, 2, kZeroStartMessage, false},
        {1, 0, 1, kZeroStartMessage, false},
        {1, 1, 1, kIncrementMessage, true},
        {5, 1, 0, kIncrementMessage, true},
        {1, 1, 2, kRestraintMessage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        SessionFixture f(rows(c.n));
        bool refused = false;
        EXPECT_EQ(runDeleteRow(f.session, {c.first, c.every, [&] { refused = true; }}), Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{c.message});
        // The callback runs for a refused increment only, not for the other two refusals.
        EXPECT_EQ(refused, c.incrementRefused);
        EXPECT_EQ(f.editor.view(), rows(c.n));
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}

TEST(DeleteRow, KeptRowsKeepTheirBreaksAndTheCaretGoesToRowTo)
{
    SessionFixture f;
    f.editor.setText({{U"1", U"2", U"3", U"4"},
                      LineBreaks::fromKinds({LineBreak::Lf, LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf},
                                            LineBreak::Lf)});
    // A range of two rows permits two deletions, rows 1 and 3 of the series.
    restrain(f, 1, 2);
    EXPECT_EQ(runDeleteRow(f.session, {1, 2, {}}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"2", U"4"}));
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::Cr);
    EXPECT_EQ(f.editor.breaks().at(1), LineBreak::CrLf);
    // Row To is 2, which is index 1 and now holds the old row 4.
    EXPECT_EQ(f.editor.caret(), (TextPosition{1, 0}));

    // Equal rows with different breaks: the row that is left keeps its own, not the first one's.
    SessionFixture same;
    same.editor.setText({{U"a", U"", U"b", U""},
                         LineBreaks::fromKinds({LineBreak::Cr, LineBreak::Lf, LineBreak::Lf, LineBreak::CrLf},
                                               LineBreak::Lf)});
    // Starting at 2 with a step of 3 deletes row 2 alone, since 5 is past the end. Matching rows
    // by their text would confuse it with the equally empty row 4 and give that row Lf instead of
    // CrLf.
    EXPECT_EQ(runDeleteRow(same.session, {2, 3, {}}), Outcome::Completed);
    EXPECT_EQ(same.editor.view(), (Lines{U"a", U"b", U""}));
    EXPECT_EQ(same.editor.breaks().at(0), LineBreak::Cr);
    EXPECT_EQ(same.editor.breaks().at(1), LineBreak::Lf);
    EXPECT_EQ(same.editor.breaks().at(2), LineBreak::CrLf);
}

TEST(AddDeleteRow, StopLeavesTheDocument)
{
    // Tries an early and a later stop; in both cases rows handled so far must not show up in the
    // editor.
    for (long long at : {0, 4}) {
        SCOPED_TRACE(at);
        SessionFixture add(rows(6));
        add.host.raiseStopAtYield(add.session.stopRequest, at);
        EXPECT_EQ(runAddRow(add.session, {{U"X"}, 1}), Outcome::Stopped);
        EXPECT_EQ(add.editor.view(), rows(6));

        // A separate fixture keeps the stop and messages of the first operation out of this one.
        SessionFixture del(rows(6));
        del.host.raiseStopAtYield(del.session.stopRequest, at);
        EXPECT_EQ(runDeleteRow(del.session, {1, 2, {}}), Outcome::Stopped);
        EXPECT_EQ(del.editor.view(), rows(6));
        EXPECT_EQ(del.host.texts(), std::vector<std::string>{kStoppedMessage});
    }
}
