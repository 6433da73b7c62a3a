#include "core/ExtractNumber.h"

namespace tabulex {

namespace {

template <class C>
std::string extract(std::basic_string_view<C> text)
{
    constexpr auto npos = std::basic_string_view<C>::npos;
    // The first closing character of a pair is dropped by the filter below anyway; only the
    // first opening one changes, into a minus sign, and only when its partner is there too.
    const std::size_t angle = text.find(C('<'));
    const std::size_t paren = text.find(C('('));
    const std::size_t angleMinus = angle != npos && text.find(C('>')) != npos ? angle : npos;
    const std::size_t parenMinus = paren != npos && text.find(C(')')) != npos ? paren : npos;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const C c = text[i];
        if ((c >= C('0') && c <= C('9')) || c == C('-') || c == C('.'))
            out += static_cast<char>(c);
        else if (i == angleMinus || i == parenMinus)
            out += '-';
    }
    return out;
}

}  // namespace

std::string extractNumber(std::u32string_view text)
{
    return extract(text);
}

std::string extractNumber(std::string_view text)
{
    return extract(text);
}

}  // namespace tabulex
