// The engine objects' slabs: blocks of a class lie one after another, come back to their own
// class, and stay apart under threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/SlabPool.h"

namespace {

using engine::slabs::Pool;

std::uintptr_t Addr(void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(SlabPool, BlocksOfAClassLieInARowAndComeBackToTheirClass) {
    struct Case {
        std::size_t size, block;
    };
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{200, 208}, Case{1024, 1024}}) {
        SCOPED_TRACE(c.size);
        Pool pool;
        void* a = pool.Take(c.size);
        void* b = pool.Take(c.size);
        void* other = pool.Take(c.size + Pool::kStep);
        EXPECT_EQ(Addr(a) % 16, 0u);
        EXPECT_EQ(Addr(b), Addr(a) + c.block) << "made one after another, they lie together";
        std::memset(a, 0xab, c.size);
        std::memset(b, 0xcd, c.size);
        EXPECT_EQ(static_cast<unsigned char*>(a)[c.size - 1], 0xab);
        pool.Give(a, c.size);
        EXPECT_NE(pool.Take(c.size + Pool::kStep), a) << "another class does not take it";
        EXPECT_EQ(pool.Take(c.size), a) << "its own class takes it again";
        pool.Give(b, c.size);
        pool.Give(other, c.size + Pool::kStep);
    }
}

TEST(SlabPool, ASlabSpentGoesOnInANewOneAndLargeBlocksAreTheSystems) {
    Pool pool;
    const std::size_t perSlab = Pool::kSlabBytes / 1008;
    std::set<void*> seen;
    for (std::size_t i = 0; i < 3 * perSlab; ++i) EXPECT_TRUE(seen.insert(pool.Take(1000)).second);
    void* large = pool.Take(Pool::kLargest + 1);
    std::memset(large, 1, Pool::kLargest + 1);
    pool.Give(large, Pool::kLargest + 1);
    for (void* p : seen) pool.Give(p, 1000);
}

TEST(SlabPool, ThreadsTakeBlocksOfTheirOwn) {
    Pool pool;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<void*>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&pool, &mine = got[static_cast<size_t>(t)]] {
            for (int i = 0; i < kEach; ++i) {
                mine.push_back(pool.Take(48));
                if (i % 3 == 0) {  // some given back and taken again on the way
                    pool.Give(mine.back(), 48);
                    mine.back() = pool.Take(48);
                }
            }
        });
    for (auto& t : threads) t.join();
    std::vector<void*> all;
    for (auto& v : got) all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end()) << "no block handed out twice";
    for (void* p : all) pool.Give(p, 48);
}

}  // namespace
