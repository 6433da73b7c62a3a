// run() and filter() walk one row source: a text streamed through, lines held in memory, or an
// editor's UTF-8 bytes. Each gives the same rows, breaks and final break.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/OperationRunner.h"
#include "core/RecordingHost.h"
#include "core/StoredRows.h"
#include "core/StreamedText.h"

using namespace tabulex;

namespace {

// A text kept as an editor keeps it: its bytes as shown, the last line perhaps without a break,
// and an empty last line the bytes cannot show beside them.
class EditorBytesSurface : public Surface {
public:
    EditorBytesSurface(std::string shown, bool emptyLastLine, LineBreak common)
        : shown_(std::move(shown)), emptyLastLine_(emptyLastLine), common_(common)
    {
    }
    std::size_t lineCount() const override { return text().lines.size(); }
    Lines lines() const override { return text().lines; }
    Line line(std::size_t row) const override { return lines().at(row); }
    // The bytes are decoded afresh on each call, by way of the kept form in which each line is
    // followed by its break. That form makes an empty last line visible: "ab\ncd\n" with the flag
    // set becomes "ab\ncd\n\n" and decodes to three lines.
    TextLines text() const override { return textLinesFromUtf8(keptForm(shown_, emptyLastLine_, common_), common_); }
    LineBreak commonBreak() const override { return common_; }
    std::unique_ptr<RowView> rowsForRun() override
    {
        // Counts the calls so that a test can tell that a run took its rows from the bytes through
        // one view.
        ++viewsLent;
        return std::make_unique<Utf8RowView>(shown_, common_, emptyLastLine_);
    }
    std::optional<std::string_view> utf8Text() const override
    {
        // The shown bytes alone would lose an empty last line, so they are handed out only when
        // they are the whole text.
        return emptyLastLine_ ? std::nullopt : std::optional<std::string_view>(shown_);
    }
    void setText(TextLines text) override
    {
        // TextLines does not say whether the last line keeps its break, so the answer is taken
        // from the text being replaced. The argument is evaluated before restoreText overwrites
        // the bytes it is derived from.
        restoreText(utf8WithLineBreaks(text.lines, text.breaks), finalBreak(), {});
    }
    bool finalBreak() const override { return finalBreakOf(shown_, emptyLastLine_); }
    // Turns the kept form back into shown bytes and the flag, the reverse of what text() does. The
    // KeepGoing argument is ignored, so a restore here runs to its end and returns true.
    bool restoreText(std::string_view kept, bool finalBreak, const KeepGoing&) override
    {
        bool empty = false;
        const std::string_view shown = shownForm(kept, finalBreak, empty);
        shown_.assign(shown);
        emptyLastLine_ = empty;
        // Comes after both the bytes and the flag are set, so that a listener reading the surface
        // finds the new text whole.
        notifyChanged();
        return true;
    }
    void replaceLine(std::size_t, const Line&) override { FAIL() << "a run writes the whole text back"; }
    std::size_t textLength() const override { return 0; }
    TextPosition caret() const override { return caret_; }
    void setCaret(TextPosition position) override { caret_ = position; }
    void moveCaretToEnd() override {}

    // Public because the tests compare the raw bytes and the flag directly, without a decoding
    // step that could hide a difference in breaks.
    std::string shown_;
    bool emptyLastLine_;
    LineBreak common_;
    TextPosition caret_;
    int viewsLent = 0;
};

// Rows, breaks and final break in one string: the shown bytes, "+" for an empty last line
// they cannot show.
std::string describe(std::string_view shown, bool emptyLastLine)
{
    return std::string(shown) + (emptyLastLine ? "+" : "");
}

struct Input {
    const char* shown;
    bool emptyLastLine;
};

const Input kInputs[] = {
    {"a\rb\r\n\nc\n", false},      // mixed breaks, LF the most common
    {"ab\r\ncd\ncd\r\nef", false},  // no final break
    {"ab\ncd\n", true},             // an empty last row without a break
    {"\xC3\xA9t\xC3\xA9\nc\nx\n", false},  // beyond ASCII
    {"", false},
};

// What a case runs; `from`/`to` restrain the rows (0: no restraint).
struct Case {
    const char* name;
    std::function<Outcome(OperationRunner&)> run;
    unsigned variant = Plain;
    long long from = 0;
    long long to = 0;
};

// Appends '*' to a row, for characters and for ASCII bytes alike.
Outcome markRows(OperationRunner& runner, std::size_t atLeast = 0)
{
    // Both forms of the change must do the same thing. Which one a row goes through may depend on
    // its content and its source, and the results are compared byte for byte.
    RunExtras extras;
    extras.asciiRows = [](std::string_view row, std::string& out) {
        // Assigning first discards whatever the buffer still holds from an earlier row.
        out.assign(row);
        out += '*';
    };
    // A text with fewer rows is filled up to this count, and the added rows are marked too: four
    // rows with atLeast 7 gain three rows holding just "*".
    extras.rowsAtLeast = atLeast;
    return runner.run([](Line& l, std::size_t) { l += U'*'; }, {}, extras);
}

// Builds a filter that finds rows by a character. lookAt says which row is tested to decide on the
// present one: 0 itself, 1 the next, -1 the one before. With keepSelected true the sense is
// reversed and only the rows found stay.
RowFilter dropping(char32_t c, int lookAt, bool keepSelected = false)
{
    RowFilter f;
    // The character is captured by value because the filter is used after this function has
    // returned.
    f.test = [c](LineView row) { return std::find(row.begin(), row.end(), c) != row.end(); };
    f.lookAt = lookAt;
    f.keepSelected = keepSelected;
    return f;
}

// The fixed expectations further down pick their cases by position in this array (0, 1, 2, 5, 6
// and 9), so a new case belongs at the end; one put in earlier would shift those indexes.
const Case kCases[] = {
    {"every row", [](OperationRunner& r) { return markRows(r); }, WholeDocument},
    {"rows added at the end", [](OperationRunner& r) { return markRows(r, 7); }, WholeDocument},
    {"rows 2 to 3", [](OperationRunner& r) { return markRows(r); }, Plain, 2, 3},
    {"rows 2 to the end", [](OperationRunner& r) { return markRows(r); }, Plain, 2, 0},
    {"From after To", [](OperationRunner& r) { return markRows(r); }, Plain, 3, 2},
    {"the rows with c dropped (the last ones)", [](OperationRunner& r) { return r.filter(dropping(U'c', 0)); }},
    {"the rows before an empty row dropped",
     [](OperationRunner& r) {
         RowFilter f;
         f.test = [](LineView row) { return row.empty(); };
         f.lookAt = 1;
         f.keepSelected = false;
         return r.filter(f);
     }},
    {"the rows after a row with c dropped", [](OperationRunner& r) { return r.filter(dropping(U'c', -1)); }},
    {"only the rows with b kept", [](OperationRunner& r) { return r.filter(dropping(U'b', 0, true)); }},
    {"every row dropped",
     [](OperationRunner& r) {
         RowFilter f;
         f.test = [](LineView) { return true; };
         f.keepSelected = false;
         return r.filter(f);
     }},
};

struct Result {
    Outcome outcome;
    std::string text;
    // The restraint's To as it stands after the run, since a run may fit it to the number of rows.
    long long to = 0;
    std::vector<std::string> messages;
};

void restrainRows(Session& session, const Case& c)
{
    // From alone decides whether there is a restraint. To may be 0 beside a From of 2, which means
    // up to the last row.
    if (c.from == 0)
        return;
    // With auto reset off, resetRowTo leaves the field alone, so the To read after the run is the
    // one the run left there.
    session.rowRestraint.setAutoReset(false);
    session.rowRestraint.setFrom(c.from);
    session.rowRestraint.setTo(c.to);
}

// Runs the case over a StreamedText and collects what it writes. The editor surface stays empty;
// the rows come from the session's rowStream.
Result streamed(const Input& in, const Case& c)
{
    const std::string bytes = in.shown;
    std::size_t at = 0;
    std::string out;
    StreamedText::Options options;
    // The bytes of a stream cannot show an empty last row without a break, so the stream has to be
    // told of it.
    options.endsWithEmptyRow = in.emptyLastLine;
    StreamedText rows(
        [&](char* buffer, std::size_t size) {
            // At most three bytes a read, so that breaks fall across reads: "ab\r\ncd" arrives as
            // "ab\r" and then "\ncd", and must still give one CR LF.
            const std::size_t n = std::min({size, bytes.size() - at, std::size_t(3)});
            std::copy_n(bytes.data() + at, n, buffer);
            at += n;
            return n;
        },
        [&](std::string_view b) { out += b; }, options);
    MemorySurface editor, sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    session.rowStream = &rows;
    restrainRows(session, c);
    Result r{};
    {
        OperationRunner runner(session, c.variant);
        r.outcome = c.run(runner);
    }
    if (r.outcome == Outcome::Completed) {
        rows.finish();
        // If the output ends in a break although the last row was written without one, that last
        // row must be empty. Rows "ab" and "" come out as "ab\n" and are described as "ab\n+".
        r.text = describe(out, !rows.writtenWithFinalBreak() && !out.empty() && endsWithLineBreak(out));
    } else {
        r.text = describe(in.shown, in.emptyLastLine);  // a refusal writes nothing
    }
    r.to = session.rowRestraint.to();
    r.messages = host.texts();
    return r;
}

// Rows added at the end get this break, so each source has to start from the same one. In
// "ab\r\ncd\ncd\r\nef" CR LF occurs twice and LF once, so CR LF is the common one.
LineBreak commonOf(const Input& in)
{
    // The most common break, as reading the text finds it.
    return decodeText(in.shown).breaks.common();
}

// Runs the case over a surface that holds its text. The result stays in the surface, so `text` is
// a callback, called only after the run.
template <class Held>
Result held(Held& editor, const Case& c, const std::function<std::string()>& text)
{
    MemorySurface sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    restrainRows(session, c);
    Result r{};
    {
        OperationRunner runner(session, c.variant);
        r.outcome = c.run(runner);
    }
    r.text = text();
    r.to = session.rowRestraint.to();
    r.messages = host.texts();
    // Must hold after a refusal as well: while the flag is set, the session does not mark changes
    // to the text.
    EXPECT_EQ(session.busyFlag, 0);
    return r;
}

MemorySurface memorySurface(const Input& in)
{
    const std::string kept = keptForm(in.shown, in.emptyLastLine, commonOf(in));
    DecodedText decoded = decodeText(kept);
    // Lines and breaks alone do not tell whether the last break was really there or added by the
    // kept form. The restoreText call that follows supplies that, so "ef" at the end of a text
    // stays without a break.
    MemorySurface s(TextLines{std::move(decoded.lines), std::move(decoded.breaks)});
    (void)s.restoreText(kept, finalBreakOf(in.shown, in.emptyLastLine), {});
    return s;
}

// Gives a memory surface in the same notation as the editor's bytes and the stream's output, so
// that the three can be compared as strings.
std::string describe(const MemorySurface& s)
{
    bool empty = false;
    const std::string kept = utf8WithLineBreaks(s.view(), s.breaks());
    const std::string_view shown = shownForm(kept, s.finalBreak(), empty);
    return describe(shown, empty);
}

void expectSame(const Result& a, const Result& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.text, b.text);
    // A held text's refusal comes after the restraint's To is fitted to its rows; a stream
    // refuses before it knows them.
    if (a.outcome == Outcome::Completed)
        EXPECT_EQ(a.to, b.to);
    EXPECT_EQ(a.messages, b.messages);
}

}  // namespace

// Each case runs over each input four times, and the stream's result is the yardstick for the
// other three. Every source is built anew for each case, because a run changes it.
TEST(StoredRows, RunAndFilterGiveTheSameRowsOverEverySource)
{
    for (const Input& in : kInputs) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " over \"" + in.shown + (in.emptyLastLine ? "+" : "") + "\"");
            const Result stream = streamed(in, c);
            MemorySurface memory = memorySurface(in);
            const Result lines = held(memory, c, [&] { return describe(memory); });
            MemorySurface lent = memorySurface(in);
            lent.setLendsLines(true);  // the result written over the lines themselves
            const Result written = held(lent, c, [&] { return describe(lent); });
            EditorBytesSurface editor(in.shown, in.emptyLastLine, commonOf(in));
            const Result bytes = held(editor, c, [&] { return describe(editor.shown_, editor.emptyLastLine_); });
            expectSame(stream, lines, "lines in memory");
            if (stream.outcome == Outcome::Completed)  // lent lines are not to be used otherwise
                expectSame(stream, written, "lines in memory, lent");
            expectSame(stream, bytes, "an editor's bytes");
            // Holds for refused runs too: the view is asked for once whether or not anything is
            // written.
            EXPECT_EQ(editor.viewsLent, 1);
        }
    }
}

TEST(StoredRows, TheRowsOfAHeldTextAreWrittenBackWithTheirOwnBreaks)
{
    // Fixed expectations for a few of the cases above, so that the sources cannot agree on a
    // wrong answer.
    struct Expected {
        Input in;
        std::size_t caseIndex;
        const char* text;
    };
    // In the second entry four rows become seven: "ef" had no break and gets the common CR LF now
    // that rows follow it, while the new last row has none, as the text had none. Where rows are
    // dropped, their breaks go with them: without both "cd" rows, "ab\r\n" is followed directly by
    // "ef".
    const Expected expected[] = {
        {{"a\rb\r\n\nc\n", false}, 0, "a*\rb*\r\n*\nc*\n"},
        {{"ab\r\ncd\ncd\r\nef", false}, 1, "ab*\r\ncd*\ncd*\r\nef*\r\n*\r\n*\r\n*"},
        {{"ab\r\ncd\ncd\r\nef", false}, 2, "ab\r\ncd*\ncd*\r\nef"},
        {{"a\rb\r\n\nc\n", false}, 5, "a\rb\r\n\n"},
        {{"ab\r\ncd\ncd\r\nef", false}, 5, "ab\r\nef"},
        {{"ab\ncd\n", true}, 0, "ab*\ncd*\n*"},
        {{"ab\ncd\n", true}, 6, "ab\n+"},
        {{"ab\r\ncd\ncd\r\nef", false}, 9, ""},
        {{"", true}, 0, "*"},  // one empty row without a break
        {{"", true}, 5, "+"},  // kept as it was
    };
    for (const Expected& e : expected) {
        const Case& c = kCases[e.caseIndex];
        SCOPED_TRACE(std::string(c.name) + " over " + e.in.shown);
        EditorBytesSurface editor(e.in.shown, e.in.emptyLastLine, commonOf(e.in));
        EXPECT_EQ(held(editor, c, [&] { return describe(editor.shown_, editor.emptyLastLine_); }).text, e.text);
    }
}

// With InPlace a stopped run keeps what it has done so far, whereas a stopped run without it
// leaves the text as it was. The three kinds of held text must agree on the partly changed result.
TEST(StoredRows, AStopInPlaceKeepsTheRowsDoneAndTheRestAsTheyWere)
{
    for (const Input& in : kInputs) {
        SCOPED_TRACE(in.shown);
        MemorySurface memory = memorySurface(in);
        MemorySurface lent = memorySurface(in);
        lent.setLendsLines(true);
        EditorBytesSurface editor(in.shown, in.emptyLastLine, commonOf(in));
        std::vector<std::string> texts;
        for (Surface* surface :
             {static_cast<Surface*>(&memory), static_cast<Surface*>(&lent), static_cast<Surface*>(&editor)}) {
            MemorySurface sheet;
            RecordingHost host;
            Session session(*surface, sheet, host);
            host.raiseStopAtYield(session.stopRequest, 2);
            OperationRunner runner(session, WholeDocument | InPlace);
            // Counted before the run, which itself adds rows.
            const std::size_t rows = surface->lineCount();
            // An empty text has only the two added rows to do, so the run is through before the
            // stop at 2 can take effect and it completes.
            EXPECT_EQ(markRows(runner, rows + 2), rows > 0 ? Outcome::Stopped : Outcome::Completed);
            EXPECT_EQ(session.busyFlag, 0);
            texts.push_back(surface == &editor ? describe(editor.shown_, editor.emptyLastLine_)
                                               : describe(*static_cast<MemorySurface*>(surface)));
        }
        EXPECT_EQ(texts[0], texts[1]);
        EXPECT_EQ(texts[0], texts[2]);
    }
    // The first two rows done, the others as they were, the rows to be added empty.
    EditorBytesSurface editor("ab\r\ncd\ncd\r\nef", false, LineBreak::CrLf);
    MemorySurface sheet;
    RecordingHost host;
    Session session(editor, sheet, host);
    host.raiseStopAtYield(session.stopRequest, 2);
    OperationRunner runner(session, WholeDocument | InPlace);
    EXPECT_EQ(markRows(runner, 5), Outcome::Stopped);
    // Five rows were asked for and there were four, so an empty fifth was added. "ef" gains a CR
    // LF because a row now follows it, and the "+" stands for that empty row, which has no break
    // of its own.
    EXPECT_EQ(describe(editor.shown_, editor.emptyLastLine_), "ab*\r\ncd*\ncd\r\nef\r\n+");
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Processing stopped!"});

    // A stop among the rows added at the end: those added so far done, the rest empty.
    for (const bool lends : {false, true}) {
        MemorySurface memory = memorySurface({"a\nb\n", false});
        memory.setLendsLines(lends);
        RecordingHost memoryHost;
        Session memorySession(memory, sheet, memoryHost);
        memoryHost.raiseStopAtYield(memorySession.stopRequest, 3);
        OperationRunner inPlace(memorySession, WholeDocument | InPlace);
        // Two rows of text and three added ones: the stop at 3 leaves the first added row marked
        // and the other two empty. The text ended with a break, so its last added row does too.
        EXPECT_EQ(markRows(inPlace, 5), Outcome::Stopped);
        EXPECT_EQ(describe(memory), "a*\nb*\n*\n\n\n") << lends;
    }
}

// Works StoredRows by hand, without a runner. Rows taken wait in order, and each put or drop
// settles the oldest one still waiting.
TEST(StoredRows, RowsPutDroppedAndAppendedKeepTheirPlaces)
{
    const Utf8RowView view("a\rb\r\nc\nd", LineBreak::Lf);
    RowBuilder out(view.commonBreak());
    StoredRows rows(view, out);
    EXPECT_EQ(rows.rowCount(), 4u);
    Line line;
    std::string_view bytes;
    ASSERT_EQ(rows.nextAscii(line, bytes), RowStream::Taken::Ascii);
    // Checked before the next row is taken, as the bytes are not to be relied on after that.
    EXPECT_EQ(bytes, "a");
    ASSERT_TRUE(rows.next(line));  // read ahead: "b" waits behind "a"
    // The new text takes over the break of the row it replaces, so "A" goes out with the CR of
    // "a".
    rows.putAscii("A");
    rows.drop();  // "b" and its CR LF go
    // Passes on the rows not yet taken, "c" and "d", unchanged. "d" had no break, and it comes out
    // with the view's common LF, as does the appended "e".
    rows.copyRest();
    rows.append(U"e");
    EXPECT_EQ(out.take(), "A\rc\nd\ne\n");
}
