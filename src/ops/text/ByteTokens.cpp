/*
 * Keeps one table of the byte tokens and answers lookups from name to position or byte, and from
 * byte to name. The table is built on the first call to table() and only read afterwards.
 * Positions tie it together: 0 to 7 are the named tokens, and byte b's hexadecimal token stands at
 * 8 + b.
 */
#include "ops/text/ByteTokens.h"

#include <array>
#include <unordered_map>

namespace tabulex::ops {

namespace {

// `names` owns the text that `tokens` and the keys of `positions` view, so a Table must stay where
// it was built: views in a copy would still point into the first one.
struct Table {
    std::array<std::string, kSpecialTokenCount> names;
    std::array<SpecialToken, kSpecialTokenCount> tokens{};
    std::unordered_map<std::string_view, std::size_t> positions;
    std::array<std::size_t, 256> byByte{};  // position of each byte's name

    Table()
    {
        // The named tokens come first, in this order (not sorted by value).
        constexpr std::pair<std::string_view, unsigned char> named[] = {
            {"{TAB}", 0x09},     {"{LineFeed}", 0x0A}, {"{CarriageReturn}", 0x0D}, {"{VerticalTab}", 0x0B},
            {"{FormFeed}", 0x0C}, {"{Escape}", 0x1B},   {"{EndOfFile}", 0x1A},      {"{BackSpace}", 0x08},
        };
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::size_t p = 0;
        for (const auto& [name, byte] : named) {
            names[p] = std::string(name);
            tokens[p].byte = byte;
            ++p;
        }
        // Byte 0x1B gives "{Hex 1B}" at position 35. Each byte is first mapped to its hexadecimal
        // name; the last loop redirects the eight named ones, so 0x09 goes from 17 to 0.
        for (int b = 0; b < 256; ++b, ++p) {
            names[p] = std::string("{Hex ") + kHex[b >> 4] + kHex[b & 15] + "}";
            tokens[p].byte = static_cast<unsigned char>(b);
            byByte[static_cast<std::size_t>(b)] = p;
        }
        // Views are taken only now that every name is in place, since assigning to a string can
        // invalidate views of it.
        for (std::size_t i = 0; i < kSpecialTokenCount; ++i) {
            tokens[i].name = names[i];
            positions.emplace(tokens[i].name, i);
        }
        // A byte with a named token is named by it.
        for (std::size_t i = 8; i-- > 0;)
            byByte[tokens[i].byte] = i;
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

}  // namespace

std::span<const SpecialToken> specialTokens()
{
    return table().tokens;
}

std::optional<std::size_t> tokenPosition(std::string_view name)
{
    const auto& positions = table().positions;
    if (auto it = positions.find(name); it != positions.end())
        return it->second;
    return std::nullopt;
}

std::optional<unsigned char> tokenByte(std::string_view name)
{
    if (auto p = tokenPosition(name))
        return table().tokens[*p].byte;
    return std::nullopt;
}

std::string_view tokenName(unsigned char byte)
{
    return table().tokens[table().byByte[byte]].name;
}

// Skips `byByte`, so 0x09 gives "{Hex 09}" here but "{TAB}" from tokenName.
std::string_view hexTokenName(unsigned char byte)
{
    return table().tokens[8 + static_cast<std::size_t>(byte)].name;
}

Char tokenCharacter(unsigned char byte)
{
    return windows1252ToChar(byte);
}

Line specialString(std::optional<std::size_t> picked, long long quantity, bool reverse)
{
    if (!picked || *picked >= kSpecialTokenCount)
        return {};
    // `reverse` overrides the quantity, even 0; otherwise a negative quantity counts as 0 and
    // gives an empty line instead of wrapping to a huge size.
    const long long n = reverse ? 1 : std::max(quantity, 0LL);
    return Line(static_cast<std::size_t>(n), tokenCharacter(table().tokens[*picked].byte));
}

std::string tokenNamesHelp()
{
    std::string out;
    for (std::size_t i = 0; i < 8; ++i)
        out += std::string(table().tokens[i].name) + ", ";
    return out + "{Hex 00} ... {Hex FF}";
}

}  // namespace tabulex::ops
