#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "TempFolder.h"
#include "core/FileIO.h"

using namespace tabulex;
using tabulex::files::test::TempFolder;

// A stop that comes once every byte is written, while the file is flushed to the disk, still
// leaves the target as it was and no temporary file behind.
TEST(OutputFile, AStopWhileTheFileIsFlushedLeavesTheTargetAsItWas)
{
    TempFolder folder;
    const std::string target = folder.write("out.txt", "old\n");
    bool written = false;
    int asksAfterWriting = 0;
    const KeepGoing untilSecondAsk = [&] { return !written || ++asksAfterWriting < 2; };
    EXPECT_THROW(writeFileAtomically(
                     target,
                     [&](const auto& sink) {
                         sink("new\n");
                         written = true;
                     },
                     untilSecondAsk),
                 Interrupted);
    EXPECT_EQ(TempFolder::read(target), "old\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_EQ(temporaryFileInProgress(), nullptr);
}

// The names of the program's own descriptors, directly or through links, are known for what
// they are; any other name, another process's descriptor included, is not one.
TEST(OutputFile, KnowsTheNamesOfItsOwnDescriptors)
{
    TempFolder folder;
    const std::string base = folder.path().string();
    std::filesystem::create_symlink("/dev/stdout", base + "/to-stdout");
    std::filesystem::create_symlink("/proc/self/fd", base + "/fds");
    const std::string pid = std::to_string(::getpid());
    const struct {
        std::string name;
        int fd;
    } cases[] = {
        {"/dev/stdout", 1},
        {"/dev/stderr", 2},
        {"/dev/fd/7", 7},
        {"/proc/self/fd/3", 3},
        {"/proc/" + pid + "/fd/4", 4},
        {"/proc/thread-self/fd/5", 5},
        {base + "/to-stdout", 1},
        {base + "/fds/6", 6},
        {"/dev/null", -1},
        {base + "/out.txt", -1},
        {"/proc/1/fd/1", -1},
        {"/dev/fd/x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outputDescriptor(c.name), c.fd);
    }
}
