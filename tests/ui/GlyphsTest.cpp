#include "ui/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

namespace tabulex::ui::test {
namespace {

// Every toolbar button that shows a glyph: the mode buttons, then the commands.
const char* const kButtons[] = {
    "SpeedButton1",   "SpeedButton2",   "SpeedButton3",   "SpeedButton10",  "SpeedButton11",
    "SpeedButton15",  "SpeedButton17",  "SpeedButton23",  "SpeedButton27",  "SpeedButton28",
    "SpeedButton31",  "SpeedButton96",  "SpeedButton34",  "SpeedButton41",  "SpeedButton43",
    "SpeedButton47",  "SpeedButton56",  "SpeedButton57",  "SpeedButton61",  "SpeedButton63",
    "SpeedButton65",  "SpeedButton67",  "SpeedButton68",  "SpeedButton74",  "SpeedButton75",
    "SpeedButton79",  "SpeedButton83",  "SpeedButton87",  "SpeedButton89",  "SpeedButton95",
    "SpeedButton100", "SpeedButton103", "SpeedButton107", "SpeedButton108", "SpeedButton35",
    "SpeedButton4",   "SpeedButton77",  "SpeedButton81",  "SpeedButton58",  "SpeedButton59",
    "SpeedButton7",   "SpeedButton5",   "SpeedButton6",   "SpeedButton26",  "SpeedButton25",
    "SpeedButton30",  "SpeedButton80",  "SpeedButton48",  "SpeedButton29",  "SpeedButton22",
    "SpeedButton21",  "SpeedButton91",  "SpeedButton92",  "SpeedButton90",  "SpeedButton104", "BlockSelectionButton",
    "RedoButton",     "CopyCommandButton", "SaveRecipeButton", "RunRecipeButton",
};

QImage image(const QString& name, QIcon::Mode mode = QIcon::Normal)
{
    return glyph(name).pixmap(24, 24, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// How many pixels of a glyph, laid on a light toolbar, stand out clearly from it.
int contrastingPixels(const QImage& glyphImage, int minContrast)
{
    const QColor toolbar(0xef, 0xef, 0xef);
    QImage onBar(glyphImage.size(), QImage::Format_ARGB32);
    onBar.fill(toolbar);
    QPainter(&onBar).drawImage(0, 0, glyphImage);
    int count = 0;
    for (int y = 0; y < onBar.height(); ++y)
        for (int x = 0; x < onBar.width(); ++x)
            count += qAbs(qGray(onBar.pixel(x, y)) - qGray(toolbar.rgb())) >= minContrast;
    return count;
}

TEST(Glyphs, EveryButtonHasAGlyphAtEachToolbarSize)
{
    for (const char* name : kButtons) {
        SCOPED_TRACE(name);
        const QIcon icon = glyph(QString::fromLatin1(name));
        ASSERT_FALSE(icon.isNull());
        for (int size : {16, 24, 32, 48}) {
            EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
            EXPECT_EQ(icon.pixmap(size, size).size(), QSize(size, size)) << size;
        }
    }
}

TEST(Glyphs, UnknownNamesGiveANullIcon)
{
    for (const char* name : {"", "SpeedButton999", "speedbutton2", "SpeedButton2 ", "ToolBar4"})
        EXPECT_TRUE(glyph(QString::fromLatin1(name)).isNull()) << '"' << name << '"';
}

// Each button must be told apart by its glyph alone; only the small To Top repeats the large one.
TEST(Glyphs, GlyphsAreDistinctExceptTheTwoToTopButtons)
{
    EXPECT_EQ(image("SpeedButton81"), image("SpeedButton104"));
    for (const char* a : kButtons)
        for (const char* b : kButtons) {
            const QString pair = QString::fromLatin1(a) + QLatin1Char(' ') + QLatin1String(b);
            if (qstrcmp(a, b) >= 0 || pair == "SpeedButton81 SpeedButton104" || pair == "SpeedButton104 SpeedButton81")
                continue;
            EXPECT_NE(image(a), image(b)) << a << " and " << b << " look the same";
        }
}

// A disabled button keeps a legible shape: Qt greys the glyph, and pale fills alone would vanish.
TEST(Glyphs, DisabledGlyphsStayLegibleOnALightToolbar)
{
    for (const char* name : kButtons) {
        EXPECT_GE(contrastingPixels(image(name), 100), 40) << name;
        EXPECT_GE(contrastingPixels(image(name, QIcon::Disabled), 60), 40) << name;
    }
}

}  // namespace
}  // namespace tabulex::ui::test
