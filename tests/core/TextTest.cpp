#include <gtest/gtest.h>

#include <random>

#include "Utf16Text.h"
#include "core/Text.h"

using namespace tabulex;
using tabulex::testing::utf16be;
using tabulex::testing::utf16le;

namespace {

constexpr LineBreak CRLF = LineBreak::CrLf;
constexpr LineBreak LF = LineBreak::Lf;
constexpr LineBreak CR = LineBreak::Cr;

// One row of the decoding table. The bytes are a std::string, not a char pointer, so that a row
// can hold NUL characters when it gives the length.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Lines lines;
    Encoding encoding;
    bool bom;
    LineBreak common;                // the break a new line gets
    std::vector<LineBreak> breaks;   // each line's own break (empty: every line has the common one)
    // Compared, like the common break, only for a text that has lines.
    bool finalBreak;
};

// Feeds the bytes in pieces of the given size, to catch state lost between pieces.
DecodedText decodeInPieces(const std::string& bytes, std::size_t piece)
{
    TextDecoder d;
    // The last piece may be shorter, as substr stops at the end: 5 bytes in pieces of 2 arrive as
    // 2, 2 and 1. Empty input never reaches feed, so finish must cope with a decoder that got
    // nothing.
    for (std::size_t i = 0; i < bytes.size(); i += piece)
        d.feed(std::string_view(bytes).substr(i, piece));
    return d.finish();
}

}  // namespace

// Runs every case with several piece sizes and expects the same result each time, so a character,
// a CR LF pair or a byte order mark may be cut anywhere.
TEST(TextDecoder, SplitsDecodesAndRemembersTheFormat)
{
    // A text without any break expects CR LF as its common one. A last line without a break still
    // has an entry in the list of breaks, and it is the common one: "a\nb\r\nc\r\nd" counts one LF
    // and two CR LF, so d gets CR LF. One invalid byte changes the reading of the whole text,
    // lines before it included. Some literals are split in two because a hex escape takes in every
    // hex digit after it: the c, a and f of "caf" would become part of \xBF.
    const std::vector<DecodeCase> cases = {
        {"empty text has no line", "", {}, Encoding::Utf8, false, CRLF, {}, true},
        {"final break", "a\nb\n", {U"a", U"b"}, Encoding::Utf8, false, LF, {}, true},
        {"no final break", "a\nb", {U"a", U"b"}, Encoding::Utf8, false, LF, {}, false},
        {"one break is one empty line", "\n", {U""}, Encoding::Utf8, false, LF, {}, true},
        {"empty lines kept", "\n\nx\n\n", {U"", U"", U"x", U""}, Encoding::Utf8, false, LF, {}, true},
        {"CR LF", "a\r\nb\r\n", {U"a", U"b"}, Encoding::Utf8, false, CRLF, {}, true},
        {"CR alone", "a\rb\r", {U"a", U"b"}, Encoding::Utf8, false, CR, {}, true},
        {"mixed breaks: each line keeps its own", "a\rb\r\nc\nd\n", {U"a", U"b", U"c", U"d"}, Encoding::Utf8,
         false, LF, {CR, CRLF, LF, LF}, true},
        {"the most common break is the common one", "a\nb\r\nc\r\nd", {U"a", U"b", U"c", U"d"}, Encoding::Utf8,
         false, CRLF, {LF, CRLF, CRLF, CRLF}, false},
        {"a stray CR in a CR LF text", "a\r\nb\rc\r\n", {U"a", U"b", U"c"}, Encoding::Utf8, false, CRLF,
         {CRLF, CR, CRLF}, true},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" "caf\xC3\xA9\n", {U"café"}, Encoding::Utf8, true, LF, {}, true},
        {"non-Latin UTF-8", "\xE4\xB8\xAD\xF0\x9F\x98\x80", {U"中😀"}, Encoding::Utf8, false, CRLF, {}, false},
        {"invalid UTF-8 is Windows-1252", "caf\xE9\r\n\x80\x81", {U"café", U"€\u0081"}, Encoding::Windows1252,
         false, CRLF, {}, false},
        {"valid line before an invalid one is re-read", "\xC3\xA9\n\xE9\n", {U"Ã©", U"é"}, Encoding::Windows1252,
         false, LF, {}, true},
        {"BOM of a text that is not UTF-8 stays a marker", "\xEF\xBB\xBFx\n\xFF", {U"x", U"ÿ"},
         Encoding::Windows1252, true, LF, {}, false},
        {"BOM and invalid byte on the first line", "\xEF\xBB\xBF\xE9", {U"é"}, Encoding::Windows1252, true, CRLF,
         {}, false},
        {"overlong encoding is invalid", "\xC0\xAF", {U"À¯"}, Encoding::Windows1252, false, CRLF, {}, false},
        {"surrogate is invalid", "\xED\xA0\x80", {U"í\u00A0€"}, Encoding::Windows1252, false, CRLF, {}, false},
        {"truncated sequence at the end", "ab\xE4\xB8", {U"ab\u00E4\u00B8"}, Encoding::Windows1252, false, CRLF,
         {}, false},
        {"NUL and TAB are characters", std::string("a\0b\tc", 5), {Line(U"a\0b\tc", 5)}, Encoding::Utf8, false,
         CRLF, {}, false},
        {"UTF-16 LE", utf16le(u"caf\u00e9\r\n\u4e2d\U0001F600\r\n"), {U"café", U"中😀"}, Encoding::Utf16Le, true,
         CRLF, {}, true},
        {"UTF-16 BE with mixed breaks", utf16be(u"a\nb\r\nc\nd"), {U"a", U"b", U"c", U"d"}, Encoding::Utf16Be,
         true, LF, {LF, CRLF, LF, LF}, false},
        {"UTF-16 BOM alone", "\xFF\xFE", {}, Encoding::Utf16Le, true, CRLF, {}, true},
        {"UTF-16 with an odd byte is read as bytes", "\xFF\xFE" "a", {U"ÿþa"}, Encoding::Windows1252, false, CRLF,
         {}, false},
        {"a single byte", "x", {U"x"}, Encoding::Utf8, false, CRLF, {}, false},
    };
    for (const DecodeCase& c : cases) {
        // Pieces of 1 and 3 bytes also cut between the two bytes of a UTF-16 unit. The last size
        // is larger than every case, so it feeds the whole text at once.
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1) << 20}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            DecodedText d = decodeInPieces(c.bytes, piece);
            EXPECT_EQ(d.lines, c.lines);
            EXPECT_EQ(d.format.encoding, c.encoding);
            EXPECT_EQ(d.format.byteOrderMark, c.bom);
            if (!c.lines.empty()) {
                EXPECT_EQ(d.breaks.common(), c.common);
                EXPECT_EQ(d.format.finalBreak, c.finalBreak);
            }
            // An empty list in the table is itself an expectation: the decoder must not call such
            // a text mixed, and the loop below then compares nothing.
            EXPECT_EQ(d.breaks.mixed(), !c.breaks.empty());
            for (std::size_t i = 0; i < c.breaks.size(); ++i)
                EXPECT_EQ(d.breaks.at(i), c.breaks[i]) << "line " << i;
        }
    }
}

// Decoding followed by encoding must give the same bytes, whatever encoding was recognised. This
// needs the decoder to keep all that tells texts apart: the mark, the final break and each line's
// own break.
TEST(TextEncoder, WritesBackTheBytesThatWereRead)
{
    // Among the hard ones are 81, 8D, 8F, 90 and 9D, to which Windows-1252 assigns no character, a
    // lone surrogate in UTF-16, and a UTF-16 mark followed by an odd number of bytes.
    const std::vector<std::string> texts = {
        "", "a\nb\n", "a\nb", "\n", "a\r\nb\r\n", "x\ry", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n",
        "caf\xE9\n\x80\x81\x8D\x8F\x90\x9D\xFF\n", "\xEF\xBB\xBF\xE9", "\xEF\xBB\xBFx\r\n\xFF\r\n",
        std::string("a\0b\n", 4), "ab\ncd\r\nef\r\n", "a\r\nb\rc\r\n", "\r\n\n\r\r\n\n", "a\rb\nc",
        utf16le(u"caf\u00e9\r\nx\ry\n\U0001F600"), utf16be(u"\u4e2d\n\n"), utf16le(u"lone \xD800 surrogate\n"),
        "\xFF\xFE", "\xFE\xFF" "abc",
    };
    for (const std::string& t : texts) {
        SCOPED_TRACE(t);
        DecodedText d = decodeText(t);
        EXPECT_EQ(encodeText(d), t);
    }
}

TEST(TextEncoder, EveryByteSurvivesARoundTrip)
{
    // The fixed seed gives the same texts in each run. Plain remainders are used because the
    // results of the standard distributions differ between libraries, while those of mt19937 do
    // not.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::string bytes(1 + rng() % 300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng() % 256);
        // Random bytes would rarely start with a mark, so every fourth round gets one: rounds 0,
        // 8, 16 the UTF-16 one, rounds 4, 12, 20 the UTF-8 one.
        if (round % 4 == 0)
            bytes.insert(0, round % 8 == 0 ? "\xFF\xFE" : "\xEF\xBB\xBF");
        DecodedText d = decodeText(bytes);
        ASSERT_EQ(encodeText(d), bytes) << "round " << round;
    }
}

// Lines are edited directly while the breaks stay untouched, so a break belongs to a row number
// and not to the line's content.
TEST(TextEncoder, NewLinesGetTheCommonBreakAndEditedLinesKeepTheirs)
{
    DecodedText d = decodeText("a\nb\r\nc\r\n");
    d.lines[0] = U"A";
    d.lines.push_back(U"new");
    // The text read had one LF and two CR LF, so the added fourth line ends with CR LF, while row
    // 0 keeps its LF.
    EXPECT_EQ(encodeText(d), "A\nb\r\nc\r\nnew\r\n");

    // A last line without a break gains the common one when a line follows it.
    DecodedText e = decodeText("x\ny\rz");
    // LF and CR occur once each, and LF is the one expected from this tie.
    EXPECT_EQ(e.breaks.common(), LineBreak::Lf);
    e.lines.push_back(U"w");
    // The missing final break is a property of the text, not of z: after the addition it is w that
    // ends without one.
    EXPECT_EQ(encodeText(e), "x\ny\rz\nw");
}

// The encoder looks at all lines before it settles on an encoding, and one character that does not
// fit changes it for the whole text: é is written as C3 A9 because 中 stands on the next line.
TEST(TextEncoder, CharactersWindows1252CannotHoldMakeTheTextUtf8)
{
    TextFormat f;
    f.encoding = Encoding::Windows1252;
    const LineBreaks lf(LineBreak::Lf);
    const Lines latin = {U"€é"};
    TextEncoder fits(latin, lf, f);
    EXPECT_EQ(fits.effectiveFormat().encoding, Encoding::Windows1252);
    // The LF at the end shows that a default TextFormat asks for a final break.
    EXPECT_EQ(fits.toString(), "\x80\xE9\n");

    const Lines chinese = {U"é", U"中"};
    TextEncoder wide(chinese, lf, f);
    EXPECT_EQ(wide.effectiveFormat().encoding, Encoding::Utf8);
    EXPECT_EQ(wide.toString(), "\xC3\xA9\n\xE4\xB8\xAD\n");

    // The byte order mark of such a text stays in front of it.
    f.byteOrderMark = true;
    // The mark is EF BB BF even in front of Windows-1252 bytes, which matches how the decoder
    // reads such a text.
    EXPECT_EQ(TextEncoder(latin, lf, f).toString(), "\xEF\xBB\xBF\x80\xE9\n");
    EXPECT_EQ(TextEncoder(chinese, lf, f).toString(), "\xEF\xBB\xBF\xC3\xA9\n\xE4\xB8\xAD\n");
}

TEST(TextEncoder, LargeTextComesInPiecesThatJoinToTheWhole)
{
    // 20000 lines of 50 letters and a CR LF come to about 1.04 million bytes, enough for write to
    // call back more than once. The odd line and the single CR set below check that exceptions
    // survive in a large text.
    Lines lines(20000, Line(50, U'x'));
    lines[123] = U"é中";
    TextFormat f;
    LineBreaks breaks(LineBreak::CrLf);
    breaks.set(7, LineBreak::Cr);
    int pieces = 0;
    std::string joined;
    TextEncoder(lines, breaks, f).write([&](std::string_view p) {
        ++pieces;
        joined += p;
    });
    EXPECT_GT(pieces, 1);
    EXPECT_EQ(joined, encodeText(lines, breaks, f));
    DecodedText back = decodeText(joined);
    EXPECT_EQ(back.lines, lines);
    EXPECT_EQ(back.breaks, breaks);
}

TEST(LineBreaks, AUniformTextRecordsNothingPerLine)
{
    DecodedText d = decodeText(std::string(100000, '\n'));
    EXPECT_FALSE(d.breaks.mixed());
    LineBreaks b(LineBreak::Lf);
    // Setting a row to the common break is no exception and leaves the text uniform.
    b.set(5, LineBreak::Lf);
    EXPECT_FALSE(b.mixed());
    b.set(5, LineBreak::Cr);
    EXPECT_TRUE(b.mixed());
    EXPECT_EQ(b.at(4), LineBreak::Lf);
    EXPECT_EQ(b.at(5), LineBreak::Cr);
    // A row that was never set answers with the common break, however large its number.
    EXPECT_EQ(b.at(500), LineBreak::Lf);
    // Keeps rows 0 to 4. The only exception was on row 5, so the text is uniform again.
    b.truncate(5);
    EXPECT_FALSE(b.mixed());
}

TEST(Text, SplitLinesAndLength)
{
    EXPECT_EQ(splitLines(U""), Lines{});
    // The second argument is the break for a line that has none, here c.
    const TextLines t = splitTextLines(U"a\r\nb\rc", LineBreak::Lf);
    EXPECT_EQ(t.lines, (Lines{U"a", U"b", U"c"}));
    EXPECT_EQ(t.breaks.at(0), LineBreak::CrLf);
    EXPECT_EQ(t.breaks.at(1), LineBreak::Cr);
    EXPECT_EQ(t.breaks.at(2), LineBreak::Lf);
    const TextLines u = textLinesFromUtf8("\xC3\xA9\r\nb\nc", LineBreak::CrLf);
    EXPECT_EQ(u.lines, (Lines{U"é", U"b", U"c"}));
    EXPECT_EQ(utf8WithLineBreaks(u.lines, u.breaks), "\xC3\xA9\r\nb\nc\r\n");
    EXPECT_EQ(splitLines(U"a\r\nb\rc\nd"), (Lines{U"a", U"b", U"c", U"d"}));
    EXPECT_EQ(splitLines(U"a\n\n"), (Lines{U"a", U""}));
    EXPECT_EQ(textLength({}), 0u);
    // Each break between lines counts as two, and none is counted after the last line: 3 + 2 + 0 +
    // 2 + 2 = 9.
    EXPECT_EQ(textLength({U"abc", U"", U"de"}), 3u + 2 + 0 + 2 + 2);
}

// The editor's bytes and the text kept for Undo, turned into each other with the final break
// and the empty last line the editor's bytes leave out.
TEST(Text, TheEditorsBytesAndTheKeptTextKeepHowTheTextEnds)
{
    struct Case {
        std::string kept;  // every line followed by its break
        bool finalBreak;
        std::string shown;  // as the editor holds it
        bool emptyLastLine;
    };
    const Case cases[] = {
        {"", true, "", false},                // no lines
        {"a\nb\n", true, "a\nb\n", false},
        {"a\r\nb\r\n", false, "a\r\nb", false},
        {"a\nb\n\n", true, "a\nb\n\n", false},  // an empty last line and a final break
        {"a\nb\n\n", false, "a\nb\n", true},     // an empty last line without one
        {"\r\n", false, "", true},               // one empty line without a break
        {"\n\n", false, "\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept + (c.finalBreak ? " with" : " without"));
        bool empty = !c.emptyLastLine;
        EXPECT_EQ(shownForm(c.kept, c.finalBreak, empty), c.shown);
        EXPECT_EQ(empty, c.emptyLastLine);
        EXPECT_EQ(keptForm(c.shown, c.emptyLastLine, c.kept.find('\r') != std::string::npos ? LineBreak::CrLf : LineBreak::Lf),
                  c.kept);
        EXPECT_EQ(finalBreakOf(c.shown, c.emptyLastLine), c.finalBreak);
        const Lines lines = textLinesFromUtf8(c.kept, LineBreak::Lf).lines;
        EXPECT_EQ(emptyLastLineOf(lines, c.finalBreak), c.emptyLastLine);
    }
    // A last line without a break gets the common one when kept.
    EXPECT_EQ(keptForm("a\r\nb", false, LineBreak::Cr), "a\r\nb\r");
    EXPECT_FALSE(finalBreakOf("a\nb", false));
    // An empty last line after a lone CR is kept with a lone CR: CR LF would be one break.
    EXPECT_EQ(keptForm("a\r", true, LineBreak::Lf), "a\r\r");
    bool empty = false;
    EXPECT_EQ(shownForm("a\r\r", false, empty), "a\r");
    EXPECT_TRUE(empty);
}

// Rows that moved can bring an empty row with an LF break right after a lone CR: written so, the
// pair would read back as one CR LF break. The empty row goes out with a lone CR instead.
TEST(Text, AnEmptyRowWithAnLfBreakAfterALoneCrIsWrittenApart)
{
    const Lines lines = {U"qq", U"", U"", U"x", U"", U"y"};
    const LineBreaks breaks =
        LineBreaks::fromKinds({LineBreak::Cr, LineBreak::Lf, LineBreak::Lf, LineBreak::Cr, LineBreak::CrLf, LineBreak::Lf},
                              LineBreak::Lf);
    EXPECT_EQ(utf8WithLineBreaks(lines, breaks), "qq\r\r\rx\r\r\ny\n");
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16Le, Encoding::Utf16Be}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        TextFormat format;
        format.encoding = encoding;
        const DecodedText back = decodeText(encodeText(lines, breaks, format));
        EXPECT_EQ(back.lines, lines);
    }
    // Held so, the rows' breaks are the ones written; a row that changes later is put right too.
    LineBreaks held = breaks;
    separateBreaks(lines, held);
    EXPECT_EQ(utf8WithLineBreaks(lines, held), utf8WithLineBreaks(lines, breaks));
    EXPECT_EQ(held.at(1), LineBreak::Cr);
    EXPECT_EQ(held.at(4), LineBreak::CrLf);
    Lines changed = lines;
    changed[3] = U"";
    LineBreaks after = held;
    after.set(3, LineBreak::Lf);
    separateBreaks(changed, after, 3);
    EXPECT_EQ(after.at(3), LineBreak::Cr);
}

TEST(Text, Utf8HelpersReadInvalidBytesAsWindows1252)
{
    EXPECT_EQ(fromUtf8("abc"), U"abc");
    EXPECT_EQ(fromUtf8("\xC3\xA9\xE4\xB8\xAD"), U"é中");
    // E9 opens a three-byte sequence in UTF-8, which z cannot continue, so the byte is read as é.
    EXPECT_EQ(fromUtf8("a\xE9z"), U"aéz");
    EXPECT_EQ(toUtf8(U"é中😀"), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(Text, ALoneSurrogateOrAValueBeyondUnicodeIsWrittenAsTheReplacementCharacter)
{
    // UTF-8 has no form for them: written as they are, the text would no longer be UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(toUtf8(Line{U'a', 0xD800, U'b'}), "a" + replacement + "b");
    EXPECT_EQ(toUtf8(Line{0xDFFF}), replacement);
    EXPECT_EQ(toUtf8(Line{0x110000}), replacement);
    // The neighbours of the surrogate range and the last code point are valid and must pass
    // unchanged.
    EXPECT_EQ(toUtf8(Line{0xD7FF, 0xE000, 0x10FFFF}), "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF");
    EXPECT_TRUE(isValidUtf8(toUtf8(Line{0xDC00, 0xD83D})));

    // A UTF-8 or Windows-1252 result gets the replacement; a UTF-16 one keeps the unit as it came.
    const Lines lines = {Line{U'x', 0xDC00}};
    const LineBreaks lf(LineBreak::Lf);
    for (Encoding e : {Encoding::Utf8, Encoding::Windows1252}) {
        TextFormat f;
        f.encoding = e;
        EXPECT_EQ(TextEncoder(lines, lf, f).toString(), "x" + replacement + "\n");
    }
    TextFormat utf16;
    utf16.encoding = Encoding::Utf16Le;
    // The length is given because the text holds NULs: mark, x, the lone DC00 and LF take two
    // bytes each, low byte first.
    EXPECT_EQ(TextEncoder(lines, lf, utf16).toString(), std::string("\xFF\xFEx\0\0\xDC\n\0", 8));
}

TEST(Text, Utf8MultiByteSequencesInAWindows1252Text)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool holds;
    };
    // One complete valid sequence is enough for true, even beside stray bytes. Overlong,
    // surrogate, too large or cut sequences do not count.
    const std::vector<Case> cases = {
        {"ASCII", "plain text\r\n", false},
        {"Windows-1252 letters", "caf\xE9 cr\xE8me \x80 10\n", false},
        {"a two-byte character", "caf\xC3\xA9\n", true},
        {"a three-byte character", "\xE2\x86\x92", true},
        {"a four-byte character", "x\xF0\x9F\x98\x80y", true},
        {"a stray byte beside UTF-8", "caf\xC3\xA9 cr\xC3\xA8me\nprix \xA3" "10\n", true},
        {"overlong", "\xC0\xAF \xE0\x80\xAF", false},
        {"a surrogate's form", "\xED\xA0\x80", false},
        {"beyond Unicode", "\xF4\x90\x80\x80", false},
        {"cut short by the end", "ab\xE2\x86", false},
        {"cut short by a line break", "\xC3\n\xA9", false},
        {"a continuation byte alone", "\xA9\xA9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(holdsUtf8MultiByteSequences(c.bytes), c.holds);
        // The lines read from the same bytes tell the same; characters that Windows-1252 lacks
        // (put in by an operation) stand for no byte.
        Lines lines;
        forEachByteLine(c.bytes, [&](std::string_view bytes) {
            decodeWindows1252(bytes, lines.emplace_back());
        });
        EXPECT_EQ(holdsUtf8MultiByteSequences(lines), c.holds);
        // C3 and A9 would together be é in UTF-8. The arrows have no byte in Windows-1252 and must
        // separate them; if they were skipped, the false cases would turn true.
        lines.push_back(U"\u2192\u00C3\u2192\u00A9");
        EXPECT_EQ(holdsUtf8MultiByteSequences(lines), c.holds);
    }
}

namespace {

// Strict UTF-8, one character at a time, written from the definition: the reference the
// block-wise check must agree with.
bool referenceUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t n;
        char32_t c;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 1, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 2, c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 3, c = b & 0x07;
        } else {
            return false;
        }
        if (i + n >= bytes.size())
            return false;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto cb = static_cast<unsigned char>(bytes[i + k]);
            if ((cb & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (cb & 0x3F);
        }
        const char32_t min = n == 1 ? 0x80 : n == 2 ? 0x800 : 0x10000;
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

}  // namespace

TEST(Text, Utf8IsCheckedAlikeWholeInBlocksAndInPieces)
{
    // Characters of every length, the edges of each range, and the sequences that are not UTF-8:
    // overlongs, surrogates, beyond U+10FFFF, stray continuation bytes, cut characters.
    const std::vector<std::string> pieces = {
        "a", "bcdefgh", "\n", "\r\n", "\xC3\xA9", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF",
        "\xEE\x80\x80", "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF3\xBF\xBF\xBF",
        "\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x90\x80",
        std::string(40, 'x')};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        // A third from every piece; the others valid, with long ASCII runs, half of them with one
        // sequence that is not UTF-8 somewhere, so that an error far into a long text is met too.
        constexpr std::size_t validPieces = 14;
        const bool anyPiece = round % 3 == 0;
        std::string text;
        for (int k = 1 + static_cast<int>(random() % 40); k > 0; --k) {
            text += pieces[random() % (anyPiece ? pieces.size() : validPieces)];
            if (!anyPiece && random() % 4 == 0)
                text += pieces.back();
        }
        if (round % 3 == 1)
            text.insert(random() % (text.size() + 1), pieces[validPieces + random() % (pieces.size() - validPieces - 1)]);
        const bool expected = referenceUtf8(text);
        ASSERT_EQ(isValidUtf8(text), expected) << ::testing::PrintToString(text);
        ASSERT_EQ(firstRowNotUtf8(text) == 0, expected);
        Utf8Checker checker;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(text.size() - at, 1 + random() % 70);
            checker.feed(std::string_view(text).substr(at, n));
            at += n;
        }
        ASSERT_EQ(checker.finish(), expected) << ::testing::PrintToString(text);
    }
    // Every piece at every place of a text of 130 bytes, across the edges of the 32-byte blocks
    // and of the part after the last block.
    for (const std::string& piece : pieces) {
        for (std::size_t at = 0; at <= 130; ++at) {
            std::string text(130, 'q');
            text.insert(at, piece);
            ASSERT_EQ(isValidUtf8(text), referenceUtf8(text)) << ::testing::PrintToString(text);
            text.resize(at + piece.size());  // the piece at the very end
            ASSERT_EQ(isValidUtf8(text), referenceUtf8(text)) << ::testing::PrintToString(text);
        }
    }
    // The row of the first sequence that is not UTF-8, whatever the breaks before it.
    EXPECT_EQ(firstRowNotUtf8("ab\r\n\xC3\xA9\r\rx\ny\xE9z\n\xFF"), 5u);
    EXPECT_EQ(firstRowNotUtf8("\xE9"), 1u);
}
