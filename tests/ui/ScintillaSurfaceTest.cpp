// The editor surface over QScintilla: lines in and out, characters as columns, notifications.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "core/OperationRunner.h"
#include "core/RecordingHost.h"
#include "ui/ColumnRuler.h"
#include "ui/DataField.h"
#include "ui/ScintillaSurface.h"

namespace tabulex::ui::test {
namespace {

using namespace std::string_literals;

struct SurfaceTest : ::testing::Test {
    TextArea area{QStringLiteral("RichEdit3")};
    ScintillaSurface surface{area};
};

TEST_F(SurfaceTest, LinesSurviveTheEditor)
{
    const std::vector<Lines> cases = {
        {},
        {U""},
        {U"a", U""},
        {U"", U"", U"x"},
        {U"tab\there", U"nul\0inside"s},
        {U"caf\u00e9 \u20ac \U0001F600", U"\u00ff"},
        {Line(100000, U'w'), U"short"},
    };
    for (const Lines& lines : cases) {
        surface.setLines(lines);
        EXPECT_EQ(surface.lines(), lines);
        EXPECT_EQ(surface.lineCount(), lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(surface.line(i), lines[i]);
        EXPECT_EQ(surface.textLength(), textLength(lines));
    }
}

TEST_F(SurfaceTest, TextTypedOrPastedSplitsAtEveryLineBreak)
{
    struct Case {
        const char* text;
        Lines lines;
    };
    const Case cases[] = {
        {"", {}},
        {"ab", {U"ab"}},
        {"ab\ncd", {U"ab", U"cd"}},
        {"ab\r\ncd\r", {U"ab", U"cd"}},
        {"\n\n", {U"", U""}},
    };
    for (const Case& c : cases) {
        area.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(surface.lines(), c.lines) << c.text;
        EXPECT_EQ(surface.lineCount(), c.lines.size()) << c.text;
    }
}

TEST_F(SurfaceTest, ColumnsCountCharactersNotBytes)
{
    surface.setLines({U"\u00e9\u20ac\U0001F600xyz", U"ab"});
    surface.setCaret({0, 3});
    EXPECT_EQ(surface.caret(), (TextPosition{0, 3}));
    EXPECT_EQ(area.selectedText(), QString());
    surface.setCaret({0, 99});  // clamped to the line's end
    EXPECT_EQ(surface.caret(), (TextPosition{0, 6}));
    surface.setCaret({9, 1});   // after the last line break
    EXPECT_EQ(surface.caret(), (TextPosition{2, 0}));
    surface.moveCaretToEnd();
    EXPECT_EQ(surface.caret(), (TextPosition{2, 0}));

    // With a selection the caret is reported at its start.
    area.setSelection(1, 2, 1, 1);
    EXPECT_EQ(surface.caret(), (TextPosition{1, 1}));
}

TEST_F(SurfaceTest, OneNotificationPerChangeAndNoneOfScintillasOwnUndo)
{
    int changes = 0;
    surface.onChanged = [&] { ++changes; };
    surface.setLines(Lines(5000, U"line"));
    EXPECT_EQ(changes, 1);
    surface.replaceLine(2, U"\u00e9t\u00e9");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(surface.line(2), U"\u00e9t\u00e9");
    EXPECT_EQ(surface.line(3), U"line");
    EXPECT_FALSE(area.isUndoAvailable());
    area.insert(QStringLiteral("typed"));  // typing still notifies, as any edit does
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(surface.replaceLine(5000, U"x"), std::out_of_range);
}

TEST_F(SurfaceTest, ALineEmptiedRightAfterALoneCrStaysALine)
{
    struct Case {
        const char* bytes;
        std::size_t row;
        const char* after;
    };
    const Case cases[] = {
        {"qq\rX\n\nY\n", 1, "qq\r\r\rY\n"},  // its LF and the empty lines' after it go as CRs
        {"qq\rX\r\nY", 1, "qq\r\r\nY"},     // a CR LF stays
        {"qq\nX\n\n", 1, "qq\n\n\n"},       // no lone CR before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        surface.setUtf8(c.bytes);
        const std::size_t count = surface.lineCount();
        surface.replaceLine(c.row, U"");
        EXPECT_EQ(surface.utf8View(), c.after);
        EXPECT_EQ(surface.lineCount(), count);
        EXPECT_EQ(surface.line(c.row), U"");
    }
}

// The editors' font, whatever fonts the machine has: an installed family (not a substitute)
// whose characters all have one advance, so the columns line up with a ruler; a proportional
// family is told apart by its advances, in the editor too.
TEST_F(SurfaceTest, TheEditorFontIsAnInstalledFamilyOfOneAdvance)
{
    const QFont font = editorFont(12);
    EXPECT_EQ(QFontInfo(font).family(), editorFontFamily());
    EXPECT_TRUE(fixedPitchByAdvances(font));
    EXPECT_EQ(QFontInfo(area.font()).family(), editorFontFamily());
    EXPECT_TRUE(ColumnRuler::fixedPitch(area));
    for (const QString& family : QFontDatabase::families()) {
        const QFont other(family, 12);
        const QFontMetricsF metrics(other);
        if (QFontInfo(other).family() != family ||
            metrics.horizontalAdvance(QLatin1Char('i')) * 1.5 > metrics.horizontalAdvance(QLatin1Char('M')))
            continue;
        EXPECT_FALSE(fixedPitchByAdvances(other)) << family.toStdString();
        area.setFont(other);
        EXPECT_FALSE(ColumnRuler::fixedPitch(area)) << family.toStdString();
        break;
    }
}

// Keys typed into the editor: each one that changes the text is announced once, with the text
// already changed, a change of the line count too; keys that change nothing are not announced;
// edits made by the program are announced once each, after the change.
TEST_F(SurfaceTest, EveryKeyThatChangesTheTextIsAnnouncedOnce)
{
    surface.setLines({U"ab", U"cd"});
    area.setCursorPosition(1, 2);
    int changes = 0;
    int lineChanges = 0;
    Lines seen;
    surface.onChanged = [&] {
        ++changes;
        seen = surface.lines();
    };
    QObject::connect(&area, &QsciScintilla::linesChanged, [&] { ++lineChanges; });
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Lines lines;
        int changes;
        int lineChanges;
    };
    const Key keys[] = {
        {Qt::Key_X, Qt::NoModifier, {U"ab", U"cdx"}, 1, 0},
        {Qt::Key_Left, Qt::NoModifier, {U"ab", U"cdx"}, 1, 0},
        {Qt::Key_Return, Qt::NoModifier, {U"ab", U"cd", U"x"}, 2, 1},
        {Qt::Key_Backspace, Qt::NoModifier, {U"ab", U"cdx"}, 3, 2},
        {Qt::Key_Delete, Qt::NoModifier, {U"ab", U"cd"}, 4, 2},
        {Qt::Key_Y, Qt::NoModifier, {U"ab", U"cdy"}, 5, 2},
        {Qt::Key_Z, Qt::ControlModifier, {U"ab", U"cd"}, 6, 2},  // the editor's own undo
    };
    for (const Key& k : keys) {
        QTest::keyClick(&area, k.key, k.modifiers);
        EXPECT_EQ(surface.lines(), k.lines) << k.key;
        EXPECT_EQ(seen, k.lines) << k.key;
        EXPECT_EQ(changes, k.changes) << k.key;
        EXPECT_EQ(lineChanges, k.lineChanges) << k.key;
    }
    area.insert(QStringLiteral("typed"));
    EXPECT_EQ(changes, 7);
    // A line replaced by the program: one announcement of the editor, one of the surface.
    int announced = 0;
    QObject::connect(&area, &QsciScintilla::textChanged, [&] { ++announced; });
    surface.replaceLine(1, U"new");
    EXPECT_EQ(changes, 8);
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(seen, (Lines{U"ab", U"new"}));
}

}  // namespace
}  // namespace tabulex::ui::test

namespace tabulex::ui::test {
namespace {

// Every write and read of these tests goes in pieces, as those of a long text do.
// A text whose last line is empty and has no break shows as its bytes do (the break before that
// line looks like a final break); the surface keeps the line until an edit at the end of the text
// lets the bytes tell again.
TEST_F(SurfaceTest, AnEmptyLastLineWithoutABreakIsKeptUntilAnEditAtTheEnd)
{
    struct Case {
        Lines lines;
        bool finalBreak;
        std::string shown;
    };
    const Case cases[] = {
        {{U"a", U""}, false, "a\r\n"},
        {{U""}, false, ""},
        {{U"", U""}, false, "\r\n"},
        {{U"a", U""}, true, "a\r\n\r\n"},
        {{U"a", U"b"}, false, "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(surface.utf8View()));
        surface.setText({c.lines, LineBreaks(LineBreak::CrLf)}, c.finalBreak);
        EXPECT_EQ(surface.utf8View(), c.shown);
        EXPECT_EQ(surface.lines(), c.lines);
        EXPECT_EQ(surface.lineCount(), c.lines.size());
        EXPECT_EQ(surface.textForRun().lines, c.lines);
        EXPECT_EQ(surface.line(c.lines.size() - 1), c.lines.back());
        EXPECT_EQ(surface.textLength(), textLength(c.lines));
        EXPECT_EQ(surface.finalBreak(), c.finalBreak);
        // A run's write-back keeps how the text ends.
        surface.setText({c.lines, LineBreaks(LineBreak::CrLf)});
        EXPECT_EQ(surface.utf8View(), c.shown);
        EXPECT_EQ(surface.lines(), c.lines);
    }
    surface.setText({{U"a", U"b", U""}, LineBreaks(LineBreak::CrLf)}, false);
    ASSERT_EQ(surface.utf8View(), "a\r\nb\r\n");
    EXPECT_FALSE(static_cast<const Surface&>(surface).utf8Text());  // the bytes alone do not tell the lines
    // Typed elsewhere: the empty last line stays.
    surface.setCaret({0, 1});
    area.insert(QStringLiteral("x"));
    EXPECT_EQ(surface.lines(), (Lines{U"ax", U"b", U""}));
    // Typed at the end: the bytes tell.
    surface.moveCaretToEnd();
    area.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    EXPECT_EQ(surface.utf8View(), "ax\r\nb\r\n\r\n");
    EXPECT_EQ(surface.lines(), (Lines{U"ax", U"b", U""}));
    EXPECT_TRUE(surface.finalBreak());
    surface.setText({{U"a", U""}, LineBreaks(LineBreak::CrLf)}, false);
    surface.moveCaretToEnd();
    area.SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
    EXPECT_EQ(surface.lines(), (Lines{U"a"}));
    EXPECT_FALSE(surface.finalBreak());
    // A line written into the empty last line makes it a last line without a break.
    surface.setText({{U"a", U""}, LineBreaks(LineBreak::CrLf)}, false);
    surface.replaceLine(1, U"z");
    EXPECT_EQ(surface.utf8View(), "a\r\nz");
    EXPECT_EQ(surface.lines(), (Lines{U"a", U"z"}));
    // Given back from a kept text, and carried across as bytes.
    ASSERT_TRUE(surface.restoreText("a\r\n\r\n", false, nullptr));
    EXPECT_EQ(surface.lines(), (Lines{U"a", U""}));
    EXPECT_EQ(surface.utf8View(), "a\r\n");
    surface.setUtf8("a\r\n");
    EXPECT_EQ(surface.lines(), (Lines{U"a"}));
}

// Keys, the editor's undo and redo, and the quiet walk through them, while the editor is told of
// changes only before they happen: the empty last line is kept or ended as the changes go, and
// each key or step is announced once, after it.
TEST_F(SurfaceTest, AnEmptyLastLineFollowsKeysAndTheEditorsUndo)
{
    surface.setText({{U"a", U""}, LineBreaks(LineBreak::CrLf)}, false);
    std::string unedited;
    surface.withEditedText(true, [&](std::string_view text, bool) { unedited = text; });
    int changes = 0;
    int edits = 0;
    surface.onChanged = [&] { ++changes; };
    surface.onEdited = [&] { ++edits; };
    struct Step {
        std::function<void()> act;
        Lines lines;
        bool emptyLastLine;
    };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [this, k, m] { QTest::keyClick(&area, k, m); };
    };
    const auto atEnd = [this](std::function<void()> act) {
        return [this, act] {
            surface.moveCaretToEnd();
            act();
        };
    };
    const Step steps[] = {
        {[this] { surface.setCaret({0, 1}); }, {U"a", U""}, true},
        {key(Qt::Key_X), {U"ax", U""}, true},           // typed elsewhere: kept
        {atEnd(key(Qt::Key_Y)), {U"ax", U"y"}, false},  // typed at the end: the bytes tell
        {key(Qt::Key_Z, Qt::ControlModifier), {U"ax", U""}, true},
        {key(Qt::Key_Y, Qt::ControlModifier), {U"ax", U"y"}, false},
        {[this] { surface.undoEdit(); }, {U"ax", U""}, true},
        {[this] { surface.undoEdit(); }, {U"a", U""}, true},
        {[this] { surface.redoEdit(); }, {U"ax", U""}, true},
        {atEnd(key(Qt::Key_Backspace)), {U"ax"}, false},  // the break taken at the end
        {[this] { surface.undoEdit(); }, {U"ax", U""}, true},
    };
    int expected = 0;
    for (const Step& step : steps) {
        step.act();
        SCOPED_TRACE(std::string(surface.utf8View()));
        EXPECT_EQ(surface.lines(), step.lines);
        EXPECT_EQ(surface.emptyLastLine(), step.emptyLastLine);
        if (&step != &steps[0])
            ++expected;
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(edits, expected);
    }
    // The walk back to the text before the edits sees it as it was set, and leaves the shown
    // text as it is, unannounced.
    std::string walked;
    surface.withEditedText(true, [&](std::string_view text, bool) { walked = text; });
    EXPECT_EQ(walked, unedited);
    EXPECT_EQ(surface.lines(), (Lines{U"ax", U""}));
    EXPECT_TRUE(surface.emptyLastLine());
    EXPECT_EQ(changes, expected);
    // The editor's undo after the walk goes on from the shown text.
    QTest::keyClick(&area, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(surface.lines(), (Lines{U"a", U""}));
    EXPECT_TRUE(surface.emptyLastLine());
}

struct PiecewiseSurfaceTest : SurfaceTest {
    PiecewiseSurfaceTest() { ScintillaSurface::setPieceThreshold(1); }
    ~PiecewiseSurfaceTest() override { ScintillaSurface::setPieceThreshold(kDefaultThreshold); }
    static inline const std::size_t kDefaultThreshold = ScintillaSurface::pieceThreshold();
};

// Lines of several pieces' worth of text, with every kind of break and characters beyond ASCII.
TextLines longText(bool mixed)
{
    TextLines text;
    std::vector<LineBreak> kinds;
    for (int i = 0; i < 30000; ++i) {
        text.lines.push_back(fromUtf8("row " + std::to_string(i) + " caf\u00e9 \u20ac ") + Line(i % 40, U'x'));
        kinds.push_back(!mixed ? LineBreak::CrLf : i % 3 == 0 ? LineBreak::Lf : i % 3 == 1 ? LineBreak::Cr : LineBreak::CrLf);
    }
    text.breaks = LineBreaks::fromKinds(std::move(kinds), LineBreak::CrLf);
    return text;
}

TEST_F(PiecewiseSurfaceTest, ALongTextIsWrittenAndReadInPiecesAsInOne)
{
    for (const bool mixed : {false, true}) {
        for (const bool finalBreak : {true, false}) {
            TextArea otherArea{QStringLiteral("Other")};
            ScintillaSurface inOne{otherArea};
            inOne.setText(longText(mixed), finalBreak);

            int changes = 0;
            surface.onChanged = [&] { ++changes; };
            int asked = 0;
            ASSERT_TRUE(surface.setText(longText(mixed), finalBreak, [&] { return ++asked > 0; }));
            EXPECT_GT(asked, 2);
            EXPECT_EQ(changes, 1);
            EXPECT_EQ(surface.utf8View(), inOne.utf8View());
            EXPECT_EQ(surface.commonBreak(), LineBreak::CrLf);
            EXPECT_EQ(area.eolMode(), QsciScintilla::EolWindows);
            EXPECT_TRUE(area.isUtf8());
            EXPECT_EQ(surface.lineCount(), 30000u);

            int yields = 0;
            surface.yieldWhileReading = [&] { ++yields; };
            const TextLines read = surface.textForRun();
            EXPECT_GT(yields, 2);
            const TextLines whole = surface.text();
            EXPECT_EQ(read.lines, whole.lines);
            EXPECT_EQ(read.breaks, whole.breaks);
            EXPECT_FALSE(area.isReadOnly());
            surface.onChanged = nullptr;
        }
    }
    // The editor keeps its own settings across the swap of its document: tab stops, typing.
    const int tabWidth = area.tabWidth();
    ASSERT_TRUE(surface.setUtf8(std::string(300000, 'a') + "\r\nb", [] { return true; }));
    EXPECT_EQ(area.tabWidth(), tabWidth);
    surface.setCaret({1, 1});
    area.insert(QStringLiteral("c"));
    EXPECT_EQ(surface.line(1), U"bc");
}

// Nothing in the editors is styled: their documents keep no style byte beside each byte of text,
// also once a long write has swapped the document, so a text costs its bytes once.
TEST_F(PiecewiseSurfaceTest, ALongTextKeepsAnEmptyLastLineWithoutABreak)
{
    TextLines text = longText(true);
    text.lines.emplace_back();
    const Lines lines = text.lines;
    ASSERT_TRUE(surface.setText(std::move(text), false, [] { return true; }));
    EXPECT_EQ(surface.lineCount(), lines.size());
    surface.yieldWhileReading = [] {};
    EXPECT_EQ(surface.textForRun().lines, lines);
    EXPECT_FALSE(surface.finalBreak());
}

TEST_F(PiecewiseSurfaceTest, TheEditorsDocumentsKeepNoStyles)
{
    auto plain = [](QsciScintillaBase& a) {
        return (a.SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
                QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE) != 0;
    };
    EXPECT_TRUE(plain(area));
    ASSERT_TRUE(surface.setText(longText(false), true, [] { return true; }));
    EXPECT_TRUE(plain(area));
    EXPECT_EQ(surface.lineCount(), 30000u);
    DataField field(QStringLiteral("Field"));
    EXPECT_TRUE(plain(field));
}

TEST_F(PiecewiseSurfaceTest, AWriteBrokenOffLeavesTheTextAsItWas)
{
    surface.setLines({U"before"});
    int changes = 0;
    surface.onChanged = [&] { ++changes; };
    int asked = 0;
    EXPECT_FALSE(surface.setText(longText(true), true, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(surface.lines(), (Lines{U"before"}));
    EXPECT_EQ(changes, 0);
    // The next write starts afresh.
    EXPECT_TRUE(surface.setText(longText(false), true, [] { return true; }));
    EXPECT_EQ(surface.lines(), longText(false).lines);
}

// run() and filter() read the editor's own bytes (no decoded copy), the editor read-only while
// they do, and write the result back in pieces: the same rows and breaks as over lines in memory.
TEST_F(PiecewiseSurfaceTest, RunAndFilterOverTheEditorsBytesGiveTheRowsOfLinesInMemory)
{
    const auto runs = std::vector<std::function<Outcome(OperationRunner&, const TextArea*)>>{
        [](OperationRunner& r, const TextArea* area) {
            return r.run([area](Line& l, std::size_t row) {
                if (area)
                    EXPECT_TRUE(area->isReadOnly());
                if (row % 5 == 0)
                    l = U"changed \u00e9";
            });
        },
        [](OperationRunner& r, const TextArea*) {
            RowFilter f;
            f.test = [](LineView row) { return row.size() % 3 == 0 || row.empty(); };
            f.lookAt = 1;
            return r.filter(f);
        },
    };
    for (const auto& run : runs) {
        for (const bool finalBreak : {true, false}) {
            for (const bool emptyLast : {false, true}) {
                SCOPED_TRACE(std::to_string(finalBreak) + " " + std::to_string(emptyLast));
                TextLines text = longText(true);
                if (emptyLast)
                    text.lines.emplace_back();
                MemorySurface memory(text);
                (void)memory.restoreText(utf8WithLineBreaks(text.lines, text.breaks), finalBreak, {});
                ASSERT_TRUE(surface.setText(std::move(text), finalBreak, [] { return true; }));
                for (Surface* s : {static_cast<Surface*>(&surface), static_cast<Surface*>(&memory)}) {
                    MemorySurface sheet;
                    RecordingHost host;
                    Session session(*s, sheet, host);
                    OperationRunner runner(session, WholeDocument);
                    EXPECT_EQ(run(runner, s == &surface ? &area : nullptr), Outcome::Completed);
                    if (s == &surface)
                        EXPECT_GT(host.yields, 30000);  // the rows polled, and the pieces written
                    s->onChanged = nullptr;
                    s->onEdited = nullptr;
                    s->beforeWrite = nullptr;
                }
                EXPECT_FALSE(area.isReadOnly());
                const TextLines shown = surface.text();
                const TextLines held = memory.text();
                EXPECT_EQ(shown.lines, held.lines);
                EXPECT_EQ(shown.breaks, held.breaks);
                EXPECT_EQ(surface.finalBreak(), memory.finalBreak());
            }
        }
    }
}

TEST_F(SurfaceTest, ARunOverATextOfOneEmptyRowWithoutABreakSeesThatRow)
{
    surface.setText({Lines{U""}, LineBreaks(LineBreak::CrLf)}, false);
    ASSERT_EQ(surface.lineCount(), 1u);
    MemorySurface sheet;
    RecordingHost host;
    Session session(surface, sheet, host);
    std::size_t rows = 0;
    EXPECT_EQ(OperationRunner(session, WholeDocument).run([&](Line& l, std::size_t) { ++rows, l = U"x"; }),
              Outcome::Completed);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(surface.lines(), Lines{U"x"});
    EXPECT_FALSE(surface.finalBreak());
    surface.onChanged = nullptr;
    surface.onEdited = nullptr;
    surface.beforeWrite = nullptr;
}

TEST_F(PiecewiseSurfaceTest, ARunThatDoesNotPollStillLetsTheEventLoopInWhileItReadsALongText)
{
    ASSERT_TRUE(surface.setText(longText(false), true, [] { return true; }));
    int yields = 0;
    surface.yieldWhileReading = [&] { ++yields; };
    MemorySurface sheet;
    RecordingHost host;
    Session session(surface, sheet, host);
    EXPECT_EQ(OperationRunner(session, WholeDocument | Unpolled).run([](Line& l, std::size_t) { l += U'*'; }),
              Outcome::Completed);
    // About one yield a piece of the text's bytes read.
    EXPECT_GT(yields, 2);
    EXPECT_LT(yields, 100);
    EXPECT_EQ(surface.line(29999).back(), U'*');
    surface.yieldWhileReading = nullptr;
    surface.onChanged = nullptr;
    surface.onEdited = nullptr;
    surface.beforeWrite = nullptr;
}

// A run's result written into the new text as it is built gives the text written in one piece,
// however the text ends, and its step gives the text before back and the result again.
TEST_F(PiecewiseSurfaceTest, ARunsResultWrittenAsItIsBuiltIsTheTextWrittenWhole)
{
    for (const bool emptyLastLine : {false, true}) {
        for (const bool finalBreak : {true, false}) {
            SCOPED_TRACE(std::to_string(emptyLastLine) + std::to_string(finalBreak));
            TextLines text = longText(true);
            if (emptyLastLine)
                text.lines.emplace_back();
            TextLines starred = text;
            for (Line& l : starred.lines)
                l += U'*';
            TextArea otherArea{QStringLiteral("Other")};
            ScintillaSurface inOne{otherArea};
            inOne.setText(starred, finalBreak);
            ASSERT_TRUE(surface.setText(text, finalBreak, [] { return true; }));
            const std::string before(surface.utf8View());
            const bool emptyBefore = surface.emptyLastLine();
            {
                MemorySurface sheet;
                RecordingHost host;
                Session session(surface, sheet, host);
                {
                    CommandScope command(session, StepInfo{"Star", {}});
                    ASSERT_EQ(OperationRunner(session, WholeDocument).run([](Line& l, std::size_t) { l += U'*'; }),
                              Outcome::Completed);
                }
                EXPECT_TRUE(surface.utf8View() == inOne.utf8View());
                EXPECT_EQ(surface.emptyLastLine(), inOne.emptyLastLine());
                EXPECT_EQ(surface.finalBreak(), inOne.finalBreak());
                EXPECT_FALSE(area.isReadOnly());
                // Undo and Redo unpack the step straight into the new text, piece by piece.
                session.undo();
                EXPECT_TRUE(surface.utf8View() == before);
                EXPECT_EQ(surface.emptyLastLine(), emptyBefore);
                session.redo();
                EXPECT_TRUE(surface.utf8View() == inOne.utf8View());
                EXPECT_EQ(surface.emptyLastLine(), inOne.emptyLastLine());
                EXPECT_EQ(surface.finalBreak(), inOne.finalBreak());
            }
            surface.onChanged = nullptr;
            surface.onEdited = nullptr;
            surface.beforeWrite = nullptr;
        }
    }
}

TEST_F(PiecewiseSurfaceTest, AStopWhileARunsResultIsWrittenLeavesTheEditorsText)
{
    ASSERT_TRUE(surface.setText(longText(true), false, [] { return true; }));
    const std::string before(surface.utf8View());
    MemorySurface sheet;
    RecordingHost host;
    Session session(surface, sheet, host);
    // One yield a row: the stop comes with several pieces of the result written into the new text.
    host.raiseStopAtYield(session.stopRequest, 20000);
    EXPECT_EQ(OperationRunner(session, WholeDocument).run([](Line& l, std::size_t) { l += U'*'; }),
              Outcome::Stopped);
    EXPECT_TRUE(surface.utf8View() == before);
    // Nothing was replaced, so Undo has nothing of this run to give back.
    EXPECT_FALSE(session.undoSnapshot.taken());
    EXPECT_FALSE(area.isReadOnly());
    EXPECT_EQ(host.texts(), std::vector<std::string>{"Processing stopped!"});
    surface.onChanged = nullptr;
    surface.onEdited = nullptr;
    surface.beforeWrite = nullptr;
}

TEST_F(PiecewiseSurfaceTest, AStopWhileARunReadsTheEditorsRowsEndsTheRun)
{
    ASSERT_TRUE(surface.setText(longText(true), false, [] { return true; }));
    const std::string before(surface.utf8View());
    MemorySurface sheet;
    RecordingHost host;
    Session session(surface, sheet, host);
    // The first yield of a run comes after the first piece of the row index: the stop is
    // raised there, before any row is walked. Both the frame over a row stream and a walk over
    // the rows by position end there, stopped.
    const std::function<Outcome()> runs[] = {
        [&] { return OperationRunner(session, WholeDocument).run([](Line& l, std::size_t) { l += U'*'; }); },
        [&] {
            OperationRunner runner(session, WholeDocument);
            const RowView& rows = runner.prepareView();
            EXPECT_EQ(rows.rowCount(), 0u);
            EXPECT_TRUE(runner.readStopped());
            EXPECT_FALSE(runner.restrain());
            runner.beginWalk(10);
            EXPECT_FALSE(runner.poll(0));
            RowBuilder result = runner.resultBuilder();
            return runner.finishBuilt(result, std::nullopt) ? Outcome::Completed : Outcome::Stopped;
        },
    };
    for (const auto& run : runs) {
        host.boxes.clear();
        host.progressShows = 0;
        host.raiseStopAtYield(session.stopRequest, 0);
        const long long yieldsBefore = host.yields;
        EXPECT_EQ(run(), Outcome::Stopped);
        EXPECT_EQ(host.yields - yieldsBefore, 1);
        EXPECT_TRUE(surface.utf8View() == before);
        EXPECT_FALSE(session.undoSnapshot.taken());
        EXPECT_EQ(session.busyFlag, 0);
        EXPECT_FALSE(session.stopRequest.raised());
        EXPECT_FALSE(area.isReadOnly());
        // The pie showed from the reading on, and went with the stop.
        EXPECT_EQ(host.progressShows, 1);
        EXPECT_FALSE(host.progressVisible);
        EXPECT_EQ(host.texts(), std::vector<std::string>{"Processing stopped!"});
    }
    surface.onChanged = nullptr;
    surface.onEdited = nullptr;
    surface.beforeWrite = nullptr;
}

}  // namespace
}  // namespace tabulex::ui::test
