// Many levels of Undo and Redo: the text before each step, compressed, within a memory budget.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>


namespace tabulex {

inline constexpr std::size_t kDefaultUndoBudgetMb = 512;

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

    // A completed step named `name` replaced the text `before` (UTF-8, as an editor holds it)
    // on surface `surface` (the caller's number); `finalBreak`: whether that text ended with a
    // final line break. What could be redone is dropped.
    void record(std::string name, std::string_view before, int surface, bool finalBreak = true);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The name of the step Undo or Redo would take back or do again ("" when there is none).
    const std::string& undoName() const;
    const std::string& redoName() const;
    // The surface of that step.
    int undoSurface() const { return undo_.empty() ? 0 : undo_.back().surface; }
    int redoSurface() const { return redo_.empty() ? 0 : redo_.back().surface; }

    // Steps back: `current` is the text shown now (kept for Redo, in the same form as record's
    // `before`); gives the text to show. Only when canUndo().
    std::string undo(std::string_view current);
    // Steps forward again: `current` is kept for Undo. Only when canRedo().
    std::string redo(std::string_view current);
    // The same, each step keeping its own final break: `finalBreak` tells whether `current` ends
    // with one, and then whether the text given back does.
    std::string undo(std::string_view current, bool& finalBreak);
    std::string redo(std::string_view current, bool& finalBreak);

    // Forgets every step (a new document).
    void clear();

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t redoCount() const { return redo_.size(); }
    // The compressed bytes held.
    std::size_t bytesHeld() const { return held_; }

private:
    struct Step {
        std::string name;
        std::string packed;  // zstd frame
        std::size_t size = 0;
        int surface = 0;
        bool finalBreak = true;
    };
    Step pack(std::string name, std::string_view text, int surface) const;
    std::string unpack(const Step& step) const;
    // Gives back the newest step of `from` and keeps the shown text as the newest step of `to`.
    std::string move(std::deque<Step>& from, std::deque<Step>& to, std::string_view current, bool& finalBreak);
    // Drops the oldest steps (then the furthest redo steps) until the budget holds, never the
    // step `keep` points at.
    void trim(const Step* keep);
    void dropAll(std::deque<Step>& steps);

    std::deque<Step> undo_;  // oldest first
    std::deque<Step> redo_;  // the next one to redo last
    std::size_t budget_;
    std::size_t held_ = 0;
};

}  // namespace tabulex
