// Where the data files live, and how the user's folder is set up on the first start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/ProgramFolder.h"
#include "files/TempFolder.h"

namespace tabulex::files {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

TEST(ProgramFolder, ChoiceFollowsHomeThenBuildFolderThenUserFolder)
{
    TempFolder build;  // a build folder: prefs.tbx beside the executable
    build.write("prefs.tbx", "0000000\r\n8\r\n5\r\n");
    TempFolder installed;  // an installed bin folder: no data files
    const std::string b = build.path().string(), i = installed.path().string();
    const std::string cwd = fs::current_path().string();

    struct Case {
        ProgramFolderInputs in;
        std::string folder;
        ProgramFolderKind kind;
    };
    const Case cases[] = {
        {{"/data/tbx", b, "/cfg", "/home/u"}, "/data/tbx/", ProgramFolderKind::Override},
        {{"rel/dir", i, "", "/home/u"}, cwd + "/rel/dir/", ProgramFolderKind::Override},
        {{"", b, "/cfg", "/home/u"}, b + "/", ProgramFolderKind::Executable},
        {{"", i, "/cfg", "/home/u"}, "/cfg/tabulex/", ProgramFolderKind::User},
        {{"", i, "/cfg/", "/home/u"}, "/cfg/tabulex/", ProgramFolderKind::User},
        // A relative XDG_CONFIG_HOME does not count; HOME's .config serves.
        {{"", i, "cfg", "/home/u"}, "/home/u/.config/tabulex/", ProgramFolderKind::User},
        {{"", i, "", "/home/u"}, "/home/u/.config/tabulex/", ProgramFolderKind::User},
        {{"", "", "", "/home/u"}, "/home/u/.config/tabulex/", ProgramFolderKind::User},
        // Nowhere else to go: the executable's folder, as before.
        {{"", i, "", ""}, i + "/", ProgramFolderKind::Executable},
    };
    for (const Case& c : cases) {
        const auto choice = chooseProgramFolder(c.in);
        EXPECT_EQ(choice.folder, c.folder) << c.in.tabulexHome << "|" << c.in.executableFolder << "|"
                                           << c.in.xdgConfigHome << "|" << c.in.home;
        EXPECT_EQ(choice.kind, c.kind) << c.folder;
    }
}

class UserFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        defaults.write("prefs.tbx", "0000000\r\n8\r\n5\r\n");
        defaults.write("rmdat.tbx", "teh;the\r\n");
        defaults.write("fdat.tbx", "");
        defaults.write("Help.html", "<html></html>");
        fs::create_directory(defaults.path() / "system");
        defaults.write("system/combo5.tbx", "shipped\r\n");
    }
    std::string folder() const { return (user.path() / "config" / "tabulex").string(); }
    std::string at(const std::string& name) const { return folder() + "/" + name; }

    TempFolder defaults;
    TempFolder user;
};

TEST_F(UserFolder, FirstStartCreatesItFromTheDefaults)
{
    ASSERT_EQ(fillUserFolder(folder() + "/", defaults.path().string() + "/"), std::nullopt);
    EXPECT_EQ(TempFolder::read(at("prefs.tbx")), "0000000\r\n8\r\n5\r\n");
    EXPECT_EQ(TempFolder::read(at("rmdat.tbx")), "teh;the\r\n");
    EXPECT_TRUE(fs::is_regular_file(at("fdat.tbx")));
    EXPECT_EQ(TempFolder::read(at("system/combo5.tbx")), "shipped\r\n");
    // The help page is program content and stays where it was installed.
    EXPECT_FALSE(fs::exists(at("Help.html")));
}

TEST_F(UserFolder, WhatTheUserHasIsKeptAndOnlyWhatIsMissingIsCopied)
{
    fs::create_directories(at("system"));
    std::ofstream(at("prefs.tbx"), std::ios::binary) << "1200000\r\n12\r\n3\r\n";
    std::ofstream(at("system/combo5.tbx"), std::ios::binary) << "mine\r\n";
    ASSERT_EQ(fillUserFolder(folder(), defaults.path().string()), std::nullopt);
    EXPECT_EQ(TempFolder::read(at("prefs.tbx")), "1200000\r\n12\r\n3\r\n");
    EXPECT_EQ(TempFolder::read(at("system/combo5.tbx")), "mine\r\n");
    EXPECT_EQ(TempFolder::read(at("rmdat.tbx")), "teh;the\r\n");
    // A second start finds everything in place and changes nothing.
    std::ofstream(at("rmdat.tbx"), std::ios::binary) << "edited;list\r\n";
    ASSERT_EQ(fillUserFolder(folder(), defaults.path().string()), std::nullopt);
    EXPECT_EQ(TempFolder::read(at("rmdat.tbx")), "edited;list\r\n");
}

TEST_F(UserFolder, FailuresNameTheFolderOrFile)
{
    // A default missing from the installation: the message names the file looked for.
    fs::remove(defaults.path() / "rmdat.tbx");
    EXPECT_EQ(fillUserFolder(folder(), defaults.path().string()),
              "Cannot open file " + (defaults.path() / "rmdat.tbx").string());
    EXPECT_EQ(TempFolder::read(at("prefs.tbx")), "0000000\r\n8\r\n5\r\n");

    // The folder cannot be made where a plain file stands.
    const std::string blocked = user.write("file", "x");
    EXPECT_EQ(fillUserFolder(blocked + "/tabulex", defaults.path().string()),
              "Cannot create folder " + blocked + "/tabulex");
}

}  // namespace
}  // namespace tabulex::files
