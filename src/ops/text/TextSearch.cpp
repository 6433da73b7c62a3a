#include "ops/text/TextSearch.h"

#include <algorithm>
#include <unicode/uchar.h>

namespace tabulex::ops {

Char foldCase(Char c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c > 0x10FFFF)
        return c;
    return static_cast<Char>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool isAsciiText(LineView text)
{
    return std::all_of(text.begin(), text.end(), [](Char c) { return c < 0x80; });
}

std::string asciiBytes(LineView text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace tabulex::ops
