// libFuzzer entry for the RTF reader: any bytes must be read without a crash, a hang or an
// undefined operation, and what is read must survive a write and a second read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/Rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tabulex;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Lines lines = files::linesFromRtf(bytes);
    if (files::linesFromRtf(files::rtfFromLines(lines)) != lines)
        std::abort();
    return 0;
}
