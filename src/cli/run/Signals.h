// The program's stop signals: SIGINT, SIGTERM and SIGHUP are Stop Processing at every stage of a
// run (reading, the operation, writing); a second one ends the program at once.
#pragma once

#include "core/OperationRunner.h"

namespace tabulex::cli {

// Installs the handlers, then lets the signals through.
void installSignalHandlers();
// Re-executes the program with large pages, the stop signals held back meanwhile.
void useLargePagesKeepingSignals(char** argv);
// Whether a stop signal came.
bool stopRequested();
// The check the readers, writers and chains ask: true while no stop signal came.
bool keepGoing();
// Hands the stop signals to `stop` from now on (and a signal that came before at once).
void attachStopRequest(StopRequest& stop);

}  // namespace tabulex::cli
