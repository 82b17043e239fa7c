#include "Platform/FreedMemoryReturn.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t mebibyte = 1024 * 1024;

// Where the blocks are shown outside, so that the compiler keeps them and their writes.
void* volatile lastBlock = nullptr;

// A block written to, so that its pages are really taken.
void* takenBlock(std::size_t bytes) {
    void* block = std::malloc(bytes);
    std::memset(block, 1, bytes);
    lastBlock = block;
    return block;
}

template <typename Work> void onAnotherThread(Work work) {
    std::thread(work).join();
}

TEST(FreedMemoryReturn, LargeBlocksComeFromTheSystemWhateverWasFreedBefore) {
    // A large block freed before, as a render's buffers are at start, would have raised the
    // allocator's own bound past the pictures' sizes, and a FreedMemoryReturn fixed it there.
    std::free(takenBlock(24 * mebibyte));
    mapBlocksApartFrom(int(mebibyte));
    { const FreedMemoryReturn returned; }
    onAnotherThread([] {
        const std::size_t mappedBefore = mallinfo2().hblkhd;
        void* picture = takenBlock(3 * mebibyte);
        EXPECT_GE(mallinfo2().hblkhd, mappedBefore + 3 * mebibyte);
        std::free(picture);
        EXPECT_EQ(mallinfo2().hblkhd, mappedBefore);
    });
}

TEST(FreedMemoryReturn, AThreadsHeapKeepsLittleFreeAfterItsWork) {
    mapBlocksApartFrom(int(mebibyte));
    { const FreedMemoryReturn returned; }
    onAnotherThread([] {
        const std::size_t freeBefore = mallinfo2().fordblks;
        std::vector<void*> blocks;
        // Made first, so that no block of its own lies between the freed ones and the heap's top.
        blocks.reserve(200);
        // Blocks smaller than the allocator ever maps apart, as a render's many rows and tiles.
        for (int i = 0; i < 200; ++i) {
            blocks.push_back(takenBlock(96 * 1024));
        }
        for (void* block : blocks) {
            std::free(block);
        }
        // Of the 19 MiB freed, no more than the top's bound and a little over stays with the heap.
        EXPECT_LE(mallinfo2().fordblks, freeBefore + 2 * mebibyte + 256 * 1024);
    });
}

} // namespace
