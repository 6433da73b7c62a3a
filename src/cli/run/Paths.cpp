#include "cli/run/Paths.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

#include "cli/run/Output.h"
#include "cli/run/Signals.h"

namespace tabulex::cli {

namespace {

// A command that reads and writes its files itself.
[[noreturn]] void runFiles(Operation& op, const Request& req)
{
    CliHost host(op.name());
    StopRequest stop;
    attachStopRequest(stop);
    op.setReading(req.reading);
    try {
        endUnlessCompleted(op.runFiles(req.input, req.output, host, stop));
    } catch (...) {
        failForCurrentException(req);
    }
    // The result is in place (the output file renamed onto its name): a stop that comes now
    // comes too late to change anything.
    exitNow(Done);
}

// A command whose work on a row needs only that row: the text is read, changed and written a
// row at a time, so memory does not grow with the text and the output begins before the input
// ends.
[[noreturn]] void runStreamed(Operation& op, const Plan& plan, const Request& req)
{
    CliHost host(op.name());
    MemorySurface editor;
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    prepareSession(session, req);
    host.holdMessages();
    StreamedRun result;
    try {
        result = streamRows(req, plan, [&](RowStream& rows) {
            session.rowStream = &rows;
            const Outcome outcome = op.run(session);
            session.rowStream = nullptr;
            return outcome;
        });
    } catch (const UnfaithfulResult&) {
        fail(Refused, windows1252RefusalMessage(req.input));
    } catch (...) {
        failForCurrentException(req);
    }
    if (result.outcome != Outcome::Completed) {
        host.releaseMessages();
        endUnlessCompleted(result.outcome);
    }
    // The result is written: a stop that comes now changes nothing, as after a whole-text run.
    if (result.utf8Instead)
        std::cerr << kUtf8Notice << '\n';
    host.releaseMessages();
    exitNow(Done);
}

// An operation that only puts the rows in another order: the text is held in the compact store,
// the order found from the rows as read, and the rows written from the store in that order,
// each with the break a reordering walk over the lines keeps. Nothing is decoded.
[[noreturn]] void runOverStoredRows(Operation& op, const Request& req)
{
    try {
        // The store, the order and the rows' breaks: about twice the input at most.
        const CompactText text = readStore(req.input.empty() ? "-" : req.input, 2, req.reading);
        CliHost host(op.name());
        std::vector<std::uint32_t> order;
        if (!orderStoredRows(op, text, host, order)) {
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

// Runs `op` over `editor` in a session of its own. The messages of a completed run come after
// its result is written (`write`; a message operation prints its own): a run stopped while
// writing shows none of them.
[[noreturn]] void runOverEditor(Operation& op, const Plan& plan, const Request& req, Surface& editor,
                                const std::function<void(CliHost&)>& write)
{
    CliHost host(op.name());
    MemorySurface spreadsheet;
    Session session(editor, spreadsheet, host);
    prepareSession(session, req);
    host.holdMessages();
    const Outcome outcome = op.run(session);
    if (outcome != Outcome::Completed) {
        host.releaseMessages();
        endUnlessCompleted(outcome);
    }
    // A stop that came while a run that cannot be stopped went on still ends the program.
    if (stopRequested())
        fail(Stopped, kStoppedMessage);
    if (plan.shape == Plan::Shape::Message)
        finishStandardOutput();
    else
        write(host);
    host.releaseMessages();
    exitNow(Done);
}

// The whole text behind a surface over the compact store; the operation's walk runs over it.
[[noreturn]] void runWhole(Operation& op, const Plan& plan, const Request& req, CompactText text)
{
    StoredSurface editor(std::move(text));
    runOverEditor(op, plan, req, editor, [&](CliHost& host) { writeResultAndEnd(editor, req, host); });
}

// An operation that works on the bytes themselves when they are UTF-8 (as the reader of a text
// takes them; a UTF-16 byte order mark is never valid UTF-8): a message operation reads them
// through a UTF-8 surface, never decoding the text as a whole, and an operation with a byte form
// writes its result from them. Any other text runs whole.
[[noreturn]] void runOverUtf8Bytes(Operation& op, const Plan& plan, const Request& req)
{
    std::string bytes = readMessageInput(req.input.empty() ? "-" : req.input);
    if (req.reading == Reading::Utf8)
        if (const std::size_t row = firstRowNotUtf8(bytes))
            throw NotUtf8Text(row, NotUtf8Text::Basis::Declared);
    if (req.reading == Reading::Windows1252 || !isValidUtf8(bytes)) {
        CompactText text = readCompactText(bytes, req.reading);
        std::string().swap(bytes);
        runWhole(op, plan, req, std::move(text));
    }
    const std::string_view body = withoutByteOrderMark(bytes);
    if (plan.shape == Plan::Shape::Message) {
        bytes.erase(0, bytes.size() - body.size());
        Utf8Surface editor(std::move(bytes));
        runOverEditor(op, plan, req, editor, [](CliHost&) {});
    }
    writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
        sink(std::string_view(bytes).substr(0, bytes.size() - body.size()));
        op.runUtf8(body, sink, keepGoing);
    });
    exitNow(Done);
}

}  // namespace

Input programInput()
{
    const char* value = std::getenv("TABULEX_WHOLE_TEXT");
    Input input;
    input.wholeTextForced = value != nullptr && *value != '\0';
    return input;
}

void prepareSession(Session& session, const Request& req)
{
    prepareRun(session, req);
    attachStopRequest(session.stopRequest);
}

StreamedRun streamRowsFrom(const TextSource& source, const Request& req,
                           const std::function<void(std::string_view)>* passed, const Plan& plan,
                           const std::function<Outcome(RowStream&)>& run)
{
    struct NotCompleted {};
    StreamedRun result;
    try {
        StreamedText::Options options;
        options.keepsWindows1252 = plan.keepsWindows1252;
        // A part of a recipe before the last one holds its bytes back as the last one does: they
        // reach the output before the run ends.
        options.holdWhileRefusable = writtenBeyondTakingBack(req.output);
        options.reading = source.reading;
        options.endsWithEmptyRow = source.emptyLastRow;
        // Bytes passed on are read back in the encoding they were written in: it is decided.
        options.sameBytesEitherReading = !passed && plan.sameBytesEitherReading && plan.keepsWindows1252;
        InputFile* file = source.file;
        if (file && file->rereadable())
            options.readAt = [file](char* buffer, std::size_t size, std::uint64_t offset) {
                return file->readAt(buffer, size, offset);
            };
        // What is ready goes out before the program waits for more input, and on a terminal
        // each row goes out as it is done.
        if (options.holdWhileRefusable) {
            if (file)
                options.inputWaits = [file] { return file->wouldWait(); };
            options.flushEachRow = !passed && (req.output.empty() || req.output == "-") && ::isatty(STDOUT_FILENO) == 1;
        }
        const Writer produce = [&](const std::function<void(std::string_view)>& sink) {
            StreamedText text(source.read, sink, std::move(options));
            result.outcome = run(text);
            if (result.outcome != Outcome::Completed)
                throw NotCompleted();  // drops the temporary file of -o
            text.finish();
            result.utf8Instead = text.wroteUtf8Instead();
            result.written = text.writtenReading();
            result.finalBreak = text.writtenWithFinalBreak();
            // A last row that kept its place keeps the break the text before gave it.
            result.lastBreak = text.keptLastBreak();
            if (!result.lastBreak)
                result.lastBreak = source.lastBreak;
        };
        if (passed)
            produce(*passed);
        else
            writeOutput(req.output, produce);
    } catch (const NotCompleted&) {
    }
    return result;
}

StreamedRun streamRows(const Request& req, const Plan& plan,
                       const std::function<Outcome(RowStream&)>& run)
{
    InputFile file(req.input.empty() ? "-" : req.input, keepGoing);
    return streamRowsFrom(fileSource(file, req.reading), req, nullptr, plan, run);
}

bool orderStoredRows(Operation& op, const CompactText& text, CliHost& host, std::vector<std::uint32_t>& order)
{
    host.showProgress(static_cast<long long>(text.rowCount()));
    const bool ordered = op.orderRows(text, order, [&host](long long row) {
        if (stopRequested())
            return false;
        host.setProgress(row);
        return true;
    });
    host.hideProgress();
    return ordered && !stopRequested();
}

[[noreturn]] void writeResultAndEnd(StoredSurface& editor, const Request& req, CliHost& host)
{
    try {
        if (editor.prepareOutput().encoding != editor.format().encoding)
            std::cerr << kUtf8Notice << '\n';
    } catch (const UnfaithfulResult&) {
        fail(Refused, windows1252RefusalMessage(req.input));
    }
    writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) { editor.write(sink); });
    host.releaseMessages();
    exitNow(Done);
}

[[noreturn]] void runOperation(Operation& op, const Request& req)
{
    const Path path = choosePath(op.plan(), programInput());
    if (path == Path::Files)
        runFiles(op, req);
    try {
        op.readOptionFiles(keepGoing);
        // The options files may change the plan (the items of a list).
        const Plan plan = op.plan();
        switch (path) {
        case Path::Streamed:
            runStreamed(op, plan, req);
        case Path::StoredOrder:
            runOverStoredRows(op, req);
        case Path::Utf8Bytes:
            runOverUtf8Bytes(op, plan, req);
        case Path::Files:
        case Path::Whole:
            break;
        }
        // Every character of a line the walk decodes takes four bytes in memory.
        runWhole(op, plan, req, readStore(req.input.empty() ? "-" : req.input, 4, req.reading));
    } catch (...) {
        failForCurrentException(req);
    }
}

}  // namespace tabulex::cli
