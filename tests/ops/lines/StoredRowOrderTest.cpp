// The order found over the rows as read is the order the walks over the decoded lines give.
#include <gtest/gtest.h>

#include "core/CompactText.h"
#include "core/Pseudorandom.h"
#include "core/RandomRows.h"
#include "core/Utf16Text.h"
#include "ops/lines/Reorder.h"
#include "ops/lines/Sort.h"

namespace tabulex::ops {
namespace {

using testing::Pseudorandom;

// Rows repeated now and then, so that equal rows and rows equal but for letter case meet.
std::string randomRows(Pseudorandom& random, std::size_t rows, const std::vector<std::string>& pieces,
                       std::size_t longest, bool finalBreak)
{
    return testing::randomRows(random, rows, pieces, longest, 5, finalBreak);
}


// Gives code units as numbers, without a byte order; the callers turn them into little-endian or
// big-endian bytes.
std::u16string utf16Of(const std::string& utf8)
{
    std::u16string out;
    for (Char c : fromUtf8(utf8)) {
        // Code points past 0xFFFF need two units. For U+1F600 the rest after subtracting 0x10000
        // is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten bits, 0x200, give 0xDE00.
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

// The samples are raw bytes under a name for the trace. The tests read them without naming an
// encoding, so each text also has to be recognized alike by the store and the decoder.
std::vector<std::pair<std::string, std::string>> sampleTexts()
{
    // Letters of both cases around the ones that sort between them ([ \ ] ^ _ `), and
    // characters whose codes order otherwise than their Windows-1252 bytes.
    const std::vector<std::string> ascii = {"a", "A", "b", "B", "_", "[", "`", " ", "z", "Z", "1"};
    const std::vector<std::string> utf8 = {"a", "A", "_", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                           "\xEF\xBF\xBD", "\xEE\x80\x80", "b"};
    const std::vector<std::string> windows1252 = {"a", "A", "_", "\xE9", "\xC9", "\x80", "\x81", "\x9F", "\xFF", "b"};
    Pseudorandom random(11);
    std::vector<std::pair<std::string, std::string>> texts;
    for (std::size_t longest : {4, 40}) {
        // Short rows are sorted by their numbers alone, long ones with their first bytes.
        const std::string size = longest == 4 ? " short" : " long";
        texts.emplace_back("ascii" + size, randomRows(random, 300, ascii, longest, true));
        texts.emplace_back("ascii without a final break" + size, randomRows(random, 300, ascii, longest, false));
        // The leading byte order mark marks the text as UTF-8 and must not count as part of the
        // first row when it is sorted.
        texts.emplace_back("utf-8" + size, "\xEF\xBB\xBF" + randomRows(random, 300, utf8, longest, false));
        // The added 0xC3 would open a two-byte UTF-8 sequence that never finishes, so the text
        // cannot pass as UTF-8 whatever rows were drawn. It also forms a last row without a break.
        texts.emplace_back("windows-1252" + size, randomRows(random, 300, windows1252, longest, true) + "\xC3");
        // The step of 37 is odd, so the positions 3, 40, 77 alternate between odd and even and
        // receive 0xD800, 0xDFFF, 0xD800 in turn. Overwriting one half of a pair leaves the other
        // half alone as well.
        std::u16string lone = utf16Of(randomRows(random, 200, utf8, longest, false));
        // Lone surrogates: they sort by their first bytes as the replacement character.
        for (std::size_t at = 3; at < lone.size(); at += 37)
            lone[at] = at % 2 ? u'\xD800' : u'\xDFFF';
        texts.emplace_back("utf-16" + size, testing::utf16le(lone));
        texts.emplace_back("utf-16 be" + size, testing::utf16be(utf16Of(randomRows(random, 200, utf8, longest, true))));
    }
    // Rows alike in their first bytes, so that only their rest orders them.
    std::string alike;
    // Each row is drawn singly and without a final break, as the break is added here after the
    // shared head and the random tail.
    for (int r = 0; r < 300; ++r)
        alike += "The same head of forty bytes or so, then " + randomRows(random, 1, ascii, 8, false) + "\n";
    texts.emplace_back("rows alike at first", alike);
    texts.emplace_back("empty", "");
    texts.emplace_back("one row", "b");
    return texts;
}

// Here order[k] is the number of the stored row that belongs in place k: sorting "b", "a", "c"
// gives 1, 0, 2. Rows are compared by their text, so two identical rows may trade places without a
// failure.
void expectSameRows(const CompactText& store, const std::vector<std::uint32_t>& order, const Lines& expected)
{
    ASSERT_EQ(order.size(), expected.size());
    Line row;
    for (std::size_t k = 0; k < order.size(); ++k) {
        store.decodeRow(order[k], row);
        ASSERT_EQ(toUtf8(row), toUtf8(expected[k])) << "row " << k;
    }
}

TEST(StoredRowOrder, SortsAsTheSortOfTheLines)
{
    for (const auto& [name, bytes] : sampleTexts()) {
        SCOPED_TRACE(name);
        const CompactText store = readCompactText(bytes);
        for (long long column : {0, 1, 2, 5}) {
            for (bool descending : {false, true}) {
                SCOPED_TRACE("from column " + std::to_string(column) + (descending ? ", descending" : ""));
                const SortParams p{column, descending, "C"};
                // Only settings that pass this check may go to sortRowOrder, so it is asserted
                // before the order is asked for.
                ASSERT_TRUE(sortsRowsAsRead(p));
                // Decoded anew for each setting because sortLines works in place; sorting the
                // already sorted lines would no longer test the given order.
                Lines lines = decodeText(bytes).lines;
                ASSERT_TRUE(sortLines(lines, p));
                std::vector<std::uint32_t> order;
                ASSERT_TRUE(sortRowOrder(CompactRowView(store), p, order));
                expectSameRows(store, order, lines);
            }
        }
    }
}

TEST(StoredRowOrder, OnlyTheCodeCollationSortsTheRowsAsRead)
{
    EXPECT_TRUE(sortsRowsAsRead({1, false, "POSIX"}));
    EXPECT_FALSE(sortsRowsAsRead({1, false, "de_DE"}));
}

TEST(StoredRowOrder, ShufflesAsTheShuffleOfTheLines)
{
    for (const auto& [name, bytes] : sampleTexts()) {
        SCOPED_TRACE(name);
        const CompactText store = readCompactText(bytes);
        // The limits fall at the start, in the middle, around the end of the 300-row texts and far
        // past it. For the texts of 200, one or no rows several of them already lie beyond the
        // last row.
        for (long long lower : {2, 3, 150, 299, 300, 301, 5000}) {
            SCOPED_TRACE("lower row " + std::to_string(lower));
            Lines lines = decodeText(bytes).lines;
            ASSERT_TRUE(shuffleData(lines, lower));
            std::vector<std::uint32_t> order;
            // The shuffle depends on the row count and the limit alone, so unlike the sort it is
            // given no view of the text.
            ASSERT_TRUE(shuffleOrder(store.rowCount(), lower, order));
            expectSameRows(store, order, lines);
        }
    }
}

TEST(StoredRowOrder, AStopEndsTheSortAtOnce)
{
    const CompactText store = readCompactText("b\na\nc\n");
    std::vector<std::uint32_t> order;
    long long polls = 0;
    // The callback answers false to stop. The sort must then return false without asking again,
    // and what it left in order is not looked at.
    EXPECT_FALSE(sortRowOrder(CompactRowView(store), {1, false, "C"}, order, [&polls](long long) {
        ++polls;
        return false;
    }));
    EXPECT_EQ(polls, 1);
}

}  // namespace
}  // namespace tabulex::ops
