// tabulex-cli OPERATION [options] [INPUT]: runs one Tabulex operation over a file or a pipe.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <set>
#include <sys/resource.h>
#include <unistd.h>

#include "cli/CliHost.h"
#include "cli/Completion.h"
#include "cli/Operations.h"
#include "core/FileIO.h"
#include "core/LargePages.h"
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

void installSignalHandlers()
{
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
    }
}

// Lets an allocation fail (std::bad_alloc) before the system runs out of memory and ends the
// process from outside: the address space is limited to most of the memory that is free at
// start, leaving the rest to the other programs.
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

using Producer = std::function<void(const std::function<void(std::string_view)>&)>;

// Writes the pieces `produce` hands over to standard output.
void writeStdout(const Producer& produce)
{
    bool ok = true;
    produce([&](std::string_view piece) {
        if (stopRequested())
            throw Interrupted();
        while (ok && !piece.empty()) {
            if (stopRequested())
                throw Interrupted();
            ssize_t n = ::write(STDOUT_FILENO, piece.data(), piece.size());
            if (n < 0 && errno == EINTR) {
                if (stopRequested())
                    throw Interrupted();
                continue;
            }
            if (n <= 0) {
                ok = false;
                break;
            }
            piece.remove_prefix(static_cast<std::size_t>(n));
        }
    });
    if (!ok)
        throw FileError(cannotCreateMessage("(standard output)"));
}

// Writes the result to standard output or, through a temporary file, to -o.
void writeOutput(const std::string& output, const Producer& produce)
{
    if (output.empty() || output == "-")
        writeStdout(produce);
    else
        writeFileAtomically(output, produce, stopRequested);
}

// Reads the input and decodes it into lines, piece by piece. Every character of a line takes
// four bytes in memory: an input that cannot fit is known to fail long before the memory runs
// out.
DecodedText readInput(const std::string& input)
{
    TextDecoder decoder;
    unsigned long long bytesRead = 0;
    readFileInPieces(
        input,
        [&](std::string_view piece) {
            bytesRead += piece.size();
            if (g_freeMemory != 0 && bytesRead * 4 > g_freeMemory)
                throw std::bad_alloc();
            decoder.feed(piece);
        },
        stopRequested);
    return decoder.finish();
}

// Reads the input of an operation that only reads it, as bytes: at most half the memory.
std::string readMessageInput(const std::string& input)
{
    const auto limit = g_freeMemory == 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(g_freeMemory / 2);
    return readFileBytes(input, stopRequested, limit);
}

struct Request {
    std::string input;
    std::string output;
    long long from = 0;
    long long to = 0;
    bool restrained = false;
};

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
    return req.input.empty() || req.input == "-" ? "(standard input)" : req.input;
}

// Ends the program for the exception that broke a run off: a file that could not be read or
// written, a stop, or a lack of memory. Any other exception goes on up.
[[noreturn]] void failForCurrentException(const Request& req)
{
    try {
        throw;
    } catch (const FileError& e) {
        fail(InputOutputFailed, e.what());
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
    exitNow(stopRequested() ? Stopped : Done);
}

// Readies a session for a run: no undo, the row restraint as given, the stop request attached.
void prepareSession(Session& session, const Request& req)
{
    session.undoSnapshot.setEnabled(false);
    if (req.restrained) {
        // Giving --from or --to is unchecking "Auto reset" and filling the fields.
        session.rowRestraint.setAutoReset(false);
        session.rowRestraint.setFrom(req.from);
        session.rowRestraint.setTo(req.to);
    }
    attachStopRequest(session.stopRequest);
}

void warnWrittenAsUtf8()
{
    std::cerr << "tabulex-cli: the result holds characters that Windows-1252 cannot represent; "
                 "it is written as UTF-8\n";
}

// Setting TABULEX_WHOLE_TEXT (to anything but "") runs the streamed commands over the whole text
// instead: the result is the same, byte for byte.
bool streamingOff()
{
    const char* value = std::getenv("TABULEX_WHOLE_TEXT");
    return value != nullptr && *value != '\0';
}

// A command whose work on a row needs only that row: the text is read, changed and written a
// row at a time, so memory does not grow with the text and the output begins before the input
// ends. A refusal comes before anything is written (-o then leaves no file behind).
[[noreturn]] void runStreamed(cli::Operation& op, const Request& req)
{
    struct NotCompleted {};
    cli::CliHost host(op.name());
    MemorySurface editor;
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    prepareSession(session, req);
    host.holdMessages();
    Outcome outcome = Outcome::Completed;
    bool utf8Instead = false;
    try {
        InputFile file(req.input.empty() ? "-" : req.input, stopRequested);
        writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
            StreamedText text([&](char* buffer, std::size_t size) { return file.read(buffer, size); }, sink,
                              op.keepsWindows1252());
            session.rowStream = &text;
            outcome = op.run(session);
            session.rowStream = nullptr;
            if (outcome != Outcome::Completed)
                throw NotCompleted();  // drops the temporary file of -o
            text.finish();
            utf8Instead = text.wroteUtf8Instead();
        });
    } catch (const NotCompleted&) {
        host.releaseMessages();
        endUnlessCompleted(outcome);
    } catch (...) {
        failForCurrentException(req);
    }
    if (stopRequested())
        fail(Stopped, kStoppedMessage);
    if (utf8Instead)
        warnWrittenAsUtf8();
    host.releaseMessages();
    exitNow(Done);
}

[[noreturn]] void runOperation(cli::Operation& op, const Request& req)
{
    if (op.streams() && !streamingOff())
        runStreamed(op, req);
    const std::string input = req.input.empty() ? "-" : req.input;
    try {
        DecodedText text;
        std::unique_ptr<Utf8Surface> bytesEditor;
        // The bytes of the text, when the operation takes them as they are or runs over the
        // positions of their rows (`rows`, each without its break).
        std::string bytes;
        std::string_view body;
        bool byPosition = false;
        std::vector<std::string_view> rows;
        std::string_view lineBreak;
        const bool rowsByPosition = op.rows() != cli::Operation::Rows::ByText;
        if (op.kind() != cli::Operation::Kind::Message && !op.takesUtf8Bytes() && !rowsByPosition) {
            text = readInput(input);
        } else {
            // These operations work on the bytes themselves when they are UTF-8 (as TextDecoder
            // reads them; a UTF-16 byte order mark is never valid UTF-8); any other text is
            // decoded as usual.
            bytes = readMessageInput(input);
            if (isValidUtf8(bytes)) {
                body = withoutByteOrderMark(bytes);
                if (op.kind() == cli::Operation::Kind::Message) {
                    // Only read: the text is never decoded as a whole.
                    bytes.erase(0, bytes.size() - body.size());
                    bytesEditor = std::make_unique<Utf8Surface>(std::move(bytes));
                } else if (op.takesUtf8Bytes()) {
                    writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
                        sink(std::string_view(bytes).substr(0, bytes.size() - body.size()));
                        op.runUtf8(body, sink, stopRequested);
                    });
                    exitNow(Done);
                } else {
                    // The operation runs over lines that stand for the rows; the rows it gives
                    // back are then copied from the bytes.
                    bool mixed = false;
                    forEachByteLine(body, [&](std::string_view line) {
                        const std::size_t end = static_cast<std::size_t>(line.data() - body.data()) + line.size();
                        const std::string_view lineEnd = body.substr(end, breakLengthAt(body, end));
                        if (lineBreak.empty())
                            lineBreak = lineEnd;
                        else if (!lineEnd.empty() && lineEnd != lineBreak)
                            mixed = true;
                        text.lines.push_back(ops::rowTag(rows.size()));
                        rows.push_back(line);
                    });
                    // An empty text goes the usual way, as it costs nothing to decode.
                    byPosition = !body.empty() && (op.rows() == cli::Operation::Rows::Kept || !mixed);
                    if (lineBreak.empty())
                        lineBreak = lineBreakBytes(LineBreak::CrLf);
                }
            }
            if (!bytesEditor && !byPosition) {
                text = decodeText(bytes);
                std::string().swap(bytes);
                std::vector<std::string_view>().swap(rows);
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
            host.releaseMessages();
            exitNow(Done);
        }
        if (byPosition) {
            const bool finalBreak = body.back() == '\r' || body.back() == '\n';
            writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
                sink(std::string_view(bytes).substr(0, bytes.size() - body.size()));
                if (op.rows() == cli::Operation::Rows::Arranged) {
                    ops::writeTaggedLines(rows, editor.view(), lineBreak, finalBreak, sink);
                    return;
                }
                std::vector<char> keep(rows.size(), 0);
                for (const Line& row : editor.view())
                    keep.at(ops::rowOfTag(row).value()) = 1;
                ops::writeFlaggedLines(body, keep, sink);
            });
            host.releaseMessages();
            exitNow(Done);
        }

        const TextEncoder encoder(editor.view(), editor.breaks(), text.format);
        if (encoder.effectiveFormat().encoding != text.format.encoding)
            warnWrittenAsUtf8();
        writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) { encoder.write(sink); });
        host.releaseMessages();
        // Ended here, while the document is still in scope, so that it is not freed line by line.
        exitNow(Done);
    } catch (...) {
        failForCurrentException(req);
    }
    exitNow(Done);
}

}  // namespace

int main(int argc, char** argv)
{
    useLargePages(argv);
    installSignalHandlers();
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
    for (auto& op : operations) {
        CLI::App* cmd = app.add_subcommand(op->name(), op->description());
        op->addOptions(*cmd);
        if (op->usesRowRestraint()) {
            auto* from = cli::addNumberOption(*cmd, "--from", req.from,
                                              "First row (default: the first row); turns automatic reset off");
            auto* to = cli::addNumberOption(*cmd, "--to", req.to,
                                            "Last row (default: the last row); turns automatic reset off");
            from->each([&](const std::string&) { req.restrained = true; });
            to->each([&](const std::string&) { req.restrained = true; });
        }
        switch (op->kind()) {
        case cli::Operation::Kind::Text:
        case cli::Operation::Kind::Streamed:
            cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
            cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
            break;
        case cli::Operation::Kind::Message:
            cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
            break;
        case cli::Operation::Kind::Files:
            cmd->add_option("-o,--output", req.output, "The output file");
            cmd->add_option("input", req.input, "The input file");
            break;
        }
        cmd->callback([&chosen, p = op.get()] { chosen = p; });
    }

    try {
        // CLI11 takes the arguments in reverse order.
        std::set<std::string> valueOptions;
        for (const CLI::App* cmd : app.get_subcommands([](const CLI::App*) { return true; }))
            for (const CLI::Option* opt : cmd->get_options())
                if (!opt->get_positional() && opt->get_expected_max() > 0)
                    for (const std::string& name : opt->get_lnames())
                        valueOptions.insert("--" + name);
        std::vector<std::string> args =
            cli::keepEmptyValues(cli::joinSignedOptions({argv + 1, argv + argc}), valueOptions);
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tabulex-cli: " << e.what() << "\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
    }
    if (!completion.empty()) {
        std::cout << cli::bashCompletion(app, "tabulex-cli");
        return Done;
    }
    if (list) {
        for (auto& op : operations)
            std::cout << op->name() << "\t" << op->description() << '\n';
        return Done;
    }
    if (!chosen) {
        std::cerr << app.help();
        return Refused;
    }
    // A file option given as "-" reads standard input, which then cannot hold the text too.
    bool optionReadsStandardInput = false;
    for (const CLI::App* cmd : app.get_subcommands())
        for (const CLI::Option* opt : cmd->get_options())
            if (opt->get_type_name() == "FILE")
                for (const std::string& value : opt->results())
                    optionReadsStandardInput = optionReadsStandardInput || value == "-";
    if (optionReadsStandardInput && (req.input.empty() || req.input == "-")) {
        std::cerr << "tabulex-cli: standard input can be read only once: an option reads it (-), so "
                     "INPUT must name a file\n";
        return Refused;
    }
    if (chosen->kind() == cli::Operation::Kind::Files || chosen->kind() == cli::Operation::Kind::Streamed)
        runFiles(*chosen, req);
    runOperation(*chosen, req);
}
