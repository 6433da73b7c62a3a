// tabulex-cli OPERATION [options] [INPUT]: runs one Tabulex operation over a file or a pipe.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <set>
#include <string_view>
#include <system_error>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliHost.h"
#include "cli/CommandLine.h"
#include "cli/Completion.h"
#include "cli/Operations.h"
#include "cli/Recipe.h"
#include "cli/RecipeChain.h"
#include "core/FileIO.h"
#include "core/LargePages.h"
#include "core/Sanitized.h"
#include "core/StreamedText.h"
#include "ops/lines/Walk.h"

namespace {

using namespace tabulex;

enum Exit { Done = 0, InputOutputFailed = 1, Refused = 2, Stopped = 3 };

// SIGINT, SIGTERM and SIGHUP are Stop Processing, at every stage: while the input is read, while
// the operation runs and while the output is written. A signal may come before the session
// exists; it is then kept and handed on when the session's stop request is attached. A second
// signal ends the program at once, removing the temporary output file.
std::atomic<int> g_signals{0};
std::atomic<StopRequest*> g_stop{nullptr};
// The memory the program may use, in bytes (0: unknown).
unsigned long long g_freeMemory = 0;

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

bool stopRequested()
{
    return g_signals.load() > 0;
}

void attachStopRequest(StopRequest& stop)
{
    g_stop.store(&stop);
    if (stopRequested())
        stop.raise();
}

// The stop signals this program handles.
sigset_t g_handledSignals;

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

// Whether the address space is left unlimited: in a sanitized build, and when the user asks
// for it (TABULEX_NO_MEMORY_LIMIT set to anything but empty or "0").
bool memoryLimitSkipped()
{
    const char* skip = std::getenv("TABULEX_NO_MEMORY_LIMIT");
    return kSanitizedBuild || (skip && *skip && std::string_view(skip) != "0");
}

// Lets an allocation fail (std::bad_alloc) before the system runs out of memory and ends the
// process from outside: the address space is limited to most of the memory that is free at
// start, leaving the rest to the other programs. The input's size is still checked against the
// free memory when the limit is skipped.
void limitMemoryToWhatIsFree()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    unsigned long long value = 0;
    std::string unit;
    unsigned long long freeKb = 0;
    while (info >> key >> value >> unit) {
        if (key == "MemAvailable:" || key == "SwapFree:")
            freeKb += value;
    }
    if (freeKb == 0)
        return;
    g_freeMemory = freeKb * 1024ULL / 10 * 6;
    if (memoryLimitSkipped())
        return;
    // Room for the program itself and its libraries on top of the data.
    const unsigned long long limit = g_freeMemory + (512ULL << 20);
    struct rlimit rl {};
    if (getrlimit(RLIMIT_AS, &rl) != 0)
        return;
    if (rl.rlim_cur != RLIM_INFINITY && rl.rlim_cur <= limit)
        return;
    rl.rlim_cur = rl.rlim_max == RLIM_INFINITY ? limit : std::min<rlim_t>(limit, rl.rlim_max);
    setrlimit(RLIMIT_AS, &rl);
}

// Writes the result to standard output or, through a temporary file, to -o.
void writeOutput(const std::string& output, const Writer& produce)
{
    if (output.empty() || output == "-")
        writeStdout(produce, stopRequested);
    else
        writeFileAtomically(output, produce, stopRequested);
}

// Reads the input into the compact store, piece by piece. `perByte`: the memory the run will take
// for each byte of input, so that an input that cannot fit is known to fail long before the
// memory runs out.
CompactText readStore(const std::string& input, unsigned perByte, Reading reading)
{
    CompactTextBuilder builder;
    builder.setReading(reading);
    // A regular file's size is known: the store is sized once.
    struct stat st {};
    if (input != "-" && ::stat(input.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (g_freeMemory == 0 || static_cast<unsigned long long>(st.st_size) * perByte <= g_freeMemory))
        builder.expect(static_cast<std::size_t>(st.st_size));
    unsigned long long bytesRead = 0;
    readFileInPieces(
        input,
        [&](std::string_view piece) {
            bytesRead += piece.size();
            if (g_freeMemory != 0 && bytesRead * perByte > g_freeMemory)
                throw std::bad_alloc();
            builder.feed(piece);
        },
        stopRequested);
    return builder.finish();
}

// Reads the input and decodes it into lines. Every character of a line takes four bytes in
// memory; the store's bytes are given back as its rows are decoded.
DecodedText readInput(const std::string& input, Reading reading)
{
    return readStore(input, 4, reading).decodeAll();
}

// Reads the input of an operation that only reads it, as bytes: at most half the memory.
std::string readMessageInput(const std::string& input)
{
    const auto limit = g_freeMemory == 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(g_freeMemory / 2);
    return readFileBytes(input, stopRequested, limit);
}

using cli::Request;

// Ends the program without freeing the document: freeing a million lines one by one would only
// delay the exit.
[[noreturn]] void exitNow(int code)
{
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

[[noreturn]] void fail(int code, const std::string& message)
{
    std::cerr << message << '\n';
    exitNow(code);
}

// Flushes standard output: what could not be written there (a full disk, a closed standard
// output) fails the run as any other output does.
void finishStandardOutput()
{
    std::cout.flush();
    const bool written = !std::cout.fail();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !written)
        fail(InputOutputFailed, cannotCreateMessage("(standard output)"));
}

// The text without a UTF-8 byte order mark in front.
std::string_view withoutByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with(kUtf8ByteOrderMark) ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
}

// Ends the program when the run was refused or stopped; a completed run goes on.
void endUnlessCompleted(Outcome outcome)
{
    if (outcome == Outcome::Refused)
        exitNow(Refused);
    if (outcome == Outcome::Stopped)
        exitNow(Stopped);
}

std::string inputName(const Request& req)
{
    return cli::inputName(req.input);
}

// Ends the program for the exception that broke a run off: a file that could not be read or
// written, a stop, or a lack of memory. Any other exception goes on up.
[[noreturn]] void failForCurrentException(const Request& req)
{
    try {
        throw;
    } catch (const FileError& e) {
        fail(InputOutputFailed, e.what());
    } catch (const NotUtf8Text& e) {
        fail(InputOutputFailed, cli::notUtf8Message(req.input, e));
    } catch (const cli::RefusedRun& e) {
        fail(Refused, e.what());
    } catch (const Interrupted&) {
        fail(Stopped, kStoppedMessage);
    } catch (const std::bad_alloc&) {
        fail(InputOutputFailed, "Not enough memory for " + inputName(req));
    } catch (const std::length_error&) {
        fail(InputOutputFailed, "Not enough memory for " + inputName(req));
    }
}

[[noreturn]] void runFiles(cli::Operation& op, const Request& req)
{
    cli::CliHost host(op.name());
    StopRequest stop;
    attachStopRequest(stop);
    try {
        endUnlessCompleted(op.runFiles(req.input, req.output, host, stop));
    } catch (...) {
        failForCurrentException(req);
    }
    // The result is in place (the output file renamed onto its name): a stop that comes now
    // comes too late to change anything.
    exitNow(Done);
}

// Writes the editor's lines in the text's format (or as UTF-8, with a notice, when Windows-1252
// cannot hold them), then the messages held back during the run, and ends the program: here,
// while the document is still in scope, so that it is not freed line by line.
[[noreturn]] void writeResultAndEnd(const MemorySurface& editor, const TextFormat& format, const Request& req,
                                    cli::CliHost& host)
{
    const TextEncoder encoder(editor.view(), editor.breaks(), format);
    if (encoder.effectiveFormat().encoding != format.encoding) {
        // A text that also holds UTF-8 characters cannot be written faithfully in any encoding.
        if (holdsUtf8MultiByteSequences(editor.view()))
            fail(Refused, cli::windows1252RefusalMessage(req.input));
        std::cerr << cli::kUtf8Notice << '\n';
    }
    writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) { encoder.write(sink); });
    host.releaseMessages();
    exitNow(Done);
}

// Readies a session for a run: no undo, the row restraint as given, the stop request attached.
void prepareSession(Session& session, const Request& req)
{
    cli::prepareRun(session, req);
    attachStopRequest(session.stopRequest);
}

// Setting TABULEX_WHOLE_TEXT (to anything but "") runs the streamed commands, and those that
// reorder the rows as read, over the decoded lines of the whole text instead: the result is the
// same, byte for byte.
bool streamingOff()
{
    const char* value = std::getenv("TABULEX_WHOLE_TEXT");
    return value != nullptr && *value != '\0';
}

// Whether the bytes written to OUTPUT go out at once, beyond taking back: standard output, a
// device or FIFO named by -o, and a descriptor's name such as /dev/stdout (a file is written
// through a temporary file, dropped on failure).
bool writtenBeyondTakingBack(const std::string& output)
{
    return writtenDirectly(output);
}

// Streams the text of INPUT through `run`, which takes its rows from the row stream given and
// hands them back, to the output. A run that is not completed writes nothing to a file named
// by -o (its temporary file is dropped). Where the output cannot be taken back, a run whose
// refusal can still come keeps its output back until it cannot (StreamedText). Throws what the
// reading, the writing or the run threw (UnfaithfulResult included).
struct StreamedRun {
    Outcome outcome = Outcome::Completed;
    bool utf8Instead = false;  // a Windows-1252 text written as UTF-8
};
StreamedRun streamRows(const Request& req, bool keepsWindows1252, bool sameBytesEitherReading,
                       const std::function<Outcome(RowStream&)>& run)
{
    struct NotCompleted {};
    StreamedRun result;
    try {
        InputFile file(req.input.empty() ? "-" : req.input, stopRequested);
        StreamedText::Options options;
        options.keepsWindows1252 = keepsWindows1252;
        options.holdWhileRefusable = writtenBeyondTakingBack(req.output);
        options.reading = req.reading;
        options.sameBytesEitherReading = sameBytesEitherReading && keepsWindows1252;
        if (file.rereadable())
            options.readAt = [&file](char* buffer, std::size_t size, std::uint64_t offset) {
                return file.readAt(buffer, size, offset);
            };
        // What is ready goes out before the program waits for more input, and on a terminal
        // each row goes out as it is done.
        if (options.holdWhileRefusable) {
            options.inputWaits = [&file] { return file.wouldWait(); };
            options.flushEachRow = (req.output.empty() || req.output == "-") && ::isatty(STDOUT_FILENO) == 1;
        }
        writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
            StreamedText text([&](char* buffer, std::size_t size) { return file.read(buffer, size); }, sink,
                              std::move(options));
            result.outcome = run(text);
            if (result.outcome != Outcome::Completed)
                throw NotCompleted();  // drops the temporary file of -o
            text.finish();
            result.utf8Instead = text.wroteUtf8Instead();
        });
    } catch (const NotCompleted&) {
    }
    return result;
}

// A command whose work on a row needs only that row: the text is read, changed and written a
// row at a time, so memory does not grow with the text and the output begins before the input
// ends.
[[noreturn]] void runStreamed(cli::Operation& op, const Request& req)
{
    cli::CliHost host(op.name());
    MemorySurface editor;
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    prepareSession(session, req);
    host.holdMessages();
    StreamedRun result;
    try {
        op.readOptionFiles(stopRequested);
        result = streamRows(req, op.keepsWindows1252(), op.sameBytesEitherReading(), [&](RowStream& rows) {
            session.rowStream = &rows;
            const Outcome outcome = op.run(session);
            session.rowStream = nullptr;
            return outcome;
        });
    } catch (const UnfaithfulResult&) {
        fail(Refused, cli::windows1252RefusalMessage(req.input));
    } catch (...) {
        failForCurrentException(req);
    }
    if (result.outcome != Outcome::Completed) {
        host.releaseMessages();
        endUnlessCompleted(result.outcome);
    }
    // The result is written: a stop that comes now changes nothing, as after a whole-text run.
    if (result.utf8Instead)
        std::cerr << cli::kUtf8Notice << '\n';
    host.releaseMessages();
    exitNow(Done);
}

// An operation that only puts the rows in another order: the text is held in the compact store,
// the order found from the rows as read, and the rows written from the store in that order,
// each with the break a reordering walk over the lines keeps. Nothing is decoded.
[[noreturn]] void runOverStoredRows(cli::Operation& op, const Request& req)
{
    try {
        op.readOptionFiles(stopRequested);
        // The store, the order and the rows' breaks: about twice the input at most.
        const CompactText text = readStore(req.input.empty() ? "-" : req.input, 2, req.reading);
        cli::CliHost host(op.name());
        host.showProgress(static_cast<long long>(text.rowCount()));
        std::vector<std::uint32_t> order;
        const bool ordered = op.orderRows(text, order, [&host](long long row) {
            if (stopRequested())
                return false;
            host.setProgress(row);
            return true;
        });
        host.hideProgress();
        if (!ordered || stopRequested()) {
            host.warn(kStoppedMessage);
            exitNow(Stopped);
        }
        writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
            text.writeInOrder(order.data(), order.size(), sink);
        });
    } catch (...) {
        failForCurrentException(req);
    }
    exitNow(Done);
}

[[noreturn]] void runOperation(cli::Operation& op, const Request& req)
{
    if (op.streams() && !streamingOff())
        runStreamed(op, req);
    if (op.ordersRowsAsRead() && !streamingOff())
        runOverStoredRows(op, req);
    const std::string input = req.input.empty() ? "-" : req.input;
    try {
        op.readOptionFiles(stopRequested);
        DecodedText text;
        std::unique_ptr<Utf8Surface> bytesEditor;
        // The text as read, for an operation that runs over the positions of its rows: it runs
        // over lines that stand for the rows, and the rows it gives back are then copied from
        // the store. A text it cannot run over that way is decoded as usual.
        CompactText stored;
        cli::RowsByPosition byPosition;
        if (op.rows() != cli::Operation::Rows::ByText) {
            stored = readStore(input, 2, req.reading);
            byPosition = cli::splitRowsByPosition(stored, op.rows());
            if (byPosition.usable)
                text.lines = std::move(byPosition.tags);
            else
                text = stored.decodeAll();
        } else if (op.kind() != cli::Operation::Kind::Message && !op.takesUtf8Bytes()) {
            text = readInput(input, req.reading);
        } else {
            // These operations work on the bytes themselves when they are UTF-8 (as TextDecoder
            // reads them; a UTF-16 byte order mark is never valid UTF-8); any other text is
            // decoded as usual.
            std::string bytes = readMessageInput(input);
            if (req.reading == Reading::Utf8)
                if (const std::size_t row = firstRowNotUtf8(bytes))
                    throw NotUtf8Text(row, NotUtf8Text::Basis::Declared);
            if (req.reading != Reading::Windows1252 && isValidUtf8(bytes)) {
                const std::string_view body = withoutByteOrderMark(bytes);
                if (op.kind() == cli::Operation::Kind::Message) {
                    // Only read: the text is never decoded as a whole.
                    bytes.erase(0, bytes.size() - body.size());
                    bytesEditor = std::make_unique<Utf8Surface>(std::move(bytes));
                } else {
                    writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
                        sink(std::string_view(bytes).substr(0, bytes.size() - body.size()));
                        op.runUtf8(body, sink, stopRequested);
                    });
                    exitNow(Done);
                }
            } else {
                text = decodeText(bytes, req.reading);
            }
        }

        cli::CliHost host(op.name());
        MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
        editor.setLendsLines(true);
        MemorySurface spreadsheet;
        Session session(bytesEditor ? static_cast<Surface&>(*bytesEditor) : editor, spreadsheet, host);
        prepareSession(session, req);

        // The messages of a completed run come after its result is written: a run stopped while
        // writing shows none of them.
        host.holdMessages();
        const Outcome outcome = op.run(session);
        if (outcome != Outcome::Completed) {
            host.releaseMessages();
            endUnlessCompleted(outcome);
        }
        // A stop that came while a run that cannot be stopped went on still ends the program.
        if (stopRequested())
            fail(Stopped, kStoppedMessage);
        if (op.kind() == cli::Operation::Kind::Message) {
            finishStandardOutput();
            host.releaseMessages();
            exitNow(Done);
        }
        if (byPosition.usable) {
            writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
                cli::writeRowsByPosition(stored, byPosition, op.rows(), editor.view(), sink);
            });
            host.releaseMessages();
            exitNow(Done);
        }

        writeResultAndEnd(editor, text.format, req, host);
    } catch (...) {
        failForCurrentException(req);
    }
    exitNow(Done);
}

// Whether the window asked for the "step i of n" lines on standard error.
bool stepLinesWanted()
{
    return std::getenv("TABULEX_STEP_LINES") != nullptr;
}

void printStepLine(std::size_t number, std::size_t count)
{
    std::fprintf(stderr, "step %zu of %zu\n", number, count);
    std::fflush(stderr);
}

// A recipe whose steps all stream: one chain of row streams from the input to the output, each
// step in a thread of its own (StepChain), in constant memory, the output starting before the
// input ends. Returns, before anything is read, when the threads cannot be started: the steps
// then run over the whole text.
void runRecipeStreamed(cli::RecipeSteps& steps, const Request& req)
{
    std::vector<cli::RecipeStep*> chained;
    bool keepsWindows1252 = true;
    bool sameBytesEitherReading = true;
    for (auto& step : steps) {
        chained.push_back(step.get());
        keepsWindows1252 = keepsWindows1252 && step->op->keepsWindows1252();
        sameBytesEitherReading = sameBytesEitherReading && step->op->sameBytesEitherReading();
    }
    std::function<void(std::size_t)> stepLine;
    if (stepLinesWanted())
        stepLine = [count = steps.size()](std::size_t number) { printStepLine(number, count); };
    std::unique_ptr<cli::StepChain> chain;
    try {
        chain = std::make_unique<cli::StepChain>(chained, stopRequested, stepLine);
    } catch (const std::system_error&) {
        return;
    }
    StreamedRun result;
    try {
        result = streamRows(req, keepsWindows1252, sameBytesEitherReading, [&](RowStream& rows) {
            // A step of the chain may drop rows: the stream keeps each row's break until the
            // next row is known.
            rows.expectDrops();
            return chain->run(rows);
        });
    } catch (const UnfaithfulResult&) {
        fail(Refused, cli::windows1252RefusalMessage(req.input));
    } catch (...) {
        failForCurrentException(req);
    }
    if (result.outcome == Outcome::Stopped)
        fail(Stopped, kStoppedMessage);
    // Otherwise the result is written: a stop that comes now changes nothing.
    chain->releaseMessages();
    endUnlessCompleted(result.outcome);
    if (result.utf8Instead)
        std::cerr << cli::kUtf8Notice << '\n';
    exitNow(Done);
}

// Runs the steps of a recipe over the text of INPUT: every line is checked before anything is
// read, the text is read once, each step runs on the result of the one before, and the result
// is written once. A refused step ends the run with nothing written.
[[noreturn]] void runRecipe(const std::string& recipe, const Request& req)
{
    cli::RecipeSteps steps;
    try {
        steps = cli::readRecipe(recipe);
    } catch (const cli::RecipeError& e) {
        fail(Refused, e.what());
    } catch (...) {
        failForCurrentException(req);
    }
    try {
        // Every step's block and list files are read before the text, so that no byte is
        // written when one cannot be read.
        for (auto& step : steps)
            step->op->readOptionFiles(stopRequested);
    } catch (...) {
        failForCurrentException(req);
    }
    if (!streamingOff() &&
        std::all_of(steps.begin(), steps.end(), [](const auto& step) { return step->op->streams(); }))
        runRecipeStreamed(steps, req);
    try {
        DecodedText text = readInput(req.input.empty() ? "-" : req.input, req.reading);
        cli::CliHost host("recipe");
        MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
        editor.setLendsLines(true);
        MemorySurface spreadsheet;
        Session session(editor, spreadsheet, host);
        session.undoSnapshot.setEnabled(false);
        attachStopRequest(session.stopRequest);
        // The steps' messages come after the result is written, as a single command's do.
        host.holdMessages();
        // The window runs recipes through this program and shows "step i of n" from these lines.
        const bool stepLines = stepLinesWanted();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            cli::RecipeStep& step = *steps[i];
            if (stepLines)
                printStepLine(i + 1, steps.size());
            host.beginStep("step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + " (" +
                               step.op->name() + ")",
                           cli::stepPrefix(i + 1, step));
            const Outcome outcome = cli::runStep(session, step);
            if (outcome == Outcome::Stopped || stopRequested())
                fail(Stopped, kStoppedMessage);
            if (outcome == Outcome::Refused) {
                host.releaseMessages();
                exitNow(Refused);
            }
        }
        host.beginStep("recipe", {});
        writeResultAndEnd(editor, text.format, req, host);
    } catch (...) {
        failForCurrentException(req);
    }
    exitNow(Done);
}

}  // namespace

int main(int argc, char** argv)
{
    installSignalHandlers();
    useLargePagesKeepingSignals(argv);
    limitMemoryToWhatIsFree();
    CLI::App app{"Tabulex: reshape text organised in lines and character columns.", "tabulex-cli"};
    app.require_subcommand(0, 1);
    bool list = false;
    app.add_flag("--list", list, "Name every operation");
    app.set_version_flag("--version", std::string("tabulex-cli ") + TABULEX_VERSION,
                         "Print the program's name and version");
    std::string completion;
    app.add_option("--completion", completion, "Print the completion script for this shell")
        ->type_name("SHELL")
        ->check(CLI::IsMember({"bash"}));

    auto operations = cli::allOperations();
    Request req;
    cli::Operation* chosen = nullptr;
    cli::addCommands(app, operations, req, chosen);

    // Set after the commands are added, which would otherwise each repeat it.
    app.footer("Exit status: 0 done; 1 the input could not be read or the output not written; 2 a usage\n"
               "error or a refusal (nothing written); 3 stopped by Ctrl-C, SIGTERM or SIGHUP (an -o FILE is\n"
               "left as it was; without -o, standard output may hold an incomplete result); 141 in the shell:\n"
               "ended by SIGPIPE, as the reader of standard output went away.\n"
               "Encoding (--encoding, every command): auto, the default, reads a text as UTF-16 by its byte\n"
               "order mark, as UTF-8 when all of it is valid UTF-8, else all of it as Windows-1252. A file is\n"
               "checked for UTF-8 where it lies and streamed from its start; from a pipe at most 64 MB is held\n"
               "back to decide, then the text is taken as UTF-8, and a later sequence that is not UTF-8 ends\n"
               "the run (exit 1; standard output may hold an incomplete result). utf-8 or windows-1252\n"
               "declares the encoding: the text streams at once, and declared UTF-8, a sequence that is not\n"
               "UTF-8 ends the run naming its row (exit 1, an -o FILE left as it was).\n"
               "A Windows-1252 text that gains characters Windows-1252 cannot hold is written as UTF-8,\n"
               "unless it also holds UTF-8 characters (a mostly-UTF-8 file with a stray byte): that run is\n"
               "refused, as no encoding could write it faithfully; convert the file to UTF-8 first.\n"
               "Memory: the program limits its address space to about 60 % of the memory free at start, so\n"
               "that a text or result too large for memory ends with \"Not enough memory for NAME\" (exit 1)\n"
               "instead of the system ending the program. Set TABULEX_NO_MEMORY_LIMIT=1 to run without that\n"
               "limit (a build with a sanitizer never sets it).");

    // recipe: the operations of a file, in order, over one text.
    std::string recipeFile;
    bool recipeChosen = false;
    {
        CLI::App* cmd = app.add_subcommand("recipe", cli::kRecipeDescription);
        cmd->add_option("--file", recipeFile, "The recipe: a UTF-8 text file (.tbr), one operation a line")
            ->required()
            ->type_name("FILE");
        cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
        cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
        cli::addEncodingOption(*cmd, req.reading);
        cmd->footer(cli::kRecipeHelp);
        cmd->callback([&recipeChosen] { recipeChosen = true; });
    }

    try {
        cli::parseArguments(app, {argv + 1, argv + argc});
    } catch (const CLI::CallForHelp& e) {
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::CallForAllHelp& e) {
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::CallForVersion& e) {
        const int code = app.exit(e);
        finishStandardOutput();
        return code;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tabulex-cli: " << e.what() << "\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
    }
    if (!completion.empty()) {
        std::cout << cli::bashCompletion(app, "tabulex-cli");
        finishStandardOutput();
        return Done;
    }
    if (list) {
        for (auto& op : operations)
            std::cout << op->name() << "\t" << op->description() << '\n';
        std::cout << "recipe\t" << cli::kRecipeDescription << '\n';
        finishStandardOutput();
        return Done;
    }
    if (!chosen && !recipeChosen) {
        std::cerr << app.help();
        return Refused;
    }
    // INPUT and the file options that read standard input: it can be read only once, so a
    // second reader would get nothing.
    std::vector<std::string> stdinReaders;
    if (req.input.empty() || readsStandardInput(req.input))
        stdinReaders.push_back("INPUT");
    for (const CLI::App* cmd : app.get_subcommands())
        for (const CLI::Option* opt : cmd->get_options()) {
            const bool fileOption = opt->get_type_name() == "FILE";
            for (const std::string& value : opt->results()) {
                // An empty name names no file: never taken as standard input, standard output
                // or an option not given.
                if (value.empty() && (fileOption || opt->check_lname("output") || opt->get_name() == "input")) {
                    std::cerr << "tabulex-cli: " << (opt->get_positional() ? "INPUT" : opt->get_name())
                              << ": an empty file name names no file\nRun 'tabulex-cli --help' for the usage.\n";
                    return Refused;
                }
                if (fileOption && readsStandardInput(value))
                    stdinReaders.push_back(opt->get_name() + " " + value);
            }
        }
    if (stdinReaders.size() >= 2) {
        std::cerr << "tabulex-cli: standard input can be read only once, but " << stdinReaders[0];
        for (std::size_t i = 1; i < stdinReaders.size(); ++i)
            std::cerr << (i + 1 < stdinReaders.size() ? ", " : " and ") << stdinReaders[i];
        std::cerr << (stdinReaders.size() == 2 ? " both" : " all") << " read it: name a file instead\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
    }
    if (recipeChosen)
        runRecipe(recipeFile, req);
    chosen->setReading(req.reading);
    if (chosen->kind() == cli::Operation::Kind::Files || chosen->kind() == cli::Operation::Kind::Streamed)
        runFiles(*chosen, req);
    runOperation(*chosen, req);
}
