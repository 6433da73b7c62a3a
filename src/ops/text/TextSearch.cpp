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
    // A capital stands for its small letter only when that small letter's capital is it again:
    // the Kelvin sign, long s, final sigma or a title-case digraph match nothing but themselves.
    const UChar32 small = u_tolower(static_cast<UChar32>(c));
    return small != static_cast<UChar32>(c) && u_toupper(small) == static_cast<UChar32>(c) ? static_cast<Char>(small) : c;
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
