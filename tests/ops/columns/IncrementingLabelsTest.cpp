/*
 * Checks the labels put into rows: numbers that count up from a first value, and letters that run
 * from A over AA to ZZZ and beyond. Two tests take the parts alone, one placing a label in a row
 * and one stepping the letter counter; the rest run the whole operation on a session and look at
 * the rows, the caret, the message boxes and the line breaks. The rows worked on come from the
 * session's row restraint, which a test sets before the run when it wants less than the whole
 * document.
 */
#include <gtest/gtest.h>

#include "core/Fixture.h"
#include "ops/columns/IncrementingLabels.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

namespace {

// In an empty row the label is the whole row, so a test can compare labels directly.
Lines blankRows(std::size_t n) { return Lines(n, Line()); }

}  // namespace

// Columns count from 1, and a column beyond the end means the end: at 10 in abcd the label is
// appended with no blanks between. Replacing removes up to that many characters from the column
// on, then inserts the label, whatever its own length: 3 at column 5 of abcdef removes only ef and
// gives abcd7.
TEST(PutLabel, InsertsOrReplacesAtTheColumn)
{
    struct Case {
        long long at;
        std::optional<long long> replace;
        Line in, out;
    };
    const std::vector<Case> cases = {
        {1, std::nullopt, U"abc", U"7abc"},   {2, std::nullopt, U"abc", U"a7bc"},
        {4, std::nullopt, U"abc", U"abc7"},   {10, std::nullopt, U"abcd", U"abcd7"},
        {1, 3, U"abcdef", U"7def"},           {1, 0, U"abcdef", U"7abcdef"},
        {5, 3, U"abcdef", U"abcd7"},          {7, 3, U"abcdef", U"abcdef7"},
        {9, 3, U"abcdef", U"abcdef7"},        {2, 100, U"abcdef", U"a7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in) + " at " + std::to_string(c.at));
        Line l = c.in;
        putLabel(l, U"7", c.at, c.replace);
        EXPECT_EQ(l, c.out);
    }
}

// Without parameters the count starts at 1, in column 1, on every row.
TEST(InsertNumbers, LabelsEveryNthRowOfTheRange)
{
    SessionFixture f({U"a", U"b", U"c"});
    EXPECT_EQ(runInsertNumbers(f.session, {}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"1a", U"2b", U"3c"}));
    // Rows and columns of a position count from 0, so this is the start of the third row, the last
    // one of the range.
    EXPECT_EQ(f.editor.caret(), (TextPosition{2, 0}));

    SessionFixture ten(blankRows(10));
    // In order: first number, column, every how many rows, characters to replace, symmetrical. The
    // number grows by one for each label, not for each row, so 8 on every second row is followed
    // by 9 two rows down.
    EXPECT_EQ(runInsertNumbers(ten.session, {8, 1, 2, std::nullopt, false}), Outcome::Completed);
    EXPECT_EQ(ten.editor.view(), (Lines{U"8", U"", U"9", U"", U"10", U"", U"11", U"", U"12", U""}));

    SessionFixture range(blankRows(8));
    restrain(range, 3, 6);
    EXPECT_EQ(runInsertNumbers(range.session, {0, 1, 1, std::nullopt, false}), Outcome::Completed);
    EXPECT_EQ(range.editor.view(), (Lines{U"", U"", U"0", U"1", U"2", U"3", U"", U""}));
    // Row 6 of the document, the last of the range, not the last of the text.
    EXPECT_EQ(range.editor.caret(), (TextPosition{5, 0}));
}

// The width is the number of digits in the count of rows, not in the largest label: 100 rows with
// every tenth labelled need labels only up to 10, yet get three digits. It is a minimum, so twelve
// rows from 998 go on to 1000 uncut, and 998 is not padded to four digits.
TEST(InsertNumbers, SymmetricalWidthComesFromTheRowsInTheRange)
{
    struct Case {
        const char* name;
        std::size_t rows;
        long long first, every;
        std::vector<std::pair<std::size_t, Line>> expected;  // row index, its label
    };
    const std::vector<Case> cases = {
        {"150 rows: three digits", 150, 1, 1, {{0, U"001"}, {98, U"099"}, {149, U"150"}}},
        {"12 rows from 998: nothing padded, nothing cut", 12, 998, 1, {{0, U"998"}, {2, U"1000"}, {11, U"1009"}}},
        {"100 rows every 10: three digits for ten labels", 100, 1, 10, {{0, U"001"}, {10, U"002"}, {90, U"010"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(blankRows(c.rows));
        EXPECT_EQ(runInsertNumbers(f.session, {c.first, 1, c.every, std::nullopt, true}), Outcome::Completed);
        for (const auto& [row, label] : c.expected)
            EXPECT_EQ(f.editor.view()[row], label) << row;
    }
}

TEST(InsertNumbers, ReplaceModeRemovesCharactersFirst)
{
    SessionFixture f({U"abcdef", U"ab"});
    EXPECT_EQ(runInsertNumbers(f.session, {7, 1, 1, 3, false}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"7def", U"8"}));
}

// A zero in a field is reported ahead of a document too short for a range, so P = 0 on one line
// gives the column message. Letters accept n = 0, and there only the single line is refused.
TEST(IncrementingLabels, RefusalsComeBeforeTheRowRange)
{
    struct Case {
        const char* name;
        Lines lines;
        bool letters;
        long long at, every;
        // One of the program's message constants itself, which is what the comparison with
        // kRestraintMessage below relies on.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"numbers, n = 0", blankRows(3), false, 1, 0, kZeroColumnRowMessage},
        {"numbers, P = 0", blankRows(3), false, 0, 1, kZeroColumnRowMessage},
        {"numbers, P = 0 on one line", blankRows(1), false, 0, 1, kZeroColumnRowMessage},
        {"numbers, one line", blankRows(1), false, 1, 1, kRestraintMessage},
        {"letters, P = 0 on one line", blankRows(1), true, 0, 1, kZeroColumnMessage},
        {"letters, one line", blankRows(1), true, 1, 0, kRestraintMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.lines);
        const Outcome o = c.letters ? runInsertLetters(f.session, {c.at, c.every, std::nullopt, true})
                                    : runInsertNumbers(f.session, {1, c.at, c.every, std::nullopt, false});
        EXPECT_EQ(o, Outcome::Refused);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(f.editor.view(), c.lines);
        EXPECT_EQ(f.session.busyFlag, 0);
        // A field refusal leaves the Row/To fields as they were.
        if (c.message != kRestraintMessage) {
            EXPECT_EQ(f.session.rowRestraint.to(), 0);
        }
    }
}

// One, two and three letters give 26 + 676 + 17,576 = 18,278 labels. After ZZZ the last two
// letters start again at AA and the first moves on to the next character code, [ after Z and {
// after z, each lasting 676 labels.
TEST(LetterCounter, CountsThroughThreeLettersAndThenPastZ)
{
    LetterCounter counter(true);
    std::vector<Line> labels;
    bool passed = false;
    long long firstPass = 0;
    // Ends on the label where the first letter changes a second time, from [ to the backslash.
    for (long long i = 1; i <= 18279 + 676; ++i) {
        // The counter starts in front of A, so it has to advance before the first label is read.
        // Only the first true result is recorded.
        if (counter.advance() && !passed) {
            passed = true;
            firstPass = i;
        }
        labels.push_back(counter.label());
    }
    EXPECT_EQ(labels[0], U"A");
    EXPECT_EQ(labels[25], U"Z");
    EXPECT_EQ(labels[26], U"AA");
    EXPECT_EQ(labels[29], U"AD");
    EXPECT_EQ(labels[701], U"ZZ");
    EXPECT_EQ(labels[702], U"AAA");
    EXPECT_EQ(labels[18277], U"ZZZ");
    EXPECT_EQ(labels[18278], U"[AA");
    EXPECT_EQ(labels[18279], U"[AB");
    EXPECT_EQ(labels[18278 + 676], U"\\AA");
    // Counted from 1, so this is the label at index 18278, the first one past ZZZ.
    EXPECT_EQ(firstPass, 18279);

    LetterCounter small(false);
    for (int i = 0; i < 18279; ++i)
        small.advance();
    EXPECT_EQ(small.label(), U"{aa");
}

TEST(LetterCounter, NeverProducesAControlCharacter)
{
    // Past '~' the first letter skips U+007F .. U+009F.
    LetterCounter counter(false);
    // Matches no letter, so the first label of three letters is taken as a change.
    Char previous = 0;
    while (true) {
        counter.advance();
        const Line l = counter.label();
        // Shorter labels are passed over, as their first letters run through the alphabet as well.
        // The loop ends only when the first letter changes from '~', so each change before that is
        // remembered.
        if (l.size() == 3 && l[0] != previous) {
            if (previous == U'~') {
                EXPECT_EQ(l[0], U'\u00A0');
                break;
            }
            previous = l[0];
        }
    }
}

TEST(InsertLetters, LabelsRowsAndWarnsOnceAfterZZZ)
{
    SessionFixture f(blankRows(30));
    EXPECT_EQ(runInsertLetters(f.session, {1, 1, std::nullopt, true}), Outcome::Completed);
    EXPECT_EQ(f.editor.view()[0], U"A");
    EXPECT_EQ(f.editor.view()[25], U"Z");
    EXPECT_EQ(f.editor.view()[29], U"AD");

    SessionFixture small({U"x", U"y", U"z"});
    EXPECT_EQ(runInsertLetters(small.session, {2, 1, std::nullopt, false}), Outcome::Completed);
    EXPECT_EQ(small.editor.view(), (Lines{U"xa", U"yb", U"zc"}));

    // An n of 0 labels the first row only; the same value is refused for numbers.
    SessionFixture once({U"x", U"y", U"z"});
    EXPECT_EQ(runInsertLetters(once.session, {1, 0, std::nullopt, true}), Outcome::Completed);
    EXPECT_EQ(once.editor.view(), (Lines{U"Ax", U"y", U"z"}));

    // 18,278 labels up to ZZZ, then 2,000 more: the box comes once and the run completes.
    SessionFixture many(blankRows(20278));
    // Replacing 3 characters in empty rows removes nothing, so the labels stand alone.
    EXPECT_EQ(runInsertLetters(many.session, {1, 1, 3, true}), Outcome::Completed);
    EXPECT_EQ(many.host.texts(), std::vector<std::string>{kThreeLevelMessage});
    EXPECT_EQ(many.editor.view()[18277], U"ZZZ");
    EXPECT_EQ(many.editor.view()[18278], U"[AA");
    // 1,999 is 2 x 676 + 647, which moves [ on by two to ]; 647 is 24 x 26 + 23, which gives Y and
    // X.
    EXPECT_EQ(many.editor.view()[20277], U"]YX");  // 1,999 labels after [AA
}

// Labels made before the stop do not reach the document.
TEST(IncrementingLabels, StopLeavesTheDocumentAndRowsKeepTheirBreaks)
{
    SessionFixture f(blankRows(5));
    f.host.raiseStopAtYield(f.session.stopRequest, 3);
    EXPECT_EQ(runInsertNumbers(f.session, {}), Outcome::Stopped);
    EXPECT_EQ(f.editor.view(), blankRows(5));
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});

    SessionFixture mixed;
    mixed.editor.setText({{U"a", U"b"}, LineBreaks::fromKinds({LineBreak::Cr, LineBreak::Lf}, LineBreak::Lf)});
    EXPECT_EQ(runInsertLetters(mixed.session, {1, 1, std::nullopt, true}), Outcome::Completed);
    EXPECT_EQ(mixed.editor.view(), (Lines{U"Aa", U"Bb"}));
    EXPECT_EQ(mixed.editor.breaks().at(0), LineBreak::Cr);
}

// The count starts at the first row of the range, not of the text, so b gets 1.
TEST(IncrementingLabels, RowsOutsideTheRangeAreCopiedAndTheTextKeepsItsEnd)
{
    // To beyond the last row is the last row; the text ends without a break.
    SessionFixture f;
    f.editor.restoreText("a\rb\nc\r\nd\n", false, {});
    restrain(f, 2, 99);
    EXPECT_EQ(runInsertNumbers(f.session, {}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"a", U"1b", U"2c", U"3d"}));
    // The run writes the corrected To back into the session's restraint: 99 becomes 4.
    EXPECT_EQ(f.session.rowRestraint.to(), 4);
    const std::vector<LineBreak> breaks = {LineBreak::Cr, LineBreak::Lf, LineBreak::CrLf};
    for (std::size_t i = 0; i < breaks.size(); ++i)
        EXPECT_EQ(f.editor.breaks().at(i), breaks[i]) << i;
    EXPECT_FALSE(f.editor.finalBreak());
}
