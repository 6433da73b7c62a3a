/*
 * Checks the list of recently opened files, which lives in a data file with one path per line.
 * recordOpened reads that file again, puts the new name first and writes the result. prepareMenu
 * reads and cleans the list without writing, and recordRecentOpened then takes a position in that
 * cleaned list, moves the entry up and saves. Unlike a history file, a missing list file is an
 * error and is not created.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/FileIO.h"
#include "files/DataFile.h"
#include "files/RecentFiles.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;
using Entries = std::vector<std::string>;

class RecentFiles : public ::testing::Test {
protected:
    // A document that exists, named by its full path.
    std::string doc(std::string_view name) { return dir.write(name, "text\r\n"); }

    // dir must be declared before fdat, because members are initialised in this order and fdat's
    // path is built from dir.
    TempFolder dir;
    // This is only a path; a test that needs the list file to exist has to write it first.
    std::string fdat = dir.file("fdat.tbx");
};

TEST_F(RecentFiles, MissingListFileIsAnErrorAndIsNotCreated)
{
    RecentFileList list(fdat);
    EXPECT_EQ(test::fileErrorOf([&] { list.recordOpened(doc("a.txt")); }), "Cannot open file " + fdat);
    EXPECT_THROW(list.prepareMenu(), FileError);
    EXPECT_FALSE(std::filesystem::exists(fdat));
    EXPECT_TRUE(list.entries().empty());
}

TEST_F(RecentFiles, OpenPutsTheNameFirstOnce)
{
    dir.write("fdat.tbx", "");
    RecentFileList list(fdat);
    const std::string a = doc("a.txt"), b = doc("b.doc");
    list.recordOpened(a);
    list.recordOpened(b);
    list.recordOpened(a);
    EXPECT_EQ(list.entries(), (Entries{a, b}));
    EXPECT_EQ(TempFolder::read(fdat), joinDataLines({a, b}));
}

TEST_F(RecentFiles, OpenReReadsTheFileAndRemovesOnlyCopiesOfTheNewName)
{
    // The file lists a, b, a, c, b with mixed line ends and none after the last. Opening b removes
    // both of its copies and puts one in front, while the two copies of a stay: b, a, a, c. None
    // of these files has to exist, since recordOpened does not look for them.
    dir.write("fdat.tbx", "/x/a.txt\n/x/b.txt\r/x/a.txt\r\n/x/c.txt\r\n/x/b.txt");
    RecentFileList list(fdat);
    list.recordOpened("/x/b.txt");
    EXPECT_EQ(list.entries(), (Entries{"/x/b.txt", "/x/a.txt", "/x/a.txt", "/x/c.txt"}));
    // Letter case counts.
    list.recordOpened("/x/B.txt");
    EXPECT_EQ(list.entries().front(), "/x/B.txt");
    EXPECT_EQ(list.entries().size(), 5u);
}

TEST_F(RecentFiles, ElevenOpensKeepTheTenNewest)
{
    dir.write("fdat.tbx", "");
    RecentFileList list(fdat);
    Entries names;
    // names is built newest first, as the list should be, so after eleven rounds f1 stands last.
    for (int i = 1; i <= 11; ++i) {
        names.insert(names.begin(), "/docs/f" + std::to_string(i) + ".txt");
        list.recordOpened(names.front());
    }
    names.pop_back();  // f1 has fallen out
    EXPECT_EQ(list.entries(), names);
    EXPECT_EQ(TempFolder::read(fdat), joinDataLines(names));
}

TEST_F(RecentFiles, NamesAreKeptByteForByte)
{
    dir.write("fdat.tbx", "");
    RecentFileList list(fdat);
    const std::string odd = "/data/caf\xE9 \xFF.txt";  // not UTF-8
    list.recordOpened(odd);
    // A second list object has to get the name from disk, which proves that the invalid UTF-8
    // bytes survive both the write and the read.
    RecentFileList reread(fdat);
    reread.recordOpened("/data/other.txt");
    EXPECT_EQ(reread.entries(), (Entries{"/data/other.txt", odd}));
}

TEST_F(RecentFiles, MenuDropsMissingFilesAndCopiesOfTheFirstWithoutWriting)
{
    const std::string a = doc("a.txt"), b = doc("b.txt"), c = doc("c.doc");
    std::filesystem::create_directory(dir.file("folder.txt"));
    // gone.txt, the folder and the empty name are dropped because they are not existing files, and
    // later copies of a because a comes first. The second b stays, since only the first entry's
    // copies are removed: a, b, c, b.
    const std::string listed =
        joinDataLines({a, dir.file("gone.txt"), b, a, dir.file("folder.txt"), c, b, "", a});
    dir.write("fdat.tbx", listed);
    RecentFileList list(fdat);
    EXPECT_EQ(list.prepareMenu(), (Entries{a, b, c, b}));
    EXPECT_EQ(TempFolder::read(fdat), listed);
}

TEST_F(RecentFiles, MenuShowsAtMostTen)
{
    Entries names;
    for (int i = 0; i < 12; ++i)
        names.push_back(doc("f" + std::to_string(i) + ".txt"));
    dir.write("fdat.tbx", joinDataLines(names));
    RecentFileList list(fdat);
    EXPECT_EQ(list.prepareMenu(), Entries(names.begin(), names.begin() + 10));
}

TEST_F(RecentFiles, ChoosingAnEntryMovesItUpAndWritesTheCleanedList)
{
    const std::string a = doc("a.txt"), b = doc("b.txt"), c = doc("c.txt");
    dir.write("fdat.tbx", joinDataLines({a, dir.file("gone.txt"), b, c}));
    RecentFileList list(fdat);
    ASSERT_EQ(list.prepareMenu(), (Entries{a, b, c}));
    // The index counts in the cleaned menu, where 2 is c; in the file as written above, position 2
    // would be b. The menu must therefore be prepared first.
    EXPECT_TRUE(list.recordRecentOpened(2));
    EXPECT_EQ(list.entries(), (Entries{c, a, b}));
    EXPECT_EQ(TempFolder::read(fdat), joinDataLines({c, a, b}));
    // Three entries give indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(list.recordRecentOpened(3));
}

TEST_F(RecentFiles, UnreadableListFileIsAnError)
{
    // A folder under the list's name exists but cannot be read as a file.
    std::filesystem::create_directory(fdat);
    RecentFileList list(fdat);
    EXPECT_EQ(test::fileErrorOf([&] { list.prepareMenu(); }), "Cannot open file " + fdat);
}

}  // namespace
}  // namespace tabulex::files
