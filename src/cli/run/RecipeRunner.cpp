#include "cli/run/RecipeRunner.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "cli/CliHost.h"
#include "cli/Plan.h"
#include "cli/Recipe.h"
#include "cli/RecipeChain.h"
#include "cli/StoredSurface.h"
#include "cli/run/Input.h"
#include "cli/run/Output.h"
#include "cli/run/Paths.h"
#include "cli/run/Signals.h"

namespace tabulex::cli {

namespace {

// How a step of a recipe runs.
Path pathOf(const RecipeStep& step)
{
    Input input = programInput();
    input.recipeStep = true;
    return choosePath(step.op->plan(), input);
}

// The plan of steps first..end-1 that stream, run as one chain: Windows-1252 is kept, and the
// bytes are the same under either reading, only when every step says so.
Plan chainPlan(const RecipeSteps& steps, std::size_t first, std::size_t end)
{
    Plan plan;
    plan.shape = Plan::Shape::PerRow;
    plan.keepsWindows1252 = true;
    plan.sameBytesEitherReading = true;
    for (std::size_t i = first; i < end; ++i) {
        const Plan step = steps[i]->op->plan();
        plan.keepsWindows1252 = plan.keepsWindows1252 && step.keepsWindows1252;
        plan.sameBytesEitherReading = plan.sameBytesEitherReading && step.sameBytesEitherReading;
    }
    return plan;
}

// Thrown in a part whose wait was aborted: another part ended the run.
struct PartAborted {};

// What the parts of a recipe that run at once share: one lock for the pipes between them, and
// the abort that ends every wait when a part failed or was refused.
struct PartsShared {
    std::mutex mutex;
    std::condition_variable changed;
    bool aborted = false;
    // Waits until `ready` says so; a stop ends the wait with Interrupted, an abort with
    // PartAborted.
    template <class Ready>
    void wait(std::unique_lock<std::mutex>& lock, Ready ready)
    {
        while (!ready()) {
            if (aborted)
                throw PartAborted();
            if (stopRequested())
                throw Interrupted();
            changed.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    void abort()
    {
        std::lock_guard lock(mutex);
        aborted = true;
        changed.notify_all();
    }
};
// Bytes handed from one part of a recipe to the next while both run: kept in chunks, at most a
// few megabytes, each given back as soon as it was read. How the bytes read back, which their
// writer may know only at their end, comes with close().
class PartPipe {
public:
    explicit PartPipe(PartsShared& shared) : shared_(shared) {}
    // Waits while the pipe is full.
    void append(std::string_view piece)
    {
        std::unique_lock lock(shared_.mutex);
        shared_.wait(lock, [&] { return held_ < kLimit || shared_.aborted; });
        if (shared_.aborted)
            throw PartAborted();
        if (chunks_.empty() || chunks_.back().size() >= kChunk) {
            chunks_.emplace_back();
            chunks_.back().reserve(std::max(kChunk, piece.size()));
        }
        chunks_.back().append(piece);
        held_ += piece.size();
        if (head_.size() < 2)
            head_ += piece.substr(0, 2 - head_.size());
        tail_ += piece.substr(piece.size() - std::min<std::size_t>(piece.size(), 2));
        tail_.erase(0, tail_.size() - std::min<std::size_t>(tail_.size(), 2));
        shared_.changed.notify_all();
    }
    // Waits for bytes; 0 once the writer closed the pipe and every byte was read.
    std::size_t read(char* buffer, std::size_t size)
    {
        std::unique_lock lock(shared_.mutex);
        for (;;) {
            if (shared_.aborted)
                throw PartAborted();
            while (!chunks_.empty() && at_ == chunks_.front().size()) {
                chunks_.pop_front();
                at_ = 0;
            }
            if (!chunks_.empty())
                break;
            if (closed_)
                return 0;
            shared_.wait(lock, [&] { return !chunks_.empty() || closed_ || shared_.aborted; });
        }
        const std::size_t n = std::min(size, chunks_.front().size() - at_);
        std::memcpy(buffer, chunks_.front().data() + at_, n);
        at_ += n;
        held_ -= n;
        shared_.changed.notify_all();
        return n;
    }
    // The writer's end: how the bytes read back, whether the text ends with a break, and the break
    // kept for its last row when it does not.
    void close(Reading reading, bool finalBreak, std::optional<LineBreak> lastBreak)
    {
        std::lock_guard lock(shared_.mutex);
        closed_ = true;
        reading_ = reading;
        // After a text that ends without a break, a break at the end of the bytes is the sign of
        // an empty last row, which they cannot show otherwise.
        emptyLastRow_ = !finalBreak && endsWithLineBreak(reading == Reading::Auto);
        lastBreak_ = lastBreak;
        shared_.changed.notify_all();
    }
    // Read by the reader after its last read.
    void takeEnd(TextSource& source) const
    {
        std::lock_guard lock(shared_.mutex);
        source.reading = reading_;
        source.emptyLastRow = emptyLastRow_;
        source.lastBreak = lastBreak_;
    }

private:
    // `utf16`: of UTF-16, its byte order told by the mark first.
    bool endsWithLineBreak(bool utf16) const
    {
        if (!utf16)
            return tail_.ends_with('\n') || tail_.ends_with('\r');
        const bool bigEndian = head_ == "\xFE\xFF";
        return bigEndian ? tail_ == std::string_view("\0\n", 2) || tail_ == std::string_view("\0\r", 2)
                         : tail_ == std::string_view("\n\0", 2) || tail_ == std::string_view("\r\0", 2);
    }

    static constexpr std::size_t kChunk = std::size_t(1) << 20;
    static constexpr std::size_t kLimit = std::size_t(8) << 20;
    PartsShared& shared_;
    std::deque<std::string> chunks_;
    std::size_t at_ = 0;
    std::size_t held_ = 0;
    std::string head_;  // the first two bytes
    std::string tail_;  // the last two bytes
    bool closed_ = false;
    Reading reading_ = Reading::Auto;
    bool emptyLastRow_ = false;
    std::optional<LineBreak> lastBreak_;
};

// The bytes of a pipe, for the part after it. `known`: how they read back is known now (set in
// `source`), else only at their end (from close()).
TextSource pipeSource(std::shared_ptr<PartPipe> pipe, TextSource source = {}, bool known = false)
{
    PartPipe* p = pipe.get();
    source.read = [p](char* buffer, std::size_t size) { return p->read(buffer, size); };
    source.owner = std::move(pipe);
    if (!known)
        source.atEnd = [p](TextSource& s) { p->takeEnd(s); };
    return source;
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
void runRecipeStreamed(RecipeSteps& steps, const Request& req)
{
    std::vector<RecipeStep*> chained;
    for (auto& step : steps)
        chained.push_back(step.get());
    const Plan plan = chainPlan(steps, 0, steps.size());
    std::function<void(std::size_t)> stepLine;
    if (stepLinesWanted())
        stepLine = [count = steps.size()](std::size_t number) { printStepLine(number, count); };
    std::unique_ptr<StepChain> chain;
    try {
        chain = std::make_unique<StepChain>(chained, keepGoing, stepLine);
    } catch (const std::system_error&) {
        return;
    }
    StreamedRun result;
    try {
        result = streamRows(req, plan, [&](RowStream& rows) {
            // A step of the chain may drop rows: the stream keeps each row's break until the
            // next row is known.
            rows.expectDrops();
            return chain->run(rows);
        });
    } catch (const UnfaithfulResult&) {
        fail(Refused, windows1252RefusalMessage(req.input));
    } catch (...) {
        failForCurrentException(req);
    }
    if (result.outcome == Outcome::Stopped)
        fail(Stopped, kStoppedMessage);
    // Otherwise the result is written: a stop that comes now changes nothing.
    chain->releaseMessages();
    endUnlessCompleted(result.outcome);
    if (result.utf8Instead)
        std::cerr << kUtf8Notice << '\n';
    exitNow(Done);
}

// A recipe with steps that need the whole text: its runs of streaming steps stream, each as one
// chain of row streams, and every other step runs on the path choosePath gives a recipe step:
// over the stored rows when it only puts the rows as read in another order, else over the whole
// text in the compact store (StoredSurface). The parts run at once, each in a thread of its own,
// as the same commands piped would; each hands the next its result as bytes in the text's format
// (encoding, breaks, final break, byte order mark), read back in the encoding they were written
// in, so that only what a step needs is held at a time. A refused step ends the run with nothing
// written. Returns, before anything is read, when the threads cannot be started: the steps then
// run over the whole text.
void runRecipeInParts(RecipeSteps& steps, const Request& req)
{
    struct Part {
        std::size_t first = 0;  // 0-based
        std::size_t count = 0;
        bool streamed = false;                  // a run of streaming steps
        std::unique_ptr<StepChain> chain;  // of two steps or more
        std::unique_ptr<CliHost> host;     // a step alone
        // Set under the shared lock: the text this part reads, once the part before has it.
        bool sourceReady = false;
        TextSource source;
        // Set by the part's thread, read once `done`.
        Outcome outcome = Outcome::Completed;
        std::exception_ptr error;
        bool aborted = false;
        bool ran = false;  // its steps ran over the whole text
        bool utf8Instead = false;
        bool done = false;
        std::thread thread;
    };
    std::vector<Part> parts;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A streaming step joins the run of streaming steps before it.
        const bool streamed = pathOf(*steps[i]) == Path::Streamed;
        if (streamed && !parts.empty() && parts.back().streamed) {
            ++parts.back().count;
            continue;
        }
        parts.emplace_back();
        parts.back().first = i;
        parts.back().count = 1;
        parts.back().streamed = streamed;
    }
    const std::size_t total = steps.size();
    const bool stepLines = stepLinesWanted();
    std::function<void(std::size_t)> stepLine;
    if (stepLines)
        stepLine = [total](std::size_t number) { printStepLine(number, total); };
    for (Part& part : parts) {
        if (part.count == 1) {
            // A step alone runs as the command alone does; its messages are kept to the end, as
            // every step's are.
            part.host = std::make_unique<CliHost>("recipe");
            part.host->holdMessages();
            const RecipeStep& step = *steps[part.first];
            part.host->beginStep("step " + std::to_string(part.first + 1) + " of " + std::to_string(total) + " (" +
                                     step.op->name() + ")",
                                 stepPrefix(part.first + 1, step));
            continue;
        }
        std::vector<RecipeStep*> chained;
        for (std::size_t i = part.first; i < part.first + part.count; ++i)
            chained.push_back(steps[i].get());
        try {
            part.chain = std::make_unique<StepChain>(chained, keepGoing, stepLine, part.first + 1, total);
        } catch (const std::system_error&) {
            return;
        }
    }

    PartsShared shared;
    const auto handOn = [&](std::size_t k, TextSource source) {
        std::lock_guard lock(shared.mutex);
        parts[k + 1].source = std::move(source);
        parts[k + 1].sourceReady = true;
        shared.changed.notify_all();
    };
    const auto runPart = [&](std::size_t k, TextSource source) {
        Part& part = parts[k];
        const bool last = k + 1 == parts.size();
        if (part.streamed) {
            const Plan plan = chainPlan(steps, part.first, part.first + part.count);
            // The part after reads the bytes as they come; how they read back is known at their end.
            std::shared_ptr<PartPipe> pipe;
            std::function<void(std::string_view)> passOn;
            if (!last) {
                pipe = std::make_shared<PartPipe>(shared);
                handOn(k, pipeSource(pipe));
                passOn = [p = pipe.get()](std::string_view piece) { p->append(piece); };
            }
            MemorySurface editor;
            MemorySurface spreadsheet;
            // A chain runs each of its steps in a session of its own; a step alone runs in this one.
            std::optional<Session> session;
            if (!part.chain) {
                session.emplace(editor, spreadsheet, *part.host);
                session->undoSnapshot.setEnabled(false);
            }
            const StreamedRun result =
                streamRowsFrom(source, req, pipe ? &passOn : nullptr, plan, [&](RowStream& rows) {
                    if (part.chain) {
                        rows.expectDrops();
                        return part.chain->run(rows);
                    }
                    if (stepLines)
                        printStepLine(part.first + 1, total);
                    session->rowStream = &rows;
                    const Outcome outcome = runStep(*session, *steps[part.first]);
                    session->rowStream = nullptr;
                    return outcome;
                });
            part.outcome = result.outcome;
            if (result.outcome != Outcome::Completed)
                return;
            part.ran = true;
            part.utf8Instead = result.utf8Instead;
            if (pipe)
                pipe->close(result.written, result.finalBreak, result.lastBreak);
            return;
        }
        RecipeStep& step = *steps[part.first];
        CliHost& host = *part.host;
        Operation& op = *step.op;
        if (pathOf(step) == Path::StoredOrder) {
            // The store, the order and the rows' breaks: about twice the text at most.
            CompactText text = storeFrom(source, 2);
            source = TextSource();
            if (stepLines)
                printStepLine(part.first + 1, total);
            std::vector<std::uint32_t> order;
            if (!orderStoredRows(op, text, host, order))
                throw Interrupted();
            part.ran = true;
            if (last) {
                writeOutput(req.output, [&](const std::function<void(std::string_view)>& sink) {
                    text.writeInOrder(order.data(), order.size(), sink);
                });
                return;
            }
            // The part after reads the rows, written from the store in their order, as they come.
            TextSource next;
            next.reading = readingOf(text.format());
            next.emptyLastRow = !text.format().finalBreak && order.size() >= 2 && text.row(order.back()).empty();
            if (!order.empty())
                next.lastBreak = text.breakAt(order.back());
            auto pipe = std::make_shared<PartPipe>(shared);
            handOn(k, pipeSource(pipe, std::move(next), true));
            text.writeInOrder(order.data(), order.size(), [&pipe](std::string_view piece) { pipe->append(piece); });
            pipe->close(readingOf(text.format()), text.format().finalBreak, std::nullopt);
            return;
        }
        // Every character of a line a walk decodes takes four bytes in memory.
        StoredSurface editor(storeFrom(source, 4));
        source = TextSource();
        if (stepLines)
            printStepLine(part.first + 1, total);
        MemorySurface spreadsheet;
        Session session(editor, spreadsheet, host);
        session.undoSnapshot.setEnabled(false);
        part.outcome = runStep(session, step);
        if (part.outcome == Outcome::Completed && stopRequested())
            part.outcome = Outcome::Stopped;
        if (part.outcome != Outcome::Completed)
            return;
        part.ran = true;
        // Throws UnfaithfulResult for a text that cannot be written faithfully in any encoding.
        const TextFormat written = editor.prepareOutput();
        if (written.encoding != editor.format().encoding)
            part.utf8Instead = true;
        const auto encode = [&](const std::function<void(std::string_view)>& sink) { editor.write(sink); };
        if (last) {
            writeOutput(req.output, encode);
            return;
        }
        TextSource next;
        next.reading = readingOf(written);
        next.emptyLastRow = !editor.format().finalBreak && editor.lineCount() >= 2 && editor.lastRowEmpty();
        next.lastBreak = editor.lastBreak();
        auto pipe = std::make_shared<PartPipe>(shared);
        handOn(k, pipeSource(pipe, std::move(next), true));
        encode([&pipe](std::string_view piece) { pipe->append(piece); });
        pipe->close(readingOf(written), editor.format().finalBreak, std::nullopt);
    };
    // Runs part k and records how it ended; a part that did not complete ends every other one.
    const auto runRecorded = [&](std::size_t k, InputFile* file) {
        Part& part = parts[k];
        try {
            TextSource source;
            if (file) {
                source = fileSource(*file, req.reading);
            } else {
                std::unique_lock lock(shared.mutex);
                shared.wait(lock, [&] { return part.sourceReady || shared.aborted; });
                if (!part.sourceReady)
                    throw PartAborted();
                source = std::move(part.source);
                part.source = TextSource();
            }
            runPart(k, std::move(source));
        } catch (const PartAborted&) {
            part.aborted = true;
        } catch (...) {
            part.error = std::current_exception();
        }
        std::lock_guard lock(shared.mutex);
        if (part.aborted || part.error || part.outcome != Outcome::Completed)
            shared.aborted = true;
        part.done = true;
        shared.changed.notify_all();
    };

    // Every part but the first waits in a thread of its own for its text; the stop signals go
    // to the thread that reads the input.
    sigset_t signals, before;
    sigemptyset(&signals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, sig);
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    bool started = true;
    for (std::size_t k = 1; k < parts.size() && started; ++k) {
        try {
            parts[k].thread = std::thread([&runRecorded, k] { runRecorded(k, nullptr); });
        } catch (const std::system_error&) {
            started = false;
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    const auto joinAll = [&] {
        for (Part& part : parts)
            if (part.thread.joinable())
                part.thread.join();
    };
    if (!started) {
        shared.abort();
        joinAll();
        return;
    }
    try {
        InputFile file(req.input.empty() ? "-" : req.input, keepGoing);
        runRecorded(0, &file);
    } catch (...) {
        parts[0].error = std::current_exception();
        parts[0].done = true;
        shared.abort();
    }
    // A stop ends the run at once, whatever the other parts are waiting for.
    for (;;) {
        std::unique_lock lock(shared.mutex);
        if (std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.done; }))
            break;
        if (stopRequested()) {
            if (const char* temporary = temporaryFileInProgress())
                ::unlink(temporary);
            fail(Stopped, kStoppedMessage);
        }
        shared.changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    joinAll();
    // The messages of the parts whose steps ran over the whole text, in the recipe's order.
    const auto releaseMessages = [&](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            if (!parts[k].ran)
                continue;
            if (parts[k].chain)
                parts[k].chain->releaseMessages();
            else
                parts[k].host->releaseMessages();
        }
    };
    // The first part that ended the run tells how it ended.
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Part& part = parts[k];
        if (part.error) {
            try {
                std::rethrow_exception(part.error);
            } catch (const UnfaithfulResult&) {
                fail(Refused, windows1252RefusalMessage(req.input));
            } catch (...) {
                failForCurrentException(req);
            }
        }
        if (part.outcome == Outcome::Stopped)
            fail(Stopped, kStoppedMessage);
        if (part.outcome == Outcome::Refused) {
            releaseMessages(k);
            if (part.chain)
                part.chain->releaseMessages();
            else
                part.host->releaseMessages();
            exitNow(Refused);
        }
    }
    if (std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.utf8Instead; }))
        std::cerr << kUtf8Notice << '\n';
    releaseMessages(parts.size());
    exitNow(Done);
}

}  // namespace

[[noreturn]] void runRecipe(const std::string& recipe, const Request& req)
{
    RecipeSteps steps;
    try {
        steps = readRecipe(recipe);
    } catch (const RecipeError& e) {
        fail(Refused, e.what());
    } catch (...) {
        failForCurrentException(req);
    }
    try {
        // Every step's block and list files are read before the text, so that no byte is
        // written when one cannot be read.
        for (auto& step : steps)
            step->op->readOptionFiles(keepGoing);
    } catch (...) {
        failForCurrentException(req);
    }
    if (!programInput().wholeTextForced) {
        if (std::all_of(steps.begin(), steps.end(), [](const auto& step) { return pathOf(*step) == Path::Streamed; }))
            runRecipeStreamed(steps, req);
        runRecipeInParts(steps, req);
    }
    try {
        // Every character of a line a walk decodes takes four bytes in memory.
        StoredSurface editor(readStore(req.input.empty() ? "-" : req.input, 4, req.reading));
        CliHost host("recipe");
        MemorySurface spreadsheet;
        Session session(editor, spreadsheet, host);
        session.undoSnapshot.setEnabled(false);
        attachStopRequest(session.stopRequest);
        // The steps' messages come after the result is written, as a single command's do.
        host.holdMessages();
        // The window runs recipes through this program and shows "step i of n" from these lines.
        const bool stepLines = stepLinesWanted();
        for (std::size_t i = 0; i < steps.size(); ++i) {
            RecipeStep& step = *steps[i];
            if (stepLines)
                printStepLine(i + 1, steps.size());
            host.beginStep("step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()) + " (" +
                               step.op->name() + ")",
                           stepPrefix(i + 1, step));
            const Outcome outcome = runStep(session, step);
            if (outcome == Outcome::Stopped || stopRequested())
                fail(Stopped, kStoppedMessage);
            if (outcome == Outcome::Refused) {
                host.releaseMessages();
                exitNow(Refused);
            }
        }
        host.beginStep("recipe", {});
        writeResultAndEnd(editor, req, host);
    } catch (...) {
        failForCurrentException(req);
    }
    exitNow(Done);
}

}  // namespace tabulex::cli
