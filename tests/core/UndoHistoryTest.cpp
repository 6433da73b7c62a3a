#include <gtest/gtest.h>

#include "core/Pseudorandom.h"
#include "core/UndoHistory.h"

using namespace tabulex;

namespace {

// A text that zstd cannot shrink much: `bytes` pseudo-random letters in lines.
std::string noise(std::size_t bytes, unsigned seed)
{
    tabulex::testing::Pseudorandom random(seed);
    std::string out;
    out.reserve(bytes);
    // Every 64th byte is a line break, so a full line has 63 letters.
    while (out.size() < bytes)
        out += (out.size() % 64 == 63) ? '\n' : static_cast<char>('a' + random() % 26);
    return out;
}

}  // namespace

// Three steps, walked back to the start and forward to the end, and a new step after two
// Undos dropping what could have been redone.
TEST(UndoHistory, WalksThreeStepsBothWaysAndANewStepDropsTheRedoBranch)
{
    UndoHistory h;
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    h.record("Delete Column 5-9", "t0\r\n");
    h.record("Sort", "t1\r\n");
    h.record("Insert Into Column", "t2\n");
    std::string shown = "t3\n";

    const std::vector<std::pair<std::string, std::string>> back = {
        {"Insert Into Column", "t2\n"}, {"Sort", "t1\r\n"}, {"Delete Column 5-9", "t0\r\n"}};
    for (const auto& [name, text] : back) {
        ASSERT_TRUE(h.canUndo());
        EXPECT_EQ(h.undoName(), name);
        shown = h.undo(shown);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(h.redoName(), name);
    }
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.undoName(), "");

    for (const auto& [name, text] : {std::pair<std::string, std::string>{"Delete Column 5-9", "t1\r\n"},
                                     {"Sort", "t2\n"}, {"Insert Into Column", "t3\n"}}) {
        ASSERT_TRUE(h.canRedo());
        EXPECT_EQ(h.redoName(), name);
        shown = h.redo(shown);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(h.undoName(), name);
    }
    EXPECT_FALSE(h.canRedo());

    shown = h.undo(shown);
    shown = h.undo(shown);
    EXPECT_EQ(shown, "t1\r\n");
    EXPECT_EQ(h.redoCount(), 2u);
    h.record("Reverse Order", shown);
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undoCount(), 2u);
    EXPECT_EQ(h.undoName(), "Reverse Order");
    EXPECT_EQ(h.undo("t4\n"), "t1\r\n");
    EXPECT_EQ(h.undo("t1\r\n"), "t0\r\n");

    h.clear();
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.bytesHeld(), 0u);
}

TEST(UndoHistory, EachStepKeepsItsOwnFinalBreak)
{
    UndoHistory h;
    h.record("Clear", "a\nb\n", false);
    h.record("Sort", "b\na\n", true);
    bool finalBreak = false;  // the text shown now ends without one
    EXPECT_EQ(h.undo("x\n", finalBreak), "b\na\n");
    EXPECT_TRUE(finalBreak);
    EXPECT_EQ(h.undo("b\na\n", finalBreak), "a\nb\n");
    EXPECT_FALSE(finalBreak);
    EXPECT_EQ(h.redo("a\nb\n", finalBreak), "b\na\n");
    EXPECT_TRUE(finalBreak);
    EXPECT_EQ(h.redo("b\na\n", finalBreak), "x\n");
    EXPECT_FALSE(finalBreak);

    // A step recorded as undone (typing taken back in the editor) keeps the end of the text it
    // made for Redo, and the shown text's end for the Undo after it.
    UndoHistory typed;
    typed.record(StepInfo{"Sort", {{{"sort"}, {}}}}, "b\na\n", true);
    typed.recordUndone({"Typing", {}}, "a\nb\nc\n", false);
    finalBreak = false;  // the shown text: an empty last line without a break
    EXPECT_EQ(typed.redo("a\nb\n\n", finalBreak), "a\nb\nc\n");
    EXPECT_FALSE(finalBreak);
    EXPECT_EQ(typed.undoName(), "Typing");
    EXPECT_EQ(typed.undo("a\nb\nc\n", finalBreak), "a\nb\n\n");
    EXPECT_FALSE(finalBreak);
    EXPECT_EQ(typed.undo("a\nb\n\n", finalBreak), "b\na\n");
    EXPECT_TRUE(finalBreak);
}

TEST(UndoHistory, TheBudgetDropsTheOldestStepAndKeepsOneLevelForALargeText)
{
    const std::string a = noise(100000, 1), b = noise(100000, 2), c = noise(100000, 3);
    UndoHistory h;
    h.record("A", a);
    h.record("B", b);
    const std::size_t two = h.bytesHeld();
    ASSERT_GT(two, 100000u);  // noise stays large when packed
    // Room for two steps, not three: the oldest goes.
    h.setBudget(two + two / 4);
    EXPECT_EQ(h.undoCount(), 2u);
    h.record("C", c);
    EXPECT_EQ(h.undoCount(), 2u);
    EXPECT_LE(h.bytesHeld(), h.budget());
    EXPECT_EQ(h.undo("now"), c);
    EXPECT_EQ(h.undo(c), b);
    EXPECT_FALSE(h.canUndo());

    // A text larger than the whole budget still keeps its one level, both ways.
    UndoHistory tight(1000);
    tight.record("A", a);
    tight.record("B", b);
    EXPECT_EQ(tight.undoCount(), 1u);
    EXPECT_EQ(tight.undoName(), "B");
    EXPECT_EQ(tight.undo(c), b);
    EXPECT_FALSE(tight.canUndo());
    ASSERT_TRUE(tight.canRedo());
    EXPECT_EQ(tight.redo(b), c);
    EXPECT_EQ(tight.undo(c), b);
}

TEST(UndoHistory, KeepsEveryByteOfALargeTextCompactly)
{
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "row " + std::to_string(i) + "\t\xC3\xA9\xE6\x97\xA5 \r\n";
    UndoHistory h;
    h.record("Big", text);
    EXPECT_LT(h.bytesHeld(), text.size() / 3);
    EXPECT_EQ(h.undo(""), text);
    EXPECT_EQ(h.redo(text), "");
}

// A text of several pieces, packed from parts, comes back byte for byte; so does an empty one.
TEST(PackedText, PartsOfSeveralPiecesComeBackAsOneText)
{
    std::string text;
    std::uint32_t x = 12345;
    while (text.size() < (3u << 20)) {
        x = x * 1103515245u + 12345u;
        text += "row " + std::to_string(x >> 8) + (x % 7 == 0 ? "\r" : "\r\n");
    }
    const std::string_view all(text);
    int yields = 0;
    const PackedText packed = PackedText::pack({all.substr(0, 1000), all.substr(1000, 0), all.substr(1000)},
                                               [&] { ++yields; });
    EXPECT_GT(yields, 1);
    EXPECT_EQ(packed.size(), text.size());
    EXPECT_LT(packed.packedSize(), text.size() / 2);
    EXPECT_EQ(packed.unpack(), text);
    EXPECT_EQ(PackedText::pack("").unpack(), "");
    EXPECT_EQ(PackedText::pack("x\n").unpack(), "x\n");
    // A step recorded packed is undone as one recorded from the text.
    UndoHistory h;
    h.record(StepInfo{"Big", {}}, PackedText::pack(text), false);
    bool finalBreak = true;
    EXPECT_EQ(h.undo("now", finalBreak), text);
    EXPECT_FALSE(finalBreak);
    EXPECT_EQ(h.redo(text, finalBreak), "now");
    EXPECT_TRUE(finalBreak);
}

// The steps the shown text is made of: an undone step leaves them and Redo brings it back; a
// step whose text went for the budget stays among them; the mark (a save) starts them again;
// typing taken back outside the history is kept for Redo.
TEST(UndoHistory, MadeStepsFollowUndoRedoTheBudgetAndTheMark)
{
    auto names = [](const UndoHistory& h) {
        std::string out;
        for (const StepInfo* s : h.madeSteps())
            out += s->name + (s->commands.empty() ? "" : "=" + s->commands.front().words.front()) + " ";
        return out;
    };
    const std::string a = noise(100000, 1), b = noise(100000, 2), c = noise(100000, 3);
    UndoHistory h(1000);  // room for the newest step's text only
    h.record(StepInfo{"A", {{{"sort"}, {}}}}, a);
    h.record("Typing", b);
    h.record(StepInfo{"C", {{{"delete-row"}, {}}}}, c);
    EXPECT_EQ(h.undoCount(), 1u);
    EXPECT_EQ(names(h), "A=sort Typing C=delete-row ");
    EXPECT_EQ(h.newestStep()->name, "C");
    EXPECT_EQ(h.undo("now"), c);
    EXPECT_EQ(names(h), "A=sort Typing ");
    EXPECT_EQ(h.newestStep()->name, "Typing");
    EXPECT_EQ(h.redo(c), "now");
    EXPECT_EQ(names(h), "A=sort Typing C=delete-row ");
    h.mark();
    EXPECT_EQ(names(h), "");
    EXPECT_EQ(h.newestStep()->name, "C");  // Copy as Command Line does not care for the mark
    h.record("D", "now");
    EXPECT_EQ(names(h), "D ");
    EXPECT_EQ(h.undo("later"), "now");
    EXPECT_FALSE(h.canUndo());  // the older texts went for the budget
    EXPECT_EQ(names(h), "");
    EXPECT_EQ(h.redo("now"), "later");
    EXPECT_EQ(names(h), "D ");
    // Marked after D: Undo below the mark and Redo back to it make no step since it; a new step
    // from below the mark starts the steps again there.
    h.mark();
    h.undo("later");
    EXPECT_EQ(names(h), "");
    h.redo("now");
    EXPECT_EQ(names(h), "");
    h.undo("later");
    h.record("E", "now");
    EXPECT_EQ(names(h), "E ");

    UndoHistory typed;
    typed.record("A", a);
    typed.undo(b);
    typed.recordUndone({"Typing", {}}, c);  // a new change: the old redo branch goes
    EXPECT_EQ(typed.redoCount(), 1u);
    EXPECT_EQ(typed.redoName(), "Typing");
    EXPECT_EQ(typed.redo(a), c);
    EXPECT_EQ(typed.undo(c), a);
}
