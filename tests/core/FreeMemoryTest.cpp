#include "core/FreeMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tabulex {
namespace {

// A trim hands back only free pages: the blocks still held keep their bytes, whether the heap
// has little free (nothing is done) or a great deal (after freeing many small blocks).
TEST(FreeMemory, TrimKeepsTheBlocksStillHeldAndSkipsAQuietHeap)
{
    EXPECT_FALSE(giveBackFreeMemory(static_cast<std::size_t>(-1)));  // never worth it

    std::vector<std::unique_ptr<std::string>> blocks;
    for (int i = 0; i < 200000; ++i)
        blocks.push_back(std::make_unique<std::string>(200, static_cast<char>('a' + i % 26)));
    // Every other block goes, the rest pin the freed ones inside the heap.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        blocks[i].reset();
    giveBackFreeMemory(0);
    giveBackFreeMemory();
    for (std::size_t i = 1; i < blocks.size(); i += 2)
        ASSERT_EQ(*blocks[i], std::string(200, static_cast<char>('a' + i % 26))) << i;
    // New blocks can still be made in the trimmed heap.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        blocks[i] = std::make_unique<std::string>(300, 'z');
    EXPECT_EQ(*blocks[0], std::string(300, 'z'));
}

}  // namespace
}  // namespace tabulex
