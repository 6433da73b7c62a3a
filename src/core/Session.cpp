#include "core/Session.h"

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
        undoSnapshot.store(surface.text());
}

void Session::beginRun()
{
    if (runDepth_++ == 0)
        stopPendingAtStart_ = stopRequest.raised();
}

void Session::endRun()
{
    if (--runDepth_ == 0 && !stopPendingAtStart_)
        stopRequest.lower();
}

Surface& Session::undoTarget()
{
    return ShellView::ask(shell.spreadsheetModeDown) ? spreadsheet_ : editor_;
}

void Session::recordStep(StepInfo step)
{
    if (!undoSnapshot.taken() || snapshotIsStep())
        return;
    recordedSnapshot_ = undoSnapshot.generation();
    history.record(std::move(step), *undoSnapshot.utf8(), 0);
    // The history holds the text packed; the plain copy would double what the window holds.
    if (history.canUndo())
        undoSnapshot.release();
}

namespace {

constexpr const char* kTypingStep = "Typing";

}  // namespace

void Session::keepTyping(Surface& surface)
{
    if (!surface.canUndoEdit())
        return;
    // Copied first and packed after: packing lets the event loop run, and a key typed then is
    // an edit after this step.
    std::string before;
    surface.withEditedText(true, [&before](std::string_view text) { before.assign(text); });
    surface.forgetEdits();
    history.record(kTypingStep, before, 0);
}

void Session::forgetUndo()
{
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

// The text a surface shows, as UTF-8 with every line's break (its own buffer where it has one).
template <class F>
auto withShownText(const Surface& surface, F&& f)
{
    if (const auto text = surface.utf8Text())
        return f(*text);
    const TextLines lines = surface.text();
    return f(std::string_view(utf8WithLineBreaks(lines.lines, lines.breaks)));
}

// A run keeps whether the text ends with a line break, so a step given back keeps the shown
// text's state: the snapshot's UTF-8 ends every line with its break, the last one included.
std::string withFinalBreakOf(std::string text, std::string_view shown)
{
    const bool shownEnds = !shown.empty() && (shown.back() == '\n' || shown.back() == '\r');
    if (!shownEnds && !shown.empty() && !text.empty()) {
        if (text.back() == '\n')
            text.pop_back();
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
    }
    return text;
}

}  // namespace

void Session::undo()
{
    Surface& target = undoTarget();
    if (target.canUndoEdit()) {
        target.undoEdit();
        return;
    }
    // The typing undone so far becomes the step Redo gives back first, before Undo moves into
    // the steps before it.
    if (target.canRedoEdit()) {
        std::string after;
        target.withEditedText(false, [&after](std::string_view text) { after.assign(text); });
        target.forgetEdits();
        history.recordUndone({kTypingStep, {}}, after, 0);
    }
    // A command that took the snapshot and recorded no step (the frame on its own, a dialog
    // opened): the one level of Undo gives the snapshot back, unless it is the shown text, when
    // Undo goes on into the history instead of changing nothing.
    if (undoSnapshot.taken() && !snapshotIsStep()) {
        recordedSnapshot_ = undoSnapshot.generation();
        const bool shown = withShownText(target, [this](std::string_view text) {
            const std::string_view kept = *undoSnapshot.utf8();
            if (kept.size() < text.size() || kept.substr(0, text.size()) != text)
                return false;
            // The snapshot ends its last line with a break the shown text may not have.
            const std::string_view rest = kept.substr(text.size());
            return rest.empty() || rest == "\n" || rest == "\r\n" || rest == "\r";
        });
        if (!shown) {
            showRestored([this](Surface& s) { s.replaceText(undoSnapshot.text(), yielding()); });
            return;
        }
    }
    if (history.canUndo()) {
        moveThroughHistory(true);
        return;
    }
    // Once the history has been stepped through to its start, the start stays as it is.
    if (undoSnapshot.taken() && !history.canRedo() && !undoSnapshot.released())
        showRestored([this](Surface& s) { s.replaceText(undoSnapshot.text(), yielding()); });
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
    Surface& target = undoTarget();
    if (target.canRedoEdit()) {
        target.redoEdit();
        return;
    }
    // Typing since the last step dropped what could be redone.
    if (!target.canUndoEdit() && history.canRedo())
        moveThroughHistory(false);
}

void Session::moveThroughHistory(bool back)
{
    std::string text = withShownText(undoTarget(), [this, back](std::string_view shown) {
        return back ? withFinalBreakOf(history.undo(shown), shown) : history.redo(shown);
    });
    showRestored([this, &text](Surface& s) { s.replaceUtf8Text(text, yielding()); });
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
