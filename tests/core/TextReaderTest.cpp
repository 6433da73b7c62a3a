#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/ChunkedWriter.h"
#include "core/Text.h"

using namespace tabulex;

namespace {

using Kind = TextReader::RowKind;

struct Row {
    std::string bytes;
    std::size_t begin;
    Kind kind;
    bool operator==(const Row&) const = default;
};

struct Collect : TextReader::Rows {
    void row(std::string_view bytes, std::size_t begin, Kind kind) override
    {
        rows.push_back({std::string(bytes), begin, kind});
    }
    std::vector<Row> rows;
};

struct Read {
    std::vector<Row> rows;
    LineBreaks breaks;
    bool finalBreak, bom, windows1252;
};

Read finishRead(TextReader& reader, Collect& rows, const LineBreaks& breaks)
{
    return {rows.rows, breaks, reader.finalBreak(), reader.byteOrderMark(), reader.windows1252()};
}

// Fed in pieces of `piece` bytes, the reader gathering rows cut between them.
Read readGathered(const std::string& text, std::size_t piece, Reading reading = Reading::Auto)
{
    TextReader reader(reading);
    Collect rows;
    for (std::size_t i = 0; i < text.size(); i += piece)
        reader.feed(std::string_view(text).substr(i, piece), rows);
    const LineBreaks breaks = reader.finish(rows);
    // Gathered rows have no place in a buffer of the caller's.
    for (Row& r : rows.rows)
        r.begin = 0;
    return finishRead(reader, rows, breaks);
}

// Fed a buffer that grows by `piece` bytes, the caller holding every byte.
Read readHeld(const std::string& text, std::size_t piece, Reading reading = Reading::Auto)
{
    TextReader reader(reading);
    Collect rows;
    for (std::size_t i = 0; i < text.size(); i += piece)
        reader.feedHeld(std::string_view(text).substr(0, std::min(text.size(), i + piece)), rows);
    const LineBreaks breaks = reader.finishHeld(text, rows);
    return finishRead(reader, rows, breaks);
}

}  // namespace

// Every way of feeding gives the same rows, kinds, breaks and format; held rows point into the
// caller's buffer, after a byte order mark.
TEST(TextReader, RowsKindsAndBreaksDoNotDependOnThePieces)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<Row> rows;  // with their places in the text
        bool finalBreak, bom, windows1252;
        LineBreak common;
        std::vector<LineBreak> breaks;  // each row's own, when they differ
    };
    const Case cases[] = {
        {"empty", "", {}, true, false, false, LineBreak::CrLf, {}},
        {"one row without a break", "abc", {{"abc", 0, Kind::Ascii}}, false, false, false, LineBreak::CrLf, {}},
        {"CR LF cut between pieces and a last CR", "a\r\nb\r", {{"a", 0, Kind::Ascii}, {"b", 3, Kind::Ascii}},
         true, false, false, LineBreak::CrLf, {LineBreak::CrLf, LineBreak::Cr}},
        {"byte order mark and UTF-8", "\xEF\xBB\xBF\xC3\xA9\nx\n",
         {{"\xC3\xA9", 3, Kind::Utf8}, {"x", 6, Kind::Ascii}}, true, true, false, LineBreak::Lf, {}},
        {"a stray byte makes the text Windows-1252 from there on, the rows before it as they were",
         "\xC3\xA9\n\xE9\r\n\xC3\xA9\n",
         {{"\xC3\xA9", 0, Kind::Utf8}, {"\xE9", 3, Kind::Windows1252}, {"\xC3\xA9", 6, Kind::Windows1252}},
         true, false, true, LineBreak::Lf, {LineBreak::Lf, LineBreak::CrLf}},
        {"the most common break wins", "a\rb\nc\n", {{"a", 0, Kind::Ascii},
         {"b", 2, Kind::Ascii}, {"c", 4, Kind::Ascii}}, true, false, false, LineBreak::Lf, {LineBreak::Cr}},
    };
    for (const Case& c : cases) {
        for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(1000)}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const LineBreaks expected =
                c.breaks.empty() ? LineBreaks(c.common) : LineBreaks::fromKinds(c.breaks, c.common);
            const Read held = readHeld(c.text, piece);
            EXPECT_EQ(held.rows, c.rows);
            EXPECT_EQ(held.breaks, expected);
            EXPECT_EQ(held.finalBreak, c.finalBreak);
            EXPECT_EQ(held.bom, c.bom);
            EXPECT_EQ(held.windows1252, c.windows1252);
            Read gathered = readGathered(c.text, piece);
            std::vector<Row> placeless = c.rows;
            for (Row& r : placeless)
                r.begin = 0;
            EXPECT_EQ(gathered.rows, placeless);
            EXPECT_EQ(gathered.breaks, expected);
            EXPECT_EQ(gathered.finalBreak, c.finalBreak);
            EXPECT_EQ(gathered.bom, c.bom);
            EXPECT_EQ(gathered.windows1252, c.windows1252);
        }
    }
}

TEST(TextReader, UnderADeclaredEncoding)
{
    // Declared Windows-1252: no row is taken as UTF-8 and no UTF-16 byte order mark is looked for.
    const Read w = readHeld("\xFF\xFE\xC3\xA9\n", 2, Reading::Windows1252);
    ASSERT_EQ(w.rows.size(), 1u);
    EXPECT_EQ(w.rows[0].kind, Kind::Windows1252);
    EXPECT_TRUE(w.windows1252);
    // Declared UTF-8: the first row that is not stops the reading, naming its row.
    for (std::size_t piece : {std::size_t(1), std::size_t(100)}) {
        try {
            readGathered("a\n\xC3\xA9\nb\xE9\n", piece, Reading::Utf8);
            ADD_FAILURE() << "a row that is not UTF-8 was read";
        } catch (const NotUtf8Text& e) {
            EXPECT_EQ(e.row, 3u);
            EXPECT_EQ(e.basis, NotUtf8Text::Basis::Declared);
        }
    }
}

TEST(TextReader, LeavesTheBytesOfAUtf16TextToTheCaller)
{
    TextReader reader;
    Collect rows;
    reader.feed("\xFF", rows);
    reader.feed(std::string_view("\xFE" "a\0\n\0", 5), rows);
    EXPECT_EQ(reader.utf16(), 1);
    EXPECT_TRUE(rows.rows.empty());
    EXPECT_EQ(reader.utf16Bytes(), std::string("\xFF\xFE" "a\0\n\0", 6));
    // Odd in length, it is read as any other text after all.
    reader.feed("x", rows);
    reader.notUtf16(rows);
    reader.finish(rows);
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0].bytes, std::string("\xFF\xFE" "a\0", 4));
    EXPECT_EQ(rows.rows[0].kind, Kind::Windows1252);
}

namespace {

// A caller that reads a row at a time, as a stream does: its buffer grows by `piece` bytes
// when the reader needs more, and drops what the rows taken no longer need. At the first row
// beyond ASCII the reading waits; `decide` is then asked (with the rows taken so far) and its
// answer told to the reader.
struct OneByOne {
    std::vector<Row> rows;  // `begin` counted from the start of the text
    std::size_t asked = 0;  // how many rows had been taken when the decision was asked for
    bool bom = false;
    LineBreak common = LineBreak::CrLf;
    bool mixed = false;
    std::vector<bool> hadBreak;
};
OneByOne readOneByOne(const std::string& text, std::size_t piece, Reading reading,
                      const std::function<std::pair<bool, NotUtf8Text::Basis>()>& decide)
{
    TextReader reader(reading);
    reader.decideOutside();
    Collect rows;
    OneByOne out;
    std::string buffer;
    std::size_t fed = 0, dropped = 0;
    for (;;) {
        const std::size_t before = rows.rows.size();
        if (reader.nextHeld(buffer, fed == text.size(), rows)) {
            Row& r = rows.rows.back();
            EXPECT_EQ(rows.rows.size(), before + 1) << "one row at a time";
            // A held row points into the caller's buffer.
            EXPECT_EQ(std::string_view(buffer).substr(r.begin, r.bytes.size()), r.bytes);
            r.begin += dropped;
            out.hadBreak.push_back(reader.rowBreak().has_value());
            EXPECT_EQ(reader.finalBreak(), reader.rowBreak().has_value());
            continue;
        }
        if (reader.awaitsDecision()) {
            out.asked = rows.rows.size();
            const auto [windows1252, basis] = decide();
            reader.decide(windows1252, basis);
            EXPECT_TRUE(reader.decided());
            continue;
        }
        if (fed == text.size())
            break;
        // The rows taken are done with.
        const std::size_t done = reader.heldRowStart();
        buffer.erase(0, done);
        reader.dropHeld(done);
        dropped += done;
        buffer += text.substr(fed, piece);
        fed = std::min(text.size(), fed + piece);
    }
    out.rows = rows.rows;
    out.bom = reader.byteOrderMark();
    const LineBreaks breaks = reader.finishHeld(buffer, rows);
    EXPECT_EQ(rows.rows.size(), out.rows.size());
    out.common = breaks.common();
    out.mixed = breaks.mixed();
    return out;
}

}  // namespace

// A reader whose caller decides the encoding stops before the first row beyond ASCII until it is
// told, and then reads that row as it was told; every row comes alone, with its break.
TEST(TextReader, WaitsForItsCallerToDecideTheEncoding)
{
    const std::string text = "\xEF\xBB\xBF" "a\r\n\xC3\xA9\rb\xE9\nc";
    for (std::size_t piece : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(1000)}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const OneByOne w = readOneByOne(text, piece, Reading::Auto, [] {
            return std::pair(true, NotUtf8Text::Basis::Declared);
        });
        const std::vector<Row> asWindows1252 = {
            {"a", 3, Kind::Ascii}, {"\xC3\xA9", 6, Kind::Windows1252}, {"b\xE9", 9, Kind::Windows1252},
            {"c", 12, Kind::Windows1252}};
        EXPECT_EQ(w.rows, asWindows1252);
        EXPECT_EQ(w.asked, 1u);
        EXPECT_TRUE(w.bom);
        EXPECT_EQ(w.hadBreak, (std::vector<bool>{true, true, true, false}));
        // Told UTF-8, the row that is not throws on the basis it was told.
        try {
            readOneByOne(text, piece, Reading::Auto, [] {
                return std::pair(false, NotUtf8Text::Basis::TakenAfterHoldBack);
            });
            ADD_FAILURE() << "a row that is not UTF-8 was read";
        } catch (const NotUtf8Text& e) {
            EXPECT_EQ(e.row, 3u);
            EXPECT_EQ(e.basis, NotUtf8Text::Basis::TakenAfterHoldBack);
        }
    }
    // A declared encoding, or a text of ASCII alone, never waits.
    const auto never = []() -> std::pair<bool, NotUtf8Text::Basis> {
        ADD_FAILURE() << "asked for a decision";
        return {false, NotUtf8Text::Basis::Declared};
    };
    const OneByOne declared = readOneByOne("\xC3\xA9\n\xE9\n", 3, Reading::Windows1252, never);
    EXPECT_EQ(declared.rows, (std::vector<Row>{{"\xC3\xA9", 0, Kind::Windows1252}, {"\xE9", 3, Kind::Windows1252}}));
    const OneByOne ascii = readOneByOne("a\nb\r\n", 1, Reading::Auto, never);
    EXPECT_EQ(ascii.rows, (std::vector<Row>{{"a", 0, Kind::Ascii}, {"b", 2, Kind::Ascii}}));
}

// Rows that pass through keep no record of their breaks, which would grow with the text: only
// the tally, for the most common one.
TEST(TextReader, KeepsOnlyTheTallyOfTheBreaksOfRowsThatPassThrough)
{
    const OneByOne r = readOneByOne("a\rb\nc\nd\r\n", 3, Reading::Auto, [] {
        return std::pair(false, NotUtf8Text::Basis::Declared);
    });
    EXPECT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.common, LineBreak::Lf);
    EXPECT_FALSE(r.mixed);
}

TEST(ChunkedWriter, GathersShortPiecesAndPassesLongOnesAsTheyAre)
{
    std::vector<std::string_view> calls;
    std::string written;
    auto sink = [&](std::string_view piece) {
        calls.push_back(piece);
        written += piece;
    };
    const std::string longPiece(100, 'L');
    std::string expected;
    {
        ChunkedWriter writer(sink, 16);
        for (int i = 0; i < 10; ++i) {
            writer.put("abc");
            expected += "abc";
        }
        writer.put(longPiece);
        expected += longPiece;
        writer.buffer() += "tail";
        expected += "tail";
        writer.flushIfFull();
        writer.flush();
    }
    EXPECT_EQ(written, expected);
    // Ten short pieces went out in blocks of at most 16 bytes, the long one without a copy.
    const auto longCall = std::find_if(calls.begin(), calls.end(),
                                       [&](std::string_view c) { return c.data() == longPiece.data(); });
    ASSERT_NE(longCall, calls.end());
    EXPECT_EQ(longCall->size(), longPiece.size());
    EXPECT_LE(calls.size(), 5u);
    for (std::string_view c : calls)
        if (c.data() != longPiece.data())
            EXPECT_LE(c.size(), 16u);
}

// Held, nothing goes out, not even a long piece; once the hold ends, the next flush sends it all
// in its order.
TEST(ChunkedWriter, HeldSendsNothingUntilTheHoldEnds)
{
    std::string written;
    int calls = 0;
    auto sink = [&](std::string_view piece) {
        ++calls;
        written += piece;
    };
    ChunkedWriter writer(sink, 16);
    writer.put("ab");
    writer.hold(true);
    const std::string longPiece(100, 'L');
    writer.put(longPiece);
    writer.buffer() += std::string(40, 'x');
    writer.flushIfFull();
    writer.flush();
    EXPECT_EQ(calls, 0);
    writer.hold(false);
    writer.flush();
    EXPECT_EQ(written, "ab" + longPiece + std::string(40, 'x'));
}
