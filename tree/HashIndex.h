// A multimap from 64-bit keys (ItemKeys.h) to 32-bit numbers: tree positions
// or candidate numbers, for the indexes of the migration passes. The bulk is
// added first and ordered once by bucket, which costs a few allocations instead
// of one per entry; a directory of bucket starts then finds a key's entries in
// two reads and a short binary search, where a binary search over a large
// cookbook would miss the cache a dozen times. What is added later goes to a
// side table that is flat too: an open-addressing table of keys, each heading
// a chain kept in rising order in one vector of links.
//
// Nothing is ever removed. Every user checks each hit against the live item,
// so an entry whose item has changed since costs one check, never a wrong
// answer; an item that changes is added again under its new key. A user whose
// entries die for good (a node deleted, a candidate taken) visits with
// VisitLive, which steps over the dead entries it has met before, so that
// many deaths under one key do not make every later visit longer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

class HashIndex {
 public:
  // Room for n entries of the bulk, for a caller that knows how many come.
  void Reserve(size_t n) { bulk_.reserve(n); }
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
      if (start_[b + 1] - start_[b] > 1)
        std::sort(spread.begin() + start_[b], spread.begin() + start_[b + 1]);
    bulk_ = std::move(spread);
  }
  // Adds after sealing. A value not below the last one added under its key
  // is appended at once, as the users add rising numbers.
  void Add(uint64_t key, uint32_t value) {
    if ((sideKeys_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[Find(key)];
    const uint32_t added = static_cast<uint32_t>(links_.size());
    if (slot.head == kNone) {
      if (!Used(slot)) ++sideKeys_;
      slot.key = key;
      slot.head = slot.tail = added;
      links_.push_back({value, kNone});
      return;
    }
    if (links_[slot.tail].value <= value) {
      links_.push_back({value, kNone});
      links_[slot.tail].next = added;
      slot.tail = added;
      return;
    }
    // After the values not above it, as an insert at the upper bound would.
    uint32_t prev = kNone, cur = slot.head;
    while (cur != kNone && links_[cur].value <= value) {
      prev = cur;
      cur = links_[cur].next;
    }
    links_.push_back({value, cur});
    (prev == kNone ? slot.head : links_[prev].next) = added;
  }
  void Clear() {
    bulk_.clear();
    start_.clear();
    slots_.clear();
    sideKeys_ = 0;
    links_.clear();
    skip_.clear();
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
      const auto [first, last] = BulkRange(key);
      lo = bulk_.data() + first;
      hi = bulk_.data() + last;
    }
    uint32_t s = sideKeys_ == 0 ? kNone : slots_[Find(key)].head;
    while ((lo != hi && lo->first == key) || s != kNone) {
      uint32_t v;
      if (s == kNone || (lo != hi && lo->first == key && lo->second <= links_[s].value)) {
        v = (lo++)->second;
      } else {
        v = links_[s].value;
        s = links_[s].next;
      }
      if (f(v)) return true;
    }
    return false;
  }

  // Starts bringing a lookup's reads toward the cache: step 0 the bucket's
  // start, step 1 (some lookups later) the bucket's first entry. After Seal.
  void Prefetch(uint64_t key, int step) const {
    if (start_.empty()) return;
    const uint64_t b = Bucket(key);
    if (step == 0)
      __builtin_prefetch(&start_[b]);
    else
      __builtin_prefetch(bulk_.data() + start_[b]);
  }
  // The first value of the bulk under key, dead or alive; UINT32_MAX when
  // the bulk has none. For hints only: it reads what a lookup reads.
  // The skip that a visit of key reads first starts toward the cache too.
  uint32_t FirstBulkValue(uint64_t key) const {
    if (start_.empty()) return kNone;
    const auto [lo, hi] = BulkRange(key);
    if (lo >= hi || bulk_[lo].first != key) return kNone;
    if (!skip_.empty()) __builtin_prefetch(&skip_[lo]);
    return bulk_[lo].second;
  }

  // Calls f(value) for the first `limit` values of the bulk under key not
  // yet known to be dead, in rising order, without marking any; for hints,
  // such as fetching what a visit will read. Only after Seal.
  template <typename F>
  void PeekLive(uint64_t key, size_t limit, F&& f) const {
    if (start_.empty()) return;
    // Plain names, not structured bindings: clang 14 cannot capture those in
    // a lambda.
    const auto range = BulkRange(key);
    const uint32_t lo = range.first, hi = range.second;
    auto next = [&](uint32_t i) {
      if (!skip_.empty())
        while (i < hi && skip_[i] != i)
          i = skip_[i];
      return i;
    };
    for (uint32_t i = next(lo); limit > 0 && i < hi && bulk_[i].first == key;
         i = next(i + 1), --limit)
      f(bulk_[i].second);
  }

  // Visit for users whose entries die for good: live(value) tells whether an
  // entry still counts, and once it has said no for an entry of the bulk, that
  // entry is never looked at again; a dead link of the side table leaves its
  // chain. Calls f(value) for the live values under key in rising order until
  // f returns true; tells whether it did. Only after Seal.
  template <typename Live, typename F>
  bool VisitLive(uint64_t key, Live&& live, F&& f) {
    uint32_t lo = 0, hi = 0;
    if (!start_.empty()) {
      std::tie(lo, hi) = BulkRange(key);
      // A key the bulk lacks (most lookups that find nothing) is told by its
      // bucket alone, without reading the skips.
      if (lo < hi && bulk_[lo].first == key) {
        if (skip_.empty()) {
          skip_.resize(bulk_.size() + 1);
          for (uint32_t i = 0; i < skip_.size(); ++i)
            skip_[i] = i;
        }
        lo = NextLive(lo);
      } else {
        lo = hi;
      }
    }
    Slot* slot = nullptr;
    if (sideKeys_ != 0) {
      Slot& found = slots_[Find(key)];
      if (found.head != kNone) slot = &found;
    }
    uint32_t prev = kNone, s = slot ? slot->head : kNone;
    // The bulk has more while the entry at lo is of key: a key's entries lie
    // together, and a skip past dead ones never lands inside another key's.
    auto more = [&] { return lo < hi && bulk_[lo].first == key; };
    while (more() || s != kNone) {
      if (s == kNone || (more() && bulk_[lo].second <= links_[s].value)) {
        const uint32_t v = bulk_[lo].second;
        if (!live(v)) {
          skip_[lo] = lo + 1;
          lo = NextLive(lo);
          continue;
        }
        lo = NextLive(lo + 1);
        if (f(v)) return true;
      } else {
        const uint32_t v = links_[s].value;
        const uint32_t next = links_[s].next;
        if (!live(v)) {
          (prev == kNone ? slot->head : links_[prev].next) = next;
          if (slot->tail == s) slot->tail = prev == kNone ? kEmptied : prev;
          s = next;
          continue;
        }
        prev = s;
        s = next;
        if (f(v)) return true;
      }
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
  // A key whose chain empties keeps its slot, with tail kEmptied, so that the
  // probe sequences of other keys stay unbroken.
  static constexpr uint32_t kEmptied = UINT32_MAX - 1;
  struct Slot {
    uint64_t key = 0;
    uint32_t head = kNone;  // kNone, with tail kNone: the slot is free
    uint32_t tail = kNone;
  };
  struct Link {
    uint32_t value;
    uint32_t next;
  };

  static bool Used(const Slot& s) { return s.head != kNone || s.tail != kNone; }

  // The slot of key, or the free slot where it would go.
  size_t Find(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>(Spread(key) >> 32) & mask;
    while (Used(slots_[i]) && slots_[i].key != key)
      i = (i + 1) & mask;
    return i;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (Used(s)) slots_[Find(s.key)] = s;
  }
  // Where the entries of the bulk under key start, and the end of their
  // bucket: the entries of key run from the start while they have its key.
  // Most buckets hold one key, whose first entry is at the bucket's start,
  // and many entries under one key (names in other letter cases) need no
  // search through them.
  std::pair<uint32_t, uint32_t> BulkRange(uint64_t key) const {
    const uint64_t b = Bucket(key);
    const Entry* begin = bulk_.data() + start_[b];
    const Entry* end = bulk_.data() + start_[b + 1];
    const Entry* lo = begin == end || begin->first == key
                          ? begin
                          : std::lower_bound(begin, end, key, [](const Entry& e, uint64_t k) {
                              return e.first < k;
                            });
    return {static_cast<uint32_t>(lo - bulk_.data()), static_cast<uint32_t>(end - bulk_.data())};
  }
  // The first entry from i on not known to be dead; shortens the paths it
  // walks.
  uint32_t NextLive(uint32_t i) {
    uint32_t root = i;
    while (skip_[root] != root)
      root = skip_[root];
    while (skip_[i] != root) {
      const uint32_t next = skip_[i];
      skip_[i] = root;
      i = next;
    }
    return root;
  }

  std::vector<Entry> bulk_;      // by bucket, then key, then value
  std::vector<uint32_t> start_;  // per bucket: its first entry; one more at the end
  int shift_ = 63;
  std::vector<Slot> slots_;  // size a power of two, at most half used
  size_t sideKeys_ = 0;      // keys in the side table
  std::vector<Link> links_;
  // Per entry of the bulk, and one past the end: itself while not known to be
  // dead, else a later entry; made by the first VisitLive.
  std::vector<uint32_t> skip_;
};
