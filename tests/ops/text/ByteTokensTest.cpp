/*
 * Checks the table that links token names, byte values and characters. The first test fixes the
 * order of the list, the second the lookups from name to byte and back, and the last what a token
 * yields as text. Positions in the list matter because specialString takes a position, not a name
 * or a byte.
 */
#include <gtest/gtest.h>

#include "ops/text/ByteTokens.h"

using namespace tabulex;
using namespace tabulex::ops;

TEST(SpecialTokens, TheListInItsOrder)
{
    const auto tokens = specialTokens();
    // Eight named tokens come first, then one hex token for each of the 256 byte values, so the
    // hex token of byte b stands at position b + 8.
    ASSERT_EQ(tokens.size(), 264u);
    const std::pair<const char*, int> named[] = {{"{TAB}", 0x09},         {"{LineFeed}", 0x0A},
                                                 {"{CarriageReturn}", 0x0D}, {"{VerticalTab}", 0x0B},
                                                 {"{FormFeed}", 0x0C},     {"{Escape}", 0x1B},
                                                 {"{EndOfFile}", 0x1A},    {"{BackSpace}", 0x08}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(tokens[i].name, named[i].first);
        EXPECT_EQ(tokens[i].byte, named[i].second);
    }
    EXPECT_EQ(tokens[8].name, "{Hex 00}");
    EXPECT_EQ(tokens[9].name, "{Hex 01}");
    EXPECT_EQ(tokens[18].name, "{Hex 0A}");
    EXPECT_EQ(tokens[263].name, "{Hex FF}");
    for (std::size_t p = 8; p < 264; ++p)
        EXPECT_EQ(tokens[p].byte, p - 8);
}

TEST(SpecialTokens, NamesToBytesAndBack)
{
    // {Hex 09} is accepted although tokenName gives {TAB} for that byte: the eight named bytes
    // have two names each, and the way back prefers the spoken one.
    const std::pair<const char*, int> cases[] = {
        {"{Hex 00}", 0x00}, {"{Hex FF}", 0xFF}, {"{Hex 7C}", 0x7C}, {"{Hex 7E}", 0x7E},
        {"{Hex 66}", 0x66}, {"{CarriageReturn}", 0x0D}, {"{BackSpace}", 0x08}, {"{EndOfFile}", 0x1A},
        {"{Hex 09}", 0x09},
    };
    for (const auto& [name, byte] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(tokenByte(name));
        EXPECT_EQ(*tokenByte(name), byte);
    }
    // Names are exact: letter case, the blank after "Hex", the braces.
    for (const char* bad : {"{tab}", "{Hex 0d}", "{Hex0D}", "0D", "A", "", "{Hex 100}", "{TAB} "})
        EXPECT_FALSE(tokenByte(bad)) << bad;
    EXPECT_EQ(tokenName(0x09), "{TAB}");
    EXPECT_EQ(tokenName(0x0D), "{CarriageReturn}");
    EXPECT_EQ(tokenName(0x41), "{Hex 41}");
    EXPECT_EQ(hexTokenName(0x0D), "{Hex 0D}");
    // Goes from byte to name to byte, so it holds for either kind of name.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(*tokenByte(tokenName(static_cast<unsigned char>(b))), b);
}

TEST(SpecialTokens, TheCharacterOfAByteAndTheReplacementString)
{
    EXPECT_EQ(tokenCharacter(0xE9), U'é');
    EXPECT_EQ(tokenCharacter(0x80), U'€');
    EXPECT_EQ(tokenCharacter(0x00), U'\0');
    EXPECT_EQ(tokenCharacter(0x81), U'\u0081');  // undefined in Windows-1252: kept as its control
    const std::size_t tab = *tokenPosition("{TAB}");
    EXPECT_EQ(specialString(tab, 3, false), U"\t\t\t");
    // With the flag set, the count of 3 is ignored and a single character comes back.
    EXPECT_EQ(specialString(tab, 3, true), U"\t");
    EXPECT_EQ(specialString(std::nullopt, 3, false), U"");
    // The expected value is built from a count because a literal of null characters would end at
    // the first one.
    EXPECT_EQ(specialString(*tokenPosition("{Hex 00}"), 2, false), Line(2, U'\0'));
}
