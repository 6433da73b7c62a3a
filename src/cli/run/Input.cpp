#include "cli/run/Input.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sys/resource.h>

#include "cli/run/Signals.h"
#include "core/Sanitized.h"

namespace tabulex::cli {

namespace {

// The memory the program may use, in bytes (0: unknown).
unsigned long long g_freeMemory = 0;

// Whether the address space is left unlimited: in a sanitized build, and when the user asks
// for it (TABULEX_NO_MEMORY_LIMIT set to anything but empty or "0").
bool memoryLimitSkipped()
{
    const char* skip = std::getenv("TABULEX_NO_MEMORY_LIMIT");
    return kSanitizedBuild || (skip && *skip && std::string_view(skip) != "0");
}

}  // namespace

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

TextSource fileSource(InputFile& file, Reading reading)
{
    return {[&file](char* buffer, std::size_t size) { return file.read(buffer, size); }, reading, file.size(), &file, {}};
}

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

CompactText readStore(const std::string& input, unsigned perByte, Reading reading)
{
    InputFile file(input, keepGoing);
    return storeFrom(fileSource(file, reading), perByte);
}

std::string readMessageInput(const std::string& input)
{
    const auto limit = g_freeMemory == 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(g_freeMemory / 2);
    return readFileBytes(input, keepGoing, limit);
}

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with(kUtf8ByteOrderMark) ? bytes.substr(kUtf8ByteOrderMark.size()) : bytes;
}

}  // namespace tabulex::cli
