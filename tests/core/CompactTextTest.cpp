/*
 * Checks the compact row store against decodeText and encodeText, which serve as the reference for
 * rows, line breaks, format and written bytes. A text goes through storeOf, whole or in small
 * pieces, and expectSameAsDecoder then compares the store with the reference row by row and as a
 * whole. Fixed awkward texts and pseudorandom ones both take that path. The remaining tests look
 * at the raw row bytes, at writing rows in another order, and at the growing array PageArray.
 */
#include "core/CompactText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "core/Pseudorandom.h"
#include "core/Utf16Text.h"

namespace tabulex {
namespace {

using testing::Pseudorandom;

std::string shown(std::string_view bytes)
{
    std::string out;
    // The unsigned type matters: as a negative char, E9 would be widened to FFFFFFE9 when printed.
    for (unsigned char c : bytes) {
        // Room for the longest form, a backslash, x and two digits, plus the closing zero.
        char hex[5];
        std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
        out += hex;
    }
    return out;
}

// The store read from `bytes` in pieces of `step` bytes (0: in one piece).
CompactText storeOf(std::string_view bytes, std::size_t step = 0)
{
    if (step == 0)
        return readCompactText(bytes);
    // Pieces may end inside a CR LF, a UTF-8 sequence or a UTF-16 unit, so the builder has to
    // carry the unfinished part over to the next call. The last piece is simply shorter, and an
    // empty text reaches finish without a single feed.
    CompactTextBuilder builder;
    for (std::size_t at = 0; at < bytes.size(); at += step)
        builder.feed(bytes.substr(at, step));
    return builder.finish();
}

// Every row decoded from the store, its breaks and format, and the bytes it writes, must be
// what decodeText and the encoder give.
void expectSameAsDecoder(std::string_view bytes, std::size_t step)
{
    SCOPED_TRACE("text " + shown(bytes) + ", pieces of " + std::to_string(step));
    const DecodedText expected = decodeText(bytes);
    const CompactText store = storeOf(bytes, step);
    // This must stop the function on failure, since the loop below uses the store's row numbers to
    // index the expected lines.
    ASSERT_EQ(store.rowCount(), expected.lines.size());
    // One Line serves all rows, so a decodeRow that left anything of the previous row behind would
    // fail the comparison.
    Line line;
    for (std::size_t r = 0; r < store.rowCount(); ++r) {
        store.decodeRow(r, line);
        ASSERT_EQ(line, expected.lines[r]) << "row " << r;
        EXPECT_EQ(store.breakAt(r), expected.breaks.at(r)) << "row " << r;
    }
    EXPECT_TRUE(store.breaks() == expected.breaks);
    EXPECT_TRUE(store.format() == expected.format);
    EXPECT_EQ(store.toString(), encodeText(expected));

    // A second store is built because decodeAll empties the one it is called on, as the row count
    // of 0 at the end checks.
    CompactText whole = storeOf(bytes, step);
    const DecodedText all = whole.decodeAll();
    EXPECT_EQ(all.lines, expected.lines);
    EXPECT_TRUE(all.breaks == expected.breaks);
    EXPECT_TRUE(all.format == expected.format);
    EXPECT_EQ(whole.rowCount(), 0u);
}

TEST(CompactText, ReadsAwkwardTextsAsTheDecoderDoes)
{
    // Among these are breaks at either end, marks that are cut short or doubled, and surrogates
    // without their partner. The row of 70000 characters is longer than a 16-bit length could
    // express, the limit being 65535.
    const std::string cases[] = {
        "",
        "a",
        "\n",
        "\r",
        "\r\n",
        "\n\n",
        "\r\r\n\n",
        "abc\ndef\n",
        "abc\r\ndef",
        "a\r\nb\nc\rd\r\n",
        "a\nb\r\nc\r\nd\r\n\r\n",
        "x\r",
        "caf\xC3\xA9\n\xE2\x82\xAC 5\n",
        "caf\xE9\n\x80 5\n",                          // Windows-1252
        "ok \xC3\xA9\nthen \xE9\r\n",                 // valid UTF-8 until a stray byte
        "\xEF\xBB\xBF",                               // a byte order mark alone
        "\xEF\xBB\xBF\n",
        "\xEF\xBB\xBFrow\r\nrow 2",
        "\xEF\xBB\xBF\xE9t\xE9\n",                    // a byte order mark before Windows-1252
        "\xEF\xBB\n",                                 // not a whole byte order mark
        "\xEF\xBB\xBF\xEF\xBB\xBFx\n",                // a second one is text
        "\xF0\x9F\x98\x80\n\xED\xA0\x80\n",           // a surrogate's form is not UTF-8
        "\xC3",
        "\xFF",
        "\xFF\xFE",                                   // UTF-16 with nothing after its mark
        "\xFF\xFE" "a",                               // not whole units: bytes
        "\xFE\xFF\x00" "a\x00\n\x00" "b",
        "\x00\x00\n\x00",
        std::string(3, 'x') + "\r" + std::string(70000, 'y') + "\n" + std::string(5, 'z'),
        testing::utf16le(u"ab\r\ncd\ne\u00e9\u20ac\r"),
        testing::utf16le(u"\U0001F600 smile\r\nx"),
        testing::utf16le(std::u16string(u"lone \xD800 high\nand \xDC00 low\r\n") + u'\xD83D'),
        testing::utf16be(u"one\rtwo\r\nthree\n\n"),
        testing::utf16be(std::u16string(u"\xDBFF") + u"\xDFFF\n\xDBFF"),
    };
    // Step 0 reads in one piece and step 1 cuts between every two bytes. The others move the cuts,
    // so that a sequence is split at different places.
    for (const std::string& bytes : cases)
        for (std::size_t step : {0, 1, 2, 3, 7})
            expectSameAsDecoder(bytes, step);
}

// Random bytes drawn from a small alphabet rich in breaks, byte order marks and the lead and
// trail bytes of UTF-8 and UTF-16.
std::string randomText(Pseudorandom& random)
{
    static const std::string_view pieces[] = {
        "a", "Z", " ", "\n", "\r", "\r\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9",
        "\x80", "\xC3", "\xEF\xBB\xBF", "\x00", "\xED\xA0\x80", "\xFF\xFE", "\xFE\xFF", "\xD8", "\xDC"};
    std::string out;
    // Three starts in eight put a byte order mark first. Otherwise a mark could open the text only
    // when the loop happened to draw one.
    const unsigned start = random() % 8;
    if (start == 0)
        out = "\xFF\xFE";
    else if (start == 1)
        out = "\xFE\xFF";
    else if (start == 2)
        out = kUtf8ByteOrderMark;
    // From 0 to 39 pieces, so a text may consist of its mark alone or be empty.
    const unsigned length = random() % 40;
    for (unsigned i = 0; i < length; ++i) {
        const std::string_view piece = pieces[random() % std::size(pieces)];
        // A view made from the literal "\x00" ends at that zero and is therefore empty. Here it
        // stands for a single zero byte.
        out += piece.empty() ? std::string_view("\0", 1) : piece;
    }
    return out;
}

TEST(CompactText, ReadsRandomBytesAsTheDecoderDoes)
{
    Pseudorandom random(20);
    for (int i = 0; i < 3000; ++i) {
        const std::string bytes = randomText(random);
        // One to five bytes a piece, never 0, so the texts go through the builder here.
        expectSameAsDecoder(bytes, 1 + random() % 5);
        // A failed assertion leaves only the helper, not this loop. Stopping here reports the
        // first bad text instead of thousands.
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(CompactText, RowsAreTheBytesReadWithoutTheirBreaks)
{
    // The mark belongs to no row, the two LF in a row enclose an empty one, and "five" counts
    // though no break follows it: five rows.
    const CompactText store = readCompactText("\xEF\xBB\xBFone\r\ntwo\n\nfour\rfive");
    ASSERT_EQ(store.rowCount(), 5u);
    const std::string_view rows[] = {"one", "two", "", "four", "five"};
    for (std::size_t r = 0; r < 5; ++r)
        EXPECT_EQ(store.row(r), rows[r]);
    EXPECT_TRUE(store.rowsAreUtf8());
    // A lone E9 at the end is not UTF-8, so these rows remain Windows-1252 bytes.
    EXPECT_FALSE(readCompactText("caf\xE9").rowsAreUtf8());
    // A UTF-16 text's rows are held as UTF-8.
    const CompactText utf16 = readCompactText(testing::utf16be(u"\u00e9t\u00e9\r\nx"));
    EXPECT_EQ(utf16.row(0), "\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(utf16.rowsAreUtf8());
}

TEST(CompactText, WritesRowsInAGivenOrderEachWithItsOwnBreak)
{
    const std::string texts[] = {
        "b\r\na\nb\nc\r\nb\r",  // equal rows with different breaks
        "b\r\na\nb\nc\r\nb\r\n",
        "x\ny\nz",
        testing::utf16le(u"b\r\na\nb\nc\r\nb"),
        "\xE9\r\n\xE9\n\x80\n",
    };
    for (const std::string& bytes : texts) {
        SCOPED_TRACE(shown(bytes));
        const DecodedText text = decodeText(bytes);
        const CompactText store = readCompactText(bytes);
        std::vector<std::uint32_t> order(store.rowCount());
        std::iota(order.begin(), order.end(), 0u);
        Pseudorandom random(7);
        for (int round = 0; round < 6; ++round) {
            // Round 0 writes the rows as they stand and round 1 backwards. Later rounds each
            // shuffle the order left by the one before.
            if (round == 1)
                std::reverse(order.begin(), order.end());
            else if (round > 1)
                std::shuffle(order.begin(), order.end(), std::minstd_rand(random()));
            Lines after;
            for (std::uint32_t r : order)
                after.push_back(text.lines[r]);
            // Kinds are gathered in the same order as the lines, so each row takes its break
            // along. Equal rows with different breaks show up a mix-up that the text alone would
            // hide.
            std::vector<LineBreak> kinds;
            for (std::uint32_t r : order)
                kinds.push_back(text.breaks.at(r));
            // The common kind comes from the original text, not from the new order.
            const LineBreaks expected = LineBreaks::fromKinds(kinds, text.breaks.common());
            std::string written;
            // The output arrives in pieces, and only their concatenation is compared, not where
            // they are cut.
            store.writeInOrder(order.data(), order.size(), [&](std::string_view piece) { written += piece; });
            EXPECT_EQ(shown(written), shown(encodeText(after, expected, text.format))) << "round " << round;
        }
    }
}

TEST(CompactText, ArraysGrowWithoutLosingWhatTheyHold)
{
    PageArray<std::uint32_t> values;
    // Nothing is reserved, so the array has to grow on its way to 12,000,000 bytes. The largest
    // value, 20,999,993, fits easily into 32 bits.
    for (std::uint32_t i = 0; i < 3'000'000; ++i)
        values.push_back(i * 7);
    ASSERT_EQ(values.size(), 3'000'000u);
    EXPECT_EQ(values[0], 0u);
    EXPECT_EQ(values[2'999'999], 2'999'999u * 7);
    PageArray<std::uint32_t> moved(std::move(values));
    // A moved-from array must report itself empty, which the test reads on purpose.
    EXPECT_EQ(values.size(), 0u);
    // This index lies below the 1'000'000 released next, so it has to be read before that.
    EXPECT_EQ(moved[123'456], 123'456u * 7);
    // The pages given back are no longer read; the rest are as they were.
    moved.releaseBefore(1'000'000);
    EXPECT_EQ(moved[1'500'000], 1'500'000u * 7);
}

}  // namespace
}  // namespace tabulex
