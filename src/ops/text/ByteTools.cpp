#include "ops/text/ByteTools.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tabulex::ops {

namespace fs = std::filesystem;

namespace {

std::string canonical(const std::string& path)
{
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec)
        p = fs::absolute(fs::path(path), ec).lexically_normal();
    return p.string();
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b)
{
    struct stat sa {};
    struct stat sb {};
    const bool ea = ::stat(a.c_str(), &sa) == 0;
    const bool eb = ::stat(b.c_str(), &sb) == 0;
    if (ea && eb)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (ea != eb)
        return false;
    return canonical(a) == canonical(b);
}

namespace {

std::optional<std::string> checkNames(const std::string& input, const std::string& output)
{
    if (!input.empty() && !output.empty() && sameFile(input, output))
        return std::string(kIdenticalFileNames);
    if (input.empty() || output.empty())
        return std::string(kEnterFileNames);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> checkBreakUpFile(const std::string& input, const std::string& output,
                                            long long recordLength)
{
    if (auto message = checkNames(input, output))
        return message;
    if (recordLength <= 0)
        return std::string(kZeroRecordLength);
    return std::nullopt;
}

std::optional<std::string> checkReplaceByte(const std::string& input, const std::string& output, bool findPicked,
                                            bool replacePicked)
{
    if (auto message = checkNames(input, output))
        return message;
    if (!findPicked || !replacePicked)
        return std::string(kEnterFindReplace);
    return std::nullopt;
}

// ----- ByteInput -----

ByteInput::ByteInput(const std::string& path) : path_(path)
{
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        throw FileError(cannotOpenMessage(path));
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw FileError(cannotOpenMessage(path));
    }
    size_ = S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : 0;
}

ByteInput::~ByteInput()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::size_t ByteInput::read(char* buffer, std::size_t n, const KeepGoing& keepGoing)
{
    // A short read is not the end: the block is filled as far as the file goes.
    std::size_t got = 0;
    while (got < n) {
        // A stop that came before the read blocks is seen here.
        if (!goesOn(keepGoing))
            throw Interrupted();
        const ssize_t r = ::read(fd_, buffer + got, n - got);
        if (r < 0) {
            if (errno == EINTR) {
                if (!goesOn(keepGoing))
                    throw Interrupted();
                continue;
            }
            throw FileError(cannotOpenMessage(path_));
        }
        if (r == 0)
            break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

// ----- ByteOutput -----

ByteOutput::ByteOutput(const std::string& path) : path_(path)
{
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw FileError(cannotCreateMessage(path));
}

ByteOutput::~ByteOutput()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void ByteOutput::write(std::string_view bytes)
{
    if (!writeAll(fd_, bytes))
        throw FileError(cannotCreateMessage(path_));
}

void ByteOutput::truncate(long long size)
{
    // A device or a pipe cannot be cut back; what went there stays.
    if (::ftruncate(fd_, static_cast<off_t>(size)) == 0)
        ::lseek(fd_, static_cast<off_t>(size), SEEK_SET);
}

void ByteOutput::close()
{
    const int fd = fd_;
    fd_ = -1;
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR)
        throw FileError(cannotCreateMessage(path_));
}

// ----- The streams -----

namespace {

// Reads the input block by block and hands each block to `take`; the poll comes after every read
// (the last, empty one too), before the block is used.
template <class Take>
bool forEachBlock(ByteInput& input, const Poll& poll, const KeepGoing& keepGoing, Take&& take)
{
    std::vector<char> block(kByteBlock);
    long long done = 0;
    for (;;) {
        const std::size_t n = input.read(block.data(), block.size(), keepGoing);
        done += static_cast<long long>(n);
        if (poll && !poll(done))
            return false;
        if (n == 0)
            return true;
        take(block.data(), n);
    }
}

}  // namespace

bool breakUpStream(ByteInput& input, long long recordLength, const ByteSink& sink, const Poll& poll,
                   const KeepGoing& keepGoing)
{
    // The record length may be far larger than the file: at most a block of a record is held.
    // A record that fits in a block is held back until it is whole, so a stop between blocks
    // leaves only whole records written; a longer one goes out as it comes, and the writer
    // cuts it back after a stop (wholeRecordsSize).
    const auto length = static_cast<unsigned long long>(std::max(recordLength, 1LL));
    const bool holdRecords = length <= kByteBlock;
    std::string out;
    out.reserve(4 * kByteBlock + 2);
    unsigned long long inRecord = 0;  // bytes of the record under way, the last ones of `out`
    const bool completed = forEachBlock(input, poll, keepGoing, [&](const char* block, std::size_t n) {
        std::size_t k = 0;
        while (k < n) {
            const auto take = static_cast<std::size_t>(std::min<unsigned long long>(n - k, length - inRecord));
            out.append(block + k, take);
            k += take;
            inRecord += take;
            if (inRecord == length) {
                out += "\r\n";
                inRecord = 0;
            }
        }
        const std::size_t whole = holdRecords ? out.size() - static_cast<std::size_t>(inRecord) : out.size();
        if (whole > 0)
            sink(std::string_view(out).substr(0, whole));
        out.erase(0, whole);
    });
    // The end of the input: a last piece shorter than a record ends the output without CR LF.
    if (completed && !out.empty())
        sink(out);
    return completed;
}

long long wholeRecordsSize(long long written, long long recordLength)
{
    const long long record = std::max(recordLength, 1LL) + 2;
    return written / record * record;
}

bool replaceByteStream(ByteInput& input, unsigned char find, unsigned char replace, const ByteSink& sink,
                       const Poll& poll, const KeepGoing& keepGoing)
{
    const auto f = static_cast<char>(find);
    const auto r = static_cast<char>(replace);
    return forEachBlock(input, poll, keepGoing, [&](char* block, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            block[i] = block[i] == f ? r : block[i];
        sink(std::string_view(block, n));
    });
}

// ----- The window's runs -----

namespace {

// `keptOnStop` gives, for the count of bytes written, how many of them a stop keeps (all when
// it is not given).
template <class Stream>
Outcome runByteTool(Session& session, const std::string& input, const std::string& output,
                    const ByteProgress& progress, Stream&& stream,
                    const std::function<long long(long long written)>& keptOnStop = {})
{
    Host& host = session.host();
    RunScope run(session);
    bool shown = false;
    auto hide = [&] {
        if (shown && progress.hide)
            progress.hide();
        shown = false;
    };
    try {
        ByteInput in(input);
        ByteOutput out(output);
        const long long size = in.size();
        if (progress.show)
            progress.show();
        shown = true;
        long long written = 0;
        const bool completed = stream(in, [&](std::string_view bytes) {
            out.write(bytes);
            written += static_cast<long long>(bytes.size());
        }, [&](long long read) {
            host.yield();
            if (session.stopRequest.raised())
                return false;
            if (progress.set)
                progress.set(size > 0 ? static_cast<int>(std::min<long long>(1000, read * 1000 / size)) : 0);
            return true;
        });
        if (!completed && keptOnStop && keptOnStop(written) != written)
            out.truncate(keptOnStop(written));
        out.close();
        hide();
        if (!completed) {
            session.stopProcess();
            return Outcome::Stopped;
        }
        return Outcome::Completed;
    } catch (const FileError& e) {
        hide();
        host.error(e.what());
        return Outcome::Refused;
    }
}

}  // namespace

Outcome runBreakUpFile(Session& session, const std::string& input, const std::string& output,
                       long long recordLength, const ByteProgress& progress)
{
    if (auto message = checkBreakUpFile(input, output, recordLength)) {
        session.host().warn(*message);
        return Outcome::Refused;
    }
    return runByteTool(session, input, output, progress, [&](ByteInput& in, const ByteSink& sink, const Poll& poll) {
        return breakUpStream(in, recordLength, sink, poll);
    }, [recordLength](long long written) { return wholeRecordsSize(written, recordLength); });
}

Outcome runReplaceByteInFile(Session& session, const std::string& input, const std::string& output,
                             std::optional<unsigned char> find, std::optional<unsigned char> replace,
                             const ByteProgress& progress)
{
    if (auto message = checkReplaceByte(input, output, find.has_value(), replace.has_value())) {
        session.host().warn(*message);
        return Outcome::Refused;
    }
    return runByteTool(session, input, output, progress, [&](ByteInput& in, const ByteSink& sink, const Poll& poll) {
        return replaceByteStream(in, *find, *replace, sink, poll);
    });
}

}  // namespace tabulex::ops
