// The special-character tokens: names in braces that each stand for one byte value, for the
// pick lists of Replace Special and Replace Byte in File and for the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/Text.h"

namespace tabulex::ops {

struct SpecialToken {
    std::string_view name;
    unsigned char byte;
};

// The eight named tokens, then "{Hex 00}" to "{Hex FF}": 264 in all, in the order of the lists.
std::span<const SpecialToken> specialTokens();
inline constexpr std::size_t kSpecialTokenCount = 264;

// The byte a name stands for; names are compared exactly ("{tab}" and "{Hex 0d}" are no names).
std::optional<unsigned char> tokenByte(std::string_view name);
// The position of a name in the list, or nullopt.
std::optional<std::size_t> tokenPosition(std::string_view name);
// The name of a byte: its named token where it has one, else its hexadecimal token.
std::string_view tokenName(unsigned char byte);
// "{Hex 00}" ... "{Hex FF}".
std::string_view hexTokenName(unsigned char byte);

// The character a byte stands for in a decoded document: the byte's Windows-1252 character.
Char tokenCharacter(unsigned char byte);

// The replacement string of Replace Special: the picked token's character `quantity` times, or
// once when `reverse`; empty when nothing is picked.
Line specialString(std::optional<std::size_t> picked, long long quantity, bool reverse);

// What the command line says about the token values in --help.
std::string tokenNamesHelp();

}  // namespace tabulex::ops
