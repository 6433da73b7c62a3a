// The frame every text operation runs in: undo snapshot, busy and stop flags, row restraint,
// progress, yielding and write-back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Session.h"

namespace tabulex {

class StoredRows;

// Departures from the plain frame; combine with |.
enum Variant : unsigned {
    Plain = 0,
    WholeDocument = 1u << 0,  // no restraint: every row, Row/To untouched, no caret move
    Unflagged = 1u << 1,      // BusyFlag left alone, no explicit change handling at the end
    Unpolled = 1u << 2,       // no yielding, no stop poll, no progress
    InPlace = 1u << 3,        // a stop keeps the rows done so far (written back in one piece)
    NoSnapshot = 1u << 4,     // the undo snapshot is left as it is
    Spreadsheet = 1u << 5,    // works on the spreadsheet surface instead of the editor
};

enum class Outcome { Completed, Refused, Stopped };

// For OperationRunner::run: a refusal decided by the options alone, shown after the snapshot is
// taken and before any row is walked (or read, when streaming); the row the caret goes to at
// the end.
// `asciiRows`: for rows that pass through the run one at a time, the transform of a row of
// ASCII alone straight over its bytes, without widening it into characters: it leaves in `out`
// (the row before's bytes on entry, so that it keeps its room) the row that the transform would
// give, ASCII alone. `rowsAtLeast`: the walk
// covers at least that many rows, the rows beyond the text starting empty.
struct RunExtras {
    using AsciiTransform = std::function<void(std::string_view row, std::string& out)>;
    const char* refusal = nullptr;
    std::optional<long long> goToRow;
    AsciiTransform asciiRows;
    std::size_t rowsAtLeast = 0;
};

// An `asciiRows` transform that applies `change` to a copy of the row's bytes, for a rule
// written once for characters and bytes alike (a template over the row's string type).
template <class Change>
RunExtras::AsciiTransform changingAsciiCopy(Change change)
{
    return [change](std::string_view row, std::string& out) {
        out.assign(row);
        change(out);
    };
}

// The rule of a character transform on the 128 ASCII characters, as a table of bytes.
template <class Rule>
std::array<char, 128> asciiTable(Rule rule)
{
    std::array<char, 128> table{};
    for (int c = 0; c < 128; ++c)
        table[static_cast<std::size_t>(c)] = static_cast<char>(rule(static_cast<char32_t>(c)));
    return table;
}

// A walk that keeps some rows of the whole text and drops the others, each row kept with its
// own line break. A row is selected by `test` on itself, or with `lookAt` -1 on the row before
// it and +1 on the row after it (the first, respectively last, row is then never selected);
// the selected rows are kept when `keepSelected`, else dropped. `testAscii`: the same test
// straight over the bytes of a row of ASCII alone, for rows that pass through one at a time.
struct RowFilter {
    std::function<bool(LineView row)> test;
    std::function<bool(std::string_view asciiRow)> testAscii;
    int lookAt = 0;
    bool keepSelected = true;
};

// Turns the flags of the rows `test` selected into the flags of the rows kept.
void flagsOfKeptRows(std::vector<char>& flags, int lookAt, bool keepSelected);

// One run of an operation. The common whole runs are run() and filter(); walks that read rows by
// position use the steps: prepareView(), restrain(), beginWalk(), poll() per row, finishBuilt()
// (or abandon() for a walk that only reads). Whatever way a run ends, what it held is dropped
// and the BusyFlag is 0 (the destructor sees to it if a step was left out or an exception
// passed through).
class OperationRunner {
public:
    using Transform = std::function<void(Line& line, std::size_t row)>;

    explicit OperationRunner(Session& session, unsigned variant = Plain);
    ~OperationRunner();
    OperationRunner(const OperationRunner&) = delete;
    OperationRunner& operator=(const OperationRunner&) = delete;

    Session& session() { return session_; }
    Surface& surface() { return surface_; }
    unsigned variant() const { return variant_; }

    // Step 1 for a walk over the whole text that reads its rows by position and builds its
    // result (see RowView): snapshot, BusyFlag up, no work list. The view holds the text as the
    // surface keeps it and is valid until finishBuilt() or the end of the run.
    const RowView& prepareView();
    // Step 4 for such a walk: as finish(), writing `result` back as the text (it keeps its
    // presence or absence of a final break). The builder is emptied.
    [[nodiscard]] bool finishBuilt(RowBuilder& result, std::optional<long long> goToRow);
    // A builder for the result of a walk over the view, sized for about the text's bytes. Where
    // the surface takes a long text piece by piece (Surface::newText), the builder sends its
    // bytes there as it goes, so that the result is never whole beside the new text; only the
    // first builder asked for does.
    RowBuilder resultBuilder();
    // The number of rows of the text the run works on.
    std::size_t rowCount() const { return rows_; }
    // Step 2: ResetRowTo, normalisation written back into the fields, the From < To check.
    // Returns false after showing the refusal (the run is over).
    bool restrain();
    // Whether a stop came while the text was read: the run is over, stopped (the steps after
    // prepareView() then leave at once: restrain() and poll() say false).
    bool readStopped() const { return readStopped_; }
    // How a run is over when restrain() said false: stopped while its text was read, else
    // refused.
    Outcome unrestrained() const { return readStopped_ ? Outcome::Stopped : Outcome::Refused; }
    // The rows the walk covers, 0-based and inclusive: the restraint's range after restrain(),
    // else the whole work list. lastRow() < firstRow() when there is no row.
    std::size_t firstRow() const { return first_; }
    long long lastRow() const { return last_; }
    // Step 3 start: the pie's maximum is set and the pie shown.
    void beginWalk(long long maximum);
    // Per row: yield, stop poll, progress. Returns false when the stop was found raised
    // (StopProcess has run; the run is over).
    bool poll(long long position);
    // Leaves without writing back, the pie hidden (the refusal and stop paths call it themselves).
    void abandon();

    // The whole frame around a per-row transform. afterCompleted runs only after a completed
    // run (history saving). The rows come one at a time from one RowStream: the session's row
    // stream when it has one (the command line's streamed text), else the surface's held text
    // (StoredRows over rowsForRun(): the editor's bytes, the compact store or lines in memory),
    // whose result is built as bytes and written back at the end. A row reaches the transform
    // decoded into a reused buffer, or as its bytes through `extras.asciiRows`. Every row keeps
    // its own break. A stream's restraint reads ahead only as far as it must, and nothing is
    // written when it refuses. prepareView() needs the whole text held and throws
    // std::logic_error with a row stream.
    // `extras`: see RunExtras.
    using Extras = RunExtras;
    Outcome run(const Transform& transform, const std::function<void()>& afterCompleted = {},
                const Extras& extras = {});

    // The whole frame around a RowFilter, over the whole text (no restraint, the caret left
    // where it is), over the same rows as run(); the pie shows the rows walked. A row with
    // lookAt +1 waits for the one after it.
    Outcome filter(const RowFilter& filter);

private:
    // The rows of run() and filter(): the session's row stream, or the rows of the held text
    // (StoredRows over the surface's rowsForRun(), built into a RowBuilder); BusyFlag up. A
    // held text's snapshot is taken here.
    RowStream& openRows();
    // prepareView()'s steps; `inWorkList`: the view reads the surface's lines from work().
    const RowView& openView(bool inWorkList);
    // The end of a completed run over those rows: a held text's result written back, the caret
    // to goToRow; as finish().
    [[nodiscard]] bool closeRows(std::optional<long long> goToRow);
    // For an InPlace run over a held text that stops: the rows done so far and the rest as they
    // were are written back.
    void keepRowsDone();
    // Writes the built rows back as the text, keeping its final break; false when a stop
    // abandoned it (only where `stoppable`): the text is then as it was.
    bool writeBuilt(RowBuilder& result, bool stoppable);
    // The same for the result of run() or filter(): built, or written over lent lines.
    bool writeRows(bool stoppable);
    // Whether the rows pass through the run from the session's row stream.
    bool streaming() const;
    // Shows the refusal and leaves the run.
    Outcome refuse(const char* message);
    // The BusyFlag up for the run (unless Unflagged), and down again.
    void raiseBusy();
    void lowerBusy();
    void end();
    // Asked between the pieces of a long write-back: yields, and (when `stoppable`) a stop
    // abandons the write.
    KeepGoing writeCheck(bool stoppable);
    // Reads the surface's rows for a walk over them, the pie shown from the start; a stop
    // raised meanwhile ends the run (false, readStopped_ set, an empty view left).
    bool readRows();
    // At the start of a run that may write the text back: the undo snapshot, or, where the
    // surface keeps its bytes as they are until they are replaced, a note that it is due.
    void snapshotAtStart();
    // Just before the text is replaced: the snapshot due, packed from the bytes about to go.
    void snapshotBeforeWrite();
    // Reports a write-back that went through to the session; returns `written`.
    bool replaced(bool written);
    // The step after the walk common to finish() and finishBuilt(): caret, pie, change handling.
    bool finishWith(const std::function<bool()>& write, std::optional<long long> goToRow);

    Session& session_;
    RunScope runScope_;
    Surface& surface_;
    unsigned variant_;
    Lines work_;
    LineBreaks breaks_;
    std::size_t first_ = 0;
    long long last_ = -1;
    std::size_t rows_ = 0;
    std::unique_ptr<RowView> view_;
    std::unique_ptr<RowBuilder> builder_;     // run()'s and filter()'s result over a held text
    std::unique_ptr<StoredRows> stored_;      // their rows of it
    Lines* lent_ = nullptr;                   // or the lines they write over (work_)
    std::vector<LineBreak> kinds_;            // and the breaks of those
    std::size_t rowsAtLeast_ = 0;
    std::unique_ptr<TextSink> sink_;  // the new text a result builder sends its bytes to
    bool snapshotDue_ = false;
    bool busyRaised_ = false;
    bool pieShown_ = false;
    // A stop came while the text was read: the run is over (the stop path has run) and every
    // later step leaves without touching the text.
    bool readStopped_ = false;
    bool restrained_ = false;
};

}  // namespace tabulex
