/*
 * Follows window state through its whole trip: formatWindowState makes the INI text,
 * writeWindowState puts it in a file, and readWindowState or parseWindowState turns it back into a
 * WindowState. Values that are missing or not valid leave their field unset instead of raising an
 * error, while a failed write throws. The name of the INI file comes from that of the executable.
 */
#include <gtest/gtest.h>

#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/TempFolder.h"
#include "files/WindowState.h"

namespace tabulex::files {
namespace {

using test::TempFolder;

TEST(WindowState, FileNameFromTheExecutable)
{
    // The name is cut at its first dot, so "my.app.exe" gives "my.ini". In these cases upper and
    // mixed case become "Tabulex", all lower case stays as it is, and an empty name falls back to
    // "Tabulex.ini".
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Tabulex.exe", "Tabulex.ini"}, {"TABULEX.EXE", "Tabulex.ini"}, {"tabulex", "tabulex.ini"},
        {"TaBuLeX", "Tabulex.ini"},     {"my.app.exe", "my.ini"},       {"", "Tabulex.ini"},
    };
    for (const auto& [exe, ini] : cases)
        EXPECT_EQ(windowStateFileName(exe), ini) << exe;
    EXPECT_EQ(applicationTitle("TABULEX.EXE"), "Tabulex");
}

TEST(WindowState, WritesTheKeysInOrder)
{
    WindowState state;
    state.top = 0;
    state.left = -12;
    state.width = 790;
    state.height = 1000;
    state.setChecked("CheckBox17", true);
    state.setChecked("RadioButton13", true);
    state.setChecked("RadioButton12", false);
    const DataLines lines = splitRawLines(formatWindowState(state));
    // One section line, four numbers, then one line for each control. ASSERT ends the test on a
    // wrong count, before the fixed indexes below could read past the end.
    ASSERT_EQ(lines.size(), 1u + 4u + kCheckedControls.size());
    EXPECT_EQ(lines[0], "[Form1]");
    EXPECT_EQ(lines[1], "Top=0");
    EXPECT_EQ(lines[2], "Left=-12");
    EXPECT_EQ(lines[3], "Width=790");
    EXPECT_EQ(lines[4], "Height=1000");
    EXPECT_EQ(lines[5], "CheckBox17.Checked=TRUE");
    // This control was not set above; it is still written, as FALSE.
    EXPECT_EQ(lines[6], "RadioButton1.Checked=FALSE");
    EXPECT_EQ(lines[5 + 26], "RadioButton13.Checked=TRUE");
    EXPECT_EQ(lines[5 + 27], "RadioButton12.Checked=FALSE");
    EXPECT_EQ(lines[5 + 40], "Dsn1.Checked=FALSE");
    EXPECT_EQ(lines[5 + 50], "Deletefromlist1.Checked=FALSE");
    EXPECT_EQ(lines.back(), "ShowColumnRuler.Checked=FALSE");
    EXPECT_TRUE(formatWindowState(state).ends_with("=FALSE\r\n"));
}

TEST(WindowState, RoundTrip)
{
    TempFolder dir;
    WindowState state;
    state.top = 3;
    state.left = 4;
    state.width = 700;
    state.height = 900;
    // Every third control is on and the rest are off, so a value landing in a neighbouring slot
    // breaks the comparison.
    for (std::size_t i = 0; i < kCheckedControls.size(); ++i)
        state.checked[i] = i % 3 == 0;
    const std::string path = dir.file("Tabulex.ini");
    writeWindowState(path, state);
    EXPECT_EQ(readWindowState(path), state);
}

TEST(WindowState, MissingOrUnreadableFileLeavesEverythingAsDesigned)
{
    TempFolder dir;
    EXPECT_EQ(readWindowState(dir.file("Tabulex.ini")), WindowState{});
    // A folder's path exists but cannot be read as a file; the reader must fall back to the
    // defaults here too.
    EXPECT_EQ(readWindowState(dir.path().string()), WindowState{});
}

TEST(WindowState, ReaderTakesOnlyValidValuesOfItsSection)
{
    // Section names and keys match in any case, and blanks around keys and values are dropped, but
    // only the exact words TRUE and FALSE count as values. Lines under [Other] and [Later] are
    // ignored, which is why left stays unset although "Left=9" is there.
    const std::string text =
        "[Other]\nWidth=1\nCheckBox1.Checked=TRUE\n"
        "[form1]\n"
        "  Width = 2000 \n"
        "Height=abc\n"
        "top=5\n"
        "; a comment\n"
        "CheckBox1.Checked=true\n"
        "CheckBox9.Checked=1\n"
        "CheckBox17.Checked=TRUE\n"
        "radiobutton2.checked = FALSE\r\n"
        "NotAControl.Checked=TRUE\n"
        "[Later]\nLeft=9\n";
    const WindowState state = parseWindowState(text);
    EXPECT_EQ(state.width, 2000);
    // Parsing keeps 2000 as it was read; the limit of 800 comes in only when the width is applied,
    // and 640 passes through unchanged.
    EXPECT_EQ(appliedWindowWidth(*state.width), 800);
    EXPECT_EQ(appliedWindowWidth(640), 640);
    EXPECT_FALSE(state.height);
    EXPECT_EQ(state.top, 5);
    EXPECT_FALSE(state.left);
    EXPECT_FALSE(state.checkedOf("CheckBox1"));  // "true" is neither TRUE nor FALSE
    EXPECT_FALSE(state.checkedOf("CheckBox9"));
    EXPECT_EQ(state.checkedOf("CheckBox17"), true);
    EXPECT_EQ(state.checkedOf("RadioButton2"), false);
    EXPECT_FALSE(state.checkedOf("RadioButton1"));
    EXPECT_FALSE(state.checkedOf("NotAControl"));
}

TEST(WindowState, WriteFailureIsReported)
{
    TempFolder dir;
    // The folder "none" does not exist, so the file cannot be created. Unlike the reader, the
    // writer must tell its caller.
    EXPECT_THROW(writeWindowState(dir.file("none/Tabulex.ini"), WindowState{}), FileError);
    WindowState s;
    EXPECT_FALSE(s.setChecked("Button1", true));
}

}  // namespace
}  // namespace tabulex::files
