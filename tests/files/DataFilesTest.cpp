/*
 * Checks the data files on disk: that the build puts them beside the executables, that the copy
 * script leaves existing ones alone, how their lines are read and written, and how TABULEX_HOME
 * sets the folder. Tests that write use a TempFolder, but the copy test also needs cmake on the
 * path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "files/DataFile.h"
#include "files/Preferences.h"
#include "files/ProgramFolder.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

const std::string kDataSource = std::string(TABULEX_TEST_DATA) + "/../data";

TEST(DataFiles, BuildPlacesThemBesideTheExecutables)
{
    const fs::path bin = TABULEX_BIN_DIR;
    EXPECT_TRUE(readPreferences((bin / "prefs.tbx").string()));
    EXPECT_TRUE(fs::is_regular_file(bin / "rmdat.tbx"));
    EXPECT_TRUE(fs::is_regular_file(bin / "fdat.tbx"));
    EXPECT_TRUE(fs::is_directory(bin / "system"));
}

TEST(DataFiles, CopyOnlyWhatIsMissing)
{
    TempFolder dest;
    // Differs from the source's own prefs.tbx, so an overwritten file would show.
    dest.write("prefs.tbx", "1300000\r\n12\r\n4\r\n");
    // The quotes keep a path with spaces as one argument of the shell.
    const std::string command = "cmake -DSOURCE='" + kDataSource + "' -DDESTINATION='" +
                                dest.path().string() + "' -P '" + kDataSource + "/CopyMissing.cmake'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TempFolder::read(dest.file("prefs.tbx")), "1300000\r\n12\r\n4\r\n");
    EXPECT_EQ(TempFolder::read(dest.file("fdat.tbx")), "");
    EXPECT_EQ(TempFolder::read(dest.file("rmdat.tbx")), "");
    EXPECT_TRUE(fs::is_directory(dest.file("system")));
    EXPECT_TRUE(fs::is_empty(dest.file("system")));
    EXPECT_EQ(TempFolder::read(kDataSource + "/prefs.tbx"), "0000000\r\n8\r\n5\r\n");
}

TEST(DataFiles, LinesAcceptEveryLineEndAndAreWrittenWithCrLf)
{
    EXPECT_EQ(splitRawLines("a\r\nb\rc\nd"), (DataLines{"a", "b", "c", "d"}));
    // A final break opens no further line, so this is a and one empty line.
    EXPECT_EQ(splitRawLines("a\n\r\n"), (DataLines{"a", ""}));
    EXPECT_EQ(splitRawLines(""), DataLines{});
    TempFolder dir;
    const std::string path = dir.file("rmdat.tbx");
    writeDataLines(path, {"change this;to this", "", "x"});
    EXPECT_EQ(TempFolder::read(path), "change this;to this\r\n\r\nx\r\n");
    EXPECT_EQ(readTextLines(path), (DataLines{"change this;to this", "", "x"}));
}

TEST(DataFiles, ProgramFolderFollowsTabulexHome)
{
    TempFolder dir;
    const char* old = std::getenv("TABULEX_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    ::setenv("TABULEX_HOME", dir.path().c_str(), 1);
    // EXPECT rather than ASSERT, so that a failure still reaches the restoring of the variable
    // below, which other tests in this process may read.
    EXPECT_EQ(programFile("prefs.tbx"), dir.path().string() + "/prefs.tbx");
    EXPECT_EQ(systemFile("combo5.tbx"), dir.path().string() + "/system/combo5.tbx");
    if (old)
        ::setenv("TABULEX_HOME", saved.c_str(), 1);
    else
        ::unsetenv("TABULEX_HOME");
}

}  // namespace
}  // namespace tabulex::files
