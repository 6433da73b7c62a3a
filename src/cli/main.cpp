// tabulex-cli OPERATION [options] [INPUT]: runs one Tabulex operation over a file or a pipe.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "cli/CliHost.h"
#include "cli/Operations.h"
#include "core/FileIO.h"
#include "core/LargePages.h"

namespace {

using namespace tabulex;

enum Exit { Done = 0, InputOutputFailed = 1, Refused = 2, Stopped = 3 };

// Ctrl-C is Stop Processing. It may come before the session exists (while the input is read);
// it is then kept and handed on when the session's stop request is attached.
std::atomic<bool> g_interrupted{false};
std::atomic<StopRequest*> g_stop{nullptr};

extern "C" void onInterrupt(int)
{
    g_interrupted.store(true);
    if (StopRequest* stop = g_stop.load())
        stop->raise();
}

void attachStopRequest(StopRequest& stop)
{
    g_stop.store(&stop);
    if (g_interrupted.load())
        stop.raise();
}

void installInterruptHandler()
{
    struct sigaction sa {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // a second Ctrl-C ends the program at once
    sigaction(SIGINT, &sa, nullptr);
}

void writeStdout(const Lines& lines, const LineBreaks& breaks, const TextFormat& format)
{
    bool ok = true;
    TextEncoder(lines, breaks, format).write([&](std::string_view piece) {
        while (ok && !piece.empty()) {
            ssize_t n = ::write(STDOUT_FILENO, piece.data(), piece.size());
            if (n < 0 && errno == EINTR)
                continue;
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

struct Request {
    std::string input = "-";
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

[[noreturn]] void runOperation(cli::Operation& op, const Request& req)
{
    DecodedText text;
    try {
        text = readTextFile(req.input);
    } catch (const FileError& e) {
        std::cerr << e.what() << '\n';
        exitNow(InputOutputFailed);
    }

    cli::CliHost host(op.name());
    MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
    editor.setLendsLines(true);
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    session.undoSnapshot.setEnabled(false);
    if (req.restrained) {
        // Giving --from or --to is unchecking "Auto reset" and filling the fields.
        session.rowRestraint.setAutoReset(false);
        session.rowRestraint.setFrom(req.from);
        session.rowRestraint.setTo(req.to);
    }
    attachStopRequest(session.stopRequest);

    switch (op.run(session)) {
    case Outcome::Refused:
        exitNow(Refused);
    case Outcome::Stopped:
        exitNow(Stopped);
    case Outcome::Completed:
        break;
    }
    try {
        if (req.output.empty() || req.output == "-")
            writeStdout(editor.view(), editor.breaks(), text.format);
        else
            writeTextFile(req.output, editor.view(), editor.breaks(), text.format);
    } catch (const FileError& e) {
        std::cerr << e.what() << '\n';
        exitNow(InputOutputFailed);
    }
    exitNow(Done);
}

}  // namespace

int main(int argc, char** argv)
{
    useLargePages(argv);
    installInterruptHandler();
    CLI::App app{"Tabulex: reshape text organised in lines and character columns.", "tabulex-cli"};
    app.require_subcommand(0, 1);
    bool list = false;
    app.add_flag("--list", list, "Name every operation");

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
        cmd->add_option("-o,--output", req.output, "Write the result to this file instead of standard output");
        cmd->add_option("input", req.input, "Input file (default: standard input, also for -)");
        cmd->callback([&chosen, p = op.get()] { chosen = p; });
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tabulex-cli: " << e.what() << "\nRun 'tabulex-cli --help' for the usage.\n";
        return Refused;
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
    runOperation(*chosen, req);
}
