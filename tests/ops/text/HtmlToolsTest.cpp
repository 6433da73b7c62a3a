/*
 * Pins down tag deletion and realignment of text pasted from HTML on three levels: on plain lines,
 * through the commands of a session with an editor and a recording host, and on a row view that
 * feeds a row builder. The first two tests are tables of input and expected lines. The middle ones
 * check messages, the undo snapshot, stops and the line break of each resulting row. The last one
 * takes the line versions as the reference for the row versions on random texts, so both must
 * follow the same rules.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/Fixture.h"
#include "ops/text/HtmlTools.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::SessionFixture;

TEST(HtmlTools, DeleteTags)
{
    struct Case {
        const char* name;
        Lines in, out;
    };
    // A tag runs from a < to the first > after it, even lines later, and everything between goes,
    // breaks included. So "Price < 5" and "<b>x" become "Price x", while in "<i>Price < 5" the
    // second < has no > after it and stays. In "a<x<y>z>b" the tag ends at the > after y, which
    // leaves "z>b".
    const std::vector<Case> cases = {
        {"tags in a line", {U"a<b>c</b>d"}, {U"acd"}},
        {"a stray > stays and the tags after it go", {U"x > y <b> z"}, {U"x > y  z"}},
        {"a < without > after it ends the deletion", {U"<i>Price < 5", U"x"}, {U"Price < 5", U"x"}},
        {"a < with a > lines later opens a tag", {U"Price < 5", U"<b>x"}, {U"Price x"}},
        {"no > at all", {U"a < b", U"<c"}, {U"a < b", U"<c"}},
        {"a tag over lines joins them", {U"one <a", U"href=x>two", U"three"}, {U"one two", U"three"}},
        {"a tag over three lines", {U"a<", U"", U">b", U"c"}, {U"ab", U"c"}},
        {"a < inside a tag is part of it", {U"a<x<y>z>b"}, {U"az>b"}},
        {"a line left empty stays", {U"<p>", U"x"}, {U"", U"x"}},
        {"foreign characters pass", {U"é<ß>Ø\u00a0"}, {U"éØ\u00a0"}},
        {"no lines", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.in;
        // True means that the pass ran to its end, not that a tag was found: the cases with
        // nothing to delete expect it too.
        EXPECT_TRUE(deleteHtmlTags(lines));
        EXPECT_EQ(lines, c.out);
    }
}

TEST(HtmlTools, RealignLaysTheLinesOverOneAnother)
{
    struct Case {
        const char* name;
        Lines in;
        Lines appended;
        bool overlaid;
    };
    // This line is 203 characters wide and the z laid over it stands at column 250, so 47 blanks
    // fill the gap.
    const Line wide = Line(200, U'a') + U"END";
    // A line is laid at its own indentation over the result line so far. Age is indented by 7 and
    // City by 14, so both join Name; Joe, back at column 0, starts the next result line. Trailing
    // characters are cut from the finished line only: the blank and TAB after "a" stay because b
    // lands behind them.
    const std::vector<Case> cases = {
        {"a table, cell per line",
         {U"Name", U"       Age", U"              City", U"Joe", U"       30", U"              Rome"},
         {U"Name   Age    City", U"Joe    30     Rome"},
         false},
        {"overlapping characters: the later wins", {U"abc", U" xy"}, {U"axy"}, true},
        {"an empty line always starts a new result", {U"a", U"", U"  b"}, {U"a", U"  b"}, false},
        {"a TAB is a character of the indentation", {U"  x", U"\ty"}, {U"  x", U"\ty"}, false},
        {"trailing control characters go", {U"a \t", U"   b\x01  "}, {U"a \tb"}, false},
        {"a line wider than 178 columns is kept whole", {wide, Line(250, U' ') + U"z"},
         {wide + Line(47, U' ') + U"z"}, false},
        {"lines of blanks only", {U"   ", U"  "}, {U"", U""}, false},
        {"no lines", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.in;
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool overlaid = !c.overlaid;
        EXPECT_TRUE(htmlRealign(lines, overlaid));
        // The result goes below the input, which stays as it was.
        Lines expected = c.in;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(overlaid, c.overlaid);
    }
}

TEST(HtmlTools, RunsWarnAfterTheWriteAndStopsLeaveTheText)
{
    {
        SessionFixture f({U"abc", U" xy"});
        EXPECT_EQ(runHtmlRealign(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), (Lines{U"abc", U" xy", U"axy"}));
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kOverlaidMessage});
        // The snapshot holds the text from before the result was added.
        EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"abc", U" xy"}));
        EXPECT_TRUE(f.session.textChanged);
    }
    {
        SessionFixture f({U"<a", U">b"});
        EXPECT_EQ(runDeleteHtmlTags(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), Lines{U"b"});
        EXPECT_TRUE(f.host.boxes.empty());
    }
    const Lines text(40, U"a<b>c");
    for (auto run : {runDeleteHtmlTags, runHtmlRealign}) {
        SessionFixture f(text);
        // The request comes while the command is under way; the editor must still show the whole
        // old text afterwards.
        f.host.raiseStopAtYield(f.session.stopRequest, 10);
        EXPECT_EQ(run(f.session), Outcome::Stopped);
        EXPECT_EQ(f.editor.view(), text);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});
    }
}

TEST(HtmlTools, OverTheRowsEachRowKeepsItsOwnBreak)
{
    using B = LineBreak;
    const auto text = [](Lines lines, std::vector<LineBreak> kinds) {
        return TextLines{std::move(lines), LineBreaks::fromKinds(std::move(kinds), B::CrLf)};
    };
    {
        // Untouched and tag-deleted rows keep their breaks; a row a tag joined is a new row.
        SessionFixture f;
        f.editor.setText(text({U"a<b>c", U"x", U"one <a", U"href=x>two", U"three"}, {B::Lf, B::Cr, B::CrLf, B::Lf, B::Cr}));
        EXPECT_EQ(runDeleteHtmlTags(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), (Lines{U"ac", U"x", U"one two", U"three"}));
        EXPECT_EQ(f.editor.breaks(), LineBreaks::fromKinds({B::Lf, B::Cr, B::CrLf, B::Cr}, B::CrLf));
    }
    {
        // A joined row with the text of an input row of an uncommon break takes that break.
        SessionFixture f;
        f.editor.setText(text({U"a<t", U">b", U"ab", U"c"}, {B::Lf, B::Lf, B::Cr, B::Lf}));
        EXPECT_EQ(runDeleteHtmlTags(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), (Lines{U"ab", U"ab", U"c"}));
        // Both sources of the joined "ab" end in Lf and the common break is CrLf, yet it gets Cr,
        // from the third input row, which reads "ab" as well.
        EXPECT_EQ(f.editor.breaks(), LineBreaks::fromKinds({B::Cr, B::Cr, B::Lf}, B::CrLf));
    }
    {
        // The rows stay with their breaks; the result lines after them get the common break.
        SessionFixture f;
        f.editor.setText(text({U"abc", U" xy", U"q"}, {B::Lf, B::Cr, B::CrLf}));
        EXPECT_EQ(runHtmlRealign(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), (Lines{U"abc", U" xy", U"q", U"axy", U"q"}));
        EXPECT_EQ(f.editor.breaks(), LineBreaks::fromKinds({B::Lf, B::Cr, B::CrLf, B::CrLf, B::CrLf}, B::CrLf));
    }
}

TEST(HtmlTools, TheRowsGiveWhatTheLinesGive)
{
    std::mt19937 random(5);
    const std::u32string_view pieces[] = {U"a", U" ", U"<", U">", U"<b>", U"\u00e9", U"  x"};
    for (int round = 0; round < 500; ++round) {
        // Between no lines and six, each of up to five pieces, so empty texts and empty lines come
        // up too.
        Lines lines(random() % 7);
        for (Line& line : lines)
            for (int k = static_cast<int>(random() % 6); k > 0; --k)
                line += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::PrintToString(utf8WithLineBreaks(lines, LineBreaks(LineBreak::Lf))));
        const LineBreaks breaks(LineBreak::Lf);
        const LinesRowView rows(lines, breaks, true);
        const auto linesOf = [](RowBuilder& b) { return textLinesFromUtf8(b.take(), LineBreak::Lf).lines; };
        RowBuilder deleted(LineBreak::Lf);
        ASSERT_TRUE(deleteHtmlTags(rows, deleted));
        Lines expected = lines;
        ASSERT_TRUE(deleteHtmlTags(expected));
        EXPECT_EQ(linesOf(deleted), expected);
        RowBuilder laid(LineBreak::Lf);
        // The opposite starting values make the comparison below fail if neither version sets its
        // flag.
        bool overlaidRows = false, overlaidLines = true;
        ASSERT_TRUE(htmlRealign(rows, laid, overlaidRows));
        expected = lines;
        ASSERT_TRUE(htmlRealign(expected, overlaidLines));
        EXPECT_EQ(linesOf(laid), expected);
        EXPECT_EQ(overlaidRows, overlaidLines);
    }
}
