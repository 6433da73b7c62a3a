/*
 * Checks the routines for letter case, blanks, character classes and counting, first on single
 * lines and then as runs on a session. Letters, digits and specials mean ASCII only, so accented
 * letters and other scripts pass through unchanged. The runs add what surrounds the work: the undo
 * snapshot, the changed flag, the busy flag, the caret, messages and stopping. Only the trimming
 * of leading and trailing blanks limits itself to the restrained rows; the other editing runs work
 * on the whole document.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "core/Fixture.h"
#include "ops/text/CharacterRoutines.h"

using namespace tabulex;
using namespace tabulex::ops;
using tabulex::testing::restrain;
using tabulex::testing::SessionFixture;

namespace {

// Characters outside ASCII that no routine may touch: é, ß, Ø, a no-break space, 日.
const Line kForeign = U"é ß Ø\u00a0日";

}  // namespace

TEST(SpecialRoutines, TransformOneLine)
{
    using F = void (*)(Line&);
    struct Case {
        const char* name;
        F f;
        Line in, out;
    };
    // Capitalizing words also lowers the rest of each word, so USA becomes Usa. A foreign letter
    // is neither changed nor a separator: in éa the a is the second letter and stays small.
    // Truncating shortens runs of the blank alone and keeps TABs, while trimming leading blanks
    // also removes TABs and control characters.
    const std::vector<Case> cases = {
        {"capitals", toCapitals, U"abc XYZ 1-é ß", U"ABC XYZ 1-é ß"},
        {"small letters", toSmallLetters, U"ABC xyz 1-É Ø", U"abc xyz 1-É Ø"},
        {"word", capitalizeWords, U"USA and o'neil-smith (x)", U"Usa And O'Neil-Smith (X)"},
        {"word: a digit first", capitalizeWords, U"1abc", U"1abc"},
        {"word: TAB, quote, full stop", capitalizeWords, U"a\tb\"c.d", U"A\tB\"C.D"},
        {"word: no other separators", capitalizeWords, U"a,b;c/d", U"A,b;c/d"},
        {"word: foreign letters stay", capitalizeWords, U"éa ÉA", U"éa Éa"},
        {"truncate", truncateBlanks, U"  a     b\t\t c  ", U" a b\t\t c "},
        {"truncate: no-break spaces are no blanks", truncateBlanks, U"a\u00a0\u00a0 b", U"a\u00a0\u00a0 b"},
        {"leading", deleteLeadingBlanks, U" \t\x01\x1f a b \t", U"a b \t"},
        {"trailing", deleteTrailingBlanks, U" \t a b \t\r\x00", U" \t a b"},
        {"leading: only blanks", deleteLeadingBlanks, U" \t ", U""},
        {"trailing: a no-break space stays", deleteTrailingBlanks, U"a\u00a0 ", U"a\u00a0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line l = c.in;
        c.f(l);
        EXPECT_EQ(l, c.out);
    }
    // The sample mixes single blanks, a no-break space and foreign letters, so a routine that used
    // rules wider than ASCII would change it.
    for (F f : {F(toCapitals), F(toSmallLetters), F(capitalizeWords), F(truncateBlanks)}) {
        Line l = kForeign;
        f(l);
        EXPECT_EQ(l, kForeign);
    }
}

TEST(SpecialRoutines, CharacterClassesAreAsciiExact)
{
    const std::string specials = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
    for (Char c = 0; c < 0x400; ++c) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        // This test comes first in each expectation below for two reasons. The standard
        // classification functions are defined only for values of an unsigned char and EOF, and
        // the cast to char would turn 0x121 into an exclamation mark and find it among the
        // specials.
        const bool ascii = c < 0x80;
        EXPECT_EQ(isSpecial(c), ascii && specials.find(static_cast<char>(c)) != std::string::npos);
        EXPECT_EQ(isLetter(c), ascii && std::isalpha(static_cast<int>(c)) != 0);
        EXPECT_EQ(isNumeric(c), ascii && std::isdigit(static_cast<int>(c)) != 0);
        EXPECT_EQ(isCapital(c), ascii && std::isupper(static_cast<int>(c)) != 0);
        EXPECT_EQ(isSmall(c), ascii && std::islower(static_cast<int>(c)) != 0);
    }
    // 0x80000041 has the low byte of the letter A and its highest bit set. A check that narrowed
    // the value or took it as signed could accept it.
    for (Char c : {Char(0x80000041), Char(0x10FFFF), Char(0xFFFFFFFF)})
        EXPECT_FALSE(isSpecial(c) || isLetter(c) || isNumeric(c));
}

TEST(SpecialRoutines, DeleteAClassOfCharacters)
{
    struct Case {
        CharacterClass which;
        Line in, out;
    };
    // Blank, TAB and the delete character 0x7F belong to none of the classes, so they survive the
    // deletion of specials.
    const std::vector<Case> cases = {
        {CharacterClass::Letters, U"Ab1-c", U"1-"},
        {CharacterClass::Numerics, U"Ab1-c", U"Ab-c"},
        {CharacterClass::Specials, U"Ab1-c", U"Ab1c"},
        {CharacterClass::Specials, U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", U""},
        {CharacterClass::Specials, U"a \tb\x7f" + kForeign, U"a \tb\x7f" + kForeign},
        {CharacterClass::Letters, kForeign, kForeign},
        {CharacterClass::Numerics, U"٣0١", U"٣١"},  // digits of other scripts are no numerics
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.in));
        Line l = c.in;
        deleteClass(l, c.which);
        EXPECT_EQ(l, c.out);
    }
}

TEST(SpecialRoutines, CapitalizeSentences)
{
    struct Case {
        const char* name;
        Lines in, out;
    };
    // A sentence starts after a full stop, question mark or exclamation mark with one blank, or
    // after two or more blanks within a line. Across a line end the mark must be last or followed
    // by a single blank, and only the line directly above counts, so an empty line between them
    // breaks the link.
    const std::vector<Case> cases = {
        {"a full stop ends the line", {U"end.", U"next line"}, {U"end.", U"Next line"}},
        {"and one blank", {U"end. ", U"next"}, {U"end. ", U"Next"}},
        {"two blanks: not", {U"end.  ", U"next"}, {U"end.  ", U"next"}},
        {"question and exclamation marks", {U"why?", U"yes! no? maybe"}, {U"why?", U"Yes! No? Maybe"}},
        {"after an empty line: not", {U"end.", U"", U"next"}, {U"end.", U"", U"next"}},
        {"the first letter of the text stays", {U"a.  b"}, {U"a.  B"}},
        {"two blanks", {U"x  y   z"}, {U"x  Y   Z"}},
        {"nothing lowered, foreign letters stay", {U"A. é. B"}, {U"A. é. B"}},
        {"a comma is no sentence end", {U"a, b"}, {U"a, b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.in;
        // Lines are worked on from the top, so the line passed as the one above has already been
        // changed. That does no harm, as only letters change and not the marks or blanks at its
        // end. The first line gets a null pointer, and its first letter stays small.
        for (std::size_t i = 0; i < lines.size(); ++i)
            capitalizeSentences(lines[i], i == 0 ? nullptr : &lines[i - 1]);
        EXPECT_EQ(lines, c.out);
    }
}

TEST(SpecialRoutines, CountCharactersOfLinesAndOfAnEditorText)
{
    struct Case {
        const char* name;
        std::string text;  // UTF-8 with its line breaks
        TextPosition caret;
        CharacterTotals totals;
    };
    // Totals are characters, blanks and characters up to the caret; line breaks do not count. In
    // the second case the rows have 3, 2 and 3 characters, which makes 8, and a caret at row 2,
    // column 2 gives 3 + 2 + 2 = 7. A caret below the text moves to the last row but keeps its
    // column: 3 + 1 = 4.
    const std::vector<Case> cases = {
        {"two lines", "a b\r\ncd\r\n", {1, 0}, {5, 1, 3}},
        {"no final break, LF and CR", "a b\ncd\re f", {2, 2}, {8, 2, 7}},
        {"TAB counts, is no blank", "\t \t", {0, 3}, {3, 1, 3}},
        {"one column per character", "é日 ß\n\u00a0", {1, 1}, {5, 1, 5}},
        {"caret clamped into its line", "abc\nde\n", {0, 9}, {5, 0, 3}},
        {"caret beyond the last row", "abc\nde\n", {7, 1}, {5, 0, 4}},
        {"empty lines", "\n\n\n", {2, 0}, {0, 0, 0}},
        {"no text", "", {3, 3}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same expectations go to both overloads, one reading the UTF-8 text with its breaks
        // and one the split lines, so the two must agree on breaks and on clamping.
        for (const CharacterTotals& t : {countCharacters(c.text, c.caret), countCharacters(linesFromUtf8(c.text), c.caret)}) {
            EXPECT_EQ(t.characters, c.totals.characters);
            EXPECT_EQ(t.blanks, c.totals.blanks);
            EXPECT_EQ(t.toCursor, c.totals.toCursor);
        }
    }
}

TEST(SpecialRoutines, TotalsGoToTheStatusBarAndChangeNothing)
{
    SessionFixture f({U"a b", U"cd"});
    // A snapshot stored beforehand shows that counting takes none of its own: the older text must
    // still be there afterwards.
    f.session.undoSnapshot.store({U"older"}, LineBreaks());
    EXPECT_EQ(runTotalCharacters(f.session, TextPosition{1, 0}), Outcome::Completed);
    EXPECT_EQ(f.session.status.text(StatusPanels::TotalChr), "Total Chr = 5");
    EXPECT_EQ(f.session.status.text(StatusPanels::TotalBlk), "Total Blk = 1");
    EXPECT_EQ(f.session.status.text(StatusPanels::TotalChrToCursor), "Total Chr to Cursor = 3");
    EXPECT_EQ(f.session.undoSnapshot.lines(), Lines{U"older"});
    EXPECT_EQ(f.editor.changeCount(), 1);
    EXPECT_FALSE(f.session.textChanged);

    // Without a caret the third panel keeps its question mark; a stop shows nothing (or only the
    // first total when it comes between the two).
    for (long long stopAt : {-1, 0, 1}) {
        SessionFixture g({U"a b", U"cd"});
        if (stopAt >= 0)
            g.host.raiseStopAtYield(g.session.stopRequest, stopAt);
        const Outcome outcome = runTotalCharacters(g.session, std::nullopt);
        EXPECT_EQ(outcome, stopAt < 0 ? Outcome::Completed : Outcome::Stopped);
        EXPECT_EQ(g.session.status.text(StatusPanels::TotalChr), stopAt == 0 ? "Total Chr = ?" : "Total Chr = 5");
        EXPECT_EQ(g.session.status.text(StatusPanels::TotalBlk), stopAt < 0 ? "Total Blk = 1" : "Total Blk = ?");
        EXPECT_EQ(g.session.status.text(StatusPanels::TotalChrToCursor), "Total Chr to Cursor = ?");
    }
}

TEST(SpecialRoutines, WholeDocumentRunsAndTheirFlags)
{
    const Lines text = {U"USA and o'neil  smith.", U"next line é"};
    struct Case {
        const char* name;
        std::function<Outcome(Session&)> run;
        Lines out;
    };
    // In the sentence case Smith gets its capital from the two blanks before it, and Next from the
    // full stop that ends the row above. USA is left alone, as this mode lowers nothing.
    const std::vector<Case> cases = {
        {"capitals", runAllCapitalLetters, {U"USA AND O'NEIL  SMITH.", U"NEXT LINE é"}},
        {"small", runAllSmallLetters, {U"usa and o'neil  smith.", U"next line é"}},
        {"word", [](Session& s) { return runCapitalizeFirstLetter(s, CapitalizeEach::Word); },
         {U"Usa And O'Neil  Smith.", U"Next Line é"}},
        {"sentence", [](Session& s) { return runCapitalizeFirstLetter(s, CapitalizeEach::Sentence); },
         {U"USA and o'neil  Smith.", U"Next line é"}},
        {"letters", [](Session& s) { return runDeleteAll(s, CharacterClass::Letters); }, {U"  '  .", U"  é"}},
        {"truncate", runTruncateMultipleBlanks, {U"USA and o'neil smith.", U"next line é"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(text);
        EXPECT_EQ(c.run(f.session), Outcome::Completed);
        EXPECT_EQ(f.editor.view(), c.out);
        // The snapshot must hold the text from before the run, or undo would bring back the
        // changed one.
        EXPECT_EQ(f.session.undoSnapshot.lines(), text);
        EXPECT_TRUE(f.session.textChanged);
        EXPECT_EQ(f.session.busyFlag, 0);
        // None of them reads or changes the row restraint.
        EXPECT_EQ(f.session.rowRestraint.from(), 0);
        EXPECT_EQ(f.session.rowRestraint.to(), 0);
    }
    // An empty document is no reason to refuse: each run completes and leaves it empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on an empty document");
        SessionFixture f;
        EXPECT_EQ(c.run(f.session), Outcome::Completed);
        EXPECT_TRUE(f.editor.view().empty());
    }
}

TEST(SpecialRoutines, AStopLeavesTheDocumentAsItWas)
{
    const Lines text(50, U"some words. and more");
    const std::vector<std::function<Outcome(Session&)>> runs = {
        [](Session& s) { return runCapitalizeFirstLetter(s, CapitalizeEach::Word); },
        [](Session& s) { return runDeleteAll(s, CharacterClass::Numerics); },
        [](Session& s) { return runDeleteAll(s, CharacterClass::Specials); },
        runDeleteTrailingBlanks,
    };
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        SessionFixture f(text);
        // Yields count from 0, so the 50 rows must lead to at least 21 of them for this stop to
        // take effect. By then part of the work is done, and a view equal to the text means that
        // none of it was written back.
        f.host.raiseStopAtYield(f.session.stopRequest, 20);
        EXPECT_EQ(runs[i](f.session), Outcome::Stopped);
        EXPECT_EQ(f.editor.view(), text);
        EXPECT_EQ(f.host.texts(), std::vector<std::string>{kStoppedMessage});
        EXPECT_EQ(f.session.busyFlag, 0);
    }
}

TEST(SpecialRoutines, TruncatePutsTheCaretOnTheRowOfTheToField)
{
    SessionFixture f({U"a  b", U"c", U"d  e", U"f"});
    f.session.rowRestraint.setAutoReset(true);
    f.session.rowRestraint.setTo(3);  // read as it stands, not reset
    runTruncateMultipleBlanks(f.session);
    // The To field counts rows from 1 and the caret from 0, so 3 becomes row 2. The field places
    // only the caret and does not limit the work.
    EXPECT_EQ(f.editor.caret(), (TextPosition{2, 0}));
    EXPECT_EQ(f.session.rowRestraint.to(), 3);
    EXPECT_EQ(f.editor.view(), (Lines{U"a b", U"c", U"d e", U"f"}));
}

TEST(SpecialRoutines, TrimmingHonoursTheRowRestraint)
{
    SessionFixture f({U"  a  ", U"  b  ", U"  c  ", U"  d  "});
    // Rows 2 to 3 count from 1 and include both ends, so b and c are trimmed while a and d keep
    // their blanks. The second run finds the same restraint still in force.
    restrain(f, 2, 3);
    EXPECT_EQ(runDeleteLeadingBlanks(f.session), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"  a  ", U"b  ", U"c  ", U"  d  "}));
    EXPECT_EQ(runDeleteTrailingBlanks(f.session), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"  a  ", U"b", U"c", U"  d  "}));
    EXPECT_EQ(f.editor.caret(), (TextPosition{2, 0}));

    // A document of a single row is refused with the restraint message and stays as it was,
    // although no restraint was set. The 50 rows of the stop test above also have none set and do
    // get past this check.
    SessionFixture one({U"  a \t"});
    EXPECT_EQ(runDeleteTrailingBlanks(one.session), Outcome::Refused);
    EXPECT_EQ(one.host.texts(), std::vector<std::string>{kRestraintMessage});
    EXPECT_EQ(one.editor.view(), Lines{U"  a \t"});
}
