// tabulex-cli OPERATION [options] [INPUT]: runs one Tabulex operation over a file or a pipe.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <condition_variable>
#include <mutex>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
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

// The check the readers, writers and chains ask: true while no stop signal came.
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
        writeStdout(produce, keepGoing);
    else
        writeFileAtomically(output, produce, keepGoing);
}

// A text that a run reads in pieces: the input itself, or the result of the steps of a recipe
// before the ones that read it, as the bytes they wrote. `reading`: how its bytes are read (the
// encoding they were written in, once it is known).
struct TextSource {
    std::function<std::size_t(char*, std::size_t)> read;  // 0 at the end
    Reading reading = Reading::Auto;
    std::size_t size = 0;         // the bytes to come, when known (0: unknown)
    InputFile* file = nullptr;    // the input file itself
    std::shared_ptr<void> owner;  // what `read` reads from
    // The bytes are followed by an empty last row without a break, which they cannot show.
    bool emptyLastRow = false;
    // The break kept for the last row when the text ends without one (none: as read).
    std::optional<LineBreak> lastBreak;
    // For bytes whose writer knows how they read back only at their end: sets `reading`,
    // `emptyLastRow` and `lastBreak` once they were read (`reading` is Auto until then).
    std::function<void(TextSource&)> atEnd;
};

TextSource fileSource(InputFile& file, Reading reading)
{
    return {[&file](char* buffer, std::size_t size) { return file.read(buffer, size); }, reading, file.size(), &file, {}};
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

// The reading that gives back a text written in `format`.
Reading readingOf(const TextFormat& format)
{
    switch (format.encoding) {
    case Encoding::Utf8:
        return Reading::Utf8;
    case Encoding::Windows1252:
        return Reading::Windows1252;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
        break;
    }
    return Reading::Auto;  // by its byte order mark
}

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

// Reads a text into the compact store, piece by piece. `perByte`: the memory the run will take
// for each byte of input, so that an input that cannot fit is known to fail long before the
// memory runs out.
CompactText storeFrom(const TextSource& source, unsigned perByte)
{
    CompactTextBuilder builder;
    builder.setReading(source.reading);
    // A regular file's size is known: the store is sized once.
    if (source.size != 0 && (g_freeMemory == 0 || static_cast<unsigned long long>(source.size) * perByte <= g_freeMemory))
        builder.expect(source.size);
    unsigned long long bytesRead = 0;
    std::string buffer(std::size_t(1) << 20, '\0');
    for (;;) {
        if (stopRequested())
            throw Interrupted();
        const std::size_t n = source.read(buffer.data(), buffer.size());
        if (n == 0)
            break;
        bytesRead += n;
        if (g_freeMemory != 0 && bytesRead * perByte > g_freeMemory)
            throw std::bad_alloc();
        builder.feed(std::string_view(buffer.data(), n));
    }
    CompactText text = builder.finish();
    TextSource end = source;
    if (source.atEnd) {
        source.atEnd(end);
        // Bytes written as Windows-1252 stay Windows-1252 even where they are valid UTF-8.
        if (end.reading == Reading::Windows1252)
            text.takeAsWindows1252();
    }
    if (end.emptyLastRow)
        text.endWithEmptyRow();
    if (end.lastBreak)
        text.setLastBreak(*end.lastBreak);
    return text;
}

// Reads the input into the compact store (see storeFrom).
CompactText readStore(const std::string& input, unsigned perByte, Reading reading)
{
    InputFile file(input, keepGoing);
    return storeFrom(fileSource(file, reading), perByte);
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
    return readFileBytes(input, keepGoing, limit);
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

// Streams a text through `run`, which takes its rows from the row stream given and hands them
// back, to the output, or to `passed` for the next steps of a recipe. A run that is not
// completed writes nothing to a file named by -o (its temporary file is dropped). Where the
// output cannot be taken back, a run whose refusal can still come keeps its output back until
// it cannot (StreamedText). Throws what the reading, the writing or the run threw
// (UnfaithfulResult included).
struct StreamedRun {
    Outcome outcome = Outcome::Completed;
    bool utf8Instead = false;  // a Windows-1252 text written as UTF-8
    Reading written = Reading::Auto;  // how the bytes written read back
    bool finalBreak = true;           // whether the text written ends with a break
    std::optional<LineBreak> lastBreak;  // the break kept for its last row, when it has none
};
StreamedRun streamRowsFrom(const TextSource& source, const Request& req, PartPipe* passed, bool keepsWindows1252,
                           bool sameBytesEitherReading, const std::function<Outcome(RowStream&)>& run)
{
    struct NotCompleted {};
    StreamedRun result;
    try {
        StreamedText::Options options;
        options.keepsWindows1252 = keepsWindows1252;
        // A part of a recipe before the last one holds its bytes back as the last one does: they
        // reach the output before the run ends.
        options.holdWhileRefusable = writtenBeyondTakingBack(req.output);
        options.reading = source.reading;
        options.endsWithEmptyRow = source.emptyLastRow;
        // Bytes passed on are read back in the encoding they were written in: it is decided.
        options.sameBytesEitherReading = !passed && sameBytesEitherReading && keepsWindows1252;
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
            produce([passed](std::string_view piece) { passed->append(piece); });
        else
            writeOutput(req.output, produce);
    } catch (const NotCompleted&) {
    }
    return result;
}

// Streams the text of INPUT through `run` to the output (see streamRowsFrom).
StreamedRun streamRows(const Request& req, bool keepsWindows1252, bool sameBytesEitherReading,
                       const std::function<Outcome(RowStream&)>& run)
{
    InputFile file(req.input.empty() ? "-" : req.input, keepGoing);
    return streamRowsFrom(fileSource(file, req.reading), req, nullptr, keepsWindows1252, sameBytesEitherReading, run);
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
        op.readOptionFiles(keepGoing);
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

// Finds the order in which a reordering puts the rows of `text`, the progress shown as it goes;
// false when a stop came.
bool orderStoredRows(cli::Operation& op, const CompactText& text, cli::CliHost& host, std::vector<std::uint32_t>& order)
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

// An operation that only puts the rows in another order: the text is held in the compact store,
// the order found from the rows as read, and the rows written from the store in that order,
// each with the break a reordering walk over the lines keeps. Nothing is decoded.
[[noreturn]] void runOverStoredRows(cli::Operation& op, const Request& req)
{
    try {
        op.readOptionFiles(keepGoing);
        // The store, the order and the rows' breaks: about twice the input at most.
        const CompactText text = readStore(req.input.empty() ? "-" : req.input, 2, req.reading);
        cli::CliHost host(op.name());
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

[[noreturn]] void runOperation(cli::Operation& op, const Request& req)
{
    if (op.streams() && !streamingOff())
        runStreamed(op, req);
    if (op.ordersRowsAsRead() && !streamingOff())
        runOverStoredRows(op, req);
    const std::string input = req.input.empty() ? "-" : req.input;
    try {
        op.readOptionFiles(keepGoing);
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
                        op.runUtf8(body, sink, keepGoing);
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
        chain = std::make_unique<cli::StepChain>(chained, keepGoing, stepLine);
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

// A recipe with steps that need the whole text: its runs of streaming steps stream, each as one
// chain of row streams, and every other step runs as it runs alone: over the compact store when
// it only puts the rows as read in another order, else over the decoded lines. The parts run at
// once, each in a thread of its own, as the same commands piped would; each hands the next its
// result as bytes in the text's format (encoding, breaks, final break, byte order mark), read
// back in the encoding they were written in, so that only what a step needs is held at a time.
// A refused step ends the run with nothing written. Returns, before anything is read, when the
// threads cannot be started: the steps then run over the whole text.
void runRecipeInParts(cli::RecipeSteps& steps, const Request& req)
{
    struct Part {
        std::size_t first = 0;  // 0-based
        std::size_t count = 0;
        bool streamed = false;                  // a run of streaming steps
        std::unique_ptr<cli::StepChain> chain;  // of two steps or more
        std::unique_ptr<cli::CliHost> host;     // a step alone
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
        if (steps[i]->op->streams() && !parts.empty() && parts.back().streamed) {
            ++parts.back().count;
            continue;
        }
        parts.emplace_back();
        parts.back().first = i;
        parts.back().count = 1;
        parts.back().streamed = steps[i]->op->streams();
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
            part.host = std::make_unique<cli::CliHost>("recipe");
            part.host->holdMessages();
            const cli::RecipeStep& step = *steps[part.first];
            part.host->beginStep("step " + std::to_string(part.first + 1) + " of " + std::to_string(total) + " (" +
                                     step.op->name() + ")",
                                 cli::stepPrefix(part.first + 1, step));
            continue;
        }
        std::vector<cli::RecipeStep*> chained;
        for (std::size_t i = part.first; i < part.first + part.count; ++i)
            chained.push_back(steps[i].get());
        try {
            part.chain = std::make_unique<cli::StepChain>(chained, keepGoing, stepLine, part.first + 1, total);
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
            bool keepsWindows1252 = true;
            bool sameBytesEitherReading = true;
            for (std::size_t i = part.first; i < part.first + part.count; ++i) {
                keepsWindows1252 = keepsWindows1252 && steps[i]->op->keepsWindows1252();
                sameBytesEitherReading = sameBytesEitherReading && steps[i]->op->sameBytesEitherReading();
            }
            // The part after reads the bytes as they come; how they read back is known at their end.
            std::shared_ptr<PartPipe> pipe;
            if (!last) {
                pipe = std::make_shared<PartPipe>(shared);
                handOn(k, pipeSource(pipe));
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
                streamRowsFrom(source, req, pipe.get(), keepsWindows1252, sameBytesEitherReading, [&](RowStream& rows) {
                    if (part.chain) {
                        rows.expectDrops();
                        return part.chain->run(rows);
                    }
                    if (stepLines)
                        printStepLine(part.first + 1, total);
                    session->rowStream = &rows;
                    const Outcome outcome = cli::runStep(*session, *steps[part.first]);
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
        cli::RecipeStep& step = *steps[part.first];
        cli::CliHost& host = *part.host;
        cli::Operation& op = *step.op;
        if (op.ordersRowsAsRead()) {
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
        // Every character of a line takes four bytes in memory; the store's bytes are given back
        // as its rows are decoded.
        DecodedText text = storeFrom(source, 4).decodeAll();
        source = TextSource();
        if (stepLines)
            printStepLine(part.first + 1, total);
        MemorySurface editor(TextLines{std::move(text.lines), std::move(text.breaks)});
        editor.setLendsLines(true);
        MemorySurface spreadsheet;
        Session session(editor, spreadsheet, host);
        session.undoSnapshot.setEnabled(false);
        part.outcome = cli::runStep(session, step);
        if (part.outcome == Outcome::Completed && stopRequested())
            part.outcome = Outcome::Stopped;
        if (part.outcome != Outcome::Completed)
            return;
        part.ran = true;
        const TextEncoder encoder(editor.view(), editor.breaks(), text.format);
        if (encoder.effectiveFormat().encoding != text.format.encoding) {
            // A text that also holds UTF-8 characters cannot be written faithfully in any
            // encoding.
            if (holdsUtf8MultiByteSequences(editor.view()))
                throw UnfaithfulResult();
            part.utf8Instead = true;
        }
        const auto encode = [&](const std::function<void(std::string_view)>& sink) { encoder.write(sink); };
        if (last) {
            writeOutput(req.output, encode);
            return;
        }
        const Lines& lines = editor.view();
        TextSource next;
        next.reading = readingOf(encoder.effectiveFormat());
        next.emptyLastRow = !text.format.finalBreak && lines.size() >= 2 && lines.back().empty();
        if (!lines.empty())
            next.lastBreak = editor.breaks().at(lines.size() - 1);
        auto pipe = std::make_shared<PartPipe>(shared);
        handOn(k, pipeSource(pipe, std::move(next), true));
        encode([&pipe](std::string_view piece) { pipe->append(piece); });
        pipe->close(readingOf(encoder.effectiveFormat()), text.format.finalBreak, std::nullopt);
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
                fail(Refused, cli::windows1252RefusalMessage(req.input));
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
        std::cerr << cli::kUtf8Notice << '\n';
    releaseMessages(parts.size());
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
            step->op->readOptionFiles(keepGoing);
    } catch (...) {
        failForCurrentException(req);
    }
    if (!streamingOff() &&
        std::all_of(steps.begin(), steps.end(), [](const auto& step) { return step->op->streams(); }))
        runRecipeStreamed(steps, req);
    if (!streamingOff())
        runRecipeInParts(steps, req);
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
