// Running an operation from the window: one run at a time, the busy state around window
// commands that let the event loop run, the command each run is, and Stop Processing.
#include "ui/MainWindow.h"

#include "core/FreeMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <QToolButton>
#include <new>
#include <stdexcept>

namespace tabulex::ui {

void MainWindow::runOperation(const std::function<Outcome()>& operation, RunRecord record)
{
    if (refusedWhileBusy())
        return;
    running_ = true;
    struct Done {
        MainWindow* w;
        ~Done() { w->running_ = false; }
    } done{this};
    // The Row/To restraint as the run reads it (the frame normalises the fields afterwards).
    const RowRestraint& rows = session_->rowRestraint;
    const ModeInfo* shownMode = modeByNumber(mode_);
    if (!record.command.empty() && shownMode && shownMode->rowTo && !rows.autoReset()) {
        record.command.insert(record.command.end(), {"--from", std::to_string(rows.from()), "--to",
                                                     std::to_string(rows.to())});
    }
    {
        // The session makes the run a step when whatever replaced the text reported it.
        CommandScope command(*session_, stepOf(record));
        Outcome outcome = Outcome::Refused;
        try {
            outcome = operation();
        } catch (const std::bad_alloc&) {
            notEnoughMemory();
        } catch (const std::length_error&) {
            notEnoughMemory();
        }
        // Clicks made while the result was written back (Stop Processing among them) still
        // belong to this run: they are handled now, while it is under way.
        QCoreApplication::processEvents();
        if (outcome == Outcome::Completed) {
            showCaretAfterRun();
            session_->commandCompleted();
        }
    }
    updateUndoRedo();
    giveBackMemorySoon();
    // A stop that was pending and met no poll still waits; one the run took is gone.
    showStopPending();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

bool MainWindow::refusedWhileRunning()
{
    return refusedWhileBusy();
}

bool MainWindow::refusedWhileBusy()
{
    const bool refused = busy();
    if (refused)
        host_.beep();
    return refused;
}

void MainWindow::whileBusy(const std::function<void()>& command)
{
    // The command lets the event loop run while it writes a long text: meanwhile the window
    // refuses other commands as during a run, and a close waits for it.
    const bool outer = running_;
    running_ = true;
    {
        struct Done {
            MainWindow* w;
            bool outer;
            ~Done() { w->running_ = outer; }
        } done{this, outer};
        command();
    }
    if (!outer)
        giveBackMemorySoon();
    if (!outer && closeAfterRun_) {
        closeAfterRun_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void MainWindow::giveBackMemorySoon()
{
    // The old document, the undo snapshot's work and a run's pieces were freed as small heap
    // blocks, which the allocator keeps resident; a trim costs a pass over the free pages, so it
    // waits until the result is painted and is skipped when little is free.
    if (giveBackPending_)
        return;
    giveBackPending_ = true;
    QTimer::singleShot(0, this, [this] {
        giveBackPending_ = false;
        giveBackFreeMemory();
    });
}

void MainWindow::notEnoughMemory()
{
    // The frame has dropped its work list on the way out, so the text is as it was.
    const ModeInfo* m = modeByNumber(mode_);
    host_.error("Not enough memory for " + std::string(m ? m->name : "this operation"));
}

void MainWindow::showCaretAfterRun()
{
    ScintillaSurface& surface = delimiterSurfaceActive ? *spreadsheetSurface_ : *editorSurface_;
    surface.area().setFocus();
    surface.area().ensureCursorVisible();
    session_->recordCaret(surface);
}

void MainWindow::stopClick()
{
    // A request made while nothing runs stays pending for the next run, shown by the button
    // staying down; a second click withdraws it.
    if (!busy() && session_->stopRequest.raised())
        session_->stopRequest.lower();
    else
        session_->stopProcessing();
    showStopPending();
}

void MainWindow::showStopPending()
{
    buttons_.at(QStringLiteral("SpeedButton77"))->setChecked(!session_->runUnderWay() && session_->stopRequest.raised());
}

}  // namespace tabulex::ui
