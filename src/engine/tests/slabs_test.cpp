// The engine objects' slabs: blocks made one after another lie together, also after a scene gave
// its blocks back in any order, and threads never get the same block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "engine/SlabPool.h"

namespace {

using engine::slabs::Pool;

// Addresses are compared as integers, since void pointers have no arithmetic in standard C++.
std::uintptr_t Addr(void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// How many of the blocks, each taken after the one before it, lie right after it.
int Adjacent(const std::vector<void*>& blocks, std::size_t block) {
    int n = 0;
    // Starts at the second block, so an empty or single-entry list gives 0 and an unbroken row of
    // n blocks gives n - 1.
    for (size_t i = 1; i < blocks.size(); ++i) n += Addr(blocks[i]) == Addr(blocks[i - 1]) + block ? 1 : 0;
    return n;
}

TEST(SlabPool, BlocksMadeOneAfterAnotherLieTogether) {
    struct Case {
        std::size_t size, block;
    };
    // Block sizes are the request rounded up to a multiple of 16: 17 becomes 32 and 200 becomes
    // 208, while 16 and 1024 already fit.
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{200, 208}, Case{1024, 1024}}) {
        SCOPED_TRACE(c.size);
        Pool pool;
        void* a = pool.Take(c.size);
        void* other = pool.Take(c.size + Pool::kStep);  // another class does not come between
        void* b = pool.Take(c.size);
        EXPECT_EQ(Addr(a) % 16, 0u);
        EXPECT_EQ(Addr(b), Addr(a) + c.block);
        // Both blocks are filled to their full size, b last. If they overlapped, the last byte of
        // a would read 0xcd.
        std::memset(a, 0xab, c.size);
        std::memset(b, 0xcd, c.size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab);
        pool.Give(a, c.size);
        pool.Give(b, c.size);
        pool.Give(other, c.size + Pool::kStep);
    }
}

TEST(SlabPool, ASceneMadeAgainAfterOneWasFreedInAnyOrderLiesTogether) {
    Pool pool;
    constexpr std::size_t kSize = 200, kBlock = 208;
    constexpr int kBlocks = 1000;  // more than three slabs
    std::vector<void*> scene;
    for (int i = 0; i < kBlocks; ++i) scene.push_back(pool.Take(kSize));
    // 1000 blocks in one row make 999 neighbouring pairs. The bound of 996 leaves room for three
    // breaks.
    EXPECT_GE(Adjacent(scene, kBlock), kBlocks - 4) << "only a new slab breaks the row";
    // The seed is fixed, so a failure can be repeated with the same order.
    std::mt19937 order(7);
    std::shuffle(scene.begin(), scene.end(), order);
    for (void* p : scene) pool.Give(p, kSize);
    std::vector<void*> again;
    for (int i = 0; i < kBlocks; ++i) again.push_back(pool.Take(kSize));
    EXPECT_GE(Adjacent(again, kBlock), kBlocks - 8) << "the freed blocks are taken in the order they lie";
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()).size(), static_cast<size_t>(kBlocks));
    for (void* p : again) pool.Give(p, kSize);
}

TEST(SlabPool, LargeBlocksAreTheSystemsAndAFullPoolGrows) {
    Pool pool;
    void* large = pool.Take(Pool::kLargest + 1);
    std::memset(large, 1, Pool::kLargest + 1);
    pool.Give(large, Pool::kLargest + 1);
    std::set<void*> seen;
    // A request of 1000 takes a block of 1008, so this asks for about three slabs' worth. A block
    // handed out twice would make insert return false.
    for (std::size_t i = 0; i < 3 * Pool::kSlabBytes / 1008; ++i)
        EXPECT_TRUE(seen.insert(pool.Take(1000)).second);
    for (void* p : seen) pool.Give(p, 1000);
}

TEST(SlabPool, ThreadsTakeBlocksOfTheirOwn) {
    Pool pool;
    constexpr int kThreads = 4, kEach = 2000;
    // Sized before the threads start, because each thread keeps a reference to its own entry and a
    // growing vector would move them. Only the pool is shared.
    std::vector<std::vector<void*>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, &mine = got[static_cast<size_t>(t)]] {
            for (int i = 0; i < kEach; ++i) {
                mine.push_back(pool.Take(48));
                if (i % 3 == 0) {  // some given back and taken again on the way
                    // Another thread may get this block at once, so the entry is replaced straight
                    // away.
                    pool.Give(mine.back(), 48);
                    mine.back() = pool.Take(48);
                }
            }
        });
    for (auto& t : threads) t.join();
    std::vector<void*> all;
    for (auto& v : got) all.insert(all.end(), v.begin(), v.end());
    // Sorting brings equal addresses side by side, which is what adjacent_find needs.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "no block handed out twice";
    for (void* p : all) pool.Give(p, 48);
}

}  // namespace
