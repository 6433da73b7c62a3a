// The program-wide editing state: undo snapshot, flags, the row restraint and the status bar.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Text.h"
#include "core/UndoHistory.h"

namespace tabulex {

// One level of undo: the lines as they were before the last command that replaced them, each
// with its own line break. Kept as UTF-8 with the breaks (an editor's own form of the text), a
// quarter of the memory of the lines themselves.
class UndoSnapshot {
public:
    // The lines and whether the text ends with a final break after them.
    void store(const Lines& lines, const LineBreaks& breaks, bool finalBreak = true);
    void store(const TextLines& text, bool finalBreak = true) { store(text.lines, text.breaks, finalBreak); }
    // Takes an editor's UTF-8 text as it stands (no empty last line beyond what its bytes show);
    // a last line without a break gets `common`, and the text keeps that it had no final break.
    void storeUtf8(std::string_view text, LineBreak common);
    // Takes a text packed already (the text a run replaced, packed from the bytes before they
    // went), every line followed by its break; `finalBreak`: whether it ended with one.
    void storePacked(PackedText packed, LineBreak common, bool finalBreak);
    // Whether the snapshot is kept packed; takePacked() moves it out, the snapshot then released.
    bool packed() const { return packed_ != nullptr; }
    PackedText takePacked();
    TextLines text() const;
    // Whether the text ended with a final break.
    bool finalBreak() const { return finalBreak_; }
    Lines lines() const { return text().lines; }
    // The snapshot as it is kept: UTF-8, every line followed by its break. A walk that only
    // reads the text shares it instead of copying it again; a later snapshot leaves the shared
    // text as it was.
    // A packed snapshot is unpacked for each call.
    std::shared_ptr<const std::string> utf8() const;
    bool empty() const { return packed_ ? packed_->size() == 0 : text_->empty(); }
    // Whether any command has stored a snapshot yet; before that, Undo has nothing to give back.
    bool taken() const { return taken_; }
    // Counts the snapshots stored, so a later look can tell whether a new one was taken.
    std::uint64_t generation() const { return generation_; }
    void clear();
    // The snapshot's text has been kept elsewhere (packed as a step of the Undo history): its
    // own copy goes, so that the window does not hold the text before the last command twice.
    // It stays taken, with its generation; text() then gives no lines.
    void release()
    {
        clear();
        released_ = true;
    }
    bool released() const { return released_; }
    // Back to the state before any snapshot: Undo has nothing to give back (a new document).
    void forget()
    {
        clear();
        taken_ = false;
    }
    // The command line has no undo; there the snapshot is switched off and stores nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

private:
    // A new snapshot with these properties, its text to follow; false when switched off.
    bool begin(LineBreak common, bool finalBreak);

    std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
    std::unique_ptr<PackedText> packed_;  // or the text packed
    LineBreak common_ = LineBreak::CrLf;
    bool finalBreak_ = true;
    bool enabled_ = true;
    bool taken_ = false;
    bool released_ = false;
    std::uint64_t generation_ = 0;
};

// Raised only by Stop Processing (or Ctrl-C on the command line), lowered only by StopProcess.
// Atomic so that a signal handler may raise it.
class StopRequest {
public:
    void raise() { flag_.store(1, std::memory_order_relaxed); }
    void lower() { flag_.store(0, std::memory_order_relaxed); }
    bool raised() const { return flag_.load(std::memory_order_relaxed) != 0; }

private:
    std::atomic<int> flag_{0};
};

// The "Row:" / "To:" pair with "Auto reset". Values are what the digits-only fields hold;
// 0 means the first row for From and the last row for To.
class RowRestraint {
public:
    long long from() const { return from_; }
    long long to() const { return to_; }
    bool autoReset() const { return autoReset_; }
    void setFrom(long long value);
    void setTo(long long value);
    void setAutoReset(bool on);
    // Both fields to 0 (the reset button and the double clicks).
    void reset();
    // Whether both fields are left at 0 (no range asked for).
    bool unset() const { return from_ == 0 && to_ == 0; }
    // When on, a range left unset is the whole text even when it holds one row or none, which
    // is then processed like any other (the command line, where one-line texts are common in
    // pipelines and batches). Off, as in the window, such a text is refused as any range of
    // fewer than two rows is.
    void setShortTextTaken(bool on) { shortTextTaken_ = on; }
    bool shortTextTaken() const { return shortTextTaken_; }

    // Called after any value changed, so a window can show it.
    std::function<void()> onChanged;

private:
    void changed()
    {
        if (onChanged)
            onChanged();
    }
    long long from_ = 0;
    long long to_ = 0;
    bool autoReset_ = true;
    bool shortTextTaken_ = false;
};

// The six panels of the status bar.
class StatusPanels {
public:
    enum Panel { Hint = 0, Row, Column, TotalChr, TotalBlk, TotalChrToCursor, Count };
    static constexpr std::array<int, Count> kWidths = {170, 90, 90, 120, 120, 170};

    StatusPanels();
    const std::string& text(int panel) const { return texts_.at(panel); }
    void setText(int panel, std::string text);
    // Panels four to six back to their question marks.
    void resetTotals();
    void showCaret(std::size_t row, std::size_t column);  // 0-based values

    std::function<void(int panel)> onChanged;

private:
    std::array<std::string, Count> texts_;
};

// The caret position as last recorded (0-based row, 0-based column within the row).
struct CaretRecord {
    std::size_t row = 0;
    std::size_t column = 0;
};

// Reads a number field's text: digits only, empty reads as 0; huge values saturate.
long long parseFieldNumber(std::string_view text);

}  // namespace tabulex
