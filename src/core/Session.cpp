#include "core/Session.h"

namespace tabulex {

Session::Session(Surface& editor, Surface& spreadsheet, Host& host)
    : editor_(editor), spreadsheet_(spreadsheet), host_(host)
{
    editor_.onChanged = [this] { richEdit3Change(); };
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

void Session::undo()
{
    // Before any command has taken a snapshot there is nothing to give back.
    if (!undoSnapshot.taken())
        return;
    if (ShellView::ask(shell.spreadsheetModeDown)) {
        spreadsheet_.setText(undoSnapshot.text());
        return;
    }
    // Giving the text back is no paste: the latch keeps the Read Me formatting from starting
    // by itself over it (it would take the text away again at once).
    const int latch = autoStartLatch;
    autoStartLatch = 1;
    busyFlag = 1;
    editor_.setText(undoSnapshot.text());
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
    if (editor_.lineCount() > 0)
        snapshotFrom(editor_);
    if (ShellView::ask(shell.spreadsheetModeDown))
        snapshotFrom(spreadsheet_);
    editor_.setLines({});
    spreadsheet_.setLines({});
}

}  // namespace tabulex
