// The editing state of one main window and the direct commands on the document.
#pragma once

#include <functional>
#include <optional>

#include "core/Host.h"
#include "core/State.h"
#include "core/Surface.h"
#include "core/UndoHistory.h"

namespace tabulex {

class RowStream;

inline constexpr const char* kStoppedMessage = "Processing stopped!";
inline constexpr const char* kRestraintMessage =
    "Row restraint To position must\nbe greater than From position.";
inline constexpr const char* kClearQuestion = "Clear work area?";

// What the engine asks of the window around it. Unset questions answer false.
struct ShellView {
    std::function<bool()> spreadsheetModeDown;     // the spreadsheet mode button is down
    std::function<bool()> spreadsheetPanelVisible;  // the spreadsheet panel is showing
    std::function<bool()> readMeAutoStart;  // Read Me panel visible and "Auto start upon paste." checked

    static bool ask(const std::function<bool()>& f) { return f && f(); }
};

class Session {
public:
    // The editor holds the document; the spreadsheet surface holds it while the spreadsheet
    // mode is active.
    Session(Surface& editor, Surface& spreadsheet, Host& host);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Surface& editor() { return editor_; }
    Surface& spreadsheet() { return spreadsheet_; }
    Host& host() { return host_; }

    UndoSnapshot undoSnapshot;
    int busyFlag = 0;
    StopRequest stopRequest;
    bool textChanged = false;
    int autoStartLatch = 0;
    RowRestraint rowRestraint;
    // When set, the editor's rows pass through a per-row run one at a time from this stream
    // instead of being read from the editor and written back to it (the command line).
    RowStream* rowStream = nullptr;
    StatusPanels status;
    CaretRecord caretRecord;
    ShellView shell;
    // Runs the Read Me formatting when the change handling starts it; the formatting lowers
    // the AutoStartLatch when it ends.
    std::function<void()> readMeAutoStartRun;

    // The editor's change handling; the editor surface calls it on every change.
    void richEdit3Change();

    // StopProcess: lowers the stop request, says "Processing stopped!", hides the pie.
    void stopProcess();
    // GoToLine: caret to the start of row r (0-based; -1 the caret's row); no such row: the
    // caret stays and any selection goes.
    void goToLine(long long row);
    // ResetRowTo: both Row/To fields to 0 when "Auto reset" is checked.
    void resetRowTo();

    // Replaces the undo snapshot with the surface's text.
    void snapshotFrom(const Surface& surface);
    // The same, packed as a step keeps it, where the surface holds its text as UTF-8 bytes (else
    // as snapshotFrom): the frame takes it just before it replaces the text, so that the window
    // never holds a plain copy of the text beside the old and the new one.
    void packSnapshotFrom(const Surface& surface);

    // A run under way (an operation's frame, or a window command around it). A stop raised
    // while one is under way belongs to it and is lowered when the outermost one ends; a stop
    // raised with no run under way stays pending for the next run.
    // For a long write that is not to be stopped (Undo, Redo): lets the event loop run.
    Surface::KeepGoing yielding();

    void beginRun();
    void endRun();
    bool runUnderWay() const { return runDepth_ > 0; }

    // Records the caret of a surface into CaretRow/CaretColumn and the status bar.
    void recordCaret(const Surface& surface);

    // Many levels of Undo and Redo. Its steps are the changes the shown text is made of, in
    // order: the commands that replaced the text (each with the snapshot it took) and the
    // typing between them; the recorded steps, the copied command and the saved recipe read
    // them from there.
    UndoHistory history;

    // A command run for the user (a window run, Run Recipe…), made a run under way: `step` is
    // the step it makes when it replaces the text. One command at a time; CommandScope begins
    // and ends one.
    void beginCommand(StepInfo step);
    // The text of `surface` was replaced for the run under way: the frame's write-back, a
    // rewrite or a replacement, a recipe's result. Inside a command, that makes the command a
    // step; outside one (the frame on its own, the command line) it changes nothing.
    void textReplaced(const Surface& surface);
    // The command ran to its end (not refused, not stopped): until Undo or Redo moves through
    // the steps or a new document comes, it is the last command (`repeated`: what repeats it,
    // when that is not the step's own commands, as for a recipe).
    void commandCompleted();
    void commandCompleted(StepInfo repeated);
    // Ends the command: when it took a snapshot and replaced the text, the snapshot becomes the
    // newest step of the history (what could be redone goes); otherwise (a refusal, a total, a
    // Find, a stop before the write) it is no step, and Undo passes over the snapshot to the
    // steps before.
    void endCommand();
    // What Copy as Command Line repeats: the last command, else the newest step of the history
    // (null when there is neither).
    const StepInfo* lastCommand() const;

    // A snapshot taken and the text replaced outside a command, as Clear does: the snapshot
    // becomes the newest step of the history. Nothing happens when no snapshot was taken since
    // the last step.
    void recordStep(std::string name) { recordStep(StepInfo{std::move(name), {}}); }
    void recordStep(StepInfo step);
    // Typing made in the surface since the last step becomes a step of its own ("Typing"), so
    // that Undo can take it back and Redo give it back. Runs by itself before a command writes
    // the surface.
    void keepTyping(Surface& surface);
    // A new document (opened, or the text replaced as a whole): neither the snapshot nor the
    // history gives back a text from before it, and no command came before it.
    void forgetUndo();
    // What Undo and Redo would do now, for their hints ("" when there is nothing).
    std::string undoName() const;
    std::string redoName() const;
    bool canRedo() const;

    // Toolbar commands, and Ctrl+Z / Ctrl+Y in the editors: one timeline. Undo takes back the
    // typing since the last step one edit at a time, then steps back through the history;
    // Redo goes the other way. A snapshot no step was recorded for (the frame on its own) is
    // given back first, as the one level of Undo does. Either ends the last command.
    void undo();
    void redo();
    void stopProcessing() { stopRequest.raise(); }
    void toTop();
    void toBottom();
    void clear();
    void resetRowToFields() { rowRestraint.reset(); }

private:
    Surface& caretTarget();
    bool snapshotIsStep() const { return undoSnapshot.generation() == recordedSnapshot_; }
    // Undo or Redo through the history: the text given back from the shown one.
    void moveThroughHistory(bool back);
    // Puts a text back where Undo puts the snapshot (`put` writes it into the surface given),
    // with what Undo does around it.
    void showRestored(const std::function<void(Surface&)>& put);
    Surface& undoTarget();

    // Undo passes over a snapshot no step was made of.
    void passOverSnapshot();

    // The command under way.
    struct Command {
        StepInfo step;
        std::uint64_t snapshots = 0;  // the snapshot generation when it began
        bool replaced = false;
    };

    Surface& editor_;
    Surface& spreadsheet_;
    Host& host_;
    int runDepth_ = 0;
    bool stopPendingAtStart_ = false;
    std::uint64_t recordedSnapshot_ = 0;  // the snapshot generation of the newest step
    std::optional<Command> command_;
    std::optional<StepInfo> lastCommand_;
};

// Marks a run under way for as long as it lives.
class RunScope {
public:
    explicit RunScope(Session& session) : session_(session) { session_.beginRun(); }
    ~RunScope() { session_.endRun(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    Session& session_;
};

// A command under way for as long as it lives (see Session::beginCommand); however it ends, its
// step is decided when it goes.
class CommandScope {
public:
    CommandScope(Session& session, StepInfo step) : session_(session) { session_.beginCommand(std::move(step)); }
    ~CommandScope() { session_.endCommand(); }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    Session& session_;
};

}  // namespace tabulex
