// Break Up File and Replace Byte in File: file-to-file tools over raw bytes. Both stream the
// input in large blocks, so a file of any size is copied with constant memory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/FileIO.h"
#include "core/OperationRunner.h"
#include "ops/Poll.h"

namespace tabulex::ops {

inline constexpr const char* kIdenticalFileNames = "Input/Output file names are identical.";
inline constexpr const char* kEnterFileNames = "Enter Input/Output file names.";
inline constexpr const char* kZeroRecordLength = "New CR terminated record length can not be 0.";
inline constexpr const char* kEnterFindReplace = "Enter Find/Replace parameters.";

// The size of the blocks read and written.
inline constexpr std::size_t kByteBlock = 1 << 20;

// Whether two names (both filled in) reach the same file: the same device and inode when both
// exist, else the same canonical path (links and "." and ".." resolved).
bool sameFile(const std::string& a, const std::string& b);

// The checks before a run, in their order; the message of the first that fails.
std::optional<std::string> checkBreakUpFile(const std::string& input, const std::string& output,
                                            long long recordLength);
std::optional<std::string> checkReplaceByte(const std::string& input, const std::string& output, bool findPicked,
                                            bool replacePicked);

// An input file opened for reading in blocks. Throws FileError "Cannot open file NAME".
class ByteInput {
public:
    explicit ByteInput(const std::string& path);
    ~ByteInput();
    ByteInput(const ByteInput&) = delete;
    ByteInput& operator=(const ByteInput&) = delete;
    long long size() const { return size_; }
    // Up to `n` bytes; 0 at the end. A read broken off by a signal is retried while
    // `keepGoing` says so (otherwise Interrupted).
    std::size_t read(char* buffer, std::size_t n, const KeepGoing& keepGoing = {});

private:
    std::string path_;
    int fd_ = -1;
    long long size_ = 0;
};

// Where the output goes, piece by piece.
using ByteSink = std::function<void(std::string_view)>;

// The poll of the byte tools is asked after each block with the count of bytes read so far;
// false stops before that block is written.
//
// Break Up File: records of `recordLength` bytes, each followed by CR LF; a last piece shorter
// than a record ends the output without one. Returns false when stopped by the poll; the sink
// has then been given whole records only, when a record fits in a block (kByteBlock). A longer
// record is passed on in pieces: cut the output back to wholeRecordsSize after a stop.
bool breakUpStream(ByteInput& input, long long recordLength, const ByteSink& sink, const Poll& poll,
                   const KeepGoing& keepGoing = {});
// Of `written` bytes of Break Up File's output, how many make whole records (CR LF included).
long long wholeRecordsSize(long long written, long long recordLength);
// Replace Byte in File: every byte equal to `find` written as `replace`.
bool replaceByteStream(ByteInput& input, unsigned char find, unsigned char replace, const ByteSink& sink,
                       const Poll& poll, const KeepGoing& keepGoing = {});

// An output file created (or emptied) at once and written directly, so what was written stays
// when a run stops or fails (the window's way). Throws FileError "Cannot create file NAME".
class ByteOutput {
public:
    explicit ByteOutput(const std::string& path);
    ~ByteOutput();
    ByteOutput(const ByteOutput&) = delete;
    ByteOutput& operator=(const ByteOutput&) = delete;
    void write(std::string_view bytes);
    // Cuts a regular file back to `size` bytes and goes on writing there.
    void truncate(long long size);
    void close();

private:
    std::string path_;
    int fd_ = -1;
};

// The window's runs: checks (refusals in the warning box), then input opened, output created,
// the bytes streamed with the event loop let run and the stop request polled once per block.
// `progress` gets the fraction done in thousandths (show with the maximum 1000, then the
// positions, then hide). A file that cannot be opened, created, read or written ends the run
// with the error box; what was written stays.
struct ByteProgress {
    std::function<void()> show;
    std::function<void(int thousandths)> set;
    std::function<void()> hide;
};
Outcome runBreakUpFile(Session& session, const std::string& input, const std::string& output,
                       long long recordLength, const ByteProgress& progress = {});
Outcome runReplaceByteInFile(Session& session, const std::string& input, const std::string& output,
                             std::optional<unsigned char> find, std::optional<unsigned char> replace,
                             const ByteProgress& progress = {});

}  // namespace tabulex::ops
