/*
 * Tests operations that choose lines by whether they hold an item from a list: delete or retain
 * lines, insert a block beside them, insert data within them, or replace them whole. The matcher
 * is tested first, then the functions that work on plain lines, then the runs on a session with
 * their refusals, stops, breaks and snapshots. Deleting and retaining also exist as a run over raw
 * UTF-8 bytes. The last tests hold that run to the result of decoding the text, filtering its
 * lines and encoding them again.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/lines/LinesPerData.h"
#include "ops/lines/Search.h"
#include "core/Pseudorandom.h"

using namespace tabulex;
using namespace tabulex::ops;

using Doc = tabulex::testing::SessionFixture;

// One item found anywhere in the line is enough. The overlapping items check that a failed item
// does not lose the start of another: in abcbcx the search leaves abcd at the second b, and must
// still find bcx from there.
TEST(DataList, MatchesAnyItemInOnePass)
{
    struct Case {
        Lines items;
        Line line;
        bool matches;
    };
    const std::vector<Case> cases = {
        {{U"abc"}, U"xxabcxx", true},
        {{U"abc"}, U"xxABCxx", false},  // letter case is significant
        {{U""}, U"anything", false},    // an empty item matches nothing
        {{}, U"anything", false},
        {{U"", U"b"}, U"abc", true},
        {{U"he", U"she", U"hers"}, U"ushers", true},
        {{U"abcd", U"bce"}, U"abce", true},  // the fail link from abc to bc finds bce
        {{U"abcd", U"bcx"}, U"abcbcx", true},
        {{U"abcd", U"bcx"}, U"abcbc", false},
        {{U"aaa"}, U"aabaa", false},
        {{U"aaa"}, U"abaaa", true},
        {{U"日本", U"é"}, U"x日本y", true},
        {{U"日本", U"é"}, U"日x本", false},
        {{U"$$del$$"}, U"a$$del$$b", true},
        {{U"x"}, U"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.line));
        EXPECT_EQ(DataList(c.items).matches(c.line), c.matches);
    }
}

TEST(DataList, AgreesWithOneSearchPerItem)
{
    // Pseudo-random items and lines over a small alphabet, so that overlaps are frequent.
    tabulex::testing::Pseudorandom next(7);
    // Gives 1 to maxLength letters from a to c. A word is never empty, and must not be: Line::find
    // reports an empty item at position 0, while DataList takes it as no match, so the two sides
    // would disagree.
    const auto word = [&](std::size_t maxLength) {
        Line w;
        const std::size_t n = 1 + next() % maxLength;
        for (std::size_t i = 0; i < n; ++i)
            w += static_cast<Char>(U'a' + next() % 3);
        return w;
    };
    for (int round = 0; round < 200; ++round) {
        Lines items;
        for (std::size_t i = 0, n = 1 + next() % 5; i < n; ++i)
            items.push_back(word(4));
        const Line line = word(12);
        // The reference answer: a plain search for each item, joined by "or".
        bool expected = false;
        for (const Line& item : items)
            expected = expected || line.find(item) != Line::npos;
        EXPECT_EQ(DataList(items).matches(line), expected) << toUtf8(line);
    }
}

TEST(DeleteLinesPerData, SelectsByFlagsFromEachLinesOwnText)
{
    const Lines doc = {U"x", U"abc1", U"y", U"abc2", U"z"};
    struct Case {
        bool retain;
        Side side;
        Lines items;
        Lines in;
        Lines out;
    };
    // The side says which line a match selects: the matching line, the one before it or the one
    // after it. Retain keeps exactly the lines that delete would remove. With "Before" and the
    // item abc, the lines x and y are selected, so deleting leaves abc1, abc2 and z. Several
    // matches may select neighbouring lines: in e, e, b with "After", the second e and b go and
    // the first e stays.
    const std::vector<Case> cases = {
        {false, Side::Same, {U"abc"}, doc, {U"x", U"y", U"z"}},
        {true, Side::Same, {U"abc"}, doc, {U"abc1", U"abc2"}},
        {false, Side::Before, {U"abc"}, doc, {U"abc1", U"abc2", U"z"}},
        {false, Side::After, {U"abc"}, doc, {U"x", U"abc1", U"abc2"}},
        {true, Side::After, {U"abc"}, doc, {U"y", U"z"}},
        {false, Side::Same, {U"ABC"}, doc, doc},
        // A match on the first line selects nothing with "Before", on the last nothing with "After".
        {false, Side::Before, {U"x"}, doc, doc},
        {false, Side::After, {U"z"}, doc, doc},
        // Two items in one line: the line comes back once.
        {true, Side::Same, {U"a", U"b"}, {U"ab", U"c"}, {U"ab"}},
        {true, Side::Same, {U"q"}, doc, {}},
        // Text that looks like a marker is ordinary text.
        {false, Side::Same, {U"abc"}, {U"$$del$$keep", U"abc"}, {U"$$del$$keep"}},
        {true, Side::Same, {U"keep"}, {U"$$del$$keep", U"other"}, {U"$$del$$keep"}},
        // "After" never cascades: only the line after a real match goes.
        {false, Side::After, {U"e"}, {U"e", U"a", U"b", U"c"}, {U"e", U"b", U"c"}},
        {false, Side::After, {U"e"}, {U"e", U"e", U"b"}, {U"e"}},
        {false, Side::Same, {U"a"}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.items.size()) + (c.retain ? " retain" : " delete"));
        Lines lines = c.in;
        ASSERT_TRUE(deleteLinesPerData(lines, {c.retain, c.side, c.items}));
        EXPECT_EQ(lines, c.out);
    }
}

TEST(DeleteLinesPerData, RetainedLinesComeBackWhole)
{
    // The item starts 5,000 characters into a line of 12,003, so a result cut short on either side
    // of the match would show.
    const Line longLine = Line(5000, U'x') + U"key" + Line(7000, U'y');
    Lines lines = {U"a", longLine, U"b"};
    ASSERT_TRUE(deleteLinesPerData(lines, {true, Side::Same, {U"key"}}));
    EXPECT_EQ(lines, Lines{longLine});
}

TEST(InsertLinesPerData, PutsTheBlockOnceBeforeOrAfterEachMatchingLine)
{
    struct Case {
        Lines block;
        bool before;
        Lines items;
        Lines out;
    };
    const Lines doc = {U"a1", U"b", U"a2"};
    // The block goes in whole and in its own order, on the chosen side of each match. An empty
    // string in the block is a real line, as the X followed by an empty line shows. An empty item
    // and an empty list match nothing and leave the document alone.
    const std::vector<Case> cases = {
        {{U"X"}, false, {U"a"}, {U"a1", U"X", U"b", U"a2", U"X"}},
        {{U"X"}, true, {U"a"}, {U"X", U"a1", U"b", U"X", U"a2"}},
        {{U"X", U"Y"}, true, {U"b"}, {U"a1", U"X", U"Y", U"b", U"a2"}},
        {{U"X", U""}, false, {U"2"}, {U"a1", U"b", U"a2", U"X", U""}},
        {{U""}, false, {U"a", U"1"}, {U"a1", U"", U"b", U"a2", U""}},  // once per line
        {{U"a"}, false, {U"a"}, {U"a1", U"a", U"b", U"a2", U"a"}},    // inserted lines are not tested
        {{U"X"}, false, {U""}, doc},
        {{U"X"}, false, {}, doc},
    };
    for (const Case& c : cases) {
        Lines lines = doc;
        ASSERT_TRUE(insertLinesPerData(lines, {c.block, c.before, c.items}));
        EXPECT_EQ(lines, c.out);
    }
}

// An empty field is one empty line, not no line, so it can insert a blank row. A break at the end
// adds an empty last line. The pair \r\n counts as one break; taken as two, it would put an empty
// line between X and Y.
TEST(InsertLinesPerData, FieldTextBecomesItsLines)
{
    EXPECT_EQ(fieldLines(U""), Lines{U""});
    EXPECT_EQ(fieldLines(U"X"), Lines{U"X"});
    EXPECT_EQ(fieldLines(U"X\n"), (Lines{U"X", U""}));
    EXPECT_EQ(fieldLines(U"X\r\nY\rZ"), (Lines{U"X", U"Y", U"Z"}));
}

TEST(InsertDataPerData, InsertsAtTheFirstOccurrencePlusTheOffset)
{
    struct Case {
        Line data, find;
        bool after;
        long long offset;
        Line in, out;
    };
    // The place is the start of the first occurrence, or its end when "after" is set, plus the
    // offset, held within the line. For cd in abcd, 2 - 10 becomes 0 and 4 + 10 becomes 4, the end
    // of the line. For b in abab with "after" and offset 1, the end is 2, so X goes in at 3 and
    // gives abaXb.
    const std::vector<Case> cases = {
        {U" ", U"=", true, 0, U"key=value", U"key= value"},
        {U" ", U"=", false, 0, U"key=value", U"key =value"},
        {U"X", U"cd", false, -10, U"abcd", U"Xabcd"},
        {U"X", U"cd", true, 10, U"abcd", U"abcdX"},
        {U"X", U"cd", true, 0, U"abcd", U"abcdX"},
        {U"X", U"b", false, -1, U"abab", U"Xabab"},  // first occurrence only
        {U"X", U"b", true, 1, U"abab", U"abaXb"},
        {U"", U"b", false, 0, U"abc", U"abc"},
        {U"X", U"", false, 0, U"abc", U"abc"},
        {U"X", U"B", false, 0, U"abc", U"abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in) + " " + std::to_string(c.offset));
        Line line = c.in;
        insertDataPerData(line, c.data, c.find, c.after, c.offset);
        EXPECT_EQ(line, c.out);
    }
}

TEST(Offset, SignedDigitsOnlyWithinTheIntegerRange)
{
    // An empty field means offset 0, while a bad one gives nullopt, so a caller can tell them
    // apart. The limits are symmetric: -2147483648 is refused although a 32-bit integer could hold
    // it. The twenty nines exceed 64 bits too, so a value that overflows while its digits are read
    // must also end as a refusal.
    EXPECT_EQ(parseOffset(""), 0);
    EXPECT_EQ(parseOffset("0"), 0);
    EXPECT_EQ(parseOffset("-3"), -3);
    EXPECT_EQ(parseOffset("007"), 7);
    EXPECT_EQ(parseOffset("2147483647"), 2147483647);
    EXPECT_EQ(parseOffset("-2147483647"), -2147483647);
    for (const char* bad : {"-", "--3", "+3", "3-", "1a", " 1", "2147483648", "-2147483648", "99999999999999999999"})
        EXPECT_EQ(parseOffset(bad), std::nullopt) << bad;
    EXPECT_EQ(invalidIntegerMessage("--3"), "'--3' is not a valid integer value");
}

TEST(InsertDataPerData, BadOffsetRefusesAtTheFirstMatchingRowOnly)
{
    // Two rows hold the item, yet one box is expected: the run ends at the first row that needs
    // the offset.
    Doc d({U"k=v", U"x", U"k=w"});
    int saves = 0;
    EXPECT_EQ(runInsertDataPerData(d.session, {U"X", U"=", false, "-"}, [&] { ++saves; }), Outcome::Refused);
    EXPECT_EQ(d.host.boxes, (std::vector<RecordingHost::Box>{{RecordingHost::Box::Error, "'-' is not a valid integer value"}}));
    EXPECT_EQ(d.editor.view(), (Lines{U"k=v", U"x", U"k=w"}));
    EXPECT_FALSE(d.host.progressVisible);
    EXPECT_EQ(saves, 0);

    // No row holds F: nothing reads the offset, and the run completes.
    d.host.boxes.clear();
    EXPECT_EQ(runInsertDataPerData(d.session, {U"X", U"#", false, "-"}, [&] { ++saves; }), Outcome::Completed);
    EXPECT_TRUE(d.host.boxes.empty());
    EXPECT_EQ(saves, 1);

    // A valid offset now changes both matching rows: the end of "=" is 2, plus 1 is 3, the end of
    // k=v. The row without a match stays as it is.
    EXPECT_EQ(runInsertDataPerData(d.session, {U"X", U"=", true, "1"}, [&] { ++saves; }), Outcome::Completed);
    EXPECT_EQ(d.editor.view(), (Lines{U"k=vX", U"x", U"k=wX"}));
    EXPECT_EQ(d.editor.caret(), (TextPosition{2, 0}));
}

TEST(ReplaceLinePerData, ReplacesMatchingRowsOfTheRangeWhole)
{
    // The fourth row matches as well but lies outside rows 1 to 3, so it must stay. Replacing with
    // an empty text leaves an empty row; the number of rows does not change.
    Doc d({U"DEBUG a", U"b", U"DEBUG c", U"DEBUG d"});
    d.session.rowRestraint.setAutoReset(false);
    d.session.rowRestraint.setFrom(1);
    d.session.rowRestraint.setTo(3);
    int saves = 0;
    EXPECT_EQ(runReplaceLinePerData(d.session, {U"DEBUG", U""}, [&] { ++saves; }), Outcome::Completed);
    EXPECT_EQ(d.editor.view(), (Lines{U"", U"b", U"", U"DEBUG d"}));
    EXPECT_EQ(saves, 1);
    // An empty item matches no row, not even the empty ones, and the run still completes.
    EXPECT_EQ(runReplaceLinePerData(d.session, {U"", U"new"}), Outcome::Completed);
    EXPECT_EQ(d.editor.view(), (Lines{U"", U"b", U"", U"DEBUG d"}));

    Doc one({U"DEBUG"});
    EXPECT_EQ(runReplaceLinePerData(one.session, {U"DEBUG", U"x"}, [&] { ++saves; }), Outcome::Refused);
    // The count is still 1: the run with the empty item was given no callback, and the refused run
    // on a single line does not call its own.
    EXPECT_EQ(saves, 1);
}

TEST(LinesPerData, StopLeavesTheDocumentAndEachLineKeepsItsBreak)
{
    const Lines doc = {U"a1", U"b", U"a2", U"c"};
    Doc d(doc);
    // The stop falls between rows, when a match has already been seen in a1; the half-made
    // selection must not reach the editor.
    d.host.raiseStopAtYield(d.session.stopRequest, 2);
    EXPECT_EQ(runDeleteLinesPerData(d.session, {false, Side::Same, {U"a"}}), Outcome::Stopped);
    EXPECT_EQ(d.editor.view(), doc);
    EXPECT_EQ(d.host.lastText(), "Processing stopped!");

    // Mixed breaks: the lines that stay keep theirs, inserted lines get the common one.
    DecodedText text = decodeText("a1\r\nb\na2\nc\n");
    MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
    MemorySurface sheet;
    RecordingHost host;
    Session s(editor, sheet, host);
    // Three of the four breaks are \n, so the new X gets \n although the line above it ends in
    // \r\n.
    EXPECT_EQ(runInsertLinesPerData(s, {{U"X"}, true, {U"b"}}), Outcome::Completed);
    EXPECT_EQ(encodeText(editor.view(), editor.breaks(), TextFormat{}), "a1\r\nX\nb\na2\nc\n");
    // The line before b is now the inserted X, so deleting it must give back the first text byte
    // for byte.
    EXPECT_EQ(runDeleteLinesPerData(s, {false, Side::Before, {U"b"}}), Outcome::Completed);
    EXPECT_EQ(encodeText(editor.view(), editor.breaks(), TextFormat{}), "a1\r\nb\na2\nc\n");
}

TEST(LinesPerData, FlagsAndSnapshotFollowTheirFrameVariants)
{
    Doc d({U"a", U"b"});
    int busySeen = -1;
    // Wraps the fixture's change handler to see the busy flag at the moment of the write. The old
    // handler is copied into the capture before the assignment replaces it, and is still called,
    // so what it does on a change keeps happening.
    d.editor.onChanged = [&, handling = d.editor.onChanged] {
        busySeen = d.session.busyFlag;
        handling();
    };
    EXPECT_EQ(runDeleteLinesPerData(d.session, {false, Side::Same, {U"a"}}), Outcome::Completed);
    EXPECT_EQ(d.session.undoSnapshot.lines(), (Lines{U"a", U"b"}));
    EXPECT_EQ(d.session.busyFlag, 0);
    EXPECT_TRUE(d.session.textChanged);
    // Cleared by hand, so that the check below proves the second run sets it again and does not
    // just find it left over from the first.
    d.session.textChanged = false;
    EXPECT_EQ(runInsertLinesPerData(d.session, {{U"X"}, false, {U"b"}}), Outcome::Completed);
    EXPECT_EQ(busySeen, 0);  // unflagged: the write-back is a change of the document
    EXPECT_TRUE(d.session.textChanged);
    // Each run takes its own snapshot: this one holds the document after the deletion, not the
    // first text.
    EXPECT_EQ(d.session.undoSnapshot.lines(), Lines{U"b"});
    EXPECT_EQ(d.editor.view(), (Lines{U"b", U"X"}));
}

namespace {

// Delete/Retain Lines Per Data over the decoded lines, encoded again as the command line does.
std::string filteredOverLines(const std::string& bytes, const DeleteLinesPerDataParams& p)
{
    // The lines and breaks are moved into the surface, while the format stays in this object and
    // is needed for the encoding at the end.
    DecodedText text = decodeText(bytes);
    MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
    MemorySurface sheet;
    RecordingHost host;
    Session s(editor, sheet, host);
    EXPECT_EQ(runDeleteLinesPerData(s, p), Outcome::Completed);
    return encodeText(editor.view(), editor.breaks(), text.format);
}

// Runs the same filter directly on the bytes. The output arrives in pieces, which are copied into
// one string during the callback, so that the whole can be compared with the result of the lines
// run.
std::string filteredOverBytes(std::string_view bytes, const DeleteLinesPerDataParams& p)
{
    std::string out;
    deleteLinesPerDataUtf8(bytes, p, [&](std::string_view piece) { out += piece; });
    return out;
}

}  // namespace

TEST(DeleteLinesPerDataOverBytes, GivesWhatTheLinesGive)
{
    // Texts of numbered (so unequal) lines over a small alphabet with every kind of break, with
    // and without a final one; items of up to three letters, also a character beyond ASCII.
    tabulex::testing::Pseudorandom next(11);
    const char* letters[] = {"a", "b", "\xC3\xA9"};
    const char* breaks[] = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        // From no rows to six, so the empty text is among the inputs.
        const int rows = static_cast<int>(next() % 7);
        for (int r = 0; r < rows; ++r) {
            for (unsigned i = 0, n = next() % 5; i < n; ++i)
                text += letters[next() % 3];
            // The number also keeps each line from being empty. Without it, a line ending in \r
            // followed by an empty one ending in \n would read as a single \r\n, and the text
            // would have fewer lines than were built.
            text += std::to_string(r);
            // A line with another after it needs a break; the last one gets a break about half of
            // the time.
            if (r + 1 < rows || next() % 2)
                text += breaks[next() % 3];
        }
        DeleteLinesPerDataParams p;
        p.retain = next() % 2;
        // The numbers 0 to 2 reach all three sides as long as the enumeration counts from 0
        // without gaps; a change there needs a change here.
        p.side = static_cast<Side>(next() % 3);
        // No item, one or two. The list may be empty, but an item itself has at least one letter.
        for (unsigned i = 0, n = next() % 3; i < n; ++i) {
            std::string item;
            for (unsigned k = 0, m = 1 + next() % 3; k < m; ++k)
                item += letters[next() % 3];
            p.items.push_back(fromUtf8(item));
        }
        SCOPED_TRACE(::testing::Message() << "text '" << text << "' retain " << p.retain << " side "
                                          << static_cast<int>(p.side) << " items " << p.items.size());
        EXPECT_EQ(filteredOverBytes(text, p), filteredOverLines(text, p));
    }
}

TEST(DeleteLinesPerDataOverBytes, KeptLinesKeepTheirOwnBreaksAndLongTextsGoOutWhole)
{
    // Equal lines with different breaks: each kept one keeps its own.
    EXPECT_EQ(filteredOverBytes("x\r\na\nx\nb\n", {false, Side::Before, {U"a"}}), "a\nx\nb\n");
    // When the last line goes, the break in front of it goes too, so a text without a final break
    // still has none.
    EXPECT_EQ(filteredOverBytes("a\nb", {false, Side::Same, {U"b"}}), "a");
    EXPECT_EQ(filteredOverBytes("", {true, Side::Same, {U"a"}}), "");

    // More than one gathered block, alternate lines kept.
    std::string text, kept;
    // The text comes to about 229,000 bytes, and since every second line is dropped, no two kept
    // lines are neighbours in the input.
    for (int i = 0; i < 20000; ++i) {
        const std::string line = (i % 2 ? "keep " : "drop ") + std::to_string(i) + "\r\n";
        text += line;
        if (i % 2)
            kept += line;
    }
    EXPECT_EQ(filteredOverBytes(text, {false, Side::Same, {U"drop"}}), kept);
    // Without items nothing is selected, so retaining gives an empty text and the deletion below
    // gives the input unchanged.
    EXPECT_EQ(filteredOverBytes(text, {true, Side::Same, {}}), "");
    EXPECT_EQ(filteredOverBytes(text, {false, Side::Same, {}}), text);
}

// The two x lines differ in nothing but their breaks, so a run that looked up a kept line's break
// by its text could return the wrong one. Both ways of filtering are held to the same written
// result, not merely to each other.
TEST(DeleteLinesPerData, EqualLinesWithOtherBreaksKeepTheirOwn)
{
    // A line chosen by its neighbour: of two equal lines one goes and one stays, and the one
    // that stays keeps its own break, as the bytes run gives it.
    const struct {
        std::string text;
        DeleteLinesPerDataParams p;
        std::string kept;
    } cases[] = {
        {"x\r\na\nx\nb\n", {false, Side::Before, {U"a"}}, "a\nx\nb\n"},
        {"a\nx\r\nx\nb\n", {false, Side::After, {U"a"}}, "a\nx\nb\n"},
        {"x\r\na\nx\nb\n", {true, Side::After, {U"a"}}, "x\n"},
        {"x\r\nx\na\nb\n", {true, Side::Before, {U"a"}}, "x\n"},
        // Without a final break the last line kept has none.
        {"x\r\na\nx\nb", {true, Side::After, {U"a"}}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(filteredOverLines(c.text, c.p), c.kept);
        EXPECT_EQ(filteredOverBytes(c.text, c.p), c.kept);
    }
}

TEST(DeleteLinesPerDataOverBytes, AStopThrows)
{
    // The last argument is asked whether to go on. Its "false" ends the bytes run with an
    // exception, where the runs on a session return Outcome::Stopped. The text is 200,000 empty
    // lines, long enough for the question to be asked on the way.
    const std::string text(200000, '\n');
    EXPECT_THROW(deleteLinesPerDataUtf8(text, {}, [](std::string_view) {}, [] { return false; }), Interrupted);
}
