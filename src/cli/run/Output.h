// The program's output and its end: the result written to standard output or, through a
// temporary file renamed onto its name, to -o; the exit codes and the messages a run ends with.
#pragma once

#include <string>

#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "core/FileIO.h"

namespace tabulex::cli {

enum Exit { Done = 0, InputOutputFailed = 1, Refused = 2, Stopped = 3 };

// Writes the result to standard output or, through a temporary file, to -o.
void writeOutput(const std::string& output, const Writer& produce);
// Whether the bytes written to OUTPUT go out at once, beyond taking back: standard output, a
// device or FIFO named by -o, and a descriptor's name such as /dev/stdout (a file is written
// through a temporary file, dropped on failure).
bool writtenBeyondTakingBack(const std::string& output);
// Ends the program without freeing the document: freeing a million lines one by one would only
// delay the exit.
[[noreturn]] void exitNow(int code);
// Prints `message` on standard error and ends the program with `code`.
[[noreturn]] void fail(int code, const std::string& message);
// Flushes standard output: what could not be written there (a full disk, a closed standard
// output) fails the run as any other output does.
void finishStandardOutput();
// Ends the program when the run was refused or stopped; a completed run goes on.
void endUnlessCompleted(Outcome outcome);
// Ends the program for the exception that broke a run off: a file that could not be read or
// written, a stop, or a lack of memory. Any other exception goes on up.
[[noreturn]] void failForCurrentException(const Request& req);

}  // namespace tabulex::cli
