/*
 * Tests Replace and Replace All between typed text and a special token such as a TAB or a line
 * break, on the spreadsheet surface. A small model of the rule works on the lines joined into one
 * string, and a random test holds the real walk, which is run through rewritten, against it. The
 * other tests cover what surrounds the walk: caret, messages, the undo snapshot, a stop halfway,
 * and whether a run becomes a step of the history.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <random>

#include "core/RecordingHost.h"
#include "ops/text/TokenReplace.h"
#include "ops/text/ByteTokens.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

struct Fixture {
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    // Refers to the three members above, so they have to be declared, and thereby built, before
    // it.
    Session session{editor, sheet, host};

    // Only the sheet gets the lines. The editor stays empty, so a write that went to the wrong
    // surface would show.
    explicit Fixture(Lines lines) { sheet.setLines(std::move(lines)); }
};

ReplaceSpecialParams params(Line text, const char* token, long long quantity = 1, bool reverse = false)
{
    ReplaceSpecialParams p;
    p.text = std::move(text);
    // A null token leaves the field at its default, which the replacements refuse as no character
    // selected.
    if (token)
        p.token = tokenPosition(token);
    p.quantity = quantity;
    p.reverse = reverse;
    return p;
}

// The rule as stated, on the working text: the lines joined with CR LF, the first occurrence
// replaced again and again (or, when the replacement holds the search text, every occurrence
// once, left to right), split again at every line break, every piece a line.
Lines reference(const Lines& lines, const Line& search, const Line& replacement, bool once)
{
    Line text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? U"\r\n" : U"") + lines[i];
    // An empty search text is found at every position without moving on, so the loop that copies
    // left to right would not end.
    if (!search.empty()) {
        if (once) {
            if (auto p = text.find(search); p != Line::npos)
                text.replace(p, search.size(), replacement);
        } else if (replacement.find(search) != Line::npos) {
            // The search goes on behind the replaced source text, so what was put in is not looked
            // at again. "aa" replaced by "aaa" gives "aaa" and is done, where starting over from
            // the top would make it grow without end.
            Line out;
            std::size_t copied = 0;
            for (auto p = text.find(search); p != Line::npos; p = text.find(search, copied)) {
                out += text.substr(copied, p - copied) + replacement;
                copied = p + search.size();
            }
            text = out + text.substr(copied);
        } else {
            // Starting over from the top lets a replacement complete a new match with its
            // neighbours: with ";;" to ";", "a;;;b" becomes "a;;b" and then "a;b". The guard
            // bounds the loop whatever the pair of texts.
            for (int guard = 0; guard < 100000; ++guard) {
                const auto p = text.find(search);
                if (p == Line::npos)
                    break;
                text.replace(p, search.size(), replacement);
            }
        }
    }
    // Starts with one line, so an empty text comes out as one empty line and not as none.
    Lines out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' || text[i] == U'\n') {
            // CR LF is one break, but a CR or LF alone is one too. That is why replacing only the
            // CR by X turns "a" and "b" into "aX" and "b": the LF that is left still parts them.
            if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    return out;
}

// The result of Replace (`once`) or Replace All over `lines` in the spreadsheet surface.
Lines rewritten(Lines lines, const ReplaceSpecialParams& p, bool once)
{
    Fixture f(std::move(lines));
    if (once)
        replaceSpecialOnce(f.session, f.sheet, p);
    else
        replaceSpecialAll(f.session, f.sheet, p);
    return f.sheet.view();
}

}  // namespace

TEST(ReplaceSpecial, ReplaceAndReplaceAllInTheSurface)
{
    Fixture f({U"a;b;c"});
    EXPECT_EQ(replaceSpecialOnce(f.session, f.sheet, params(U";", "{TAB}", 2)), Outcome::Completed);
    EXPECT_EQ(f.sheet.view(), (Lines{U"a\t\tb;c"}));
    // The caret stands behind the text put in: one character and two TABs make column 3.
    EXPECT_EQ(f.sheet.caret(), (TextPosition{0, 3}));
    Fixture all({U"a;b;c"});
    EXPECT_EQ(replaceSpecialAll(all.session, all.sheet, params(U";", "{TAB}", 2)), Outcome::Completed);
    EXPECT_EQ(all.sheet.view(), (Lines{U"a\t\tb\t\tc"}));
    EXPECT_TRUE(f.host.boxes.empty());
    EXPECT_TRUE(all.host.boxes.empty());
    EXPECT_TRUE(f.editor.view().empty());  // the editor is never touched
}

TEST(ReplaceSpecial, TheTableOfCases)
{
    struct Case {
        Lines text;
        Line typed;
        const char* token;
        long long quantity;
        bool reverse;
        bool once;
        Lines result;
    };
    // The results follow from the CR LF between the joined lines. In the case with "a;b;" and "c",
    // the second CR put in stands before the CR LF that was there, which gives an empty line
    // between b and c. {Hex 80} gives the euro sign and not the control character of that number.
    const Case cases[] = {
        {{U"a\tb\tc"}, U",", "{TAB}", 5, true, false, {U"a,b,c"}},           // quantity ignored
        {{U"a", U"b", U"c"}, U"X", "{CarriageReturn}", 1, true, false, {U"aX", U"bX", U"c"}},
        {{U"a", U"b", U"c"}, U"X", "{CarriageReturn}", 1, true, true, {U"aX", U"b", U"c"}},
        {{U"a", U"b", U"c"}, U"X", "{LineFeed}", 1, true, false, {U"a", U"Xb", U"Xc"}},
        {{U"a", U"b"}, U"", "{CarriageReturn}", 1, true, false, {U"a", U"b"}},
        {{U"Abc abc"}, U"abc", "{Hex 2A}", 1, false, false, {U"Abc *"}},      // case matters
        {{U"a;b"}, U";", "{LineFeed}", 2, false, false, {U"a", U"", U"b"}},  // breaks put in
        {{U"a;b;", U"c"}, U";", "{CarriageReturn}", 1, false, false, {U"a", U"b", U"", U"c"}},
        {{U"a;;;b;;x"}, U";;", "{Hex 3B}", 1, false, false, {U"a;b;x"}},     // cascades
        {{U"aa"}, U"aa", "{Hex 61}", 3, false, false, {U"aaa"}},              // holds the text: once
        {{U"aXa"}, U"a", "{Hex 61}", 1, true, false, {U"aXa"}},
        {{U"x\u00e9"}, U"\u00e9", "{Hex 00}", 1, false, false, {Line(U"x") + U'\0'}},
        {{U"p"}, U"p", "{Hex 80}", 1, false, false, {U"€"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.typed) + " " + c.token);
        EXPECT_EQ(rewritten(c.text, params(c.typed, c.token, c.quantity, c.reverse), c.once), c.result);
    }
}

TEST(ReplaceSpecial, AgreesWithTheRuleOnTheJoinedText)
{
    // Random small texts and settings against the rule applied to the joined text.
    std::mt19937 random(12);
    // So few characters make matches, overlaps and cascades frequent. The typed text draws on the
    // first three only, so it holds no TAB.
    const char32_t alphabet[] = {U'a', U'b', U';', U'\t'};
    const char* tokens[] = {"{Hex 61}", "{Hex 62}", "{Hex 3B}", "{TAB}", "{CarriageReturn}", "{LineFeed}"};
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 4000; ++round) {
        Lines lines(static_cast<std::size_t>(pick(4)));
        for (Line& l : lines)
            for (int k = pick(7); k > 0; --k)
                l += alphabet[pick(4)];
        Line typed;
        for (int k = 1 + pick(3); k > 0; --k)
            typed += alphabet[pick(3)];
        const ReplaceSpecialParams p = params(typed, tokens[pick(6)], 1 + pick(3), pick(3) == 0);
        const bool once = pick(4) == 0;
        const Line special = specialString(p.token, p.quantity, p.reverse);
        // Reverse swaps the roles: the token's string is searched for and the typed text put in.
        const Line search = p.reverse ? special : typed;
        const Line replacement = p.reverse ? typed : special;
        SCOPED_TRACE(::testing::Message() << "round " << round);
        // The model cannot tell no lines from one empty line, while the surface keeps no lines as
        // they are.
        const Lines expected = lines.empty() && reference(lines, search, replacement, once) == Lines{U""}
                                   ? Lines{}
                                   : reference(lines, search, replacement, once);
        EXPECT_EQ(rewritten(lines, p, once), expected);
    }
}

TEST(ReplaceSpecial, RefusalsAndMessages)
{
    Fixture f({U"abc"});
    // A marker that shows by its absence when a call has taken a new snapshot.
    f.session.undoSnapshot.store({U"old"}, LineBreaks());
    EXPECT_EQ(replaceSpecialOnce(f.session, f.sheet, params(U"b", nullptr)), Outcome::Refused);
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"old"}));  // Replace leaves it alone
    EXPECT_EQ(replaceSpecialAll(f.session, f.sheet, params(U"b", nullptr)), Outcome::Refused);
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"abc"}));  // Replace All took it first
    EXPECT_EQ(replaceSpecialOnce(f.session, f.sheet, params(U"q", "{TAB}")), Outcome::Completed);
    EXPECT_EQ(replaceSpecialAll(f.session, f.sheet, params(U"q", "{TAB}")), Outcome::Completed);
    // A single line holds no line break to find.
    EXPECT_EQ(replaceSpecialOnce(f.session, f.sheet, params(U"X", "{CarriageReturn}", 1, true)), Outcome::Completed);
    // Five calls give four messages: Replace All says nothing when it finds nothing, while Replace
    // reports it.
    EXPECT_EQ(f.host.texts(), (std::vector<std::string>{"No replace character selected.", "No replace character selected.",
                                                        "Could not find any further occurrences.",
                                                        "Could not find any further occurrences."}));
    EXPECT_EQ(f.sheet.view(), (Lines{U"abc"}));
}

TEST(ReplaceSpecial, ReplaceRestartsFromTheTopAndPutsTheCaretAfterTheText)
{
    Fixture f({U"x;y", U"z;"});
    // The caret stands behind the last semicolon, yet the one in the first row is replaced, so the
    // search does not start from the caret.
    f.sheet.setCaret({1, 2});
    replaceSpecialOnce(f.session, f.sheet, params(U";", "{LineFeed}", 2));
    EXPECT_EQ(f.sheet.view(), (Lines{U"x", U"", U"y", U"z;"}));
    // Two line feeds turn "x;y" into three rows, and the caret lands at the start of the third, in
    // front of y.
    EXPECT_EQ(f.sheet.caret(), (TextPosition{2, 0}));
    replaceSpecialOnce(f.session, f.sheet, params(U";", "{TAB}"));
    EXPECT_EQ(f.sheet.view(), (Lines{U"x", U"", U"y", U"z\t"}));
    EXPECT_EQ(f.sheet.caret(), (TextPosition{3, 2}));
}

TEST(ReplaceSpecial, AStopKeepsWhatWasReplaced)
{
    // The stop is asked for every few hundred rows: at the second time, the rows before it are done.
    const Lines text(1000, U"a;");
    Fixture f(text);
    f.host.raiseStopAtYield(f.session.stopRequest, 1);
    EXPECT_EQ(replaceSpecialAll(f.session, f.sheet, params(U";", "{TAB}")), Outcome::Stopped);
    const Lines& rows = f.sheet.view();
    // The index of the first row still unreplaced, which is also the number of rows done if they
    // form one block at the top; the count below confirms that they do.
    const std::size_t done = static_cast<std::size_t>(std::find(rows.begin(), rows.end(), U"a;") - rows.begin());
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, 1000u);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), U"a\t"), static_cast<long>(done));
    EXPECT_EQ(rows.size(), 1000u);
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
    // The snapshot holds the whole text from before the run, not the state at the stop.
    EXPECT_EQ(f.session.undoSnapshot.lines(), text);
}

// Run as a command, with the snapshot taken first as the dialog takes it, a replacement is a
// step of the history exactly when it replaced something.
TEST(ReplaceSpecial, AReplacementIsAStepOnlyWhenItReplaced)
{
    struct Case {
        const char* name;
        bool once;
        ReplaceSpecialParams p;
        long long stopAtYield;  // -1: no stop
        bool step;
    };
    const Case cases[] = {
        {"Replace in one row", true, params(U";", "{TAB}"), -1, true},
        {"Replace that makes the row into several", true, params(U";", "{LineFeed}"), -1, true},
        {"Replace finding nothing", true, params(U"q", "{TAB}"), -1, false},
        {"Replace with no token", true, params(U";", nullptr), -1, false},
        {"Replace All", false, params(U";", "{TAB}"), -1, true},
        {"Replace All finding nothing", false, params(U"q", "{TAB}"), -1, false},
        {"Replace All with no token", false, params(U";", nullptr), -1, false},
        {"Replace All stopped after the first row", false, params(U";", "{TAB}"), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines text = {U"a;", U"b;", U"c;"};
        Fixture f(text);
        // The text is in the sheet, so the shell has to report that the spreadsheet is in use.
        f.session.shell.spreadsheetModeDown = [] { return true; };
        if (c.stopAtYield >= 0)
            f.host.raiseStopAtYield(f.session.stopRequest, c.stopAtYield);
        {
            // The inner block closes the command before the history is read.
            CommandScope command(f.session, StepInfo{c.name, {}});
            f.session.snapshotFrom(f.sheet);
            c.once ? replaceSpecialOnce(f.session, f.sheet, c.p) : replaceSpecialAll(f.session, f.sheet, c.p);
        }
        EXPECT_EQ(f.session.history.undoCount(), c.step ? 1u : 0u);
        if (c.step) {
            // A stopped Replace All has changed some of the rows and still counts as one step, so
            // a single undo has to bring back the whole text.
            EXPECT_NE(f.sheet.view(), text);
            f.session.undo();
            EXPECT_EQ(f.sheet.view(), text);
        } else {
            EXPECT_EQ(f.sheet.view(), text);
        }
    }
}
