// The editor surface over QScintilla: lines in and out, characters as columns, notifications.
#include <gtest/gtest.h>

#include "WindowFixture.h"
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

}  // namespace
}  // namespace tabulex::ui::test
