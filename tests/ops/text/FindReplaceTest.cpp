/*
 * Drives the find and replace actions on an in-memory editor and checks the returned result, the
 * text and the selection after them. The selection carries the state from one action to the next:
 * a search starts at its end, and a replacement first needs it to cover an occurrence. Most tests
 * therefore set a selection, run an action through the fixture and compare where the selection
 * lands. The later tests cover what surrounds a replacement: line breaks, the undo snapshot, stops
 * and the steps of the history.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/RecordingHost.h"
#include "ops/text/FindReplace.h"
#include "ops/text/SelectionView.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

// An in-memory editor with a selection.
using MemoryView = tabulex::testing::SelectionView;

// The session and the view are both built on the editor, so they have to be declared after it.
// Tests that need a start position other than the initial one set it through view before calling
// act.
struct Fixture {
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    Session session{editor, sheet, host};
    MemoryView view{editor};

    explicit Fixture(Lines lines) { editor.setLines(std::move(lines)); }
    SearchResult act(SearchAction action, Line find, Line replace = {}, bool matchCase = false)
    {
        // The view is passed along with the session because the action both reads the selection
        // and moves it to what it found.
        return findReplaceAction(session, view, {std::move(find), std::move(replace), matchCase}, action);
    }
    std::pair<TextPosition, TextPosition> selection() const { return {view.a, view.b}; }
};

using Sel = std::pair<TextPosition, TextPosition>;

}  // namespace

TEST(FindReplace, FindWalksForwardAndNeverWraps)
{
    Fixture f({U"cat Cat cAt"});
    EXPECT_EQ(f.act(SearchAction::Find, U"cat"), SearchResult::Found);
    // Positions are row and column from zero, and the end lies just after the last character:
    // columns 0 to 3 cover "cat". The next search starts at column 3 and so finds the word at 4.
    EXPECT_EQ(f.selection(), (Sel{{0, 0}, {0, 3}}));
    EXPECT_EQ(f.act(SearchAction::Find, U"cat"), SearchResult::Found);
    EXPECT_EQ(f.selection(), (Sel{{0, 4}, {0, 7}}));
    EXPECT_EQ(f.act(SearchAction::Find, U"cat"), SearchResult::Found);
    EXPECT_EQ(f.selection(), (Sel{{0, 8}, {0, 11}}));
    EXPECT_EQ(f.act(SearchAction::Find, U"cat"), SearchResult::NotFound);
    // A failed search leaves the last occurrence selected instead of clearing the selection or
    // jumping to the start.
    EXPECT_EQ(f.selection(), (Sel{{0, 8}, {0, 11}}));

    // With case respected only the first word matches, so the second search already fails.
    Fixture exact({U"cat Cat cAt"});
    EXPECT_EQ(exact.act(SearchAction::Find, U"cat", {}, true), SearchResult::Found);
    EXPECT_EQ(exact.act(SearchAction::Find, U"cat", {}, true), SearchResult::NotFound);
    // Finding nothing is reported by the result alone; no message box is shown.
    EXPECT_TRUE(f.host.boxes.empty());
}

TEST(FindReplace, FindGoesOverLinesAndFindsNothingForAnEmptyText)
{
    Fixture f({U"abc", U"", U"xx abc"});
    // The caret stands behind the first letter of "abc", so that occurrence is passed over and the
    // search has to cross the empty row to reach column 3 of the third.
    f.view.select({0, 1}, {0, 1});
    EXPECT_EQ(f.act(SearchAction::Find, U"ABC"), SearchResult::Found);
    EXPECT_EQ(f.selection(), (Sel{{2, 3}, {2, 6}}));
    EXPECT_EQ(f.act(SearchAction::Find, U""), SearchResult::NotFound);
    // A document without rows has its own result, so a caller can tell it from a text that lacks
    // the word.
    Fixture empty({});
    EXPECT_EQ(empty.act(SearchAction::Find, U"a"), SearchResult::EmptyDocument);
    EXPECT_EQ(empty.act(SearchAction::ReplaceAll, U"a", U"b"), SearchResult::EmptyDocument);
}

TEST(FindReplace, ReplaceOnlyReplacesASelectedOccurrence)
{
    Fixture f({U"cat and cat", U"cat"});
    f.editor.onChanged = [] {};
    // Nothing selected: the first Replace only finds.
    EXPECT_EQ(f.act(SearchAction::Replace, U"cat", U"dog"), SearchResult::Found);
    EXPECT_EQ(f.editor.view(), (Lines{U"cat and cat", U"cat"}));
    EXPECT_EQ(f.selection(), (Sel{{0, 0}, {0, 3}}));
    // Now it replaces and selects the next one, searching right after the text put in.
    EXPECT_EQ(f.act(SearchAction::Replace, U"CAT", U"a cat"), SearchResult::Found);
    EXPECT_EQ(f.editor.view(), (Lines{U"a cat and cat", U"cat"}));
    // The text put in, "a cat", ends at column 5 and the search goes on from there. The "cat"
    // inside it, at column 2, is therefore skipped and the one at column 10 is selected.
    EXPECT_EQ(f.selection(), (Sel{{0, 10}, {0, 13}}));
    // A selection made by hand that is not an occurrence is never overwritten.
    f.view.select({0, 0}, {0, 5});
    EXPECT_EQ(f.act(SearchAction::Replace, U"cat", U"dog"), SearchResult::Found);
    EXPECT_EQ(f.editor.view(), (Lines{U"a cat and cat", U"cat"}));
    EXPECT_EQ(f.selection(), (Sel{{0, 10}, {0, 13}}));
    // Nor is a selection over two lines; the search starts at its end.
    f.view.select({0, 10}, {1, 3});
    EXPECT_EQ(f.act(SearchAction::Replace, U"cat", U"dog"), SearchResult::NotFound);
    EXPECT_EQ(f.editor.view(), (Lines{U"a cat and cat", U"cat"}));
    f.view.select({1, 0}, {1, 3});
    EXPECT_EQ(f.act(SearchAction::Replace, U"cat", U"dog"), SearchResult::NotFound);
    // The result tells about the search that follows, not about the replacement: NotFound was
    // returned, yet the selected word did change.
    EXPECT_EQ(f.editor.view(), (Lines{U"a cat and cat", U"dog"}));
    EXPECT_EQ(f.selection(), (Sel{{1, 3}, {1, 3}}));
}

TEST(FindReplace, ReplaceAllIsOnePassFromTheStartPosition)
{
    struct Case {
        Lines text;
        TextPosition caret;
        Line find, replace;
        bool matchCase;
        Lines result;
        TextPosition after;
    };
    // The column `after` is the end of the last replacement: four times "bbb" and three spaces
    // make 15. With "aaba" the match at column 1 becomes "baab", giving "abaab"; its first three
    // letters spell "aba" again, but they begin before the place where the pass goes on. Where
    // nothing matches, the caret stays as it was.
    const Case cases[] = {
        {{U"a a a a"}, {0, 0}, U"a", U"bbb", true, {U"bbb bbb bbb bbb"}, {0, 15}},
        // Occurrences before the caret stay.
        {{U"x1", U"x2", U"x3"}, {1, 1}, U"x", U"y", true, {U"x1", U"x2", U"y3"}, {2, 1}},
        // A replacement that holds the search text, or forms it again, ends.
        {{U"aaa"}, {0, 0}, U"a", U"aa", true, {U"aaaaaa"}, {0, 6}},
        {{U"aaba"}, {0, 0}, U"aba", U"baab", true, {U"abaab"}, {0, 5}},
        {{U"Cat cAT", U"CAT"}, {0, 0}, U"cat", U"", false, {U" ", U""}, {1, 0}},
        {{U"nothing"}, {0, 3}, U"q", U"r", false, {U"nothing"}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.find) + " -> " + toUtf8(c.replace));
        Fixture f(c.text);
        f.view.select(c.caret, c.caret);
        // Even a pass that replaced something ends with NotFound, because it runs until no
        // occurrence is left ahead of it.
        EXPECT_EQ(f.act(SearchAction::ReplaceAll, c.find, c.replace, c.matchCase), SearchResult::NotFound);
        EXPECT_EQ(f.editor.view(), c.result);
        EXPECT_EQ(f.selection(), (Sel{c.after, c.after}));
    }
}

TEST(FindReplace, ReplaceAllReplacesASelectedOccurrenceFirst)
{
    Fixture f({U"ab ab ab"});
    // A search from the end of this selection would start at column 5 and miss the selected "ab".
    // It must be replaced before the search goes on, while the one at column 0 stays.
    f.view.select({0, 3}, {0, 5});
    EXPECT_EQ(f.act(SearchAction::ReplaceAll, U"AB", U"x"), SearchResult::NotFound);
    EXPECT_EQ(f.editor.view(), (Lines{U"ab x x"}));
}

TEST(FindReplace, ReplaceAllKeepsEachLineBreakAndTheSnapshot)
{
    Fixture f({});
    f.editor.setText({{U"a,b", U"c", U"d,e"}, LineBreaks::fromKinds({LineBreak::Lf, LineBreak::CrLf, LineBreak::Cr}, LineBreak::CrLf)});
    // The snapshot is filled by hand with a text unlike the editor's, so the last check shows that
    // the action itself does not take a new one.
    f.session.undoSnapshot.store({U"before"}, LineBreaks());
    f.act(SearchAction::ReplaceAll, U",", U";");
    EXPECT_EQ(f.editor.view(), (Lines{U"a;b", U"c", U"d;e"}));
    EXPECT_EQ(f.editor.breaks().at(0), LineBreak::Lf);
    EXPECT_EQ(f.editor.breaks().at(2), LineBreak::Cr);
    EXPECT_EQ(f.session.undoSnapshot.lines(), (Lines{U"before"}));
}

TEST(FindReplace, AStopKeepsWhatWasReplaced)
{
    // The stop is asked for every few hundred rows: at the third time, the rows before it are done.
    Fixture f(Lines(2000, U"a"));
    f.host.raiseStopAtYield(f.session.stopRequest, 2);
    EXPECT_EQ(f.act(SearchAction::ReplaceAll, U"a", U"b"), SearchResult::Stopped);
    // The index of the first row still holding "a". As the count of "b" must equal it, the
    // replaced rows form one unbroken run from the top.
    const std::size_t done = static_cast<std::size_t>(
        std::find(f.editor.view().begin(), f.editor.view().end(), U"a") - f.editor.view().begin());
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, 2000u);
    EXPECT_EQ(std::count(f.editor.view().begin(), f.editor.view().end(), U"b"), static_cast<long>(done));
    EXPECT_EQ(f.editor.view().size(), 2000u);
    EXPECT_EQ(f.host.texts(), std::vector<std::string>{"Processing stopped!"});
    // The stop has been used up by the action it ended; left raised, it would end the next action
    // as well.
    EXPECT_FALSE(f.session.stopRequest.raised());
    // A stop raised before a Find ends it without selecting.
    f.view.select({0, 0}, {0, 0});
    f.session.stopProcessing();
    EXPECT_EQ(f.act(SearchAction::Find, U"a"), SearchResult::Stopped);
    EXPECT_EQ(f.selection(), (Sel{{0, 0}, {0, 0}}));
}

TEST(FindReplace, TheCommandLineFormRunsInTheFrame)
{
    Fixture f({U"Colour colour", U"none"});
    // This form takes no view and so no selection: it works from the start of the text, and both
    // spellings in the first row are replaced since case is ignored.
    EXPECT_EQ(runFindReplace(f.session, {U"colour", U"color", false}), Outcome::Completed);
    EXPECT_EQ(f.editor.view(), (Lines{U"color color", U"none"}));
}

// Run as a command, with the snapshot taken before a replacement as the dialog takes it, an
// action is a step of the history exactly when it replaced something.
TEST(FindReplace, AnActionIsAStepOnlyWhenItReplaced)
{
    struct Case {
        const char* name;
        SearchAction action;
        Sel selected;
        Line find;
        long long stopAtYield;  // -1: no stop
        bool step;
    };
    // The two stops differ only in when they come. At yield 0 no row has been changed yet, so no
    // step may appear; at yield 2 some have been, and the partial result must be undoable.
    const Case cases[] = {
        {"Find", SearchAction::Find, {}, U"ab", -1, false},
        {"Replace of the selected occurrence", SearchAction::Replace, {{1, 0}, {1, 2}}, U"ab", -1, true},
        {"Replace with no occurrence selected: a search", SearchAction::Replace, {}, U"ab", -1, false},
        {"Replace All", SearchAction::ReplaceAll, {}, U"ab", -1, true},
        {"Replace All finding nothing", SearchAction::ReplaceAll, {}, U"zz", -1, false},
        {"Replace All stopped after replacing some", SearchAction::ReplaceAll, {}, U"ab", 2, true},
        {"Replace All stopped before replacing any", SearchAction::ReplaceAll, {}, U"ab", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Lines text = {U"ab", U"ab", U"ab"};
        Fixture f(text);
        f.view.select(c.selected.first, c.selected.second);
        if (c.stopAtYield >= 0)
            f.host.raiseStopAtYield(f.session.stopRequest, c.stopAtYield);
        {
            // The step is settled when this scope closes, so the history is looked at only after
            // the inner block.
            CommandScope command(f.session, StepInfo{c.name, {}});
            // Taken inside the command but before the action, while the editor still holds the old
            // text. The cases that replace nothing show that a snapshot alone does not make a
            // step.
            if (c.action != SearchAction::Find)
                f.session.snapshotFrom(f.editor);
            f.act(c.action, c.find, U"x");
        }
        EXPECT_EQ(f.session.history.undoCount(), c.step ? 1u : 0u);
        if (c.step) {
            EXPECT_NE(f.editor.view(), text);
            // One undo must bring back the whole text, also after a Replace All that changed
            // several rows or was stopped partway.
            f.session.undo();
            EXPECT_EQ(f.editor.view(), text);
        } else {
            EXPECT_EQ(f.editor.view(), text);
        }
    }
}
