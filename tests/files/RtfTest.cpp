/*
 * Checks the conversion between lines of text and RTF. rtfFromLines writes seven-bit RTF and
 * linesFromRtf reads it back, so a write followed by a read must return the same lines. The reader
 * must also cope with RTF from other programs, with damaged input and with groups that hold no
 * document text. looksLikeRtf decides from the first characters whether a text is RTF at all.
 */
#include <gtest/gtest.h>

#include <random>

#include "files/Rtf.h"

namespace tabulex::files {
namespace {

using namespace std::string_view_literals;

// Taking views rather than plain pointers lets a caller give an explicit length, which a line with
// a NUL inside needs.
Lines L(std::initializer_list<std::u32string_view> lines)
{
    Lines out;
    for (auto l : lines)
        out.emplace_back(l);
    return out;
}

// Puts each line in brackets for failure messages, so that no lines (an empty string) and one
// empty line ("[]") can be told apart.
std::string printable(const Lines& lines)
{
    std::string out;
    for (const Line& l : lines)
        out += "[" + toUtf8(l) + "]";
    return out;
}

TEST(Rtf, WriterRoundTrip)
{
    // No lines and one empty line are separate documents and must stay so. The view of length 10
    // covers "nul", the NUL and "inside"; without the length it would end after three characters.
    const Lines documents[] = {
        {},
        L({U""}),
        L({U"a"}),
        L({U"a", U"", U"b", U""}),
        L({U"tab\there\t", U"\t5 after a tab", U"{braces} \\back\\slash\\", U"  leading and trailing  "}),
        L({U"\\par is not a word here", U"\\'41 neither", U"\\u937? nor this", U"}{"}),
        L({U"\u20ac caf\u00e9 \u00ff \u0081", U"\u03a9 \u2603 \U0001F600 \uFFFD end"}),
        L({U"\x01\x1f\x7f control", std::u32string_view(U"nul\0inside", 10)}),
        L({std::u32string(100000, U'x')}),
    };
    for (const Lines& doc : documents) {
        const std::string rtf = rtfFromLines(doc);
        EXPECT_TRUE(looksLikeRtf(rtf));
        EXPECT_EQ(linesFromRtf(rtf), doc) << printable(doc) << "\n" << rtf;
    }
}

TEST(Rtf, WriterOutput)
{
    const std::string rtf = rtfFromLines(L({U"caf\u00e9\t\u03a9", U"\U0001F600\uFFFD", U"{x}\\"}));
    EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_NE(rtf.find("{\\fonttbl{\\f0"), std::string::npos);
    EXPECT_NE(rtf.find("Courier New;}"), std::string::npos);
    EXPECT_NE(rtf.find("caf\\'e9\\tab \\u937?\\par"), std::string::npos);
    // U+1F600 as the surrogate pair D83D DE00, each a signed 16-bit number; U+FFFD as -3.
    EXPECT_NE(rtf.find("\\u-10179?\\u-8704?\\u-3?\\par"), std::string::npos);
    EXPECT_NE(rtf.find("\\{x\\}\\\\\\par"), std::string::npos);
    EXPECT_TRUE(rtf.ends_with("}\r\n"));
    // The loop variable is unsigned because a signed char would turn bytes from 0x80 up into
    // negative numbers, which would pass the check.
    for (unsigned char c : rtf)
        EXPECT_LT(c, 0x80) << "RTF is seven-bit text";
}

TEST(Rtf, OneParPerLine)
{
    const std::string rtf = rtfFromLines(L({U"a", U"", U"b"}));
    std::size_t count = 0;
    // Searching for "\par" also finds "\pard", which only resets paragraph settings and must not
    // be counted.
    for (std::size_t p = rtf.find("\\par"); p != std::string::npos; p = rtf.find("\\par", p + 1))
        if (rtf.compare(p, 5, "\\pard") != 0)
            ++count;
    EXPECT_EQ(count, 3u);
}

TEST(Rtf, Reader)
{
    // rtf is a view so that the first case can include its two trailing NUL bytes by way of the sv
    // suffix.
    struct Case {
        std::string_view rtf;
        Lines lines;
    };
    const Case cases[] = {
        // A typical small document from a word processor.
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Hello\\par\r\n\\cf1 World\\cf0\\par\r\n}\r\n\0\0"sv,
         L({U"Hello", U"World"})},
        // The space after a control word ends it; further spaces are text.
        {"{\\rtf1 \\b bold\\b0  text}", L({U"bold text"})},
        {"{\\rtf1 a\\fs24x}", L({U"ax"})},
        {"{\\rtf1 a\\fs-24 x}", L({U"ax"})},
        {"{\\rtf1 caf\\'e9 \\'80\\'9c}", L({U"caf\u00e9 \u20ac\u0153"})},
        {"{\\rtf1 \\{\\}\\\\\\~\\-\\_}", L({U"{}\\\u00a0-"})},
        {"{\\rtf1 a\\tab b\\line c\\par d}", L({U"a\tb", U"c", U"d"})},
        {"{\\rtf1 a\\\r\nb\\\nc}", L({U"a", U"b", U"c"})},
        {"{\\rtf1 a\r\nb\rc\n}", L({U"abc"})},
        {"{\\rtf1 a\\par}", L({U"a"})},
        {"{\\rtf1 a\\par\\par}", L({U"a", U""})},
        {"{\\rtf1 }", {}},
        {"{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         L({U"\u2014\u2013\u2022\u2018\u2019\u201c\u201d"})},
        // Unicode with its fallback characters skipped.
        {"{\\rtf1 \\u937?x}", L({U"\u03a9x"})},
        {"{\\rtf1\\uc2 \\u937??x}", L({U"\u03a9x"})},
        {"{\\rtf1\\uc0 \\u937 x}", L({U"\u03a9x"})},
        {"{\\rtf1 \\u937\\'3fx}", L({U"\u03a9x"})},
        {"{\\rtf1 {\\uc2 \\u937??}\\u937?x}", L({U"\u03a9\u03a9x"})},
        {"{\\rtf1 \\u937{x}}", L({U"\u03a9x"})},  // a brace ends the fallback
        {"{\\rtf1 \\u-3?\\u65533?}", L({U"\uFFFD\uFFFD"})},
        {"{\\rtf1 \\u-10179?\\u-8704?}", L({U"\U0001F600"})},
        {"{\\rtf1 \\u-10179?x\\u-8704?}", L({U"\uFFFDx\uFFFD"})},  // lone surrogates
        {"{\\rtf1 \\u99999999999999999999?x}", L({U"\uFFFDx"})},
        // Groups that hold no text of the document.
        {"{\\rtf1 a{\\*\\unknown secret {\\b nested}}b}", L({U"ab"})},
        {"{\\rtf1 a{\\pict\\wmetafile8\\picw10 0102ff\\par}b}", L({U"ab"})},
        {"{\\rtf1{\\info{\\title T}{\\author A}}a}", L({U"a"})},
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}}a}", L({U"a"})},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}}", L({U"shown"})},
        {"{\\rtf1 a{\\header head\\par}b}", L({U"ab"})},
        // Binary data is skipped whatever it holds.
        {"{\\rtf1 a\\bin3 }}}b}", L({U"ab"})},
        {"{\\rtf1 a{\\*\\blob\\bin4 \\}{}}b}", L({U"ab"})},
        {"{\\rtf1 a\\bin999999999999 xyz}", L({U"a"})},
        // Unbalanced braces.
        {"{\\rtf1 abc", L({U"abc"})},
        {"{\\rtf1 {{{a}", L({U"a"})},
        {"{\\rtf1 a}}}b", L({U"a"})},
        {"{\\rtf1 a\\", L({U"a"})},
        {"{\\rtf1 a\\'", L({U"a"})},
        {"{\\rtf1 a\\'4", L({U"a\x04"})},
    };
    // The text after << is evaluated only when the comparison fails, so the second read costs
    // nothing in a passing run.
    for (const Case& c : cases)
        EXPECT_EQ(linesFromRtf(c.rtf), c.lines) << c.rtf << " gave " << printable(linesFromRtf(c.rtf));
}

TEST(Rtf, Detection)
{
    EXPECT_TRUE(looksLikeRtf("{\\rtf1\\ansi}"));
    // The five characters "{\rtf" are enough; no version digit is needed. Case, a leading space
    // and a shorter text all matter, as the next lines show.
    EXPECT_TRUE(looksLikeRtf("{\\rtf"));
    EXPECT_FALSE(looksLikeRtf("{\\RTF1"));
    EXPECT_FALSE(looksLikeRtf(" {\\rtf1"));
    EXPECT_FALSE(looksLikeRtf("{\\rt"));
    EXPECT_FALSE(looksLikeRtf(""));
}

// Random bytes, biased towards RTF syntax, must never crash or hang the reader, and whatever it
// reads must survive a write and a second read unchanged.
TEST(Rtf, RandomInput)
{
    // The fixed seed gives the same numbers on each run, so the round named in a failure can be
    // repeated with the same standard library.
    std::mt19937 rng(20261215);
    // The NUL piece needs the sv suffix; as a plain literal it would be an empty view and add
    // nothing to the input.
    const std::string_view pieces[] = {"{", "}", "\\", "\\'", "\\u", "\\uc", "\\bin", "\\*", "\\par ",
                                       "\\tab", "\\pict", "\\fonttbl", "-", "9", "12", "?", " ",
                                       "a", "\r\n", "\xff", "\x80", "\0"sv};
    // Odd rounds start with an RTF header and so get past it into the body; even rounds begin with
    // whatever comes first.
    for (int round = 0; round < 4000; ++round) {
        std::string input = round % 2 ? "{\\rtf1" : "";
        const int length = std::uniform_int_distribution<int>(0, 300)(rng);
        for (int i = 0; i < length; ++i) {
            // About one step in four adds a raw byte of any value, the others a piece of syntax.
            if (rng() % 4 == 0)
                input += static_cast<char>(rng() & 0xFF);
            else
                input += pieces[rng() % std::size(pieces)];
        }
        const Lines lines = linesFromRtf(input);
        // Each character must be a real code point: at most 10FFFF and no surrogate, even when the
        // input holds half a pair or a number out of range.
        for (const Line& line : lines)
            for (Char c : line)
                ASSERT_TRUE(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF)) << "input #" << round;
        // The comparison starts from the decoded lines, not from the input, because many different
        // RTF texts decode to the same lines.
        ASSERT_EQ(linesFromRtf(rtfFromLines(lines)), lines) << "input #" << round;
    }
}

}  // namespace
}  // namespace tabulex::files
