#include <gtest/gtest.h>

#include "Fixture.h"
#include "core/CompactText.h"
#include "core/OperationRunner.h"
#include "core/RowView.h"

using namespace tabulex;
using tabulex::testing::SessionFixture;

namespace {

// Every row of a view with its break, and the final break, as one string to compare.
std::string describe(const RowView& view)
{
    std::string out;
    for (std::size_t i = 0; i < view.rowCount(); ++i) {
        appendUtf8(out, view.row(i));
        std::string utf8;
        view.appendUtf8(i, utf8);
        EXPECT_EQ(utf8, toUtf8(view.row(i))) << "row " << i;
        out += "<";
        out += lineBreakBytes(view.breakAt(i));
        out += ">";
    }
    out += view.finalBreak() ? "|final" : "|open";
    return out;
}

// UTF-8 texts in an editor's form; the compact store and decoded lines must read them alike.
const char* const kTexts[] = {
    "",
    "a\r\nb\r\n",
    "a\nb",
    "a\rb\r\n\nc\n",      // a lone CR, a CR LF, an LF: mixed
    "x\r\n\r\n",          // an empty row with a break
    "caf\xC3\xA9\n\xE2\x86\x92 \xF0\x9F\x98\x80",  // beyond ASCII, no final break
    "\n\n\n",
};

}  // namespace

TEST(RowView, EveryStoreShowsTheSameRows)
{
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        const Utf8RowView bytes(text, LineBreak::Lf);
        const CompactText store = readCompactText(text);
        const CompactRowView compact(store);
        const DecodedText decoded = decodeText(text);
        const LinesRowView lines(decoded.lines, decoded.breaks, decoded.format.finalBreak);
        EXPECT_EQ(describe(bytes), describe(compact));
        EXPECT_EQ(describe(bytes), describe(lines));
    }
}

TEST(RowView, AsciiBytesOnlyForAsciiRowsAndWindows1252CopiedAsUtf8)
{
    const CompactText store = readCompactText("plain\ncaf\xE9\n");  // not UTF-8: Windows-1252
    const CompactRowView view(store);
    ASSERT_EQ(view.rowCount(), 2u);
    EXPECT_EQ(view.asciiBytes(0).value_or("?"), "plain");
    EXPECT_FALSE(view.asciiBytes(1));
    std::string utf8;
    view.appendUtf8(1, utf8);
    EXPECT_EQ(utf8, "caf\xC3\xA9");
}

TEST(RowView, EmptyLastLineTheBytesCannotShowIsARow)
{
    const Utf8RowView view("a\r\n", LineBreak::CrLf, true);
    ASSERT_EQ(view.rowCount(), 2u);
    EXPECT_TRUE(view.row(1).empty());
    EXPECT_FALSE(view.finalBreak());
    // No bytes and an empty last line: a text of one empty row without a break.
    const Utf8RowView one("", LineBreak::CrLf, true);
    ASSERT_EQ(one.rowCount(), 1u);
    EXPECT_TRUE(one.row(0).empty());
    EXPECT_FALSE(one.finalBreak());
    EXPECT_EQ(one.breakAt(0), LineBreak::CrLf);
}

TEST(RowView, RowsFoundInPiecesAreTheRowsFoundInOneAndAStopLeavesNone)
{
    for (const char* text : kTexts) {
        for (const bool emptyLastLine : {false, true}) {
            SCOPED_TRACE(std::string(text) + (emptyLastLine ? " +empty" : ""));
            const Utf8RowView inOne(text, LineBreak::Lf, emptyLastLine);
            // Pieces of one byte: asked after nearly every row, a CR LF never split.
            int asked = 0;
            const Utf8RowView inPieces(text, LineBreak::Lf, emptyLastLine, [&] { return ++asked > 0; }, 1);
            EXPECT_FALSE(inPieces.stopped());
            EXPECT_EQ(describe(inPieces), describe(inOne));
            if (inOne.rowCount() < 2 + (emptyLastLine ? 1 : 0))
                continue;
            EXPECT_GT(asked, 0);
            const Utf8RowView stopped(text, LineBreak::Lf, emptyLastLine, [] { return false; }, 1);
            EXPECT_TRUE(stopped.stopped());
            EXPECT_EQ(stopped.rowCount(), 0u);
        }
    }
}

TEST(RowBuilder, CopyingEveryRowGivesTheKeptFormAndSeparatesAnEmptyRowAfterALoneCr)
{
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        const Utf8RowView view(text, LineBreak::CrLf);
        RowBuilder builder(view.commonBreak());
        builder.copyRows(view, 0, view.rowCount());
        EXPECT_EQ(builder.rowCount(), view.rowCount());
        EXPECT_EQ(builder.take(), keptForm(text, false, LineBreak::CrLf));
    }
    // Rows moved so that an empty LF row follows a lone CR: it goes out with a CR, so it
    // still reads back as a row of its own.
    RowBuilder builder(LineBreak::Lf);
    builder.put(U"a", LineBreak::Cr);
    builder.put(U"", LineBreak::Lf);
    builder.putUtf8("b", LineBreak::Lf);
    EXPECT_EQ(builder.take(), "a\r\rb\n");
}

// A builder that sends its bytes on as it goes gives the same bytes, never parts a CR from the LF
// after it, and keeps what shows how the text ends (the last break and the byte before it).
TEST(RowBuilder, SendingPiecesOnGivesTheSameBytesAndKeepsTheEndOfTheText)
{
    std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
    texts.push_back("a\r\r\nb\r\n\r\n");  // CR LF after a lone CR, an empty CR LF row last
    texts.push_back("a\rb\r\rc\r");
    for (const std::string& text : texts) {
        for (const std::size_t piece : {std::size_t(1), std::size_t(3)}) {
            SCOPED_TRACE(text + " / " + std::to_string(piece));
            const Utf8RowView view(text, LineBreak::CrLf);
            std::vector<std::string> sent;
            RowBuilder builder(view.commonBreak());
            builder.sendTo([&](std::string_view bytes) { sent.emplace_back(bytes); }, piece);
            builder.copyRows(view, 0, view.rowCount());
            const std::string rest = builder.take();
            std::string all;
            for (const std::string& p : sent) {
                EXPECT_FALSE(p.empty());
                all += p;
            }
            const std::string whole = keptForm(text, false, LineBreak::CrLf);
            EXPECT_EQ(all + rest, whole);
            EXPECT_EQ(builder.sent(), !sent.empty());
            for (std::size_t i = 0; i < sent.size(); ++i) {
                const std::string next = i + 1 < sent.size() ? sent[i + 1] : rest;
                EXPECT_FALSE(sent[i].back() == '\r' && !next.empty() && next.front() == '\n') << i;
            }
            // The rest alone tells what the whole tells about the text's end.
            for (const bool finalBreak : {true, false}) {
                bool fromWhole = false;
                bool fromRest = false;
                const std::string_view shownWhole = shownForm(whole, finalBreak, fromWhole);
                const std::string_view shownRest = shownForm(rest, finalBreak, fromRest);
                EXPECT_EQ(fromRest, fromWhole) << finalBreak;
                EXPECT_TRUE(shownWhole.ends_with(shownRest));
                EXPECT_EQ(shownWhole.size() - shownRest.size(), all.size());
            }
        }
    }
    // An empty LF row put after a lone CR across a piece still goes out with a CR.
    std::string all;
    RowBuilder builder(LineBreak::Lf);
    builder.sendTo([&](std::string_view bytes) { all += bytes; }, 1);
    builder.put(U"a", LineBreak::Cr);
    builder.put(U"", LineBreak::Lf);
    builder.putUtf8("b", LineBreak::Lf);
    EXPECT_EQ(all + builder.take(), "a\r\rb\n");
}

TEST(OperationRunner, AWalkOverTheViewWritesItsBuiltResultAndKeepsTheFinalBreak)
{
    for (bool finalBreak : {true, false}) {
        SCOPED_TRACE(finalBreak);
        SessionFixture f;
        f.editor.restoreText("one\r\ntwo\nthree\r\n", finalBreak, {});
        {
            OperationRunner runner(f.session, WholeDocument);
            const RowView& rows = runner.prepareView();
            ASSERT_EQ(rows.rowCount(), 3u);
            EXPECT_EQ(f.session.busyFlag, 1);
            RowBuilder result = runner.resultBuilder();
            for (std::size_t i = rows.rowCount(); i-- > 0;)
                result.copy(rows, i);  // each row keeps its own break where it goes
            ASSERT_TRUE(runner.finishBuilt(result, std::nullopt));
        }
        EXPECT_EQ(f.session.busyFlag, 0);
        EXPECT_EQ(f.editor.view(), (Lines{U"three", U"two", U"one"}));
        EXPECT_EQ(f.editor.finalBreak(), finalBreak);
        const TextLines text = f.editor.text();
        EXPECT_EQ(utf8WithLineBreaks(text.lines, text.breaks), "three\r\ntwo\none\r\n");
        // The text before the walk is the undo snapshot.
        EXPECT_EQ(*f.session.undoSnapshot.utf8(), "one\r\ntwo\nthree\r\n");
    }
}
