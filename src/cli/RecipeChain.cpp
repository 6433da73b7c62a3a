#include "cli/RecipeChain.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <pthread.h>
#include <string>
#include <thread>

#include "cli/CliHost.h"
#include "core/Session.h"

namespace tabulex::cli {

namespace {

// Rows on their way between two steps, in batches, so that the threads meet once per batch, not
// once per row, and no row costs an allocation of its own. A row is held as its bytes when it is
// ASCII alone (so that a step with a byte form takes it without widening it), else as its
// characters; it keeps the row of the text it was read as (-1: a row a step appended), which
// decides the line break it is written with.
struct Batch {
    struct Row {
        std::size_t at;      // into bytes or chars
        std::size_t length;
        long long origin;
        bool ascii;
        bool dropped;  // no text: the row `origin` of the text was dropped by a step
    };
    std::string bytes;
    std::u32string chars;
    std::vector<Row> rows;

    void clear()
    {
        bytes.clear();
        chars.clear();
        rows.clear();
    }
    bool empty() const { return rows.empty(); }
    bool full() const { return rows.size() >= kRowsPerBatch || bytes.size() + chars.size() * 4 >= kBytesPerBatch; }
    // A dropped row goes on as a mark, so that the text lets go of it at once.
    void addDropped(long long origin) { rows.push_back({0, 0, origin, true, true}); }
    void addAscii(std::string_view row, long long origin)
    {
        rows.push_back({bytes.size(), row.size(), origin, true, false});
        bytes.append(row);
    }
    void addLine(LineView line, long long origin)
    {
        // One pass that the compiler vectorises decides, a second narrows.
        char32_t all = 0;
        for (char32_t c : line)
            all |= c;
        if (all >= 0x80) {
            rows.push_back({chars.size(), line.size(), origin, false, false});
            chars.append(line);
            return;
        }
        const std::size_t at = bytes.size();
        rows.push_back({at, line.size(), origin, true, false});
        bytes.resize(at + line.size());
        char* out = bytes.data() + at;
        for (std::size_t i = 0; i < line.size(); ++i)
            out[i] = static_cast<char>(line[i]);
    }
    std::string_view asciiOf(const Row& row) const { return std::string_view(bytes).substr(row.at, row.length); }
    LineView charsOf(const Row& row) const { return LineView(chars).substr(row.at, row.length); }

    static constexpr std::size_t kRowsPerBatch = 1024;
    static constexpr std::size_t kBytesPerBatch = 64 * 1024;
};

// Batches a channel holds before its writer waits.
constexpr std::size_t kChannelBatches = 4;

struct Sync {
    std::mutex mutex;
    std::condition_variable changed;
};

// The batches from one step to the next. A channel whose reader went away (a refused step)
// drops what comes; after an abort every wait ends at once.
class Channel {
public:
    Channel(Sync& sync, const std::atomic<bool>& abort) : sync_(sync), abort_(abort) {}

    // Hands `batch` on and leaves in it an empty batch to fill next (one given back by the
    // reader where there is one, so that batches are reused).
    void push(Batch& batch)
    {
        std::unique_lock lock(sync_.mutex);
        sync_.changed.wait(lock, [&] { return batches_.size() < kChannelBatches || dead_ || abort_; });
        if (!dead_ && !abort_) {
            batches_.push_back(std::move(batch));
            sync_.changed.notify_all();
        }
        if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
        }
        batch.clear();
    }
    // Gives a batch that was read back for reuse.
    void giveBack(Batch& batch)
    {
        std::lock_guard lock(sync_.mutex);
        if (spare_.size() < kChannelBatches)
            spare_.push_back(std::move(batch));
        batch = Batch();
    }
    // The next batch; false at the end of the rows (or after an abort).
    bool pop(Batch& batch)
    {
        std::unique_lock lock(sync_.mutex);
        sync_.changed.wait(lock, [&] { return !batches_.empty() || closed_ || abort_; });
        return takeLocked(batch);
    }
    // As pop, without waiting: false when no batch is there now.
    bool tryPop(Batch& batch)
    {
        std::lock_guard lock(sync_.mutex);
        return takeLocked(batch);
    }
    void close()
    {
        std::lock_guard lock(sync_.mutex);
        closed_ = true;
        sync_.changed.notify_all();
    }
    // The reader is gone: what is there and what comes is dropped.
    void kill()
    {
        std::lock_guard lock(sync_.mutex);
        dead_ = true;
        batches_.clear();
        sync_.changed.notify_all();
    }
    // Called with the sync's mutex held.
    bool hasRoomLocked() const { return batches_.size() < kChannelBatches; }
    bool readyLocked() const { return !batches_.empty(); }
    bool endedLocked() const { return batches_.empty() && closed_; }

private:
    bool takeLocked(Batch& batch)
    {
        if (abort_ || batches_.empty())
            return false;
        batch = std::move(batches_.front());
        batches_.pop_front();
        sync_.changed.notify_all();
        return true;
    }

    Sync& sync_;
    const std::atomic<bool>& abort_;
    std::deque<Batch> batches_;
    std::vector<Batch> spare_;
    bool closed_ = false;
    bool dead_ = false;
};

}  // namespace

// What the threads of a chain share: the channels between the steps (channel i feeds step i,
// the last one goes back to the text), their locks, and the abort that ends every wait.
struct StepChain::Shared {
    std::atomic<bool> abort{false};
    // The text's own end: the first and the last channel, and the state of the steps, which
    // the thread that reads and writes the text waits on.
    Sync ends;
    std::vector<std::unique_ptr<Sync>> inner;
    std::vector<std::unique_ptr<Channel>> channels;

    void stopAll()
    {
        abort = true;
        for (Sync* sync : syncs()) {
            std::lock_guard lock(sync->mutex);
            sync->changed.notify_all();
        }
    }
    std::vector<Sync*> syncs()
    {
        std::vector<Sync*> out{&ends};
        for (auto& s : inner)
            out.push_back(s.get());
        return out;
    }
    // A step's state changed (its first row went on, it ended): counted, under the lock of
    // `ends`, for the waiter there.
    std::size_t news = 0;
    void tell()
    {
        std::lock_guard lock(ends.mutex);
        ++news;
        ends.changed.notify_all();
    }
};

namespace {

// The rows of one step: taken from the channel before it, handed to the channel after it.
class ChainStream : public RowStream {
public:
    ChainStream(Channel& in, Channel& out, std::function<void()> onFirstOutput)
        : in_(in), out_(out), onFirstOutput_(std::move(onFirstOutput))
    {
    }

    bool next(Line& line) override { return take(line, nullptr) != Taken::None; }
    Taken nextAscii(Line& line, std::string_view& ascii) override { return take(line, &ascii); }
    void put(const Line& line) override
    {
        committed();
        out_batch_.addLine(line, takenFront());
        passMarks();
    }
    void putAscii(std::string_view bytes) override
    {
        committed();
        out_batch_.addAscii(bytes, takenFront());
        passMarks();
    }
    void drop() override
    {
        committed();
        const long long origin = takenFront();
        if (origin >= 0)
            out_batch_.addDropped(origin);
        passMarks();
    }
    void append(const Line& line) override
    {
        committed();
        out_batch_.addLine(line, -1);
        passMarks();
    }
    // After the step's run: what is pending goes on, and the rows after it end.
    void finish()
    {
        flush();
        out_.close();
    }

private:
    Taken take(Line& line, std::string_view* ascii)
    {
        for (;;) {
            if (at_ == in_batch_.rows.size()) {
                // Nothing is kept back from the steps after this one while this one waits.
                flush();
                in_.giveBack(in_batch_);
                at_ = 0;
                do {
                    if (!in_.pop(in_batch_))
                        return Taken::None;
                } while (in_batch_.empty());
            }
            const Batch::Row& row = in_batch_.rows[at_++];
            if (row.dropped) {
                // A row dropped before this step: it goes on in its place among the rows this
                // step hands on, never to the step itself.
                if (taken_.empty())
                    out_batch_.addDropped(row.origin);
                else
                    taken_.push_back({row.origin, true});
                flushIfFull();
                continue;
            }
            taken_.push_back({row.origin, false});
            if (!row.ascii) {
                const LineView chars = in_batch_.charsOf(row);
                line.assign(chars.begin(), chars.end());
                return Taken::Chars;
            }
            const std::string_view bytes = in_batch_.asciiOf(row);
            if (ascii) {
                *ascii = bytes;  // valid until the next call: the batch stays until then
                return Taken::Ascii;
            }
            line.assign(bytes.begin(), bytes.end());
            return Taken::Chars;
        }
    }
    // The row the step puts or drops now: the first one taken and not yet handed on.
    long long takenFront()
    {
        const long long origin = taken_.front().origin;
        taken_.pop_front();
        return origin;
    }
    // The marks of dropped rows that now stand first go on.
    void passMarks()
    {
        while (!taken_.empty() && taken_.front().mark) {
            out_batch_.addDropped(taken_.front().origin);
            taken_.pop_front();
        }
        flushIfFull();
    }
    void committed()
    {
        if (onFirstOutput_) {
            onFirstOutput_();
            onFirstOutput_ = nullptr;
        }
    }
    void flushIfFull()
    {
        if (out_batch_.full())
            flush();
    }
    void flush()
    {
        if (!out_batch_.empty())
            out_.push(out_batch_);
    }

    Channel& in_;
    Channel& out_;
    std::function<void()> onFirstOutput_;
    Batch in_batch_;
    std::size_t at_ = 0;
    Batch out_batch_;
    struct TakenRow {
        long long origin;
        bool mark;  // a dropped row passing through
    };
    std::deque<TakenRow> taken_;
};

}  // namespace

// One step of the chain: its session over its own row stream, run in a thread of its own.
struct StepChain::Stage {
    Stage(RecipeStep& s, std::size_t number, std::size_t count, Channel& in, Channel& out, Shared& shared)
        : step(s),
          host(label(number, count, s)),
          session(editor, spreadsheet, host),
          input(in),
          stream(in, out, [this, &shared] {
              committedFlag = true;
              shared.tell();
          })
    {
        host.beginStep(label(number, count, s), stepPrefix(number, step));
        host.holdMessages();
        session.undoSnapshot.setEnabled(false);
        session.rowStream = &stream;
    }

    static std::string label(std::size_t number, std::size_t count, const RecipeStep& s)
    {
        return "step " + std::to_string(number) + " of " + std::to_string(count) + " (" + s.op->name() + ")";
    }

    void run(Shared& shared)
    {
        try {
            outcome = runStep(session, step);
        } catch (...) {
            error = std::current_exception();
        }
        if (outcome == Outcome::Refused)
            input.kill();  // the steps before it go on, into nothing
        stream.finish();
        done = true;
        shared.tell();
    }

    RecipeStep& step;
    CliHost host;
    MemorySurface editor;
    MemorySurface spreadsheet;
    Session session;
    Channel& input;
    ChainStream stream;
    std::thread thread;
    // Set by the step's thread; read once `done` is seen.
    Outcome outcome = Outcome::Completed;
    std::exception_ptr error;
    std::atomic<bool> committedFlag{false};  // a row went on: the step can no longer refuse
    std::atomic<bool> done{false};
    bool announced = false;
};

StepChain::StepChain(const std::vector<RecipeStep*>& steps, KeepGoing keepGoing,
                     std::function<void(std::size_t)> stepLine, std::size_t firstNumber, std::size_t total)
    : shared_(std::make_unique<Shared>()),
      keepGoing_(std::move(keepGoing)),
      stepLine_(std::move(stepLine)),
      firstNumber_(firstNumber)
{
    const std::size_t n = steps.size();
    // Channel 0 comes from the text and channel n goes back to it: both belong to the text's end.
    for (std::size_t i = 0; i <= n; ++i) {
        Sync* sync = &shared_->ends;
        if (i != 0 && i != n) {
            shared_->inner.push_back(std::make_unique<Sync>());
            sync = shared_->inner.back().get();
        }
        shared_->channels.push_back(std::make_unique<Channel>(*sync, shared_->abort));
    }
    for (std::size_t i = 0; i < n; ++i)
        stages_.push_back(std::make_unique<Stage>(*steps[i], firstNumber + i, total == 0 ? n : total, *shared_->channels[i],
                                                  *shared_->channels[i + 1], *shared_));
    // The steps start now and wait for their first rows. The stop signals go to the thread that
    // reads and writes the text, whose waits they end.
    sigset_t signals, before;
    sigemptyset(&signals);
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, sig);
    pthread_sigmask(SIG_BLOCK, &signals, &before);
    try {
        for (auto& stage : stages_)
            stage->thread = std::thread([s = stage.get(), shared = shared_.get()] { s->run(*shared); });
    } catch (const std::system_error&) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        stopThreads();
        throw;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void StepChain::stopThreads()
{
    shared_->stopAll();
    for (auto& stage : stages_) {
        stage->session.stopRequest.raise();
        if (stage->thread.joinable())
            stage->thread.join();
    }
}

StepChain::~StepChain()
{
    stopThreads();
}

Outcome StepChain::run(RowStream& text)
{
    Shared& shared = *shared_;
    const std::size_t n = stages_.size();
    Channel& first = *shared.channels.front();
    Channel& last = *shared.channels.back();
    long long takenRows = 0;  // rows taken from the text
    long long handled = 0;    // rows of the text put or dropped
    bool sourceDone = false;
    bool appended = false;
    Line line;
    Batch batch;
    Batch source;

    const auto abortWith = [&](Outcome outcome) {
        shared.stopAll();
        for (auto& stage : stages_)
            stage->session.stopRequest.raise();
        return outcome;
    };
    const auto dropUpTo = [&](long long row) {
        for (; handled < row; ++handled)
            text.drop();
    };
    std::size_t newsSeen = 0;
    for (;;) {
        {
            std::lock_guard lock(shared.ends.mutex);
            newsSeen = shared.news;
        }
        if (!goesOn(keepGoing_))
            return abortWith(Outcome::Stopped);
        // The steps' news: a failure, a refusal that is certain, the end.
        bool allDone = true;
        std::size_t refusedAt = 0;
        bool undecidedBefore = false;
        for (std::size_t i = 0; i < n; ++i) {
            Stage& stage = *stages_[i];
            const bool done = stage.done;
            if (stepLine_ && !stage.announced && (i == 0 || ((stage.committedFlag || done) && stages_[i - 1]->announced))) {
                stage.announced = true;
                stepLine_(firstNumber_ + i);
            }
            if (!done) {
                allDone = false;
                if (refusedAt == 0 && !stage.committedFlag)
                    undecidedBefore = true;
                continue;
            }
            if (stage.error)
                std::rethrow_exception(stage.error);
            if (stage.outcome == Outcome::Stopped)
                return abortWith(Outcome::Stopped);
            if (stage.outcome == Outcome::Refused && refusedAt == 0)
                refusedAt = i + 1;
        }
        // A refusal is the run's once no step before it can still refuse.
        if (refusedAt != 0 && !undecidedBefore) {
            refused_ = refusedAt;
            return abortWith(Outcome::Refused);
        }

        // The rows that came through every step go back to the text.
        bool progressed = false;
        while (last.tryPop(batch)) {
            progressed = true;
            for (const Batch::Row& row : batch.rows) {
                if (row.dropped) {
                    dropUpTo(row.origin + 1);
                    continue;
                }
                if (row.origin < 0) {
                    // Appended: every row of the text was taken, and those not put are dropped.
                    if (!appended)
                        dropUpTo(takenRows);
                    appended = true;
                } else {
                    dropUpTo(row.origin);
                    ++handled;
                }
                if (row.ascii && row.origin >= 0) {
                    text.putAscii(batch.asciiOf(row));
                    continue;
                }
                if (row.ascii) {
                    const std::string_view bytes = batch.asciiOf(row);
                    line.assign(bytes.begin(), bytes.end());
                } else {
                    const LineView chars = batch.charsOf(row);
                    line.assign(chars.begin(), chars.end());
                }
                if (row.origin < 0)
                    text.append(line);
                else
                    text.put(line);
            }
            last.giveBack(batch);
        }
        bool ended = false;
        bool room = false;
        {
            std::lock_guard lock(shared.ends.mutex);
            ended = last.endedLocked();
            room = first.hasRoomLocked();
        }
        if (ended && allDone) {
            if (!appended)
                dropUpTo(takenRows);
            return Outcome::Completed;
        }
        if (progressed)
            continue;
        if (!sourceDone && room) {
            // The next rows of the text go to the first step.
            while (!source.full()) {
                std::string_view ascii;
                const RowStream::Taken taken = text.nextAscii(line, ascii);
                if (taken == RowStream::Taken::None) {
                    sourceDone = true;
                    break;
                }
                if (taken == RowStream::Taken::Ascii)
                    source.addAscii(ascii, takenRows++);
                else
                    source.addLine(line, takenRows++);
            }
            if (!source.empty())
                first.push(source);
            if (sourceDone)
                first.close();
            continue;
        }
        // Nothing to do until a step moves on; the wait is short so that a stop is seen.
        std::unique_lock lock(shared.ends.mutex);
        shared.ends.changed.wait_for(lock, std::chrono::milliseconds(50), [&] {
            return last.readyLocked() || (!sourceDone && first.hasRoomLocked()) || shared.abort ||
                   shared.news != newsSeen;
        });
    }
}

void StepChain::releaseMessages()
{
    if (refused_ != 0) {
        stages_[refused_ - 1]->host.releaseMessages();
        return;
    }
    for (auto& stage : stages_)
        stage->host.releaseMessages();
}

}  // namespace tabulex::cli
