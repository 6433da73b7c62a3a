/*
 * Checks strict UTF-8 validation and Utf8Surface, which takes UTF-8 bytes, answers by line and
 * gives the bytes back, also after a line was replaced.
 */
#include <gtest/gtest.h>

#include "core/Surface.h"

using namespace tabulex;

TEST(Utf8Text, StrictValidation)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII text, longer than eight bytes", true},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", true},
        {"\xE9t\xE9", false},            // Windows-1252
        {"\xC0\xAF", false},             // overlong
        {"\xED\xA0\x80", false},         // surrogate
        {"\xF4\x90\x80\x80", false},     // above U+10FFFF
        {"0123456789abcdef\xC3", false}, // cut short at the end
    };
    for (const auto& [bytes, valid] : cases)
        EXPECT_EQ(isValidUtf8(bytes), valid) << bytes;
}

TEST(Utf8Surface, ReadsItsBytesAsLines)
{
    Utf8Surface s("ab\r\nc\xC3\xA9\nlast");
    EXPECT_EQ(s.lineCount(), 3u);
    // CR LF and LF occur once each, and CR LF is expected from the tie.
    EXPECT_EQ(s.commonBreak(), LineBreak::CrLf);
    EXPECT_EQ(s.lines(), (Lines{U"ab", U"cé", U"last"}));
    EXPECT_EQ(s.line(1), U"cé");
    EXPECT_THROW(s.line(3), std::out_of_range);
    EXPECT_EQ(s.text().breaks.at(1), LineBreak::Lf);
    // Eight characters and two breaks, each counted as two whatever its kind, make 12.
    EXPECT_EQ(s.textLength(), 2u + 2u + 4u + 2 * 2);
    ASSERT_TRUE(s.utf8Text());
    EXPECT_EQ(*s.utf8Text(), "ab\r\nc\xC3\xA9\nlast");

    s.replaceLine(2, U"end");
    // The last line had no break; after the replacement it ends with the common one.
    EXPECT_EQ(*s.utf8Text(), "ab\r\nc\xC3\xA9\nend\r\n");
    EXPECT_EQ(Utf8Surface("").lineCount(), 0u);
    EXPECT_EQ(Utf8Surface("\n\n").lineCount(), 2u);
    EXPECT_EQ(Utf8Surface("a\rb").commonBreak(), LineBreak::Cr);
}
