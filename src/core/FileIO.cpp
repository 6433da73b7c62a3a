#include "core/FileIO.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

void readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& sink)
{
    const bool stdinput = path == "-";
    int fd = stdinput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(cannotOpenMessage(path));
    struct stat st {};
    if (!stdinput && (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))) {
        ::close(fd);
        throw FileError(cannotOpenMessage(path));
    }
    std::vector<char> buf(1 << 20);
    for (;;) {
        ssize_t got = ::read(fd, buf.data(), buf.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (!stdinput)
                ::close(fd);
            throw FileError(cannotOpenMessage(path));
        }
        if (got == 0)
            break;
        sink(std::string_view(buf.data(), static_cast<std::size_t>(got)));
    }
    if (!stdinput)
        ::close(fd);
}

std::string readFileBytes(const std::string& path)
{
    std::string out;
    readFileInPieces(path, [&](std::string_view piece) { out += piece; });
    return out;
}

DecodedText readTextFile(const std::string& path)
{
    TextDecoder decoder;
    readFileInPieces(path, [&](std::string_view piece) { decoder.feed(piece); });
    return decoder.finish();
}

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

void writeFileAtomically(const std::string& path,
                         const std::function<void(const std::function<void(std::string_view)>&)>& writer)
{
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty())
        throw FileError(cannotCreateMessage(path));
    std::string tmpl = (slash == std::string::npos ? std::string() : folder) + "." + base + ".XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw FileError(cannotCreateMessage(path));
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = true;
    try {
        writer([&](std::string_view piece) {
            if (ok && !writeAll(fd, piece))
                ok = false;
        });
    } catch (...) {
        ::close(fd);
        ::unlink(tmpl.c_str());
        throw;
    }
    if (ok && ::fsync(fd) != 0 && errno != EINVAL)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(tmpl.c_str());
        throw FileError(cannotCreateMessage(path));
    }
}

void writeFileBytes(const std::string& path, std::string_view bytes)
{
    writeFileAtomically(path, [&](const auto& sink) { sink(bytes); });
}

void writeTextFile(const std::string& path, const Lines& lines, const TextFormat& format)
{
    TextEncoder encoder(lines, format);
    writeFileAtomically(path, [&](const auto& sink) { encoder.write(sink); });
}

}  // namespace tabulex
