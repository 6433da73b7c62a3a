/*
 * Checks the line functions that number duplicate lines, strip such numbers and drop blank lines,
 * first on plain lists and then through a session. The list functions change their argument in
 * place. In the session the three operations run one after another on the same document, each
 * starting from the result of the one before, and they ignore the row restraint.
 */
#include <gtest/gtest.h>

#include "core/RecordingHost.h"
#include "ops/lines/Duplicates.h"

using namespace tabulex;
using namespace tabulex::ops;

TEST(MarkDuplicateLines, NumbersGroupsInTheOrderOfTheirFirstLines)
{
    struct Case {
        bool squeeze;
        Lines in, out;
    };
    // Lines without a partner stay unnumbered, and numbers go only to real groups: plum gets none.
    // Lines with an empty key never form a group. Squeezing reduces inner runs of blanks to one
    // before comparing and also rewrites lines that have no duplicate, as "c   d" shows.
    const std::vector<Case> cases = {
        {false,
         {U"apple", U"pear", U"apple", U"plum", U"pear", U"apple"},
         {U"1-->apple", U"2-->pear", U"1-->apple", U"plum", U"2-->pear", U"1-->apple"}},
        {false, {U"apple", U"Apple"}, {U"apple", U"Apple"}},
        // Keys are trimmed of blanks and control characters; members take the first one's text.
        {false, {U"pear  ", U"\tpear", U"x"}, {U"1-->pear  ", U"1-->pear  ", U"x"}},
        {false, {U"", U"  ", U"", U"\t"}, {U"", U"  ", U"", U"\t"}},
        {false, {U"a  b", U"a b"}, {U"a  b", U"a b"}},
        {true, {U"a  b", U"a b", U"c   d"}, {U"1-->a b", U"1-->a b", U"c d"}},
        // A line that already looks like a marker is an ordinary line.
        {false, {U"1-->x", U"x", U"x"}, {U"1-->x", U"1-->x", U"1-->x"}},
        {false, {}, {}},
    };
    for (const Case& c : cases) {
        Lines lines = c.in;
        ASSERT_TRUE(markDuplicateLines(lines, c.squeeze));
        EXPECT_EQ(lines, c.out);
    }
}

TEST(MarkDuplicateLines, ManyGroupsGetDistinctNumbers)
{
    Lines lines;
    for (int copy = 0; copy < 3; ++copy)
        for (int i = 0; i < 1000; ++i)
            lines.push_back(U"w" + fromUtf8(std::to_string(i)));
    ASSERT_TRUE(markDuplicateLines(lines, false));
    EXPECT_EQ(lines[0], U"1-->w0");
    // Numbers are written without padding, and the third copy at index 2999 shares the number of
    // the first.
    EXPECT_EQ(lines[999], U"1000-->w999");
    EXPECT_EQ(lines[2999], U"1000-->w999");
}

TEST(RemoveMarkers, RemovesOnlyAMarkerAtTheStartOfALine)
{
    // A marker needs at least one digit directly before the arrow. Only one is removed per call,
    // so 007-->1-->z keeps 1-->z.
    const std::vector<std::pair<Line, Line>> cases = {
        {U"12-->text", U"text"}, {U"1-->", U""}, {U"a --> b", U"a --> b"}, {U"-->x", U"-->x"},
        {U"1->x", U"1->x"},      {U"x1-->y", U"x1-->y"}, {U"007-->1-->z", U"1-->z"}, {U"", U""},
    };
    for (const auto& [in, out] : cases) {
        Line line = in;
        removeMarker(line);
        EXPECT_EQ(line, out) << toUtf8(in);
    }
}

TEST(RemoveBlankLines, KeepsLinesWithAnythingButBlanks)
{
    // Built with a count because a literal of NULs would end at its first character. Blank here
    // means empty, spaces or NULs; a TAB or a no-break space keeps the line, although a TAB is
    // trimmed when duplicates are compared.
    Lines lines = {U"a", U"", U"     ", Line(3, U'\0'), U"\t", U"b", U" \u00A0"};
    ASSERT_TRUE(removeBlankLines(lines));
    EXPECT_EQ(lines, (Lines{U"a", U"\t", U"b", U" \u00A0"}));
    Lines blanks = {U"", U" "};
    ASSERT_TRUE(removeBlankLines(blanks));
    EXPECT_TRUE(blanks.empty());
}

TEST(DuplicateAndBlankLines, RunInTheWholeDocumentAndStopCleanly)
{
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    Session s(editor, sheet, host);
    const Lines doc = {U"x", U"", U"x", U"3-->y"};
    editor.setLines(doc);
    s.rowRestraint.setAutoReset(false);
    // A restraint starting at row 3 would leave out the first x, and then no pair would be found.
    s.rowRestraint.setFrom(3);  // no restraint is read
    host.raiseStopAtYield(s.stopRequest, 1);
    EXPECT_EQ(runMarkDuplicateLines(s, false), Outcome::Stopped);
    EXPECT_EQ(editor.view(), doc);
    // The same call now completes, so the earlier stop does not linger.
    EXPECT_EQ(runMarkDuplicateLines(s, false), Outcome::Completed);
    EXPECT_EQ(editor.view(), (Lines{U"1-->x", U"", U"1-->x", U"3-->y"}));
    EXPECT_EQ(runRemoveMarkers(s), Outcome::Completed);
    // The 3--> that was part of the original text goes too, because it cannot be told from a
    // generated marker.
    EXPECT_EQ(editor.view(), (Lines{U"x", U"", U"x", U"y"}));
    EXPECT_EQ(runRemoveBlankLines(s), Outcome::Completed);
    EXPECT_EQ(editor.view(), (Lines{U"x", U"x", U"y"}));
    EXPECT_EQ(s.rowRestraint.from(), 3);
    // The snapshot holds the text before the last operation only, with the blank line still in it.
    EXPECT_EQ(s.undoSnapshot.lines(), (Lines{U"x", U"", U"x", U"y"}));
}
