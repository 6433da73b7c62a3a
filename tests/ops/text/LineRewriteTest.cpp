/*
 * Checks that a line rewrite gives the same text whether it runs over decoded lines or straight
 * over the bytes. viaLines is the reference path of decoding, rewriting and encoding, viaBytes
 * collects the pieces that rewriteBytes hands out, and random texts with mixed encodings and
 * breaks go through both. The remaining tests settle which breaks the pieces of a split line get
 * and what a stop leaves behind. A rewrite can carry state from row to row, such as its last end,
 * so each path gets an object of its own.
 */
#include <gtest/gtest.h>

#include <random>

#include "ops/text/FindReplace.h"
#include "ops/text/LineRewrite.h"
#include "ops/text/TokenReplace.h"
#include "ops/text/ByteTokens.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

// Splits every line at '|' (so a rewrite can make one line into several).
class SplitAtBar : public LineRewrite {
public:
    // False with nothing put into out means that the line stays as it is. Otherwise each bar
    // closes a piece, so n bars give n + 1 pieces.
    bool rewrite(const Line& line, std::size_t, bool, Lines& out) override
    {
        if (line.find(U'|') == Line::npos)
            return false;
        Line piece;
        for (Char c : line) {
            if (c == U'|') {
                out.push_back(piece);
                piece.clear();
            } else {
                piece += c;
            }
        }
        // Pushed even when empty: "a|" has to become "a" and an empty line, or the break at the
        // bar would be lost.
        out.push_back(piece);
        return true;
    }
};

std::string viaBytes(std::string_view bytes, LineRewrite& rewrite, bool* toUtf8 = nullptr,
                     const ByteRewriteOptions& options = {})
{
    std::string out;
    // The empty argument stands where a stop callback could be, so this run goes through to its
    // end.
    const ByteRewriteReport r = rewriteBytes(bytes, rewrite, [&](std::string_view p) { out += p; }, {}, options);
    if (toUtf8)
        *toUtf8 = r.toUtf8;
    return out;
}

// The reference: decode, rewrite the lines, encode.
std::string viaLines(std::string_view bytes, LineRewrite& rewrite, bool* toUtf8 = nullptr)
{
    DecodedText text = decodeText(bytes);
    rewriteLines(text.lines, text.breaks, rewrite);
    const TextEncoder encoder(text.lines, text.breaks, text.format);
    // The reference derives the flag: the encoder settles on another encoding than the one the
    // text was read in when the rewritten lines call for it.
    if (toUtf8)
        *toUtf8 = encoder.effectiveFormat().encoding != text.format.encoding;
    return encoder.toString();
}

ReplaceSpecialParams special(Line text, const char* token, bool reverse = false)
{
    ReplaceSpecialParams p;
    p.text = std::move(text);
    p.token = tokenPosition(token);
    p.reverse = reverse;
    return p;
}

}  // namespace

TEST(RewriteLines, APieceBeforeTheLastGetsTheCommonBreak)
{
    Lines lines{U"a|b", U"c", U"d|e|f"};
    LineBreaks breaks = LineBreaks::fromKinds({LineBreak::Lf, LineBreak::Cr, LineBreak::Lf}, LineBreak::CrLf);
    SplitAtBar split;
    const RewriteOutcome r = rewriteLines(lines, breaks, split);
    EXPECT_TRUE(r.completed);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(lines, (Lines{U"a", U"b", U"c", U"d", U"e", U"f"}));
    // The last piece takes over the break of its line. "a|b" ended in Lf, so a gets the common
    // CrLf and b the Lf; "d|e|f" gives CrLf, CrLf, Lf in the same way.
    const LineBreak expected[] = {LineBreak::CrLf, LineBreak::Lf, LineBreak::Cr,
                                  LineBreak::CrLf, LineBreak::CrLf, LineBreak::Lf};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(breaks.at(i), expected[i]) << i;
}

TEST(RewriteLines, AStoppedWalkKeepsTheRowsDone)
{
    Lines lines{U"a|b", U"c|d", U"e|f"};
    LineBreaks breaks;
    SplitAtBar split;
    // Row 0 is allowed and row 1 refused. rowsDone counts input rows, so it is 1 although that row
    // has become two lines.
    const RewriteOutcome r = rewriteLines(lines, breaks, split, [](std::size_t row) { return row < 1; });
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.rowsDone, 1u);
    EXPECT_EQ(lines, (Lines{U"a", U"b", U"c|d", U"e|f"}));
}

TEST(RewriteBytes, GivesWhatDecodingRewritingAndEncodingGive)
{
    // Texts of every kind against the reference, with rewrites that work on bytes, on characters,
    // and that make lines into several.
    std::mt19937 random(7);
    // The lone bytes E9 and 80 are not valid UTF-8 while C3 A9 is, so the texts differ in the
    // encoding they are read in. A "\r" followed by a "\n" piece forms one CR LF.
    const std::string_view pieces[] = {"a",    "b",    ",",        "|",    "\r\n", "\n",   "\r",       "\xC3\xA9",
                                       "\xE9", "\x80", "\xEF\xBB\xBF", "A",    ";",    "\t",   "\xE2\x82\xAC", "x"};
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        if (random() % 5 == 0)
            bytes = "\xEF\xBB\xBF";
        for (int k = static_cast<int>(random() % 14); k > 0; --k)
            bytes += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << ::testing::PrintToString(bytes));
        FindReplaceRewrite bytesFind({U",", U";;", true}), bytesFind2({U",", U";;", true});
        EXPECT_EQ(viaBytes(bytes, bytesFind), viaLines(bytes, bytesFind2));
        FindReplaceRewrite anyCase({U",|", U";", false}), anyCase2({U",|", U";", false});
        EXPECT_EQ(viaBytes(bytes, anyCase), viaLines(bytes, anyCase2));
        FindReplaceRewrite folding({U"A", U"\u00e9", false}), folding2({U"A", U"\u00e9", false});
        EXPECT_EQ(viaBytes(bytes, folding), viaLines(bytes, folding2));
        bool utf8a = false, utf8b = false;
        // U+65E5 does not fit a single-byte Western encoding, so a text read that way has to
        // change to UTF-8 once it is put in. Both paths must decide this alike.
        FindReplaceRewrite wide({U"a", U"\u65e5", true}), wide2({U"a", U"\u65e5", true});
        EXPECT_EQ(viaBytes(bytes, wide, &utf8a), viaLines(bytes, wide2, &utf8b));
        EXPECT_EQ(utf8a, utf8b);
        SplitAtBar split, split2;
        EXPECT_EQ(viaBytes(bytes, split), viaLines(bytes, split2));
        // Lines emptied where they follow a lone CR.
        FindReplaceRewrite erase({U"a", U"", true}), erase2({U"a", U"", true});
        // In "\ra\n" the emptied line brings the CR right up to the LF, and the two would read
        // back as a single break. Both paths must settle this in the same way.
        EXPECT_EQ(viaBytes(bytes, erase), viaLines(bytes, erase2));
        ReplaceSpecialRewrite cr(special(U"X", "{CarriageReturn}", true), false),
            cr2(special(U"X", "{CarriageReturn}", true), false);
        EXPECT_EQ(viaBytes(bytes, cr), viaLines(bytes, cr2));
        ReplaceSpecialRewrite lf(special(U",", "{LineFeed}"), true), lf2(special(U",", "{LineFeed}"), true);
        EXPECT_EQ(viaBytes(bytes, lf), viaLines(bytes, lf2));
    }
}

TEST(RewriteBytes, AnEditorsTextGivesWhatItsLinesGive)
{
    // The window's editors hold UTF-8 with each line's own break; what is not valid UTF-8 is
    // read one byte at a time, as the editor's lines are.
    std::mt19937 random(3);
    const std::string_view pieces[] = {"a", ",", "|", "\r\n", "\n", "\r", "\xC3\xA9", "\xE9", "\xEF\xBB\xBF", "A"};
    ByteRewriteOptions editor;
    editor.editorText = true;
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        for (int k = static_cast<int>(random() % 12); k > 0; --k)
            bytes += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const TextLines before = textLinesFromUtf8(bytes, LineBreak::CrLf);
        // Kinds 0 and 1 differ in the third search setting; kind 2 also passes a position inside
        // the first row in place of the default one.
        for (int kind = 0; kind < 3; ++kind) {
            FindReplaceRewrite a({U"a", U"\u00e9;", kind == 0}, kind == 2 ? TextPosition{0, 1} : TextPosition{});
            FindReplaceRewrite b({U"a", U"\u00e9;", kind == 0}, kind == 2 ? TextPosition{0, 1} : TextPosition{});
            TextLines lines = before;
            rewriteLines(lines.lines, lines.breaks, b);
            // The editor's text may end without a break; its lines are the same either way.
            const TextLines after = textLinesFromUtf8(viaBytes(bytes, a, nullptr, editor), LineBreak::CrLf);
            EXPECT_EQ(after.lines, lines.lines) << kind;
            EXPECT_EQ(after.breaks, lines.breaks) << kind;
            // The replacement's é takes two bytes but is one character, so an end counted in bytes
            // would show up here.
            EXPECT_EQ(a.lastEnd(), b.lastEnd());
        }
    }
}

TEST(RewriteBytes, AStopCanKeepWhatWasRewrittenAndTheRestAsItWas)
{
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "a,b\n";  // well over a megabyte: the stop is asked more than once
    FindReplaceRewrite rewrite({U",", U";", true});
    int asked = 0;
    ByteRewriteOptions keep;
    keep.keepRestOnStop = true;
    std::string out;
    // The callback lets the first question pass and answers the second with a stop.
    const ByteRewriteReport r =
        rewriteBytes(text, rewrite, [&](std::string_view p) { out += p; }, [&] { return ++asked != 2; }, keep);
    EXPECT_TRUE(r.stopped);
    // A comma and a semicolon are one byte each, so equal sizes show that the unread rest was
    // neither dropped nor handed out twice. The first rows are rewritten and the last ones are
    // not.
    EXPECT_EQ(out.size(), text.size());
    EXPECT_EQ(out.substr(0, 8), "a;b\na;b\n");
    EXPECT_EQ(out.substr(out.size() - 4), "a,b\n");
    FindReplaceRewrite again({U",", U";", true});
    // Without keepRestOnStop a stop is an exception, not a report.
    EXPECT_THROW(rewriteBytes(text, again, [](std::string_view) {}, [] { return false; }), Interrupted);
}

TEST(RewriteBytes, AnUnchangedTextComesBackByteForByte)
{
    const std::string texts[] = {"", "\xEF\xBB\xBF", "a\r\nb\rc\nd", "\xFF\xFE\x00", "caf\xE9\n"};
    for (const std::string& t : texts) {
        FindReplaceRewrite none({U"q", U"r", true});
        EXPECT_EQ(viaBytes(t, none), t);
    }
    // A line of CR breaks alone is found in one pass however long the text.
    std::string many;
    for (int i = 0; i < 200000; ++i)
        many += "a,\r";
    FindReplaceRewrite semicolon({U",", U";", true});
    // One byte replaces one byte here, so a plain exchange over the whole string gives the
    // expected text.
    std::string expected = many;
    std::replace(expected.begin(), expected.end(), ',', ';');
    EXPECT_EQ(viaBytes(many, semicolon), expected);
}
