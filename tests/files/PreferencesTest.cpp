/*
 * Checks the preferences file, its text form and the values drawn from it. The file holds a flag
 * string, the font size, the tab spacing and an optional undo budget, one per line.
 * parsePreferences keeps these as text, and accessors such as hints and fontSizePoints turn them
 * into usable values with defaults and limits. confirm changes the fields, and formatPreferences
 * or writePreferences puts them back with CR LF line ends.
 */
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "files/Preferences.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;

TEST(Preferences, ReadsThreeLinesWhateverTheLineEnds)
{
    // The last two inputs show that the third line needs no line end and that a fourth line which
    // is not a number does no harm.
    for (std::string_view bytes : {"1300000\r\n12\r\n4\r\n", "1300000\n12\n4\n", "1300000\r12\r4\r",
                                   "1300000\r\n12\n4", "1300000\r\n12\r\n4\r\nextra\r\nmore\r\n"}) {
        auto prefs = parsePreferences(bytes);
        ASSERT_TRUE(prefs) << bytes;
        EXPECT_EQ(*prefs, (Preferences{"1300000", "12", "4"})) << bytes;
        EXPECT_TRUE(prefs->hints());
        EXPECT_EQ(prefs->backgroundColorIndex(), 3);
        EXPECT_EQ(prefs->fontSizePoints(), 12);
        EXPECT_EQ(prefs->tabSpacingValue(), 4);
    }
}

// A fourth line that is a whole number is the Undo history's budget in megabytes; it is written
// only when it is not the default, so a file with the default keeps its three lines.
TEST(Preferences, TheUndoBudgetIsAFourthLineWrittenOnlyWhenSet)
{
    struct Case {
        std::string_view bytes;
        std::size_t megabytes;
    };
    // Zero is a budget of its own and not a missing one: "0" gives 0, while an absent, empty or
    // non-numeric fourth line gives 512.
    for (const Case& c : {Case{"0000000\r\n8\r\n5\r\n", 512}, Case{"0000000\r\n8\r\n5\r\n64\r\n", 64},
                          Case{"0000000\r\n8\r\n5\r\n0\r\n", 0}, Case{"0000000\r\n8\r\n5\r\nextra\r\n", 512},
                          Case{"0000000\r\n8\r\n5\r\n\r\n", 512}}) {
        SCOPED_TRACE(c.bytes);
        const auto prefs = parsePreferences(c.bytes);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->undoBudgetMegabytes(), c.megabytes);
    }
    Preferences p;
    EXPECT_EQ(formatPreferences(p), "0000000\r\n8\r\n5\r\n");
    p.undoBudget = "64";
    EXPECT_EQ(formatPreferences(p), "0000000\r\n8\r\n5\r\n64\r\n");
    EXPECT_EQ(parsePreferences(formatPreferences(p)), p);
    p.undoBudget = "99999999999999999999";  // more than any memory: the default
    EXPECT_EQ(p.undoBudgetMegabytes(), 512u);
}

TEST(Preferences, FewerThanThreeLinesIsUnusable)
{
    // A line end closes a line and does not open another, so "0000000\r\n8\r\n" has two lines, not
    // three.
    for (std::string_view bytes : {"", "0000000\r\n", "0000000\r\n8\r\n", "0000000\r\n8"})
        EXPECT_FALSE(parsePreferences(bytes)) << bytes;
    // An empty third line is still a line: the field was left empty.
    auto prefs = parsePreferences("0000000\r\n8\r\n\r\n");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->tabSpacing, "");
    // An empty field means zero here, not the default spacing of 5.
    EXPECT_EQ(prefs->tabSpacingValue(), 0);
}

TEST(Preferences, MissingOrUnreadableFileIsUnusable)
{
    TempFolder dir;
    EXPECT_FALSE(readPreferences(dir.file("prefs.tbx")));
    EXPECT_FALSE(readPreferences(dir.path().string()));  // a folder, not a file
}

TEST(Preferences, FlagCharacters)
{
    struct Case {
        std::string flags;
        bool hints;
        int color;
    };
    // The first character turns hints on only when it is "1"; "2" does not. The second is the
    // colour index, where "4" and "x" fall back to 0, as does a string too short to have one.
    const Case cases[] = {
        {"0000000", false, 0}, {"1000000", true, 0}, {"0100000", false, 1}, {"1300000", true, 3},
        {"2200000", false, 2}, {"0400000", false, 0}, {"0x", false, 0},      {"1", true, 0},
        {"", false, 0},
        // Characters, not bytes: a multi-byte first character does not shift the colour digit.
        {"\u00e92", false, 2},
    };
    for (const Case& c : cases) {
        Preferences p{c.flags, "8", "5"};
        EXPECT_EQ(p.hints(), c.hints) << c.flags;
        EXPECT_EQ(p.backgroundColorIndex(), c.color) << c.flags;
    }
}

TEST(Preferences, ConfirmSetsBothFlagsAndKeepsTheFlagStringLength)
{
    // Only the first two characters are replaced: "13" becomes "02" and the eight nines after it
    // stay.
    Preferences p{"1399999999", "8", "5"};
    p.confirm(false, 2, "14", "");
    EXPECT_EQ(p, (Preferences{"0299999999", "14", ""}));

    // The two-byte é is replaced as one character. Replacing two bytes instead would leave the old
    // "0" in front of "xyz".
    Preferences multibyte{"\u00e90xyz", "8", "5"};
    multibyte.confirm(true, 1, "8", "5");
    EXPECT_EQ(multibyte.flags, "11xyz");

    // A flag string too short to hold both flags is lengthened just enough.
    Preferences shortFlags{"", "8", "5"};
    shortFlags.confirm(true, 3, "8", "5");
    EXPECT_EQ(shortFlags.flags, "13");
}

TEST(Preferences, WriteReplacesTheFileWithCrLfLines)
{
    TempFolder dir;
    // The old contents are longer than the 16 new bytes, so any tail left from them would show in
    // the comparison.
    const std::string path = dir.write("prefs.tbx", "old contents that are longer\r\n");
    Preferences p;
    p.confirm(true, 1, "10", "3");
    writePreferences(path, p);
    EXPECT_EQ(TempFolder::read(path), "1100000\r\n10\r\n3\r\n");
    EXPECT_EQ(readPreferences(path), p);
}

TEST(Preferences, WriteIntoMissingFolderReportsTheName)
{
    TempFolder dir;
    const std::string path = dir.file("missing/prefs.tbx");
    EXPECT_EQ(test::fileErrorOf([&] { writePreferences(path, Preferences{}); }),
              "Cannot create file " + path);
}

TEST(Preferences, FieldTexts)
{
    struct Case {
        std::string_view text;
        int fontSize;
        int tabSpacing;
    };
    // The two fields share the upper limit of 20, even for numbers too large for an int, but
    // differ below it. Empty text and "0" give font size 8 but spacing 0, while text that is no
    // plain number, "-5" included, gives 8 and 5.
    const Case cases[] = {
        {"", 8, 0},      {"0", 8, 0},   {"12", 12, 12}, {" 9 ", 9, 9}, {"007", 7, 7},
        {"abc", 8, 5},   {"1a", 8, 5},  {"-5", 8, 5},   {"20", 20, 20}, {"21", 20, 20},
        {"99999999999999999999999", 20, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fontSizeFromText(c.text), c.fontSize) << '"' << c.text << '"';
        EXPECT_EQ(tabSpacingFromText(c.text), c.tabSpacing) << '"' << c.text << '"';
    }
}

TEST(Preferences, TabStops)
{
    // With spacing 0 each stop is at 1 and not at 0, although tabStopWidthPixels(0) itself is 0.
    const auto zero = tabStopPositions(0);
    ASSERT_EQ(zero.size(), 64u);
    for (int stop : zero)
        EXPECT_EQ(stop, 1);

    // Each unit of spacing is 8 pixels wide, so spacing 5 puts a stop at every 40 pixels: 40, 80
    // and so on up to 64 * 40 = 2560.
    const auto five = tabStopPositions(5);
    ASSERT_EQ(five.size(), 64u);
    EXPECT_EQ(five.front(), 40);
    EXPECT_EQ(five[1], 80);
    EXPECT_EQ(five.back(), 64 * 40);
    EXPECT_EQ(tabStopWidthPixels(5), 40);
    EXPECT_EQ(tabStopWidthPixels(0), 0);
}

TEST(Preferences, BackgroundColours)
{
    EXPECT_EQ(backgroundColor(0), (Rgb{255, 255, 255}));
    EXPECT_EQ(backgroundColor(1), (Rgb{255, 255, 208}));
    EXPECT_EQ(backgroundColor(2), (Rgb{240, 248, 184}));
    EXPECT_EQ(backgroundColor(3), (Rgb{240, 232, 168}));
    // An index outside 0 to 3 gives the colour of index 0, on either side of the range.
    EXPECT_EQ(backgroundColor(4), backgroundColor(0));
    EXPECT_EQ(backgroundColor(-1), backgroundColor(0));

    int index = 0;
    index = nextBackgroundColorIndex(index);
    EXPECT_EQ(index, 1);  // one press on a fresh start: light yellow
    for (int i = 0; i < 3; ++i)
        index = nextBackgroundColorIndex(index);
    EXPECT_EQ(index, 0);  // four presses: white again
}

TEST(Preferences, ShippedDefaultFileReadsAsTheStartValues)
{
    // The shipped file and the defaults in Preferences must agree byte for byte, so a change to
    // one needs the same change in the other.
    auto prefs = readPreferences(std::string(TABULEX_TEST_DATA) + "/../data/prefs.tbx");
    ASSERT_TRUE(prefs);
    EXPECT_EQ(*prefs, Preferences{});
    EXPECT_EQ(formatPreferences(*prefs),
              TempFolder::read(std::string(TABULEX_TEST_DATA) + "/../data/prefs.tbx"));
}

}  // namespace
}  // namespace tabulex::files
