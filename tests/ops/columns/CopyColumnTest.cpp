/*
 * Checks the copying of a band of columns to another place in the same row. copyColumn is tried on
 * single lines first; runCopyColumn then applies it to a document, with the checks on positions,
 * the undo snapshot and the stop request around it. Positions count from 1, and the band runs from
 * S up to but not including E.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/CopyColumn.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

TEST(CopyColumn, CopiesTheBandFromTheRowAsItWasRead)
{
    struct Case {
        long long s, e, t;
        Line in, out;
    };
    // S = 3 and E = 6 give columns 3 to 5, "cde", which goes in before column T. With T = 4,
    // inside the band, the row becomes "abc" + "cde" + "defgh", so the band must be taken before
    // the row changes. An E past the end is cut to the row, and a T past the end appends.
    const Case cases[] = {
        {3, 6, 1, U"abcdefgh", U"cdeabcdefgh"},
        {3, 6, 9, U"abcdefgh", U"abcdefghcde"},
        {3, 6, 20, U"abcdefgh", U"abcdefghcde"},  // no blanks added
        {3, 6, 4, U"abcdefgh", U"abccdedefgh"},   // T inside the band
        {3, 6, 6, U"abcdefgh", U"abcdecdefgh"},
        {3, 20, 1, U"abcdefgh", U"cdefghabcdefgh"},
        {5, 8, 1, U"abc", U"abc"},                // too short to reach S
        {3, 6, 2, U"abcd", U"acdbcd"},            // row ends inside the band
        {1, 2, 3, U"", U""},
        {2, 3, 1, U"a\tb", U"\ta\tb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in) + " " + std::to_string(c.s) + ".." + std::to_string(c.e) + " to " +
                     std::to_string(c.t));
        // copyColumn changes its argument in place, so the constant case is copied first.
        Line l = c.in;
        copyColumn(l, {c.s, c.e, c.t});
        EXPECT_EQ(l, c.out);
    }
}

TEST(CopyColumn, RunsOverEveryRowAndRefusesBadPositions)
{
    struct Case {
        long long s, e, t;
        const char* message;  // null: runs
    };
    // S must be less than E; equal positions, an empty band, are refused as well. A zero in any of
    // the three has its own message.
    const Case cases[] = {
        {3, 6, 1, nullptr},
        {1, 1, 1, kColumnOrderMessage},  // the defaults
        {6, 3, 1, kColumnOrderMessage},
        {3, 6, 0, kColumnZeroMessage},
        {0, 0, 1, kColumnZeroMessage},   // zero checked before order
        {0, 6, 1, kColumnZeroMessage},
        {3, 0, 2, kColumnZeroMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.s) + " " + std::to_string(c.e) + " " + std::to_string(c.t));
        // "ab" ends before column 3, so it has nothing to copy and must come out unchanged among
        // rows that do change.
        SessionFixture f({U"abcdefgh", U"ab", U"1234567"});
        // Something different is stored first, so the check below can tell a new snapshot from one
        // that was left alone.
        f.session.undoSnapshot.store(Lines{U"older"}, LineBreaks());
        const Outcome o = runCopyColumn(f.session, {c.s, c.e, c.t});
        if (c.message) {
            EXPECT_EQ(o, Outcome::Refused);
            EXPECT_EQ(f.host.texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(f.editor.view(), (Lines{U"abcdefgh", U"ab", U"1234567"}));
        } else {
            EXPECT_EQ(o, Outcome::Completed);
            EXPECT_EQ(f.editor.view(), (Lines{U"cdeabcdefgh", U"ab", U"3451234567"}));
            EXPECT_TRUE(f.host.boxes.empty());
        }
        // The snapshot is replaced before the checks, so Undo shows the text as it was.
        EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"abcdefgh", U"ab", U"1234567"}));
        EXPECT_FALSE(f.host.progressVisible);
    }

    SessionFixture empty;
    EXPECT_EQ(runCopyColumn(empty.session, {1, 2, 1}), Outcome::Completed);
    EXPECT_TRUE(empty.editor.view().empty());
}

TEST(CopyColumn, AStopLeavesTheTextAsItWas)
{
    SessionFixture f({U"abc", U"def", U"ghi"});
    // Raised at yield 1 of a three-row run, so that the stop comes after work has begun rather
    // than before it.
    f.host.raiseStopAtYield(f.session.stopRequest, 1);
    EXPECT_EQ(runCopyColumn(f.session, {1, 2, 1}), Outcome::Stopped);
    EXPECT_EQ(f.editor.view(), (Lines{U"abc", U"def", U"ghi"}));
    // Spelled out rather than taken from a constant, so a change of wording is noticed here.
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
}
