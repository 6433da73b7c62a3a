#include "cli/run/Signals.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

#include "cli/run/Output.h"
#include "core/FileIO.h"
#include "core/LargePages.h"

namespace tabulex::cli {

namespace {

// SIGINT, SIGTERM and SIGHUP are Stop Processing, at every stage: while the input is read, while
// the operation runs and while the output is written. A signal may come before the session
// exists; it is then kept and handed on when the session's stop request is attached. A second
// signal ends the program at once, removing the temporary output file.
std::atomic<int> g_signals{0};
std::atomic<StopRequest*> g_stop{nullptr};

extern "C" void onSignal(int)
{
    const int count = g_signals.fetch_add(1) + 1;
    if (StopRequest* stop = g_stop.load())
        stop->raise();
    if (count >= 2) {
        if (const char* temporary = temporaryFileInProgress())
            ::unlink(temporary);
        static const char message[] = "Processing stopped!\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, message, sizeof message - 1);
        ::_exit(Stopped);
    }
}

// The stop signals this program handles.
sigset_t g_handledSignals;

}  // namespace

bool stopRequested()
{
    return g_signals.load() > 0;
}

bool keepGoing()
{
    return !stopRequested();
}

void attachStopRequest(StopRequest& stop)
{
    g_stop.store(&stop);
    if (stopRequested())
        stop.raise();
}

// Installs the handlers, then lets the signals through: one that was held back while the
// program re-executed itself (useLargePagesKeepingSignals) arrives now, as a stop.
void installSignalHandlers()
{
    sigemptyset(&g_handledSignals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal that was ignored when the program started (a background job) stays ignored.
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction sa {};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no restart: a blocked read or write returns and the stop is seen
        sigaction(sig, &sa, nullptr);
        sigaddset(&g_handledSignals, sig);
    }
    sigprocmask(SIG_UNBLOCK, &g_handledSignals, nullptr);
}

// Re-executes the program with large pages (useLargePages) with the stop signals held back
// meanwhile: the new program has no handler until its main() installs one, and a signal before
// that would end it at once. A held signal stays pending across the re-execution and reaches
// the new handler. After a stop the program goes on as it is, as it knows of the stop.
void useLargePagesKeepingSignals(char** argv)
{
    sigset_t before;
    sigprocmask(SIG_BLOCK, &g_handledSignals, &before);
    if (!stopRequested())
        useLargePages(argv);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace tabulex::cli
