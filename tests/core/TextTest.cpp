#include <gtest/gtest.h>

#include <random>

#include "core/Text.h"

using namespace tabulex;

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    Lines lines;
    Encoding encoding;
    bool bom;
    LineBreak lineBreak;
    bool finalBreak;
};

// Feeds the bytes in pieces of the given size, to catch state lost between pieces.
DecodedText decodeInPieces(const std::string& bytes, std::size_t piece)
{
    TextDecoder d;
    for (std::size_t i = 0; i < bytes.size(); i += piece)
        d.feed(std::string_view(bytes).substr(i, piece));
    return d.finish();
}

}  // namespace

TEST(TextDecoder, SplitsDecodesAndRemembersTheFormat)
{
    const std::vector<DecodeCase> cases = {
        {"empty text has no line", "", {}, Encoding::Utf8, false, LineBreak::CrLf, true},
        {"final break", "a\nb\n", {U"a", U"b"}, Encoding::Utf8, false, LineBreak::Lf, true},
        {"no final break", "a\nb", {U"a", U"b"}, Encoding::Utf8, false, LineBreak::Lf, false},
        {"one break is one empty line", "\n", {U""}, Encoding::Utf8, false, LineBreak::Lf, true},
        {"empty lines kept", "\n\nx\n\n", {U"", U"", U"x", U""}, Encoding::Utf8, false, LineBreak::Lf, true},
        {"CR LF", "a\r\nb\r\n", {U"a", U"b"}, Encoding::Utf8, false, LineBreak::CrLf, true},
        {"CR alone", "a\rb\r", {U"a", U"b"}, Encoding::Utf8, false, LineBreak::Cr, true},
        {"mixed breaks, first one wins", "a\rb\r\nc\nd", {U"a", U"b", U"c", U"d"}, Encoding::Utf8, false,
         LineBreak::Cr, false},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" "caf\xC3\xA9\n", {U"café"}, Encoding::Utf8, true, LineBreak::Lf, true},
        {"non-Latin UTF-8", "\xE4\xB8\xAD\xF0\x9F\x98\x80", {U"中😀"}, Encoding::Utf8, false, LineBreak::CrLf, false},
        {"invalid UTF-8 is Windows-1252", "caf\xE9\r\n\x80\x81", {U"café", U"€\u0081"}, Encoding::Windows1252,
         false, LineBreak::CrLf, false},
        {"valid line before an invalid one is re-read", "\xC3\xA9\n\xE9\n", {U"Ã©", U"é"}, Encoding::Windows1252,
         false, LineBreak::Lf, true},
        {"BOM of a text that is not UTF-8 is kept as characters", "\xEF\xBB\xBFx\n\xFF",
         {U"ï»¿x", U"ÿ"}, Encoding::Windows1252, false, LineBreak::Lf, false},
        {"BOM and invalid byte on the first line", "\xEF\xBB\xBF\xE9", {U"ï»¿é"}, Encoding::Windows1252, false,
         LineBreak::CrLf, false},
        {"overlong encoding is invalid", "\xC0\xAF", {U"À¯"}, Encoding::Windows1252, false, LineBreak::CrLf, false},
        {"surrogate is invalid", "\xED\xA0\x80", {U"í\u00A0€"}, Encoding::Windows1252, false, LineBreak::CrLf,
         false},
        {"truncated sequence at the end", "ab\xE4\xB8", {U"ab\u00E4\u00B8"}, Encoding::Windows1252, false,
         LineBreak::CrLf, false},
        {"NUL and TAB are characters", std::string("a\0b\tc", 5), {Line(U"a\0b\tc", 5)}, Encoding::Utf8, false,
         LineBreak::CrLf, false},
    };
    for (const DecodeCase& c : cases) {
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1) << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            DecodedText d = decodeInPieces(c.bytes, piece);
            EXPECT_EQ(d.lines, c.lines);
            EXPECT_EQ(d.format.encoding, c.encoding);
            EXPECT_EQ(d.format.byteOrderMark, c.bom);
            if (!c.lines.empty()) {
                EXPECT_EQ(d.format.lineBreak, c.lineBreak);
                EXPECT_EQ(d.format.finalBreak, c.finalBreak);
            }
        }
    }
}

TEST(TextEncoder, WritesBackTheBytesThatWereRead)
{
    const std::vector<std::string> texts = {
        "", "a\nb\n", "a\nb", "\n", "a\r\nb\r\n", "x\ry", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n",
        "caf\xE9\n\x80\x81\x8D\x8F\x90\x9D\xFF\n", "\xEF\xBB\xBF\xE9", std::string("a\0b\n", 4),
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        DecodedText d = decodeText(t);
        EXPECT_EQ(encodeText(d.lines, d.format), t);
    }
}

TEST(TextEncoder, EveryByteSurvivesARoundTrip)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::string bytes(1 + rng() % 300, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(rng() % 256);
            if (b == '\r')
                b = '\n';  // one line-break style, so the text comes back byte for byte
        }
        DecodedText d = decodeText(bytes);
        ASSERT_EQ(encodeText(d.lines, d.format), bytes) << "round " << round;
    }
}

TEST(TextEncoder, CharactersWindows1252CannotHoldMakeTheTextUtf8)
{
    TextFormat f;
    f.encoding = Encoding::Windows1252;
    f.lineBreak = LineBreak::Lf;
    const Lines latin = {U"€é"};
    TextEncoder fits(latin, f);
    EXPECT_EQ(fits.effectiveFormat().encoding, Encoding::Windows1252);
    EXPECT_EQ(fits.toString(), "\x80\xE9\n");

    const Lines chinese = {U"é", U"中"};
    TextEncoder wide(chinese, f);
    EXPECT_EQ(wide.effectiveFormat().encoding, Encoding::Utf8);
    EXPECT_EQ(wide.toString(), "\xC3\xA9\n\xE4\xB8\xAD\n");
}

TEST(TextEncoder, LargeTextComesInPiecesThatJoinToTheWhole)
{
    Lines lines(20000, Line(50, U'x'));
    lines[123] = U"é中";
    TextFormat f;
    int pieces = 0;
    std::string joined;
    TextEncoder(lines, f).write([&](std::string_view p) {
        ++pieces;
        joined += p;
    });
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(joined, encodeText(lines, f));
    EXPECT_EQ(decodeText(joined).lines, lines);
}

TEST(Text, SplitLinesAndLength)
{
    EXPECT_EQ(splitLines(U""), Lines{});
    EXPECT_EQ(splitLines(U"a\r\nb\rc\nd"), (Lines{U"a", U"b", U"c", U"d"}));
    EXPECT_EQ(splitLines(U"a\n\n"), (Lines{U"a", U""}));
    EXPECT_EQ(textLength({}), 0u);
    EXPECT_EQ(textLength({U"abc", U"", U"de"}), 3u + 2 + 0 + 2 + 2);
}

TEST(Text, Utf8HelpersReadInvalidBytesAsWindows1252)
{
    EXPECT_EQ(fromUtf8("abc"), U"abc");
    EXPECT_EQ(fromUtf8("\xC3\xA9\xE4\xB8\xAD"), U"é中");
    EXPECT_EQ(fromUtf8("a\xE9z"), U"aéz");
    EXPECT_EQ(toUtf8(U"é中😀"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}
