#include "core/Session.h"

#include <new>
#include <stdexcept>

#include "core/Check.h"

namespace tabulex {

Session::Session(Surface& editor, Surface& spreadsheet, Host& host)
    : editor_(editor), spreadsheet_(spreadsheet), host_(host)
{
    editor_.onChanged = [this] { richEdit3Change(); };
    history.yield = [this] { host_.yield(); };
    // Typing is a new change: what could be redone goes. Before a command writes a surface,
    // the typing in it becomes a step.
    for (Surface* s : {&editor_, &spreadsheet_}) {
        s->onEdited = [this] { history.dropRedo(); };
        s->beforeWrite = [this, s] { keepTyping(*s); };
    }
}

void Session::richEdit3Change()
{
    // The length test is only made when the Read Me formatting could start at all.
    if (autoStartLatch == 0 && ShellView::ask(shell.readMeAutoStart) && readMeAutoStartRun &&
        editor_.textLength() > 10) {
        autoStartLatch = 1;
        readMeAutoStartRun();
    }
    if (busyFlag != 1) {
        textChanged = true;
        status.resetTotals();
    }
}

void Session::stopProcess()
{
    stopRequest.lower();
    host_.warn(kStoppedMessage);
    host_.hideProgress();
}

void Session::goToLine(long long row)
{
    TextPosition caret = editor_.caret();
    if (row == -1)
        row = static_cast<long long>(caret.row);
    if (row >= 0 && static_cast<std::size_t>(row) < editor_.lineCount())
        editor_.setCaret({static_cast<std::size_t>(row), 0});
    else
        editor_.setCaret(caret);
}

void Session::resetRowTo()
{
    if (rowRestraint.autoReset())
        rowRestraint.reset();
}

void Session::recordCaret(const Surface& surface)
{
    TextPosition p = surface.caret();
    status.showCaret(p.row, p.column);
    caretRecord = {p.row, p.column};
}

void Session::snapshotFrom(const Surface& surface)
{
    if (auto text = surface.utf8Text())
        undoSnapshot.storeUtf8(*text, surface.commonBreak());
    else
        undoSnapshot.store(surface.text(), surface.finalBreak());
}

void Session::packSnapshotFrom(const Surface& surface)
{
    const auto text = surface.utf8Text();
    if (!text || !undoSnapshot.enabled()) {
        snapshotFrom(surface);
        return;
    }
    // The kept form: a last line without a break gets the common one.
    const std::string_view last = endsWithLineBreak(*text) ? std::string_view() : lineBreakBytes(surface.commonBreak());
    undoSnapshot.storePacked(PackedText::pack({*text, last}, history.yield), surface.commonBreak(),
                             finalBreakOf(*text, false));
}

void Session::beginRun()
{
    if (runDepth_++ == 0)
        stopPendingAtStart_ = stopRequest.raised();
}

void Session::endRun()
{
    TABULEX_CHECK(runDepth_ > 0);
    if (--runDepth_ == 0 && !stopPendingAtStart_)
        stopRequest.lower();
    // Whatever way the runs ended, none left the BusyFlag up.
    TABULEX_CHECK(runDepth_ > 0 || busyFlag == 0);
}

Surface& Session::undoTarget()
{
    return ShellView::ask(shell.spreadsheetModeDown) ? spreadsheet_ : editor_;
}

void Session::beginCommand(StepInfo step)
{
    TABULEX_CHECK(!command_);
    beginRun();
    command_ = Command{std::move(step), undoSnapshot.generation(), false};
}

void Session::textReplaced(const Surface& surface)
{
    // Only the surfaces that hold the document make a step.
    if (command_ && (&surface == &editor_ || &surface == &spreadsheet_))
        command_->replaced = true;
}

void Session::commandCompleted()
{
    TABULEX_CHECK(command_);
    lastCommand_ = command_->step;
}

void Session::commandCompleted(StepInfo repeated)
{
    TABULEX_CHECK(command_);
    lastCommand_ = std::move(repeated);
}

void Session::endCommand()
{
    TABULEX_CHECK(command_);
    Command command = std::move(*command_);
    command_.reset();
    // Only a command that replaced the text is a step; one that left the text alone (a
    // refusal, a total, a search, a file tool) costs no Undo.
    if (command.replaced && undoSnapshot.generation() != command.snapshots) {
        try {
            recordStep(std::move(command.step));
        } catch (const std::bad_alloc&) {
            // No room to pack the step: the snapshot stays the one level of Undo.
        } catch (const std::length_error&) {
        }
    } else {
        passOverSnapshot();
    }
    endRun();
}

const StepInfo* Session::lastCommand() const
{
    return lastCommand_ ? &*lastCommand_ : history.newestStep();
}

void Session::recordStep(StepInfo step)
{
    if (!undoSnapshot.taken() || snapshotIsStep())
        return;
    const bool finalBreak = undoSnapshot.finalBreak();
    if (undoSnapshot.packed())
        history.record(std::move(step), undoSnapshot.takePacked(), finalBreak);
    else
        history.record(std::move(step), *undoSnapshot.utf8(), undoSnapshot.finalBreak());
    recordedSnapshot_ = undoSnapshot.generation();
    // The history holds the text packed; the plain copy would double what the window holds.
    if (history.canUndo())
        undoSnapshot.release();
}

namespace {

constexpr const char* kTypingStep = "Typing";

// The text as it was before the typing the surface holds (`before`), or as it is after it, with
// its final-break state; the surface's own record of the typing is then forgotten.
std::pair<std::string, bool> takeEditedText(Surface& surface, bool before)
{
    std::string text;
    bool finalBreak = true;
    surface.withEditedText(before, [&text, &finalBreak](std::string_view shown, bool ends) {
        text.assign(shown);
        finalBreak = ends;
    });
    surface.forgetEdits();
    return {std::move(text), finalBreak};
}

}  // namespace

void Session::keepTyping(Surface& surface)
{
    if (!surface.canUndoEdit())
        return;
    // Copied first and packed after: packing lets the event loop run, and a key typed then is
    // an edit after this step.
    const auto [before, finalBreak] = takeEditedText(surface, true);
    history.record(kTypingStep, before, finalBreak);
}

void Session::forgetUndo()
{
    lastCommand_.reset();
    undoSnapshot.forget();
    recordedSnapshot_ = undoSnapshot.generation();
    history.clear();
}

std::string Session::undoName() const
{
    const Surface& s = ShellView::ask(shell.spreadsheetModeDown) ? spreadsheet_ : editor_;
    if (s.canUndoEdit())
        return kTypingStep;
    return history.undoName();
}

std::string Session::redoName() const
{
    const Surface& s = ShellView::ask(shell.spreadsheetModeDown) ? spreadsheet_ : editor_;
    if (s.canRedoEdit())
        return kTypingStep;
    return history.redoName();
}

bool Session::canRedo() const
{
    const Surface& s = ShellView::ask(shell.spreadsheetModeDown) ? spreadsheet_ : editor_;
    return s.canRedoEdit() || (!s.canUndoEdit() && history.canRedo());
}

namespace {

// The text a surface shows as Undo keeps it (UTF-8, every line followed by its break), its own
// buffer where that already is so, and whether it ends with a final break.
template <class F>
auto withShownText(const Surface& surface, F&& f)
{
    bool finalBreak = surface.finalBreak();
    if (const auto text = surface.utf8Text()) {
        if (endsWithLineBreak(*text))
            return f(*text, finalBreak);
        return f(std::string_view(keptForm(*text, false, surface.commonBreak())), finalBreak);
    }
    const TextLines lines = surface.text();
    return f(std::string_view(utf8WithLineBreaks(lines.lines, lines.breaks)), finalBreak);
}

}  // namespace

void Session::undo()
{
    // Moving through the steps, the shown text is no longer the last command's result.
    lastCommand_.reset();
    Surface& target = undoTarget();
    if (target.canUndoEdit()) {
        target.undoEdit();
        return;
    }
    // The typing undone so far becomes the step Redo gives back first, before Undo moves into
    // the steps before it.
    if (target.canRedoEdit()) {
        const auto [after, finalBreak] = takeEditedText(target, false);
        history.recordUndone({kTypingStep, {}}, after, finalBreak);
    }
    const auto restoreSnapshot = [this](Surface& s) {
        const std::shared_ptr<const std::string> kept = undoSnapshot.utf8();
        s.restoreText(*kept, undoSnapshot.finalBreak(), yielding());
    };
    // A command that took the snapshot and recorded no step (the frame on its own, a dialog
    // opened): the one level of Undo gives the snapshot back, unless it is the shown text, when
    // Undo goes on into the history instead of changing nothing.
    if (undoSnapshot.taken() && !snapshotIsStep()) {
        recordedSnapshot_ = undoSnapshot.generation();
        const bool shown = withShownText(target, [this](std::string_view text, bool finalBreak) {
            // Without a final break the last line's break is no part of the text.
            bool emptyLastLine = false;
            return finalBreak == undoSnapshot.finalBreak() &&
                   shownForm(text, finalBreak, emptyLastLine) ==
                       shownForm(*undoSnapshot.utf8(), finalBreak, emptyLastLine);
        });
        if (!shown) {
            showRestored(restoreSnapshot);
            return;
        }
    }
    if (history.canUndo()) {
        moveThroughHistory(true);
        return;
    }
    // Once the history has been stepped through to its start, the start stays as it is.
    if (undoSnapshot.taken() && !history.canRedo() && !undoSnapshot.released())
        showRestored(restoreSnapshot);
}

void Session::passOverSnapshot()
{
    if (!undoSnapshot.taken() || snapshotIsStep())
        return;
    recordedSnapshot_ = undoSnapshot.generation();
    undoSnapshot.release();
}

void Session::redo()
{
    lastCommand_.reset();
    Surface& target = undoTarget();
    if (target.canRedoEdit()) {
        target.redoEdit();
        return;
    }
    // Typing since the last step dropped what could be redone.
    if (!target.canUndoEdit() && history.canRedo())
        moveThroughHistory(false);
}

namespace {

// Bytes handed on to a new text as they come, the last few held back so that what is left at the
// end holds the last break and the byte before it (never a CR whose LF follows).
class HeldTail {
public:
    explicit HeldTail(TextSink& sink) : sink_(sink) {}
    void add(std::string_view bytes)
    {
        held_ += bytes;
        std::size_t n = held_.size() > 3 ? held_.size() - 3 : 0;
        if (n > 0 && held_[n - 1] == '\r')
            --n;
        if (n == 0)
            return;
        sink_.append(std::string_view(held_.data(), n));
        held_.erase(0, n);
    }
    const std::string& rest() const { return held_; }

private:
    TextSink& sink_;
    std::string held_;
};

}  // namespace

void Session::moveThroughHistory(bool back)
{
    // A long text goes straight into the surface's new text as it is unpacked, never whole
    // beside it.
    Surface& target = undoTarget();
    if (const std::unique_ptr<TextSink> sink = target.newText(back ? history.undoSize() : history.redoSize())) {
        bool finalBreak = true;
        HeldTail tail(*sink);
        withShownText(target, [&](std::string_view shown, bool shownFinal) {
            finalBreak = shownFinal;
            history.move(back, shown, finalBreak, [&tail](std::string_view bytes) { tail.add(bytes); });
        });
        showRestored([&](Surface&) { sink->commit(tail.rest(), finalBreak); });
        return;
    }
    bool finalBreak = true;
    std::string text = withShownText(undoTarget(), [this, back, &finalBreak](std::string_view shown, bool shownFinal) {
        finalBreak = shownFinal;
        return back ? history.undo(shown, finalBreak) : history.redo(shown, finalBreak);
    });
    showRestored([this, &text, finalBreak](Surface& s) { s.restoreText(text, finalBreak, yielding()); });
}

Surface::KeepGoing Session::yielding()
{
    return [this] {
        host_.yield();
        return true;
    };
}

void Session::showRestored(const std::function<void(Surface&)>& put)
{
    if (ShellView::ask(shell.spreadsheetModeDown)) {
        put(spreadsheet_);
        return;
    }
    // Giving the text back is no paste: the latch keeps the Read Me formatting from starting
    // by itself over it (it would take the text away again at once).
    const int latch = autoStartLatch;
    autoStartLatch = 1;
    TABULEX_CHECK(busyFlag == 0);
    busyFlag = 1;
    put(editor_);
    goToLine(0);
    busyFlag = 0;
    richEdit3Change();
    autoStartLatch = latch;
}

Surface& Session::caretTarget()
{
    return ShellView::ask(shell.spreadsheetPanelVisible) ? spreadsheet_ : editor_;
}

void Session::toTop()
{
    Surface& s = caretTarget();
    s.setCaret({0, 0});
    s.focus();
}

void Session::toBottom()
{
    Surface& s = caretTarget();
    s.moveCaretToEnd();
    s.focus();
}

void Session::clear()
{
    if (host_.ask(kClearQuestion, Buttons::YesNo) != Answer::Yes)
        return;
    const std::uint64_t snapshots = undoSnapshot.generation();
    if (editor_.lineCount() > 0)
        snapshotFrom(editor_);
    if (ShellView::ask(shell.spreadsheetModeDown))
        snapshotFrom(spreadsheet_);
    editor_.setLines({});
    spreadsheet_.setLines({});
    if (undoSnapshot.generation() != snapshots)
        recordStep("Clear");
}

}  // namespace tabulex
