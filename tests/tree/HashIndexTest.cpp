// The multimap of the migration indexes against a plain reference: every key
// answers its values in rising order, bulk and later additions merged.
#include "tree/HashIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<uint32_t> Values(const HashIndex& index, uint64_t key) {
  std::vector<uint32_t> out;
  index.Visit(key, [&](uint32_t v) {
    out.push_back(v);
    return false;
  });
  return out;
}

TEST(HashIndexTest, AnswersEveryKeyInRisingOrderThroughGrowthAndClear) {
  std::mt19937 rng(3);
  HashIndex index;
  for (int round = 0; round < 2; ++round) {
    std::map<uint64_t, std::multiset<uint32_t>> expected;
    // Keys apart by large strides as well as neighbours, so slots collide.
    auto key = [&] { return (rng() % 300) * (round ? 0x100000000ULL : 1); };
    for (uint32_t v = 0; v < 2000; ++v) {
      const uint64_t k = key();
      index.AddBulk(k, v);
      expected[k].insert(v);
    }
    index.Seal();
    for (int i = 0; i < 3000; ++i) {
      const uint64_t k = key() + 1000 * (i % 2);  // half of them keys the bulk lacks
      const uint32_t v = rng() % 4000;
      index.Add(k, v);
      expected[k].insert(v);
    }
    for (uint64_t k = 0; k < 1300; ++k) {
      const uint64_t probe = k * (round ? 0x100000000ULL : 1);
      const auto it = expected.find(probe);
      const std::vector<uint32_t> want =
          it == expected.end() ? std::vector<uint32_t>{}
                               : std::vector<uint32_t>(it->second.begin(), it->second.end());
      ASSERT_EQ(Values(index, probe), want) << "round " << round << " key " << probe;
    }
    index.Clear();
    EXPECT_TRUE(Values(index, expected.begin()->first).empty());
  }
}

TEST(HashIndexTest, StopsAtTheFirstValueTheVisitorTakes) {
  HashIndex index;
  index.AddBulk(7, 5);
  index.Seal();
  index.Add(7, 2);
  index.Add(7, 9);
  std::vector<uint32_t> seen;
  EXPECT_TRUE(index.Visit(7, [&](uint32_t v) {
    seen.push_back(v);
    return v == 5;
  }));
  EXPECT_EQ(seen, (std::vector<uint32_t>{2, 5}));
  EXPECT_FALSE(index.Visit(8, [](uint32_t) { return true; }));
}

void ExpectLiveValues(std::mt19937_64& rng, const std::vector<uint64_t>& keys, size_t bulkKeys) {
  HashIndex index;
  std::map<uint64_t, std::multiset<uint32_t>> all;
  for (uint32_t i = 0; i < 3000; ++i) {
    const uint32_t v = i % 500 == 0 ? 2999 - i : i;
    const uint64_t k = keys[rng() % bulkKeys];
    index.AddBulk(k, v);
    all[k].insert(v);
  }
  index.Seal();
  for (uint32_t v = 3000; v < 4000; ++v) {
    const uint64_t k = keys[rng() % keys.size()];  // many keys: probe sequences cross
    index.Add(k, v);
    all[k].insert(v);
  }
  std::vector<uint8_t> dead(4000 + keys.size(), 0);
  for (int round = 0; round < 40; ++round) {
    for (int d = 0; d < 60; ++d)
      dead[rng() % 4000] = 1;
    for (size_t i = 40; i < keys.size(); i += 3) {
      if (round == 20)  // every value of these keys dies
        for (uint32_t v : all[keys[i]])
          dead[v] = 1;
      if (round == 21 && i % 2 == 0) {  // and some of them take a new one
        const auto v = static_cast<uint32_t>(4000 + i);
        index.Add(keys[i], v);
        all[keys[i]].insert(v);
      }
    }
    for (uint64_t k : keys) {
      std::vector<uint32_t> want, got;
      if (auto it = all.find(k); it != all.end())
        for (uint32_t v : it->second)
          if (!dead[v]) want.push_back(v);
      index.VisitLive(
          k, [&](uint32_t v) { return !dead[v]; },
          [&](uint32_t v) {
            got.push_back(v);
            return false;
          });
      ASSERT_EQ(got, want) << "round " << round << " key " << k;
    }
  }
}

// Entries die for good in any order, in the bulk and in the side table; the
// live ones still come in rising order, and keys whose chains emptied take
// values again without hiding the keys whose probes pass their slots. The
// bulk has few keys with long runs under each, or many keys with one entry
// or two (entries added out of order among them).
TEST(HashIndexTest, VisitLiveAnswersTheLiveValuesAsDeathsPileUp) {
  for (const size_t bulkKeys : {size_t{40}, size_t{2500}}) {
    SCOPED_TRACE("bulk keys " + std::to_string(bulkKeys));
    std::mt19937_64 rng(5);
    std::vector<uint64_t> keys(std::max<size_t>(400, bulkKeys));
    for (uint64_t& k : keys)
      k = rng();
    ExpectLiveValues(rng, keys, bulkKeys);
  }
}

}  // namespace
