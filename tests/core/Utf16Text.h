// UTF-16 texts as bytes, with their byte order mark, for the readers' tests.
#pragma once

#include <string>
#include <string_view>

namespace tabulex::testing {

inline std::string utf16le(std::u16string_view text)
{
    std::string out = "\xFF\xFE";
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

inline std::string utf16be(std::u16string_view text)
{
    std::string out = "\xFE\xFF";
    for (char16_t u : text) {
        out.push_back(static_cast<char>(u >> 8));
        out.push_back(static_cast<char>(u & 0xFF));
    }
    return out;
}

}  // namespace tabulex::testing
