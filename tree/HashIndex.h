// A multimap from 64-bit keys (ItemKeys.h) to 32-bit numbers: tree positions
// or candidate numbers, for the indexes of the migration passes. The bulk is
// added first and ordered once by bucket, which costs a few allocations instead
// of one per entry; a directory of bucket starts then finds a key's entries in
// two reads, where a binary search over a large cookbook would miss the cache
// a dozen times. What is added later goes to a side table that is flat too: an
// open-addressing table of keys, each heading a chain kept in rising order in
// one vector of links.
//
// Nothing is ever removed. Every user checks each hit against the live item,
// so an entry whose item has changed since costs one check, never a wrong
// answer; an item that changes is added again under its new key.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

class HashIndex {
 public:
  void AddBulk(uint64_t key, uint32_t value) { bulk_.emplace_back(key, value); }
  // Sorts the bulk into buckets; call once, after the last AddBulk.
  void Seal() {
    const size_t buckets = std::bit_ceil(std::max<size_t>(bulk_.size(), 2));
    shift_ = 64 - std::countr_zero(buckets);
    start_.assign(buckets + 1, 0);
    for (const Entry& e : bulk_)
      ++start_[Bucket(e.first) + 1];
    for (size_t b = 0; b < buckets; ++b)
      start_[b + 1] += start_[b];
    // Spread into the buckets, then order each bucket: they hold about one
    // entry each, so this costs linear time where a sort of the whole would not.
    std::vector<Entry> spread(bulk_.size());
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (const Entry& e : bulk_)
      spread[fill[Bucket(e.first)]++] = e;
    for (size_t b = 0; b < buckets; ++b)
      std::sort(spread.begin() + start_[b], spread.begin() + start_[b + 1]);
    bulk_ = std::move(spread);
  }
  // Adds after sealing.
  void Add(uint64_t key, uint32_t value) {
    if ((sideKeys_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Find(key)];
    if (slot.head == kNone) {
      slot.key = key;
      ++sideKeys_;
    }
    // After the values not above it, as an insert at the upper bound would.
    uint32_t prev = kNone, cur = slot.head;
    while (cur != kNone && links_[cur].value <= value) {
      prev = cur;
      cur = links_[cur].next;
    }
    const uint32_t added = static_cast<uint32_t>(links_.size());
    links_.push_back({value, cur});
    (prev == kNone ? slot.head : links_[prev].next) = added;
  }
  void Clear() {
    bulk_.clear();
    start_.clear();
    slots_.clear();
    sideKeys_ = 0;
    links_.clear();
  }

  // Calls f(value) for each value of the bulk that is the lowest under its
  // key. Only after Seal.
  template <typename F>
  void ForEachFirstOfKey(F&& f) const {
    for (size_t i = 0; i < bulk_.size(); ++i)
      if (i == 0 || bulk_[i].first != bulk_[i - 1].first) f(bulk_[i].second);
  }

  // Calls f(value) for the values under key in rising order (a value may come
  // twice) until f returns true; tells whether it did.
  template <typename F>
  bool Visit(uint64_t key, F&& f) const {
    const Entry* lo = nullptr;
    const Entry* hi = nullptr;
    if (!start_.empty()) {
      const uint64_t b = Bucket(key);
      lo = bulk_.data() + start_[b];
      const Entry* end = bulk_.data() + start_[b + 1];
      while (lo != end && lo->first < key)
        ++lo;
      hi = lo;
      while (hi != end && hi->first == key)
        ++hi;
    }
    uint32_t s = sideKeys_ == 0 ? kNone : slots_[Find(key)].head;
    while (lo != hi || s != kNone) {
      uint32_t v;
      if (s == kNone || (lo != hi && lo->second <= links_[s].value)) {
        v = (lo++)->second;
      } else {
        v = links_[s].value;
        s = links_[s].next;
      }
      if (f(v)) return true;
    }
    return false;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  using Entry = std::pair<uint64_t, uint32_t>;
  // Spreads keys that differ only in their low bits over the high bits, which
  // both tables index by.
  static uint64_t Spread(uint64_t key) { return key * 0x9e3779b97f4a7c15ULL; }
  uint64_t Bucket(uint64_t key) const { return Spread(key) >> shift_; }
  struct Slot {
    uint64_t key = 0;
    uint32_t head = kNone;  // kNone: the slot is free
  };
  struct Link {
    uint32_t value;
    uint32_t next;
  };

  // The slot of key, or the free slot where it would go.
  size_t Find(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(Spread(key) >> 32) & mask;
    while (slots_[i].head != kNone && slots_[i].key != key)
      i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (s.head != kNone) slots_[Find(s.key)] = s;
  }

  std::vector<Entry> bulk_;      // by bucket, then key, then value
  std::vector<uint32_t> start_;  // per bucket: its first entry; one more at the end
  int shift_ = 63;
  std::vector<Slot> slots_;  // size a power of two, at most half used
  size_t sideKeys_ = 0;      // keys in the side table
  std::vector<Link> links_;
};
