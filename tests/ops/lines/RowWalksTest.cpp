// The line walks that read rows by position and build their result as bytes: the breaks the
// rows come back with, the same result over every kind of view, and what must survive the
// bytes (lone surrogates, row tags).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "core/CompactText.h"
#include "core/Pseudorandom.h"
#include "core/RandomRows.h"
#include "core/RecordingHost.h"
#include "core/RowView.h"
#include "ops/lines/AddDeleteRow.h"
#include "ops/lines/Duplicates.h"
#include "ops/lines/InsertCr.h"
#include "ops/lines/LineData.h"
#include "ops/lines/LinesPerData.h"
#include "ops/lines/Reorder.h"
#include "ops/lines/Sort.h"

using namespace tabulex;
using namespace tabulex::ops;

namespace {

// A session over the text `bytes` as decoded, breaks and all.
struct BytesDoc {
    MemorySurface editor;
    MemorySurface sheet;
    RecordingHost host;
    // Session is handed the three members above, so it must stay declared after them: members are
    // built in declaration order and destroyed in reverse.
    Session session{editor, sheet, host};

    explicit BytesDoc(std::string_view bytes)
    {
        // Decoding keeps each row's own break beside the lines. Both parts are moved out of the
        // temporary into the editor, so nothing here evens out the breaks before a walk sees them.
        DecodedText text = decodeText(bytes);
        editor.setText(TextLines{std::move(text.lines), std::move(text.breaks)});
    }
    // The text with every row followed by its break.
    std::string bytes() const { return encodeText(editor.view(), editor.breaks(), TextFormat{}); }
};

}  // namespace

TEST(RowWalks, EveryRowKeepsItsOwnBreakWhereverItGoesAndNewRowsGetTheCommonOne)
{
    // Five rows, LF the common break: a LF, b CR LF, c LF, d CR, e LF.
    const std::string five = "a\nb\r\nc\nd\re\n";
    // Both text and expected are whole documents with their breaks, so one string comparison
    // checks the rows and the break that ends each of them.
    struct Case {
        const char* name;
        std::string text;
        std::function<Outcome(Session&)> run;
        std::string expected;
    };
    // Three of the five rows in `five` end with LF, which makes it the common break. Deleting rows
    // 1, 3 and 5 leaves b with CR LF and d with CR, while both added X rows end with LF. In
    // insert-cr the rows are joined with a space after each, "ab cd  ef ", and cut every two
    // characters; of the five pieces only "ab" equals an input row, so only it gets CR LF. In the
    // last case the b put in before the input's own b ends with CR, the one after it with LF.
    const std::vector<Case> cases = {
        {"delete-row", five, [](Session& s) { return runDeleteRow(s, {1, 2, {}}); }, "b\r\nd\r"},
        {"add-row", five, [](Session& s) { return runAddRow(s, {{U"X"}, 2}); }, "a\nb\r\nX\nc\nd\rX\ne\n"},
        {"replicate-data", five, [](Session& s) { return runReplicateData(s, 1); },
         "a\nb\r\nc\nd\re\n\na\nb\nc\nd\ne\n"},
        {"reverse-order", five, [](Session& s) { return runReverseOrder(s, 1); }, "e\nd\rc\nb\r\na\n"},
        // The head stays, and so does its row's break.
        {"reverse-order from column 2", "a1\nb2\r\nc3\r", [](Session& s) { return runReverseOrder(s, 2); },
         "a3\nb2\r\nc1\r"},
        {"shuffle-data", "r1\r\nr2\rr3\nr4\n", [](Session& s) { return runShuffleData(s, 3); }, "r1\r\nr3\nr2\rr4\n"},
        {"sort", "b\r\nA\nc\ra\n", [](Session& s) { return runSort(s, {1, false, "C"}); }, "A\na\nb\r\nc\r"},
        {"sort in a collation", "b\r\nA\nc\ra\n", [](Session& s) { return runSort(s, {1, true, "en_US"}); },
         "c\rb\r\na\nA\n"},
        {"mark-duplicate-lines", "x\r\ny\nx \n", [](Session& s) { return runMarkDuplicateLines(s, false); },
         "1-->x\r\ny\n1-->x\n"},
        {"mark-duplicate-lines squeezed", "p  q\r\nr\n", [](Session& s) { return runMarkDuplicateLines(s, true); },
         "p q\r\nr\n"},
        {"insert-lines-per-data", five,
         [](Session& s) { return runInsertLinesPerData(s, {{U"X"}, false, {U"b", U"d"}}); },
         "a\nb\r\nX\nc\nd\rX\ne\n"},
        // A row joined from two ends with the break that ended its last piece.
        {"strip-out-data across rows", "a<b\r\nc>d\ne\r\n", [](Session& s) { return runStripOutData(s, {U"<", U">"}); },
         "ad\ne\r\n"},
        {"strip-out-data in a row", "a<b>c\r\nd\n", [](Session& s) { return runStripOutData(s, {U"<", U">"}); },
         "ac\r\nd\n"},
        {"delete-line-data", "k=1\r\nm\nk=2\r", [](Session& s) { return runDeleteRetainLineData(s, {false, false, U"=", "0"}); },
         "=1\r\nm\n=2\r"},
        // Every row is new; one with the text of an input row takes that row's break.
        {"insert-cr", "ab\r\ncd\n\nef\n", [](Session& s) { return runInsertCr(s, {{0, 2}, false}); },
         "ab\r\n c\nd \n e\nf \n"},
        {"add-row with a block of an input row's text", "a\nb\rc\n",
         [](Session& s) { return runAddRow(s, {{U"b"}, 1}); }, "a\nb\rb\rb\nc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, since the operations change the editor in place.
        BytesDoc d(c.text);
        // The last text given to the host is printed on a failure, or nothing if there was none.
        // ASSERT leaves the whole test, so the cases after a failed run are not tried; a wrong
        // result below only marks the failure and goes on.
        ASSERT_EQ(c.run(d.session), Outcome::Completed) << d.host.lastText().value_or("");
        EXPECT_EQ(d.bytes(), c.expected);
    }
}

TEST(RowWalks, ALoneSurrogateOfAUtf16TextComesBackFromTheBuiltResult)
{
    // The surrogate is added as a number because a U"" literal may not name a code point from
    // 0xD800 to 0xDFFF.
    const Line odd = Line(U"x") + Char(0xD800) + U"y";
    // The lambdas have different types, so the vector of std::function is spelled out to give them
    // a common one. The loop keeps this temporary vector alive until it ends.
    for (const auto& run : std::vector<std::function<Outcome(Session&)>>{
             [](Session& s) { return runReverseOrder(s, 1); },
             [](Session& s) { return runReverseOrder(s, 2); },
             [](Session& s) { return runSort(s, {1, false, "C"}); },
             [](Session& s) { return runMarkDuplicateLines(s, false); },
         }) {
        MemorySurface editor;
        MemorySurface sheet;
        RecordingHost host;
        Session session(editor, sheet, host);
        // The odd row stands twice, so that the duplicate marking has a pair to mark and the
        // reversals move something on both sides of the middle row.
        editor.setLines({odd, U"ab", odd});
        ASSERT_EQ(run(session), Outcome::Completed);
        // One surviving surrogate is enough to set this. The check for U+FFFD further down covers
        // the other copy, which could have been turned into the replacement character while the
        // first came through.
        bool found = false;
        for (const Line& line : editor.view())
            found = found || line.find(Char(0xD800)) != Line::npos;
        EXPECT_TRUE(found) << "the surrogate was lost";
        for (const Line& line : editor.view())
            EXPECT_EQ(line.find(Char(0xFFFD)), Line::npos);
    }
}

TEST(RowWalks, RowTagsComeBackUnchangedFromBytes)
{
    // The tags are written to bytes and decoded again before rowOfTag reads them, so the test
    // covers the trip through UTF-8 and not just the pair rowTag and rowOfTag.
    RowBuilder built(LineBreak::Lf);
    // Row numbers on both sides of 2^20, and up to 2^40 - 1, the last one before rowTag throws.
    // The shifts past 31 bits need the std::size_t cast, as a plain int 1 would overflow.
    const std::vector<std::size_t> rows = {0, 1, (1u << 20) - 1, 1u << 20, (std::size_t(1) << 39) + 5,
                                           (std::size_t(1) << 40) - 1};
    for (std::size_t r : rows)
        built.put(rowTag(r));
    built.put(U"an ordinary line");
    const Lines back = textLinesFromUtf8(built.bytes(), LineBreak::Lf).lines;
    // The extra row is the ordinary line put in last. The size is asserted first because the loop
    // indexes back by the positions in rows.
    ASSERT_EQ(back.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rowOfTag(back[i]), rows[i]);
    // A line that is not a tag must give no row at all, rather than some number a caller would
    // follow.
    EXPECT_EQ(rowOfTag(back.back()), std::nullopt);
    // The first number out of range is refused with an exception instead of being cut down to a
    // tag that names another row.
    EXPECT_THROW(rowTag(std::size_t(1) << 40), std::length_error);
}

namespace {

// Every walk over the rows of a view, as bytes, for one text.
std::vector<std::pair<std::string, std::string>> walkResults(const RowView& rows)
{
    std::vector<std::pair<std::string, std::string>> out;
    // Gives each walk an empty builder of its own and files the bytes under the name. A walk that
    // returns false fails the test but still adds its entry, so the lists of two views stay in
    // step and can be compared by index.
    const auto add = [&](const std::string& name, const std::function<bool(RowBuilder&)>& walk) {
        RowBuilder result(LineBreak::Lf);
        EXPECT_TRUE(walk(result)) << name;
        out.emplace_back(name, result.bytes());
    };
    // Two locales, two start columns and two directions make eight sorts, each with its settings
    // in its name so that a difference can be traced to one of them.
    for (const char* locale : {"C", "en_US"}) {
        for (long long column : {1, 3}) {
            for (bool descending : {false, true}) {
                const std::string name = std::string("sort ") + locale + " " + std::to_string(column) +
                                         (descending ? " descending" : "");
                // Sorting yields only row numbers, unlike the other walks, which write their rows
                // themselves. The rows are therefore copied from the same view in that order,
                // which also tests copying from it.
                add(name, [&](RowBuilder& result) {
                    std::vector<std::uint32_t> order;
                    if (!sortOrder(rows, {column, descending, locale}, order))
                        return false;
                    for (std::uint32_t r : order)
                        result.copy(rows, r);
                    return true;
                });
            }
        }
    }
    for (bool squeeze : {false, true})
        add(std::string("mark duplicates") + (squeeze ? " squeezed" : ""),
            [&](RowBuilder& result) { return markDuplicateRows(rows, squeeze, result); });
    for (long long column : {1, 2})
        add("reverse " + std::to_string(column), [&](RowBuilder& result) { return reverseRows(rows, column, result); });
    add("replicate", [&](RowBuilder& result) { return replicateRows(rows, 2, result); });
    add("strip out", [&](RowBuilder& result) { return stripOutRows(rows, U"a", U"B", result); });
    // One search text is outside ASCII and one inside, so that matches are looked for both in rows
    // a view may read as bytes and in rows it has to decode.
    add("insert lines per data",
        [&](RowBuilder& result) { return insertLinesPerDataRows(rows, {{U"X", U""}, true, {U"\u00E9", U"b"}}, result); });
    // The cut takes the joined length as an argument, and it must be measured on the same view the
    // rows are then read from.
    for (bool nearest : {false, true})
        add(std::string("insert cr") + (nearest ? " nearest" : ""), [&](RowBuilder& result) {
            return cutJoinedRows(rows, joinedRowsLength(rows), 5, nearest, result);
        });
    return out;
}

void expectSameWalks(const RowView& view, const RowView& lines)
{
    const auto a = walkResults(view);
    const auto b = walkResults(lines);
    // Asserted before the loop, which uses the index of one list in the other.
    ASSERT_EQ(a.size(), b.size());
    // Comparing inside EXPECT_TRUE reports just the name of the walk; EXPECT_EQ would print both
    // results, hundreds of rows long.
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].second == b[i].second) << a[i].first << " differs";
}

}  // namespace

TEST(RowWalks, RowsReadAsBytesGiveTheResultOfTheDecodedLines)
{
    // ASCII rows are read as bytes where the view holds them; the others are decoded.
    const std::vector<std::string> pieces = {"a", "B", "b", " ", "  ", "\t", "1", "\xC3\xA9", "\xC3\x89", "\xE2\x82\xAC",
                                             "\xF0\x9F\x98\x80"};
    // One generator serves all the texts below, so changing what is drawn for one of them also
    // changes the ones after it.
    tabulex::testing::Pseudorandom random(31);
    for (bool finalBreak : {true, false}) {
        SCOPED_TRACE(finalBreak ? "with a final break" : "without a final break");
        const std::string text = tabulex::testing::randomRows(random, 300, pieces, 9, 3, finalBreak);
        {
            SCOPED_TRACE("an editor's bytes");
            const TextLines decoded = textLinesFromUtf8(text, LineBreak::Lf);
            // The final break is passed to the view of decoded lines separately, and must agree
            // with the way the text was made, or the two views would describe different texts.
            expectSameWalks(Utf8RowView(text, LineBreak::Lf), LinesRowView(decoded.lines, decoded.breaks, finalBreak));
        }
        {
            SCOPED_TRACE("the store");
            // The reading is named for the store and for the decoder alike, so neither has to find
            // the encoding from random bytes and a difference can only come from the walks or the
            // views.
            CompactText store = readCompactText(text, Reading::Utf8);
            const DecodedText decoded = decodeText(text, Reading::Utf8);
            expectSameWalks(CompactRowView(store), LinesRowView(decoded.lines, decoded.breaks, finalBreak));
        }
    }
    {
        SCOPED_TRACE("the store of a Windows-1252 text");
        // Here the characters outside ASCII are single bytes, so a store that took its rows for
        // UTF-8 would give other results than the decoded lines.
        const std::string text = tabulex::testing::randomRows(random, 300, {"a", "b", " ", "\xE9", "\xC9", "\x80", "A"},
                                                             9, 3, true);
        CompactText store = readCompactText(text, Reading::Windows1252);
        DecodedText decoded = decodeText(text, Reading::Windows1252);
        expectSameWalks(CompactRowView(store), LinesRowView(decoded.lines, decoded.breaks, true));
    }
}
