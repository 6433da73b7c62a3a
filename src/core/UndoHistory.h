// Many levels of Undo and Redo: the text before each step, compressed, within a memory budget.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabulex {

inline constexpr std::size_t kDefaultUndoBudgetMb = 512;

// A tabulex-cli command that repeats a step, without the program's name, INPUT and -o.
struct StepCommand {
    std::vector<std::string> words;
    // For each --block-file / --list-file word whose file stands for a field of the window: the
    // index of the word naming the file, and the bytes the file holds (the lines the run took
    // from the field, each followed by LF).
    std::vector<std::pair<std::size_t, std::string>> fieldFiles;
};

// What a step is, apart from its text: its name ("Delete Column 5-9", "Typing") and the
// commands that repeat it, in order (none: the step has no command line, as typing).
struct StepInfo {
    std::string name;
    std::vector<StepCommand> commands;
};

// A text packed with zstd, in pieces of its own so that packing never holds a buffer the size of
// the text beside it (the packed bytes grow a piece at a time, never copied).
class PackedText {
public:
    // Packs the parts one after the other as one text, calling `yield` (when set) between pieces
    // of about a megabyte.
    static PackedText pack(std::initializer_list<std::string_view> parts, const std::function<void()>& yield = {});
    static PackedText pack(std::string_view text, const std::function<void()>& yield = {})
    {
        return pack({text}, yield);
    }
    // The text again, `yield` called between pieces.
    std::string unpack(const std::function<void()>& yield = {}) const;
    // The same handed to `out` a piece of about a megabyte at a time, so that it is never whole.
    void unpackTo(const std::function<void(std::string_view)>& out, const std::function<void()>& yield = {}) const;
    // The bytes of the text.
    std::size_t size() const { return size_; }
    // The packed bytes held.
    std::size_t packedSize() const { return packedSize_; }

private:
    std::vector<std::string> pieces_;
    std::size_t size_ = 0;
    std::size_t packedSize_ = 0;
};

// The texts a user can step back and forth through. Each step keeps a text as UTF-8 with its
// line breaks (every line followed by its break, as the undo snapshot keeps it), compressed
// with zstd. The steps together stay within the budget, the oldest going first; the newest
// step is always kept, however large, so there is always the one level of Undo.
class UndoHistory {
public:
    explicit UndoHistory(std::size_t budgetBytes = kDefaultUndoBudgetMb << 20) : budget_(budgetBytes) {}

    // Asked between the pieces of packing and unpacking a long text (the window lets its event
    // loop run there).
    std::function<void()> yield;

    // The budget in bytes of compressed text; steps beyond it are dropped at once.
    void setBudget(std::size_t bytes);
    std::size_t budget() const { return budget_; }

    // A completed step replaced the text `before` (UTF-8, as an editor holds it); `finalBreak`:
    // whether that text ended with a final line break. What could be redone is dropped.
    void record(StepInfo step, std::string_view before, bool finalBreak = true);
    // The same with `before` packed already (the window packs the text a run replaces before
    // the old document goes, so no plain copy of it is ever made).
    void record(StepInfo step, PackedText before, bool finalBreak = true);
    void record(std::string name, std::string_view before, bool finalBreak = true)
    {
        record(StepInfo{std::move(name), {}}, before, finalBreak);
    }
    // A step that has just been taken back outside the history (typing undone in the editor):
    // `after` is the text it made (`finalBreak`: whether it ended with a final line break),
    // kept for Redo. What could be redone before goes.
    void recordUndone(StepInfo step, std::string_view after, bool finalBreak = true);
    // A new change that is no step yet (typing): what could be redone goes.
    void dropRedo();

    // The steps the shown text is made of since the last mark, oldest first: those whose texts
    // went for the budget too (they can no longer be undone, but are still part of the text).
    std::vector<const StepInfo*> madeSteps() const;
    // The newest step the shown text is made of, mark or not (null when there is none).
    const StepInfo* newestStep() const;
    // The steps made so far are no longer reported by madeSteps (the document was saved).
    void mark() { mark_ = gone_.size() + undo_.size(); }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The name of the step Undo or Redo would take back or do again ("" when there is none).
    const std::string& undoName() const;
    const std::string& redoName() const;

    // Steps back: `current` is the text shown now (kept for Redo, in the same form as record's
    // `before`); gives the text to show. Only when canUndo().
    std::string undo(std::string_view current);
    // Steps forward again: `current` is kept for Undo. Only when canRedo().
    std::string redo(std::string_view current);
    // The same, each step keeping its own final break: `finalBreak` tells whether `current` ends
    // with one, and then whether the text given back does.
    std::string undo(std::string_view current, bool& finalBreak);
    std::string redo(std::string_view current, bool& finalBreak);

    // The same, the text given back handed to `out` in pieces instead (see PackedText::unpackTo);
    // `back`: Undo, else Redo.
    void move(bool back, std::string_view current, bool& finalBreak, const std::function<void(std::string_view)>& out);
    // The bytes of the text Undo or Redo would give back (0 when there is none).
    std::size_t undoSize() const { return undo_.empty() ? 0 : undo_.back().text.size(); }
    std::size_t redoSize() const { return redo_.empty() ? 0 : redo_.back().text.size(); }

    // Forgets every step (a new document).
    void clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // The compressed bytes held.
    std::size_t bytesHeld() const { return held_; }

private:
    struct Step {
        StepInfo info;
        PackedText text;
        bool finalBreak = true;
    };
    Step pack(StepInfo info, std::string_view text) const;
    void push(Step step);
    // Gives back the newest step of `from` and keeps the shown text as the newest step of `to`.
    std::string move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current, bool& finalBreak);
    void move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current, bool& finalBreak,
              const std::function<void(std::string_view)>& out);
    // Drops the oldest steps (then the furthest redo steps) until the budget holds, never the
    // step `keep` points at.
    void trim(const Step* keep);
    void dropAll(std::deque<Step>& steps);
    // The bytes held are those of the steps; they stay within the budget unless one step
    // alone is left, the one always kept. A walk over the steps: for the checks only.
    bool withinBudget() const;

    std::deque<Step> undo_;  // oldest first
    std::vector<StepInfo> gone_;  // the steps older than undo_ whose texts went for the budget
    std::size_t mark_ = 0;        // madeSteps starts here, counting gone_ then undo_
    std::deque<Step> redo_;  // the next one to redo last
    std::size_t budget_;
    std::size_t held_ = 0;
};

}  // namespace tabulex
