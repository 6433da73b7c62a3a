// Whole-file reading and crash-safe writing.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/KeepGoing.h"
#include "core/Text.h"

namespace tabulex {

// A file could not be read ("Cannot open file NAME") or written ("Cannot create file NAME").
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading or writing was broken off because a stop was requested (a signal on the command line).
class Interrupted : public std::exception {
public:
    const char* what() const noexcept override { return "interrupted"; }
};

std::string cannotOpenMessage(std::string_view name);
std::string cannotCreateMessage(std::string_view name);

// The readers and writers here ask their KeepGoing between pieces and whenever a signal breaks a
// read or write off; false from it breaks the work off with Interrupted.

// A file open for reading (standard input for "-"), closed when it goes. Throws FileError with
// "Cannot open file NAME" when it cannot be opened or read, and Interrupted when `keepGoing`
// (asked before every read, also after a signal broke one off) is false.
class InputFile {
public:
    InputFile(const std::string& path, KeepGoing keepGoing);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size of a regular file (also as standard input), else 0.
    std::size_t size() const { return size_; }
    // Reads up to `size` bytes; 0 at the end of the file.
    std::size_t read(char* buffer, std::size_t size);
    // Hands the rest of the bytes to the sink in pieces.
    void readAll(const std::function<void(std::string_view)>& sink);
    // Whether the file is a regular file whose bytes can be read again with readAt.
    bool rereadable() const { return start_ >= 0; }
    // Reads up to `size` bytes at `offset` from where the reading began, without moving the
    // reading; 0 at the end. Only for a rereadable file; throws as read() does.
    std::size_t readAt(char* buffer, std::size_t size, std::uint64_t offset);
    // Whether a read now would wait for its writer (a pipe or a terminal with nothing ready).
    bool wouldWait() const;

private:
    std::string name_;  // as messages show it
    KeepGoing keepGoing_;
    bool owned_;
    int fd_ = -1;
    std::size_t size_ = 0;
    long long start_ = -1;  // where the reading of a regular file began
};

// Whether reading `path` (as InputFile opens it) takes the bytes of standard input's stream: "-"
// itself, or a name of the same file as standard input (/dev/stdin, /proc/self/fd/0, the name of
// the FIFO or terminal it is), compared by device and inode. A regular file given as standard
// input is read afresh from its start when opened by a name, so a name of it does not count.
bool readsStandardInput(const std::string& path);

// Reads a whole file (or standard input for "-") and hands it to the sink in pieces.
// Throws FileError with "Cannot open file NAME" when it cannot be read.
void readFileInPieces(const std::string& path, const std::function<void(std::string_view)>& sink,
                      const KeepGoing& keepGoing = {});
// Reads a whole file (or standard input for "-") into memory, sized at once to a regular file.
// Throws as readFileInPieces does, and std::bad_alloc once it holds more than `limit` bytes.
std::string readFileBytes(const std::string& path, const KeepGoing& keepGoing = {},
                          std::size_t limit = static_cast<std::size_t>(-1));
DecodedText readTextFile(const std::string& path, const KeepGoing& keepGoing = {});

// Writes a file so that a failed or broken-off write never leaves it half-written: through a
// temporary file in the same folder and a rename. A symbolic link is followed and its target
// replaced, never the link; a name whose target is not a regular file (a device, a FIFO), judged
// by what the name as given leads to, is written into directly; a name of one of the program's
// own descriptors (outputDescriptor) is written through that descriptor, never replaced. The
// first write that fails ends the run. A replaced file keeps its permissions, and its owner and group where
// that is allowed (otherwise the set-user-ID and set-group-ID bits are dropped).
// The writer receives a sink for the bytes. Throws FileError with "Cannot create file NAME".
void writeFileAtomically(const std::string& path,
                         const std::function<void(const std::function<void(std::string_view)>&)>& writer,
                         const KeepGoing& keepGoing = {});
void writeFileBytes(const std::string& path, std::string_view bytes);

// What writes a result: it hands its bytes in pieces to the sink it receives.
using Writer = std::function<void(const std::function<void(std::string_view)>&)>;
// Writes all bytes to `fd`; false on an error (a write that takes nothing, as a full disk may,
// is one). A signal breaks a blocked write off, and `keepGoing` then decides whether to go on
// (false throws Interrupted).
bool writeAll(int fd, std::string_view bytes, const KeepGoing& keepGoing = {});
// Runs the writer with a sink that writes to `fd`. The first write that fails ends the writer
// with FileError "Cannot create file SHOWN" (an endless input must not go on into a full disk,
// as it does not with cat); false from `keepGoing` throws Interrupted.
void writeThrough(int fd, const std::string& shown, const Writer& writer, const KeepGoing& keepGoing);
// writeThrough to standard output.
void writeStdout(const Writer& writer, const KeepGoing& keepGoing);
void writeTextFile(const std::string& path, const Lines& lines, const LineBreaks& breaks,
                   const TextFormat& format, const KeepGoing& keepGoing = {});

// The descriptor of this process that writing to `path` reaches, when the name, or a link it
// leads through, is one of the process's descriptor names (/dev/stdout, /dev/stderr, /dev/fd/N,
// /proc/self/fd/N, also /proc/PID/fd/N with its own PID); -1 otherwise.
int outputDescriptor(const std::string& path);
// Whether writeFileAtomically writes into `path` directly, with nothing to take back once
// written (standard output for "" and "-" too).
bool writtenDirectly(const std::string& path);

// The temporary file being written at this moment, or null. A signal handler may remove it
// (unlink is safe there) before the program ends.
const char* temporaryFileInProgress();

// The file that writing to `path` replaces: symbolic links followed to their final target (which
// need not exist yet).
std::string resolveOutputPath(const std::string& path);

}  // namespace tabulex
