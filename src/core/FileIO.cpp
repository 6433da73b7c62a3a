#include "core/FileIO.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace tabulex {

std::string cannotOpenMessage(std::string_view name)
{
    return "Cannot open file " + std::string(name);
}

std::string cannotCreateMessage(std::string_view name)
{
    return "Cannot create file " + std::string(name);
}

InputFile::InputFile(const std::string& path, KeepGoing keepGoing)
    : name_(path == "-" ? "(standard input)" : path), keepGoing_(std::move(keepGoing)), owned_(path != "-")
{
    fd_ = STDIN_FILENO;
    if (owned_) {
        // Opening a FIFO waits for its writer; a stop breaks the wait off as a stop.
        do {
            if (!goesOn(keepGoing_))
                throw Interrupted();
            fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        } while (fd_ < 0 && errno == EINTR);
    }
    if (fd_ < 0)
        throw FileError(cannotOpenMessage(name_));
    struct stat st {};
    const bool known = ::fstat(fd_, &st) == 0;
    if (owned_ && (!known || S_ISDIR(st.st_mode))) {
        ::close(fd_);
        throw FileError(cannotOpenMessage(name_));
    }
    // Standard input that is a directory or not open at all fails at its first read.
    if (known && S_ISREG(st.st_mode)) {
        size_ = static_cast<std::size_t>(st.st_size);
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);
        start_ = at < 0 ? -1 : static_cast<long long>(at);
    }
}

InputFile::~InputFile()
{
    if (owned_)
        ::close(fd_);
}

std::size_t InputFile::read(char* buffer, std::size_t size)
{
    for (;;) {
        if (!goesOn(keepGoing_))
            throw Interrupted();
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)  // after a signal the stop check above decides whether to go on
            throw FileError(cannotOpenMessage(name_));
    }
}

std::size_t InputFile::readAt(char* buffer, std::size_t size, std::uint64_t offset)
{
    for (;;) {
        if (!goesOn(keepGoing_))
            throw Interrupted();
        const ssize_t got = ::pread(fd_, buffer, size, static_cast<off_t>(start_ + static_cast<long long>(offset)));
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw FileError(cannotOpenMessage(name_));
    }
}

bool InputFile::wouldWait() const
{
    if (start_ >= 0)
        return false;
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
}

void InputFile::readAll(const std::function<void(std::string_view)>& sink)
{
    std::vector<char> buf(1 << 20);
    while (const std::size_t got = read(buf.data(), buf.size()))
        sink(std::string_view(buf.data(), got));
}

bool readsStandardInput(const std::string& path)
{
    if (path == "-")
        return true;
    struct stat in {};
    struct stat named {};
    return ::fstat(STDIN_FILENO, &in) == 0 && !S_ISREG(in.st_mode) && ::stat(path.c_str(), &named) == 0 &&
           named.st_dev == in.st_dev && named.st_ino == in.st_ino;
}

void readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& sink,
                      const KeepGoing& keepGoing)
{
    InputFile(path, keepGoing).readAll(sink);
}

std::string readFileBytes(const std::string& path, const KeepGoing& keepGoing, std::size_t limit)
{
    InputFile file(path, keepGoing);
    std::string bytes;
    if (file.size() <= limit)
        bytes.reserve(file.size());
    file.readAll([&](std::string_view piece) {
        if (bytes.size() + piece.size() > limit)
            throw std::bad_alloc();
        bytes += piece;
    });
    return bytes;
}

DecodedText readTextFile(const std::string& path, const KeepGoing& keepGoing)
{
    TextDecoder decoder;
    readFileInPieces(path, [&](std::string_view piece) { decoder.feed(piece); }, keepGoing);
    return decoder.finish();
}

namespace {

std::atomic<const char*> g_temporaryFile{nullptr};

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The mode, owner and group a new file takes over from the file it replaces.
void takeOverAttributes(int fd, const struct stat& old)
{
    mode_t mode = old.st_mode & 07777;
    bool ownerKept = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!ownerKept) {
        struct stat now {};
        if (::fstat(fd, &now) == 0 && now.st_uid == old.st_uid) {
            // Our own file: perhaps the group can still be kept.
            ownerKept = now.st_gid == old.st_gid || ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        }
    }
    if (!ownerKept)
        mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
    ::fchmod(fd, mode);
}

// Writes into an existing file that is not a regular file (a device, a FIFO): there is nothing
// to rename onto it. The name is opened as given, so that the system follows its links itself.
void writeDirectly(const std::string& path, const Writer& writer, const KeepGoing& keepGoing)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR && goesOn(keepGoing));
    if (fd < 0) {
        if (!goesOn(keepGoing))
            throw Interrupted();
        throw FileError(cannotCreateMessage(path));
    }
    try {
        writeThrough(fd, path, writer, keepGoing);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR)
        throw FileError(cannotCreateMessage(path));
}

// Writes through a descriptor the program already holds (standard output named /dev/stdout, a
// process substitution's /dev/fd/63): whatever it leads to, a pipe or a file opened for
// appending, is written where the descriptor stands, and never replaced. The descriptor stays
// open; it is not the program's to close.
void writeToDescriptor(int fd, const std::string& path, const Writer& writer, const KeepGoing& keepGoing)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        throw FileError(cannotCreateMessage(path));
    writeThrough(fd, path, writer, keepGoing);
}

bool allDigits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `folder` (a real path, no links) is this process's folder of descriptors:
// /proc/PID/fd or /proc/PID/task/TID/fd.
bool isOwnDescriptorFolder(std::string_view folder)
{
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
    if (!folder.starts_with(own))
        return false;
    folder.remove_prefix(own.size());
    if (folder == "fd")
        return true;
    if (!folder.starts_with("task/") || !folder.ends_with("/fd"))
        return false;
    return allDigits(folder.substr(5, folder.size() - 5 - 3));
}

// The real path of a folder, or "" when it has none.
std::string realFolder(const std::string& folder)
{
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real)
        return {};
    std::string out(real);
    std::free(real);
    return out;
}

}  // namespace

int outputDescriptor(const std::string& path)
{
    std::string p = path;
    // As many links as the system itself follows in one path name. The links of the descriptor
    // folder itself are never read: they name what the descriptor leads to ("pipe:[1234]").
    for (int hops = 0; hops <= 40; ++hops) {
        const std::size_t slash = p.rfind('/');
        const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
        if (allDigits(base) && isOwnDescriptorFolder(realFolder(folderOf(p)))) {
            errno = 0;
            const unsigned long fd = std::strtoul(base.c_str(), nullptr, 10);
            return errno == 0 && fd <= static_cast<unsigned long>(INT_MAX) ? static_cast<int>(fd) : -1;
        }
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return -1;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0)
            return -1;
        target.resize(static_cast<std::size_t>(n));
        p = (target.empty() || target[0] == '/') ? target : folderOf(p) + "/" + target;
    }
    return -1;
}

bool writtenDirectly(const std::string& path)
{
    if (path.empty() || path == "-" || outputDescriptor(path) >= 0)
        return true;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

const char* temporaryFileInProgress()
{
    return g_temporaryFile.load();
}

std::string resolveOutputPath(const std::string& path)
{
    std::string p = path;
    // As many links as the system itself follows in one path name.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0)
            return p;
        target.resize(static_cast<std::size_t>(n));
        p = (target.empty() || target[0] == '/') ? target : folderOf(p) + "/" + target;
    }
    return p;  // still a link: a loop, which the caller refuses
}

void writeFileAtomically(const std::string& path,
                         const std::function<void(const std::function<void(std::string_view)>&)>& writer,
                         const KeepGoing& keepGoing)
{
    if (path.empty() || path.back() == '/')
        throw FileError(cannotCreateMessage(path));
    if (const int fd = outputDescriptor(path); fd >= 0) {
        writeToDescriptor(fd, path, writer, keepGoing);
        return;
    }
    // A name whose target is not a regular file (a device, a FIFO, a magic link of /proc) is
    // judged by what the name as given leads to, and written into directly.
    struct stat given {};
    if (::stat(path.c_str(), &given) == 0 && !S_ISREG(given.st_mode) && !S_ISDIR(given.st_mode)) {
        writeDirectly(path, writer, keepGoing);
        return;
    }
    const std::string target = resolveOutputPath(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // Only a name that does not exist yet may be created; any other failure (a loop of links, a
    // folder that cannot be searched) leaves the name as it is rather than replacing a link.
    if (!exists && errno != ENOENT)
        throw FileError(cannotCreateMessage(path));
    if (exists && !S_ISREG(old.st_mode))
        throw FileError(cannotCreateMessage(path));
    // A short name, so that a target whose name is as long as a name may be still fits.
    std::string tmpl = folderOf(target) + "/.tbxXXXXXX";
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        throw FileError(cannotCreateMessage(path));
    g_temporaryFile.store(tmpl.c_str());
    auto removeTemporary = [&] {
        g_temporaryFile.store(nullptr);
        ::unlink(tmpl.c_str());
    };
    if (exists) {
        takeOverAttributes(fd, old);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = true;
    try {
        writeThrough(fd, path, writer, keepGoing);
        if (!goesOn(keepGoing))
            throw Interrupted();
    } catch (...) {
        ::close(fd);
        removeTemporary();
        throw;
    }
    if (::fsync(fd) != 0 && errno != EINVAL)
        ok = false;
    if (::close(fd) != 0 && errno != EINTR)
        ok = false;
    // Flushing a large file to the disk takes a while: a stop that came meanwhile still leaves
    // the target as it was.
    if (!goesOn(keepGoing)) {
        removeTemporary();
        throw Interrupted();
    }
    if (ok && ::rename(tmpl.c_str(), target.c_str()) != 0)
        ok = false;
    if (!ok) {
        removeTemporary();
        throw FileError(cannotCreateMessage(path));
    }
    g_temporaryFile.store(nullptr);
}

void writeFileBytes(const std::string& path, std::string_view bytes)
{
    writeFileAtomically(path, [&](const auto& sink) { sink(bytes); });
}

void writeTextFile(const std::string& path, const Lines& lines, const LineBreaks& breaks,
                   const TextFormat& format, const KeepGoing& keepGoing)
{
    TextEncoder encoder(lines, breaks, format);
    writeFileAtomically(path, [&](const auto& sink) { encoder.write(sink); }, keepGoing);
}

bool writeAll(int fd, std::string_view bytes, const KeepGoing& keepGoing)
{
    while (!bytes.empty()) {
        // A signal may also cut a write short without an error: the stop is checked each time.
        if (!goesOn(keepGoing))
            throw Interrupted();
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                if (!goesOn(keepGoing))
                    throw Interrupted();
                continue;
            }
            return false;
        }
        if (n == 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void writeThrough(int fd, const std::string& shown, const Writer& writer, const KeepGoing& keepGoing)
{
    writer([&](std::string_view piece) {
        if (!goesOn(keepGoing))
            throw Interrupted();
        if (!writeAll(fd, piece, keepGoing))
            throw FileError(cannotCreateMessage(shown));
    });
}

void writeStdout(const Writer& writer, const KeepGoing& keepGoing)
{
    writeThrough(STDOUT_FILENO, "(standard output)", writer, keepGoing);
}

}  // namespace tabulex
