// The pool of fixed-size blocks under the trees: blocks never overlap, stay
// aligned, are reused once freed, and a pool emptied and filled again still
// hands out sound blocks; also from several threads at once.
#include "data/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Fills every block with its own number and checks them all afterwards: two
// blocks that overlapped, or a block the pool kept using, would show.
void FillAndCheck(BlockPool& pool, size_t size, size_t count, std::vector<void*>& blocks) {
  for (size_t i = 0; i < count; ++i) {
    void* b = pool.Allocate();
    ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    std::memset(b, static_cast<int>(i % 251), size);
    blocks.push_back(b);
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
    ASSERT_EQ(bytes[0], i % 251) << "block " << i;
    ASSERT_EQ(bytes[size - 1], i % 251) << "block " << i;
  }
}

TEST(BlockPoolTest, BlocksOfEverySizeStayApartAcrossChunksAndRefills) {
  for (size_t size : {size_t(1), size_t(64), size_t(208), size_t(272), size_t(5000)}) {
    SCOPED_TRACE(size);
    BlockPool pool(size);
    for (int round = 0; round < 3; ++round) {  // emptied in between
      std::vector<void*> blocks;
      FillAndCheck(pool, size, 3000, blocks);
      EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
      EXPECT_EQ(pool.Live(), blocks.size());
      for (void* b : blocks)
        pool.Free(b);
      EXPECT_EQ(pool.Live(), 0u);
    }
  }
}

// Blocks come back in the order they were freed, before any new memory.
TEST(BlockPoolTest, FreedBlocksAreHandedOutAgainInTheOrderTheyWereFreed) {
  BlockPool pool(64);
  void* keep = pool.Allocate();  // the pool never empties here
  void* a = pool.Allocate();
  void* b = pool.Allocate();
  void* c = pool.Allocate();
  pool.Free(b);
  EXPECT_EQ(pool.Allocate(), b);
  pool.Free(c);
  pool.Free(a);
  pool.Free(b);
  EXPECT_EQ(pool.Allocate(), c);
  EXPECT_EQ(pool.Allocate(), a);
  pool.Free(c);  // joins behind b
  EXPECT_EQ(pool.Allocate(), b);
  EXPECT_EQ(pool.Allocate(), c);
  void* fresh = pool.Allocate();
  EXPECT_TRUE(fresh != a && fresh != b && fresh != c && fresh != keep);
  for (void* x : {a, b, c, fresh, keep})
    pool.Free(x);
}

TEST(BlockPoolTest, ThreadsShareOnePool) {
  BlockPool pool(208);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, t] {
      std::vector<void*> mine;
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 500; ++i) {
          void* b = pool.Allocate();
          std::memset(b, t, 208);
          mine.push_back(b);
        }
        for (void* b : mine) {
          const auto* bytes = static_cast<const unsigned char*>(b);
          for (int k = 0; k < 208; ++k)
            if (bytes[k] != t) ADD_FAILURE() << "a block was shared between threads";
          pool.Free(b);
        }
        mine.clear();
      }
    });
  for (std::thread& t : threads)
    t.join();
  EXPECT_EQ(pool.Live(), 0u);
}

}  // namespace
