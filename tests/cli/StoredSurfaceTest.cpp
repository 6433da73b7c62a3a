// The command line's whole text behind a surface over the compact store: whatever a walk does to
// it (nothing, its lines taken and given back, one line replaced, a result built as bytes), the
// bytes written are those of the same walk over decoded lines written in the text's format.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/StoredSurface.h"
#include "core/CompactText.h"
#include "core/RowView.h"
#include "core/StreamedText.h"
#include "core/Surface.h"

using namespace tabulex;
using cli::StoredSurface;

namespace {

// Texts in every encoding, with and without a final break or a byte order mark, mixed breaks,
// an empty last row.
const char* const kTexts[] = {
    "",
    "a\r\nb\r\n",
    "a\nb",
    "a\rb\r\n\nc\n",
    "x\r\n\r\n",
    "x\n\n",
    "caf\xC3\xA9\n\xE2\x86\x92 z",
    "\xEF\xBB\xBF" "bom\nrow\n",
    "caf\xE9\r\nna\xEFve\r\n",        // Windows-1252
    "\xEF\xBB\xBF" "caf\xE9\nx",      // a mark before Windows-1252
    "caf\xC3\xA9 \xFF\r\n",          // mostly UTF-8 with a stray byte: read as Windows-1252
    "\xFF\xFE" "a\0\r\0\n\0b\0",      // UTF-16 LE
    "\xFF\xFE" "a\0\x00\xD8\n\0z\0",   // UTF-16 LE with a lone surrogate
};

// The walks, each over any surface.
using Walk = std::function<void(Surface&)>;

// Rows reversed, each keeping its own break, built as bytes, with `extra` after each row.
Walk builtReverse(std::string extra)
{
    return [extra](Surface& s) {
        std::unique_ptr<RowView> rows = s.rowsForRun();
        RowBuilder out(rows->commonBreak());
        for (std::size_t k = rows->rowCount(); k-- > 0;) {
            std::string row;
            rows->appendUtf8(k, row);
            out.putUtf8(row + extra, rows->breakAt(k));
        }
        const bool finalBreak = rows->finalBreak();
        rows.reset();
        s.restoreText(out.take(), finalBreak, [] { return true; });
    };
}

// The lines taken for a run and given back with `extra` after each.
Walk linesAppended(std::u32string extra)
{
    return [extra](Surface& s) {
        TextLines text = s.textForRun();
        for (Line& line : text.lines)
            line += extra;
        s.setText(std::move(text));
    };
}

// The bytes a run over decoded lines writes, as the command line wrote them before: the walk
// over a surface of the lines, then the lines in the text's format.
struct Written {
    std::string bytes;
    bool utf8Instead = false;
    bool unfaithful = false;
};

Written overLines(std::string_view input, const Walk& walk)
{
    DecodedText text = decodeText(input);
    MemorySurface surface(TextLines{std::move(text.lines), std::move(text.breaks)});
    surface.setLendsLines(true);
    walk(surface);
    const TextEncoder encoder(surface.view(), surface.breaks(), text.format);
    Written w;
    w.utf8Instead = encoder.effectiveFormat().encoding != text.format.encoding;
    w.unfaithful = w.utf8Instead && holdsUtf8MultiByteSequences(surface.view());
    if (!w.unfaithful)
        w.bytes = encoder.toString();
    return w;
}

Written overStore(std::string_view input, const Walk& walk)
{
    StoredSurface surface(readCompactText(input));
    walk(surface);
    Written w;
    try {
        w.utf8Instead = surface.prepareOutput().encoding != surface.format().encoding;
    } catch (const UnfaithfulResult&) {
        w.utf8Instead = w.unfaithful = true;
        return w;
    }
    surface.write([&w](std::string_view piece) { w.bytes += piece; });
    return w;
}

}  // namespace

TEST(StoredSurface, WritesWhatAWalkOverDecodedLinesWrites)
{
    const std::pair<const char*, Walk> walks[] = {
        {"nothing", [](Surface&) {}},
        {"built, ASCII added", builtReverse("!")},
        {"built, a Windows-1252 letter added", builtReverse("\xC3\xA9")},
        {"built, an arrow added", builtReverse("\xE2\x86\x92")},
        {"lines, ASCII added", linesAppended(U"!")},
        {"lines, an arrow added", linesAppended(U"\u2192")},
        {"one line replaced", [](Surface& s) {
             if (s.lineCount() != 0)
                 s.replaceLine(0, U"first");
         }},
        {"built twice", [](Surface& s) {
             builtReverse("1")(s);
             builtReverse("2")(s);
         }},
        {"built, then lines", [](Surface& s) {
             builtReverse("1")(s);
             linesAppended(U"2")(s);
         }},
    };
    for (const char* text : kTexts) {
        for (const auto& [name, walk] : walks) {
            SCOPED_TRACE(std::string(name) + " over " + text);
            const Written expected = overLines(text, walk);
            const Written got = overStore(text, walk);
            EXPECT_EQ(got.unfaithful, expected.unfaithful);
            EXPECT_EQ(got.utf8Instead, expected.utf8Instead);
            EXPECT_EQ(got.bytes, expected.bytes);
        }
    }
}

TEST(StoredSurface, AnswersForItsRowsWhereverTheyAreHeld)
{
    StoredSurface surface(readCompactText("a\r\nbb\nccc"));
    EXPECT_EQ(surface.lineCount(), 3u);
    EXPECT_EQ(surface.line(1), U"bb");
    EXPECT_EQ(surface.textLength(), 1u + 2u + 2u + 2u + 3u);
    EXPECT_EQ(surface.commonBreak(), LineBreak::CrLf);  // the tie goes to the kind met first
    EXPECT_FALSE(surface.finalBreak());
    surface.setCaret({1, 9});
    EXPECT_EQ(surface.caret(), (TextPosition{1, 2}));
    EXPECT_THROW(surface.line(3), std::out_of_range);

    // A result built as bytes: the rows it holds now, the last one's own break kept.
    builtReverse("")(surface);
    EXPECT_EQ(surface.lineCount(), 3u);
    EXPECT_EQ(surface.line(0), U"ccc");
    EXPECT_EQ(surface.text().lines, (Lines{U"ccc", U"bb", U"a"}));
    EXPECT_FALSE(surface.lastRowEmpty());
    EXPECT_EQ(surface.lastBreak(), LineBreak::CrLf);
    EXPECT_FALSE(surface.finalBreak());
    surface.prepareOutput();
    std::string written;
    surface.write([&written](std::string_view piece) { written += piece; });
    EXPECT_EQ(written, "ccc\r\nbb\na");
}
