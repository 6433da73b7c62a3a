// A text streamed row by row gives the same bytes as the text decoded whole, changed and
// encoded again, whatever its encoding, breaks and the sizes of the pieces it is read in.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "core/Pseudorandom.h"
#include "core/StreamedText.h"
#include "core/Utf16Text.h"

using namespace tabulex;
using namespace std::string_literals;
using tabulex::testing::Pseudorandom;

namespace {

using Change = std::function<void(Line&, std::size_t row)>;

struct Streamed {
    std::string bytes;
    bool utf8Instead = false;
    // A Windows-1252 result that gained characters Windows-1252 lacks while holding UTF-8
    // characters: refused, as no encoding writes it faithfully.
    bool unfaithful = false;
};

// Rows added after the last one by a run (a data block longer than the text).
const Lines kAdded = {U"x", U"\u00E9y"};

void run(StreamedText& streamed, const Change& change, unsigned seed, bool add);

// Where the text comes from: a pipe (read once), or a file whose bytes can be read again.
enum class Source { Pipe, File };

// Streams `text` through `change`, read in pieces of 1 to `piece` bytes; `hold`: the output
// cannot be taken back, so nothing may go out while a refusal can still come. `add`: kAdded
// goes after the last row.
Streamed stream(const std::string& text, const Change& change, bool keeps1252, std::size_t piece, unsigned seed,
                bool hold = false, bool add = false, Source source = Source::Pipe)
{
    Pseudorandom random(seed);
    std::size_t at = 0;
    Streamed out;
    StreamedText::Options options;
    options.keepsWindows1252 = keeps1252;
    options.holdWhileRefusable = hold;
    if (source == Source::File)
        options.readAt = [&text, &random, piece](char* buffer, std::size_t size, std::uint64_t offset) {
            const std::size_t from = std::min<std::size_t>(offset, text.size());
            const std::size_t n = std::min({size, text.size() - from, 1 + random() % piece});
            std::copy_n(text.data() + from, n, buffer);
            return n;
        };
    StreamedText streamed(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min({size, text.size() - at, 1 + random() % piece});
            std::copy_n(text.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](std::string_view bytes) { out.bytes += bytes; }, std::move(options));
    try {
        run(streamed, change, seed, add);
    } catch (const UnfaithfulResult&) {
        out.unfaithful = true;
        return out;
    }
    out.utf8Instead = streamed.wroteUtf8Instead();
    return out;
}
// Rows are taken a few at a time before they are put, as a run that reads ahead does. With an
// odd seed, rows of ASCII are taken as their bytes, and go back as bytes while they stay ASCII.
void run(StreamedText& streamed, const Change& change, unsigned seed, bool add)
{
    const bool bytes = seed % 2 == 1;
    Lines taken(1 + seed % 3);
    std::vector<bool> asAscii(taken.size());
    std::size_t row = 0;
    for (bool more = true; more;) {
        std::size_t n = 0;
        for (; n < taken.size(); ++n) {
            std::string_view ascii;
            const RowStream::Taken t = bytes ? streamed.nextAscii(taken[n], ascii)
                                       : streamed.next(taken[n]) ? RowStream::Taken::Chars
                                                                 : RowStream::Taken::None;
            more = t != RowStream::Taken::None;
            if (!more)
                break;
            // The bytes stay valid only until the next row is taken.
            asAscii[n] = t == RowStream::Taken::Ascii;
            if (asAscii[n])
                taken[n].assign(ascii.begin(), ascii.end());
        }
        for (std::size_t i = 0; i < n; ++i, ++row) {
            change(taken[i], row);
            if (asAscii[i] && isAscii(LineView(taken[i]))) {
                std::string out;
                appendAscii(out, taken[i]);
                streamed.putAscii(out);
            } else {
                streamed.put(taken[i]);
            }
        }
    }
    if (add)
        for (const Line& line : kAdded)
            streamed.append(line);
    streamed.finish();
}

// The same change over the whole text.
Streamed whole(const std::string& text, const Change& change, bool add = false)
{
    DecodedText decoded = decodeText(text);
    for (std::size_t row = 0; row < decoded.lines.size(); ++row)
        change(decoded.lines[row], row);
    if (add)
        decoded.lines.insert(decoded.lines.end(), kAdded.begin(), kAdded.end());
    const TextEncoder encoder(decoded.lines, decoded.breaks, decoded.format);
    const bool utf8Instead = encoder.effectiveFormat().encoding != decoded.format.encoding;
    if (utf8Instead && holdsUtf8MultiByteSequences(decoded.lines))
        return {{}, false, true};
    return {encoder.toString(), utf8Instead, false};
}

// A random text: rows of ASCII, UTF-8 or Windows-1252 characters with mixed breaks.
std::string randomText(Pseudorandom& random, std::size_t rows, const std::vector<std::string>& pieces)
{
    static const char* const breaks[] = {"\n", "\r\n", "\r"};
    std::string text;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i)
            text += pieces[random() % pieces.size()];
        if (r + 1 < rows || random() % 2)
            text += breaks[random() % 3];
    }
    return text;
}

const std::vector<std::string> kAscii = {"a", "b", " ", "\t", "Z", "1", ",", "."};
const std::vector<std::string> kUtf8 = {"a", " ", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "b"};
const std::vector<std::string> kWindows1252 = {"a", " ", "\xE9", "\x80", "\xC3\xA9", "b"};

// Changes that a per-row command makes: nothing, a cut, a character put in, a row emptied.
const std::vector<std::pair<const char*, Change>> kChanges = {
    {"nothing", [](Line&, std::size_t) {}},
    {"cut", [](Line& l, std::size_t) { l.erase(0, std::min<std::size_t>(2, l.size())); }},
    {"e acute", [](Line& l, std::size_t row) { if (row % 3 == 1) l.insert(0, U"\u00E9"); }},
    {"arrow", [](Line& l, std::size_t row) { if (row % 5 == 4) l.append(U"\u2192"); }},
    {"empty", [](Line& l, std::size_t row) { if (row % 2) l.clear(); }},
};

void expectSame(const std::string& text, unsigned seed)
{
    for (const auto& [name, change] : kChanges) {
        for (bool add : {false, true}) {
            SCOPED_TRACE(std::string(name) + (add ? ", rows added" : ""));
            const Streamed expected = whole(text, change, add);
            for (bool keeps1252 : {false, true}) {
                // Only a change that puts in no character outside Windows-1252 may say so.
                if (keeps1252 && std::string_view(name) == "arrow")
                    continue;
                for (std::size_t piece : {1, 3, 64, 100000}) {
                    for (bool hold : {false, true}) {
                        const Source source = (piece + hold + seed) % 2 ? Source::File : Source::Pipe;
                        const Streamed got = stream(text, change, keeps1252, piece, seed, hold, add, source);
                        EXPECT_EQ(got.unfaithful, expected.unfaithful);
                        // Streamed into a file, a refused run may have written some rows: the
                        // file is dropped. Where the output cannot be taken back, nothing went out.
                        if (!got.unfaithful || hold) {
                            EXPECT_EQ(got.bytes, expected.bytes)
                                << "pieces up to " << piece << ", keeps " << keeps1252 << ", hold " << hold;
                        }
                        EXPECT_EQ(got.utf8Instead, expected.utf8Instead);
                    }
                }
            }
        }
    }
}

// An input that repeats `pattern` for `limit` bytes, counting the bytes read.
StreamedText::Reader repeating(std::string pattern, std::size_t limit, std::size_t& read)
{
    return [pattern, limit, &read](char* buffer, std::size_t size) {
        size = std::min(size, limit - read);
        for (std::size_t i = 0; i < size; ++i)
            buffer[i] = pattern[(read + i) % pattern.size()];
        read += size;
        return size;
    };
}

}  // namespace

TEST(StreamedText, GivesTheBytesOfTheWholeTextChanged)
{
    Pseudorandom random(7);
    for (unsigned i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const std::size_t rows = random() % 40;
        std::string ascii = randomText(random, rows, kAscii);
        std::string utf8 = randomText(random, rows, kUtf8);
        std::string windows1252 = randomText(random, rows, kWindows1252);
        // Windows-1252 that shows itself only in its last row, after rows that are valid UTF-8.
        std::string late = utf8 + "\n\xE9t\xE9";
        for (const std::string* text : {&ascii, &utf8, &windows1252, &late}) {
            expectSame(*text, i);
            expectSame(std::string(kUtf8ByteOrderMark) + *text, i);
        }
    }
}

TEST(StreamedText, EdgeTextsGiveTheBytesOfTheWholeTextChanged)
{
    const std::string texts[] = {
        "", "\n", "\r", "\r\n", "\r\r\n\n", "a", "a\r", "a\r\n", "\xEF\xBB\xBF", "\xEF\xBB\xBF\n", "\xEF\xBB",
        "\xEF\xBB\xBF\xE9\n", "\xFF", "\xFF\xFE", "\xFF\xFE" "a", "\xFE\xFF\0a\0\n"s,
        tabulex::testing::utf16le(u"ab\r\nc\u00E9\nd"), tabulex::testing::utf16be(u"ab\rc\u20AC"),
        "\xC3", "ab\xC3\n\xA9",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        expectSame(text, 1);
    }
}

TEST(StreamedText, AsciiRowsGoOutBeforeTheInputEnds)
{
    // An endless input: the first rows must be written while it is still being read.
    std::size_t read = 0;
    std::string out;
    StreamedText streamed(repeating("abcdef\n", static_cast<std::size_t>(-1), read),
                          [&](std::string_view bytes) { out += bytes; }, true);
    Line line;
    while (out.empty() && streamed.next(line)) {
        line.erase(1, 2);
        streamed.put(line);
    }
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.substr(0, 15), "adef\nadef\nadef\n");
    EXPECT_LT(read, std::size_t(1) << 20);
}

// A row of ASCII put back as the very bytes it was taken as, where putting it must first decide
// the encoding (reading ahead, which moves the input the bytes lie in), still goes out as it was.
TEST(StreamedText, ARowPutBackAsTheBytesTakenSurvivesTheReadAheadOfTheDecision)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "row " + std::to_string(i) + "\n";
    text += "\xE9t\xE9\n";
    std::size_t at = 0;
    std::string out;
    StreamedText::Options options;
    options.holdWhileRefusable = true;  // and the run may put in what Windows-1252 lacks
    StreamedText streamed(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min({size, text.size() - at, std::size_t(4096)});
            std::copy_n(text.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](std::string_view bytes) { out += bytes; }, options);
    Line line;
    for (;;) {
        std::string_view ascii;
        const RowStream::Taken taken = streamed.nextAscii(line, ascii);
        if (taken == RowStream::Taken::None)
            break;
        if (taken == RowStream::Taken::Ascii)
            streamed.putAscii(ascii);
        else
            streamed.put(line);
    }
    streamed.finish();
    EXPECT_EQ(out, text);
}

TEST(StreamedText, AWindows1252TextIsNotHeldBackWhenItsResultStaysInWindows1252)
{
    // A Windows-1252 text shows itself in its first row; after that only the run's characters
    // can hold the result back.
    for (bool keeps1252 : {true, false}) {
        std::size_t read = 0;
        std::string out;
        StreamedText streamed(repeating("\xE9t\xE9\n", std::size_t(4) << 20, read),
                              [&](std::string_view bytes) { out += bytes; }, keeps1252);
        Line line;
        while (out.empty() && streamed.next(line))
            streamed.put(line);
        if (keeps1252) {
            EXPECT_LT(read, std::size_t(1) << 20);
            EXPECT_EQ(out.substr(0, 8), "\xE9t\xE9\n\xE9t\xE9\n");
        } else {
            EXPECT_TRUE(out.empty());
        }
    }
}

namespace {

using Dropped = std::function<bool(std::size_t row)>;

// The rows of the whole text that `dropped` spares, each with its own break; the text keeps
// its final break or its lack of one.
std::string wholeDropping(const std::string& text, const Dropped& dropped)
{
    const DecodedText decoded = decodeText(text);
    Lines kept;
    std::vector<LineBreak> kinds;
    for (std::size_t row = 0; row < decoded.lines.size(); ++row) {
        if (!dropped(row)) {
            kept.push_back(decoded.lines[row]);
            kinds.push_back(decoded.breaks.at(row));
        }
    }
    const LineBreaks breaks = LineBreaks::fromKinds(std::move(kinds), decoded.breaks.common());
    return TextEncoder(kept, breaks, decoded.format).toString();
}

// The same through the stream, `ahead` rows taken before the first of them is put or dropped.
std::string streamDropping(const std::string& text, const Dropped& dropped, std::size_t ahead, bool bytes)
{
    std::size_t at = 0;
    std::string out;
    StreamedText streamed(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min({size, text.size() - at, std::size_t(5)});
            std::copy_n(text.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](std::string_view piece) { out += piece; }, true);
    std::deque<std::pair<Line, bool>> taken;  // a row, and whether it was taken as ASCII bytes
    std::size_t row = 0;
    const auto settle = [&] {
        if (dropped(row++))
            streamed.drop();
        else if (taken.front().second)
            streamed.putAscii(toUtf8(taken.front().first));
        else
            streamed.put(taken.front().first);
        taken.pop_front();
    };
    for (;;) {
        Line line;
        std::string_view ascii;
        const RowStream::Taken t = bytes ? streamed.nextAscii(line, ascii)
                                   : streamed.next(line) ? RowStream::Taken::Chars
                                                         : RowStream::Taken::None;
        if (t == RowStream::Taken::None)
            break;
        if (t == RowStream::Taken::Ascii)
            line.assign(ascii.begin(), ascii.end());
        taken.emplace_back(std::move(line), t == RowStream::Taken::Ascii);
        if (taken.size() > ahead)
            settle();
    }
    while (!taken.empty())
        settle();
    streamed.finish();
    return out;
}

}  // namespace

TEST(StreamedText, DroppedRowsLeaveTheBytesOfTheWholeTextWithoutThem)
{
    Pseudorandom random(11);
    std::vector<std::string> texts = {
        "", "a", "a\n", "a\r\nb", "a\r\nb\n", "a\rb\r\n\n", "\xEF\xBB\xBF" "a\nb", "\xE9\r\nb\nc",
        "a\xC3\xA9\nb\r\nc", tabulex::testing::utf16le(u"a\r\nb\nc"), tabulex::testing::utf16be(u"a\rb\r\nc\r\n"),
    };
    for (int i = 0; i < 6; ++i) {
        texts.push_back(randomText(random, random() % 30, kAscii));
        texts.push_back(randomText(random, random() % 30, kWindows1252));
    }
    const std::vector<std::pair<const char*, Dropped>> drops = {
        {"none", [](std::size_t) { return false; }},
        {"all", [](std::size_t) { return true; }},
        {"first", [](std::size_t row) { return row == 0; }},
        {"all but the first", [](std::size_t row) { return row > 0; }},
        {"odd", [](std::size_t row) { return row % 2 == 1; }},
        {"even", [](std::size_t row) { return row % 2 == 0; }},
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        for (const auto& [name, dropped] : drops) {
            SCOPED_TRACE(name);
            const std::string expected = wholeDropping(text, dropped);
            for (std::size_t ahead : {0, 1, 3})
                for (bool bytes : {false, true})
                    EXPECT_EQ(streamDropping(text, dropped, ahead, bytes), expected) << ahead << " ahead, bytes " << bytes;
        }
    }
}

namespace {

// A repeating input that is also a file: readAt gives the same bytes at any offset.
StreamedText::ReadAt repeatingAt(std::string pattern, std::size_t limit)
{
    return [pattern, limit](char* buffer, std::size_t size, std::uint64_t offset) {
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, limit > offset ? limit - offset : 0));
        for (std::size_t i = 0; i < size; ++i)
            buffer[i] = pattern[(offset + i) % pattern.size()];
        return size;
    };
}

// Streams rows of `pattern` (repeated for `limit` bytes, then `tail`) unchanged, each row going
// out as soon as it is put: how many bytes had been read when the first row came out, the
// output, and the exception that ended the run, if any.
struct FirstRow {
    std::size_t readBefore = 0;
    std::string out;
    std::optional<NotUtf8Text> error;
};
FirstRow streamRows(const std::string& pattern, std::size_t limit, const std::string& tail,
                    StreamedText::Options options)
{
    FirstRow result;
    std::size_t read = 0;
    bool first = true;
    const std::string text = [&] {
        std::string all;
        while (all.size() < limit)
            all += pattern;
        return all + tail;
    }();
    if (options.readAt)
        options.readAt = [&text](char* buffer, std::size_t size, std::uint64_t offset) {
            const std::size_t from = std::min<std::size_t>(offset, text.size());
            const std::size_t n = std::min(size, text.size() - from);
            std::copy_n(text.data() + from, n, buffer);
            return n;
        };
    options.flushEachRow = true;
    StreamedText streamed(
        [&](char* buffer, std::size_t size) {
            const std::size_t n = std::min(size, text.size() - read);
            std::copy_n(text.data() + read, n, buffer);
            read += n;
            return n;
        },
        [&](std::string_view bytes) {
            if (first)
                result.readBefore = read;
            first = false;
            result.out += bytes;
        },
        std::move(options));
    try {
        Line line;
        while (streamed.next(line))
            streamed.put(line);
        streamed.finish();
    } catch (const NotUtf8Text& e) {
        result.error = e;
    }
    return result;
}

}  // namespace

TEST(StreamedText, AUtf8TextWithANonAsciiFirstRowGoesOutAtOnceWhereNothingMustWait)
{
    // 8 MB of UTF-8 rows, the first one with a character beyond ASCII: from a file (the rest is
    // checked where it lies), declared UTF-8, and for a run whose bytes are the same under
    // either reading, the first row goes out after a block or two has been read.
    const std::string pattern = "caf\xC3\xA9 line\n";
    const std::size_t size = std::size_t(8) << 20;
    StreamedText::Options file;
    file.readAt = repeatingAt(pattern, size);
    StreamedText::Options declared;
    declared.reading = Reading::Utf8;
    StreamedText::Options either;
    either.sameBytesEitherReading = true;
    either.keepsWindows1252 = true;
    for (const StreamedText::Options& options : {file, declared, either}) {
        const FirstRow got = streamRows(pattern, size, "", options);
        EXPECT_FALSE(got.error);
        EXPECT_LE(got.readBefore, std::size_t(1) << 18);
        EXPECT_EQ(got.out.substr(0, 2 * pattern.size()), pattern + pattern);
        EXPECT_EQ(got.out.size(), (size + pattern.size() - 1) / pattern.size() * pattern.size());
    }
    // From a pipe, the reading holds back no more than its limit.
    StreamedText::Options pipe;
    pipe.holdBack = std::size_t(1) << 20;
    const FirstRow got = streamRows(pattern, size, "", pipe);
    EXPECT_FALSE(got.error);
    EXPECT_GE(got.readBefore, pipe.holdBack - (std::size_t(1) << 17));
    EXPECT_LE(got.readBefore, pipe.holdBack + pattern.size());
    EXPECT_EQ(got.out.substr(0, pattern.size()), pattern);
}

TEST(StreamedText, ASequenceThatIsNotUtf8AfterTheHoldBackEndsTheRunNamingItsRow)
{
    // UTF-8 rows beyond the hold-back, then a Windows-1252 byte: a pipe has taken the text as
    // UTF-8 by then; a file is checked to its end and read as Windows-1252, as the whole text is.
    const std::string pattern = "\xC3\xA9t\xC3\xA9\n";  // 6 bytes a row
    const std::size_t size = std::size_t(3) << 20;
    const std::string tail = "ok\r\nd\xE9j\xE0\nend";
    const std::size_t badRow = (size + pattern.size() - 1) / pattern.size() + 2;
    StreamedText::Options pipe;
    pipe.holdBack = std::size_t(1) << 20;
    const FirstRow fromPipe = streamRows(pattern, size, tail, pipe);
    ASSERT_TRUE(fromPipe.error);
    EXPECT_EQ(fromPipe.error->row, badRow);
    EXPECT_EQ(fromPipe.error->basis, NotUtf8Text::Basis::TakenAfterHoldBack);

    StreamedText::Options file = pipe;
    file.readAt = repeatingAt(pattern, 1);  // replaced by the text itself
    const FirstRow fromFile = streamRows(pattern, size, tail, file);
    EXPECT_FALSE(fromFile.error);
    std::string text;
    while (text.size() < size)
        text += pattern;
    text += tail;
    EXPECT_TRUE(fromFile.out == text);

    // Declared UTF-8, the same text ends at the same row, whatever came before.
    StreamedText::Options declared;
    declared.reading = Reading::Utf8;
    const FirstRow fromDeclared = streamRows(pattern, size, tail, declared);
    ASSERT_TRUE(fromDeclared.error);
    EXPECT_EQ(fromDeclared.error->row, badRow);
    EXPECT_EQ(fromDeclared.error->basis, NotUtf8Text::Basis::Declared);
}

TEST(StreamedText, ADeclaredEncodingReadsTheBytesSo)
{
    // Declared Windows-1252, valid UTF-8 is a byte a character, and a UTF-16 byte order mark two
    // characters; declared UTF-8, a text that is not ends at its first row that is not.
    const struct {
        Reading reading;
        std::string text;
        std::string expected;  // the first character of each row cut
        std::size_t badRow = 0;
    } cases[] = {
        {Reading::Windows1252, "\xC3\xA9t\xC3\xA9\nab", "\xA9t\xC3\xA9\nb"},
        {Reading::Windows1252, "\xFF\xFE" "a\0b\0"s, "\xFE" "a\0b\0"s},
        {Reading::Windows1252, "\xEF\xBB\xBF\xC3\xA9\r\n", "\xEF\xBB\xBF\xA9\r\n"},
        {Reading::Utf8, "\xEF\xBB\xBF\xC3\xA9t\r\n\xE2\x82\xACx", "\xEF\xBB\xBFt\r\nx"},
        {Reading::Utf8, "ab\ncd\r\n\xC3\xA9\n\xE9\n", "", 4},
        {Reading::Utf8, "\xFF\xFE" "a\0b\0"s, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (std::size_t piece : {1, 5, 1000}) {
            std::size_t at = 0;
            std::string out;
            StreamedText::Options options;
            options.reading = c.reading;
            StreamedText streamed(
                [&](char* buffer, std::size_t size) {
                    const std::size_t n = std::min({size, c.text.size() - at, piece});
                    std::copy_n(c.text.data() + at, n, buffer);
                    at += n;
                    return n;
                },
                [&](std::string_view bytes) { out += bytes; }, options);
            try {
                Line line;
                while (streamed.next(line)) {
                    line.erase(0, 1);
                    streamed.put(line);
                }
                streamed.finish();
                EXPECT_EQ(c.badRow, 0u);
                EXPECT_TRUE(out == c.expected) << ::testing::PrintToString(out);
            } catch (const NotUtf8Text& e) {
                EXPECT_EQ(e.row, c.badRow);
            }
        }
    }
}

TEST(StreamedText, WhatIsReadyGoesOutBeforeAReadThatWouldWait)
{
    // The input gives one row, then would wait: that row goes out with its break before the
    // next read. A run that may drop rows keeps the break back (the rows after it may all be
    // dropped, and the text may end without a break).
    for (bool drops : {false, true}) {
        SCOPED_TRACE(drops);
        const std::vector<std::string> pieces = {"first\r\n", "second\n", "third"};
        std::size_t next = 0;
        std::string out;
        std::vector<std::string> outBeforeRead;
        StreamedText::Options options;
        options.keepsWindows1252 = true;
        options.inputWaits = [] { return true; };
        StreamedText streamed(
            [&](char* buffer, std::size_t size) {
                outBeforeRead.push_back(out);
                if (next == pieces.size())
                    return std::size_t(0);
                const std::string& piece = pieces[next++];
                EXPECT_LE(piece.size(), size);
                std::copy(piece.begin(), piece.end(), buffer);
                return piece.size();
            },
            [&](std::string_view bytes) { out += bytes; }, options);
        if (drops)
            streamed.expectDrops();
        Line line;
        for (std::size_t row = 0; streamed.next(line); ++row) {
            if (drops && row == 2)
                streamed.drop();
            else
                streamed.put(line);
        }
        streamed.finish();
        ASSERT_GE(outBeforeRead.size(), 3u);
        EXPECT_EQ(outBeforeRead[1], drops ? "first" : "first\r\n");
        EXPECT_EQ(outBeforeRead[2], drops ? "first\r\nsecond" : "first\r\nsecond\n");
        EXPECT_EQ(out, drops ? "first\r\nsecond" : "first\r\nsecond\nthird");
    }
}
