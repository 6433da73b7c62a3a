/*
 * Writes a run's result and turns each way a run can end into an exit code, with a message where
 * one is due. Refusals, stops and caught exceptions all leave through exitNow, most of them by way
 * of fail. A result written to standard output or a file is produced under keepGoing.
 */
#include "cli/run/Output.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <stdexcept>

#include "cli/run/Signals.h"

namespace tabulex::cli {

void writeOutput(const std::string& output, const Writer& produce)
{
    if (output.empty() || output == "-")
        writeStdout(produce, keepGoing);
    else
        writeFileAtomically(output, produce, keepGoing);
}

[[noreturn]] void exitNow(int code)
{
    // _Exit flushes no stream and runs no destructor, so whatever is still buffered has to go out
    // here.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

[[noreturn]] void fail(int code, const std::string& message)
{
    std::cerr << message << '\n';
    exitNow(code);
}

void finishStandardOutput()
{
    // The stream's state is taken after its flush, and ferror also catches a write that failed
    // earlier.
    std::cout.flush();
    const bool written = !std::cout.fail();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written)
        fail(InputOutputFailed, cannotCreateMessage("(standard output)"));
}

void endUnlessCompleted(Outcome outcome)
{
    if (outcome == Outcome::Refused)
        exitNow(Refused);
    if (outcome == Outcome::Stopped)
        exitNow(Stopped);
}

[[noreturn]] void failForCurrentException(const Request& req)
{
    try {
        // Rethrows the exception being handled, so this may only be called from inside a catch
        // block.
        throw;
    } catch (const FileError& e) {
        fail(InputOutputFailed, e.what());
    } catch (const NotUtf8Text& e) {
        fail(InputOutputFailed, notUtf8Message(req.input, e));
    } catch (const RefusedRun& e) {
        fail(Refused, e.what());
    } catch (const Interrupted&) {
        fail(Stopped, kStoppedMessage);
    } catch (const std::bad_alloc&) {
        fail(InputOutputFailed, "Not enough memory for " + inputName(req.input));
    } catch (const std::length_error&) {
        fail(InputOutputFailed, "Not enough memory for " + inputName(req.input));
    }
}

bool writtenBeyondTakingBack(const std::string& output)
{
    return writtenDirectly(output);
}

}  // namespace tabulex::cli
