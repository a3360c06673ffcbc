// A multimap from 64-bit keys (ItemKeys.h) to 32-bit numbers: tree positions
// or candidate numbers, for the indexes of the migration passes. The bulk is
// added first and laid out once, which costs a few allocations instead of one
// per entry: an open-addressing table with one slot per key, at most two
// thirds full, whose slots stand in the order of their keys' hashes, each at
// its home or just after the slots before it. A key with one value (most
// keys) holds it in its slot, so a lookup reads its home slot and the few
// after it, most often one cache line, where a directory of bucket starts
// read before the entries would miss twice in a large cookbook. A key with
// more values points to their run in a second vector. What is added later
// goes to a side table that is flat too: an open-addressing table of keys,
// each heading a chain kept in rising order in one vector of links.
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
#include <utility>
#include <vector>

class HashIndex {
 public:
  // Room for n entries of the bulk, for a caller that knows how many come.
  void Reserve(size_t n) { bulk_.reserve(n); }
  void AddBulk(uint64_t key, uint32_t value) { bulk_.emplace_back(Spread(key), value); }
  // Lays the bulk out; call once, after the last AddBulk. Values must be
  // below UINT32_MAX.
  void Seal() {
    const size_t n = bulk_.size();
    // At most two thirds of the slots are taken, and no more are made: a
    // large table is paid for by every page it touches.
    homes_ = n + n / 2 + 1;
    // Spread by the hash's top bits into groups of about eight homes, then
    // order each group: this costs linear time where a sort of the whole
    // would not, and the counts and the groups being filled stay few enough
    // to keep in the cache.
    const size_t groups = homes_ / 8 + 1;
    std::vector<uint32_t> start(groups + 1, 0);
    for (const Pending& e : bulk_)
      ++start[Home(e.first) / 8 + 1];
    for (size_t b = 0; b < groups; ++b)
      start[b + 1] += start[b];
    std::vector<Pending> sorted(n);
    {
      std::vector<uint32_t> fill(start.begin(), start.end() - 1);
      for (const Pending& e : bulk_)
        sorted[fill[Home(e.first) / 8]++] = e;
    }
    std::vector<Pending>().swap(bulk_);
    for (size_t b = 0; b < groups; ++b)
      if (start[b + 1] - start[b] > 1)
        std::sort(sorted.begin() + start[b], sorted.begin() + start[b + 1]);
    std::vector<uint32_t>().swap(start);
    // One slot per key, at its home or just after the slot before; the table
    // ends with an empty slot, which stops every walk.
    size_t end = 0, runs = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i > 0 && sorted[i].first == sorted[i - 1].first) {
        runs += i + 1 == n || sorted[i + 1].first != sorted[i].first ? 2 : 1;
        continue;
      }
      end = std::max<size_t>(end, Home(sorted[i].first)) + 1;
    }
    table_.assign(std::max(end, homes_) + 1, Entry{});
    runs_.clear();
    runs_.reserve(runs + 1);
    size_t at = 0;
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && sorted[j].first == sorted[i].first)
        ++j;
      at = std::max<size_t>(at, Home(sorted[i].first));
      Entry& e = table_[at++];
      e.hash = sorted[i].first;
      if (j == i + 1) {
        e.value = sorted[i].second;
        e.word = kAlive;
      } else {
        e.value = static_cast<uint32_t>(runs_.size());
        for (size_t k = i; k < j; ++k)
          runs_.push_back({sorted[k].second, static_cast<uint32_t>(runs_.size())});
        e.word = kRun | static_cast<uint32_t>(runs_.size());
      }
      i = j;
    }
    // One past the last run, where a skip past its dead entries may land.
    runs_.push_back({kNone, static_cast<uint32_t>(runs_.size())});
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
    table_.clear();
    runs_.clear();
    slots_.clear();
    sideKeys_ = 0;
    links_.clear();
  }

  // Calls f(value) for each value of the bulk that is the lowest under its
  // key. Only after Seal.
  template <typename F>
  void ForEachFirstOfKey(F&& f) const {
    for (const Entry& e : table_)
      if (e.word != kEmpty) f(IsRun(e) ? runs_[e.value].value : e.value);
  }

  // Calls f(value) for the values under key in rising order (a value may come
  // twice) until f returns true; tells whether it did.
  template <typename F>
  bool Visit(uint64_t key, F&& f) const {
    // The bulk's values of key: runs_[lo, end), or the one in its slot.
    uint32_t lo = 0, end = 0, one = kNone;
    if (!table_.empty()) {
      const uint64_t h = Spread(key);
      const Entry& e = table_[First(h)];
      if (e.hash == h && e.word != kEmpty) {
        if (IsRun(e)) {
          lo = e.value;
          end = RunEnd(e);
        } else {
          one = e.value;
        }
      }
    }
    auto more = [&] { return one != kNone || lo < end; };
    uint32_t s = sideKeys_ == 0 ? kNone : slots_[Find(key)].head;
    while (more() || s != kNone) {
      uint32_t v;
      if (s == kNone || (more() && (one != kNone ? one : runs_[lo].value) <= links_[s].value)) {
        if (one != kNone) {
          v = one;
          one = kNone;
        } else {
          v = runs_[lo++].value;
        }
      } else {
        v = links_[s].value;
        s = links_[s].next;
      }
      if (f(v)) return true;
    }
    return false;
  }

  // Starts bringing a lookup's reads toward the cache: step 0 the key's home
  // slot, step 1 (some lookups later) the run of a key with many values,
  // read from the slot step 0 brought in. After Seal.
  void Prefetch(uint64_t key, int step) const {
    if (table_.empty()) return;
    const uint64_t h = Spread(key);
    if (step == 0) {
      __builtin_prefetch(&table_[Home(h)]);
      return;
    }
    const Entry& e = table_[First(h)];
    if (e.hash == h && IsRun(e)) __builtin_prefetch(&runs_[e.value]);
  }
  // The first value of the bulk under key, dead or alive; UINT32_MAX when
  // the bulk has none. For hints only: it reads what a lookup reads.
  uint32_t FirstBulkValue(uint64_t key) const {
    if (table_.empty()) return kNone;
    const uint64_t h = Spread(key);
    const Entry& e = table_[First(h)];
    if (e.hash != h || e.word == kEmpty) return kNone;
    return IsRun(e) ? runs_[e.value].value : e.value;
  }

  // Calls f(value) for the first `limit` values of the bulk under key not
  // yet known to be dead, in rising order, without marking any; for hints,
  // such as fetching what a visit will read. Only after Seal.
  template <typename F>
  void PeekLive(uint64_t key, size_t limit, F&& f) const {
    if (table_.empty() || limit == 0) return;
    const uint64_t h = Spread(key);
    const Entry& e = table_[First(h)];
    if (e.hash != h || e.word == kEmpty || e.word == kDead) return;
    if (!IsRun(e)) {
      f(e.value);
      return;
    }
    auto next = [&](uint32_t i) {
      while (runs_[i].skip != i)
        i = runs_[i].skip;
      return i;
    };
    const uint32_t end = RunEnd(e);
    for (uint32_t i = next(e.value); limit > 0 && i < end; i = next(i + 1), --limit)
      f(runs_[i].value);
  }

  // Visit for users whose entries die for good: live(value) tells whether an
  // entry still counts, and once it has said no for an entry of the bulk, that
  // entry is never looked at again; a dead link of the side table leaves its
  // chain. Calls f(value) for the live values under key in rising order until
  // f returns true; tells whether it did. Only after Seal.
  template <typename Live, typename F>
  bool VisitLive(uint64_t key, Live&& live, F&& f) {
    // The bulk's live values of key: runs_[lo, end) with their skips, or the
    // one in slot `one` of the table.
    uint32_t lo = 0, end = 0, one = kNone;
    if (!table_.empty()) {
      const uint64_t h = Spread(key);
      const uint32_t i = First(h);
      const Entry& e = table_[i];
      if (e.hash == h && e.word != kEmpty && e.word != kDead) {
        if (IsRun(e)) {
          end = RunEnd(e);
          lo = NextLive(e.value);
        } else {
          one = i;
        }
      }
    }
    Slot* slot = nullptr;
    if (sideKeys_ != 0) {
      Slot& found = slots_[Find(key)];
      if (found.head != kNone) slot = &found;
    }
    uint32_t prev = kNone, s = slot ? slot->head : kNone;
    // A run's skips may pass its end, into the runs after it: the run has
    // more while lo is before its end.
    auto more = [&] { return one != kNone || lo < end; };
    while (more() || s != kNone) {
      const uint32_t bulk = !more() ? kNone : one != kNone ? table_[one].value : runs_[lo].value;
      if (s == kNone || (bulk != kNone && bulk <= links_[s].value)) {
        const uint32_t v = bulk;
        if (one != kNone) {
          if (!live(v)) table_[one].word = kDead;
          const bool alive = table_[one].word == kAlive;
          one = kNone;
          if (!alive) continue;
        } else {
          if (!live(v)) {
            runs_[lo].skip = lo + 1;
            lo = NextLive(lo);
            continue;
          }
          lo = NextLive(lo + 1);
        }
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
  // Spreads keys that differ only in their low bits over the high bits, which
  // both tables index by. A multiplication by an odd number: keys and hashes
  // correspond one to one.
  static uint64_t Spread(uint64_t key) { return key * 0x9e3779b97f4a7c15ULL; }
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

  // A slot of the bulk's table. word tells what value holds: the key's one
  // value, alive or known to be dead, or (with kRun, and the run's end in the
  // low bits) where its run in runs_ starts. An empty slot's hash, the
  // largest, stops every walk toward a key's slot.
  static constexpr uint32_t kAlive = 0, kDead = 1, kEmpty = 2, kRun = 0x80000000u;
  struct Entry {
    uint64_t hash = UINT64_MAX;
    uint32_t value = kNone;
    uint32_t word = kEmpty;
  };
  struct RunEntry {
    uint32_t value;
    uint32_t skip;  // itself while not known to be dead, else a later entry
  };
  using Pending = std::pair<uint64_t, uint32_t>;  // hash, value
  // The slot where a hash's walk starts: its place among homes_ slots by its
  // top bits, so that homes rise with hashes.
  uint64_t Home(uint64_t hash) const { return ((hash >> 32) * homes_) >> 32; }
  static bool IsRun(const Entry& e) { return (e.word & kRun) != 0; }
  static uint32_t RunEnd(const Entry& e) { return e.word & ~kRun; }
  // The slot of hash, or where it would stand: the walk from its home passes
  // the slots of lower hashes that were pushed there.
  uint32_t First(uint64_t hash) const {
    auto i = static_cast<uint32_t>(Home(hash));
    while (table_[i].hash < hash)
      ++i;
    return i;
  }
  // The first entry of runs_ from i on not known to be dead; shortens the
  // paths it walks.
  uint32_t NextLive(uint32_t i) {
    uint32_t root = i;
    while (runs_[root].skip != root)
      root = runs_[root].skip;
    while (runs_[i].skip != root) {
      const uint32_t next = runs_[i].skip;
      runs_[i].skip = root;
      i = next;
    }
    return root;
  }

  std::vector<Pending> bulk_;   // until Seal
  std::vector<Entry> table_;    // from Seal on; ends with an empty slot
  std::vector<RunEntry> runs_;  // the values of keys with more than one, by key
  uint64_t homes_ = 1;          // below 2^32
  std::vector<Slot> slots_;     // size a power of two, at most half used
  size_t sideKeys_ = 0;         // keys in the side table
  std::vector<Link> links_;
};
