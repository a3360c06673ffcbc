// The look-up tables of a ListView: pairs of a key (a row's own address, or
// the data a row is bound to) and a row, several rows to a key. One flat
// array with open addressing: a list of ten thousand rows fills, looks up and
// clears without a heap block per row, which is what makes filling a long
// list and emptying it again cheap.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui {

class ListItem;

class RowTable {
 public:
  // Room for n pairs without growing.
  void Reserve(size_t n) {
    if ((used_ + n) * 2 > slots_.size()) Rehash(live_ + n);
  }

  void Insert(const void* key, ListItem* row) {
    if ((used_ + 1) * 2 > slots_.size()) Rehash(live_ + 1);
    size_t i = Home(key);
    while (slots_[i].key != nullptr && slots_[i].key != Gone())
      i = (i + 1) & (slots_.size() - 1);
    if (slots_[i].key == nullptr) ++used_;
    slots_[i] = {key, row};
    ++live_;
  }

  // Takes out that very pair; nothing when it is not there.
  void Erase(const void* key, const ListItem* row) {
    if (Slot* s = FindPair(key, row)) {
      s->key = Gone();
      s->row = nullptr;
      --live_;
    }
  }

  bool Contains(const void* key, const ListItem* row) const {
    return const_cast<RowTable*>(this)->FindPair(key, row) != nullptr;
  }

  // Calls f(row) for every row under key, in no particular order.
  template <class F>
  void ForEach(const void* key, F f) const {
    if (live_ == 0) return;
    for (size_t i = Home(key); slots_[i].key != nullptr; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i].key == key) f(slots_[i].row);
  }

  // Empties the table and keeps its room: a list cleared is usually filled
  // again to about the same length.
  void Clear() {
    if (used_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    used_ = live_ = 0;
  }

 private:
  struct Slot {
    const void* key = nullptr;  // null: never used; Gone(): a pair taken out
    ListItem* row = nullptr;
  };

  static const void* Gone() {
    static const char gone = 0;
    return &gone;
  }

  size_t Home(const void* key) const {
    const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9e3779b97f4a7c15ULL;
    return size_t(h >> 32) & (slots_.size() - 1);
  }

  Slot* FindPair(const void* key, const ListItem* row) {
    if (live_ == 0) return nullptr;
    for (size_t i = Home(key); slots_[i].key != nullptr; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i].key == key && slots_[i].row == row) return &slots_[i];
    return nullptr;
  }

  // At most half the slots used (taken-out pairs count), so that probes stay
  // short and always reach an unused slot; no more slots than that needs, so
  // that a long list's table stays small enough to be near.
  void Rehash(size_t pairs) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::bit_ceil(std::max<size_t>(pairs * 2, 16)), Slot{});
    used_ = live_ = 0;
    for (const Slot& s : old) {
      if (s.key == nullptr || s.key == Gone()) continue;
      size_t i = Home(s.key);
      while (slots_[i].key != nullptr)
        i = (i + 1) & (slots_.size() - 1);
      slots_[i] = s;
      ++used_;
      ++live_;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;  // slots not null: pairs and pairs taken out
  size_t live_ = 0;  // pairs
};

}  // namespace ui
