#include <gtest/gtest.h>

#include <filesystem>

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
    const StopCheck stopOnSecondAsk = [&] { return written && ++asksAfterWriting >= 2; };
    EXPECT_THROW(writeFileAtomically(
                     target,
                     [&](const auto& sink) {
                         sink("new\n");
                         written = true;
                     },
                     stopOnSecondAsk),
                 Interrupted);
    EXPECT_EQ(TempFolder::read(target), "old\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    EXPECT_EQ(temporaryFileInProgress(), nullptr);
}
