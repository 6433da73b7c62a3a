#include "core/Session.h"

namespace tabulex {

Session::Session(Surface& editor, Surface& spreadsheet, Host& host)
    : editor_(editor), spreadsheet_(spreadsheet), host_(host)
{
    editor_.onChanged = [this] { richEdit3Change(); };
    history.yield = [this] { host_.yield(); };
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

void Session::recordStep(std::string name)
{
    if (!undoSnapshot.taken() || snapshotIsStep())
        return;
    recordedSnapshot_ = undoSnapshot.generation();
    history.record(std::move(name), *undoSnapshot.utf8(), 0);
    // The history holds the text packed; the plain copy would double what the window holds.
    if (history.canUndo())
        undoSnapshot.release();
}

void Session::forgetUndo()
{
    undoSnapshot.forget();
    recordedSnapshot_ = undoSnapshot.generation();
    history.clear();
}

std::string Session::undoName() const
{
    if (undoSnapshot.taken() && !snapshotIsStep())
        return {};
    return history.undoName();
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
    // Before any command has taken a snapshot there is nothing to give back.
    if (!undoSnapshot.taken())
        return;
    if (!snapshotIsStep()) {
        recordedSnapshot_ = undoSnapshot.generation();
        showRestored([this](Surface& s) { s.replaceText(undoSnapshot.text(), yielding()); });
        return;
    }
    if (history.canUndo()) {
        std::string text = withShownText(undoTarget(), [this](std::string_view shown) {
            return withFinalBreakOf(history.undo(shown), shown);
        });
        showRestored([this, &text](Surface& s) { s.replaceUtf8Text(text, yielding()); });
        return;
    }
    // Once the history has been stepped through to its start, the start stays as it is.
    if (!history.canRedo() && !undoSnapshot.released())
        showRestored([this](Surface& s) { s.replaceText(undoSnapshot.text(), yielding()); });
}

void Session::redo()
{
    if (!history.canRedo())
        return;
    std::string text = withShownText(undoTarget(), [this](std::string_view shown) { return history.redo(shown); });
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
