// The editor surface over QScintilla: lines in and out, characters as columns, notifications.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

#include "WindowFixture.h"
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
    const std::uint64_t writes = surface.writeCount();
    int changes = 0;
    surface.onChanged = [&] { ++changes; };
    int asked = 0;
    EXPECT_FALSE(surface.setText(longText(true), true, [&] { return ++asked < 2; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(surface.lines(), (Lines{U"before"}));
    EXPECT_EQ(surface.writeCount(), writes);
    EXPECT_EQ(changes, 0);
    // The next write starts afresh.
    EXPECT_TRUE(surface.setText(longText(false), true, [] { return true; }));
    EXPECT_EQ(surface.lines(), longText(false).lines);
}

}  // namespace
}  // namespace tabulex::ui::test
