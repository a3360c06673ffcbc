// The look-up table of a ListView's rows by the data they are bound to,
// several rows to a datum. One flat array with open addressing: a list of ten
// thousand rows fills, looks up and clears without a heap block per row,
// which is what makes filling a long list and emptying it again cheap. A
// slot holds the row alone, placed by its datum; a search reads the datum
// back from the rows it meets. Half the memory of slots holding both is what
// a fill of a long list touches at random, and searches are few.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/ListItem.h"

namespace ui {

class RowTable {
 public:
  // Room for n rows without growing.
  void Reserve(size_t n) {
    Settle();
    if ((used_ + n) * 2 > slots_.size()) Rehash(live_ + n);
  }

  // While a list fills in bulk, the rows entered wait; they go into their
  // slots when the fill ends, or sooner when the table is used, in the
  // order of their slots: entered one by one, a long list's rows would
  // each write to a slot far from the last, in a table too large for the
  // caches.
  void Defer(bool on) {
    deferring_ = on;
    if (!on) Settle();
  }

  // Enters row under key, the datum it is bound to (row->Data() == key),
  // which must stay so while the row is in the table.
  void Insert(const void* key, ListItem* row) {
    if (deferring_) {
      waiting_.push_back(row);
      return;
    }
    Settle();
    if ((used_ + 1) * 2 > slots_.size()) Rehash(live_ + 1);
    Enter(key, row);
  }

  // Takes out row, entered under key; nothing when it is not there.
  void Erase(const void* key, const ListItem* row) {
    Settle();
    if (ListItem** s = Find(key, row)) {
      *s = Gone();
      --live_;
    }
  }

  bool Contains(const void* key, const ListItem* row) const {
    Settle();
    return const_cast<RowTable*>(this)->Find(key, row) != nullptr;
  }

  // Calls f(row) for every row under key, in no particular order.
  template <class F>
  void ForEach(const void* key, F f) const {
    Settle();
    if (live_ == 0) return;
    for (size_t i = Home(key); slots_[i] != nullptr; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i] != Gone() && slots_[i]->Data() == key) f(slots_[i]);
  }

  // Empties the table and keeps its room: a list cleared is usually filled
  // again to about the same length.
  void Clear() {
    waiting_.clear();
    if (used_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), nullptr);
    used_ = live_ = 0;
  }

 private:
  // Puts row into the first free slot from key's home; the table has room.
  void Enter(const void* key, ListItem* row) {
    size_t i = Home(key);
    while (slots_[i] != nullptr && slots_[i] != Gone())
      i = (i + 1) & (slots_.size() - 1);
    if (slots_[i] == nullptr) ++used_;
    slots_[i] = row;
    ++live_;
  }

  // Enters the rows waiting, grouped by the stretch of the table their home
  // slots lie in, stretch after stretch.
  void Settle() const {
    if (waiting_.empty()) return;
    auto* self = const_cast<RowTable*>(this);
    std::vector<ListItem*> rows = std::move(self->waiting_);
    self->waiting_.clear();
    if ((used_ + rows.size()) * 2 > slots_.size()) self->Rehash(live_ + rows.size());
    constexpr size_t kStretches = 256;
    const size_t width = std::max<size_t>(slots_.size() / kStretches, 1);
    std::vector<uint32_t> start(kStretches + 1, 0);
    for (ListItem* row : rows)
      ++start[Home(row->Data()) / width + 1];
    for (size_t k = 1; k <= kStretches; ++k)
      start[k] += start[k - 1];
    std::vector<std::pair<const void*, ListItem*>> ordered(rows.size());
    for (ListItem* row : rows)
      ordered[start[Home(row->Data()) / width]++] = {row->Data(), row};
    for (const auto& [key, row] : ordered)
      self->Enter(key, row);
  }

  // A slot whose row was taken out; null: never used.
  static ListItem* Gone() {
    alignas(ListItem) static char gone;
    return reinterpret_cast<ListItem*>(&gone);
  }

  size_t Home(const void* key) const {
    const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(key)) * 0x9e3779b97f4a7c15ULL;
    return size_t(h >> 32) & (slots_.size() - 1);
  }

  // Rows are compared, never read.
  ListItem** Find(const void* key, const ListItem* row) {
    if (live_ == 0) return nullptr;
    for (size_t i = Home(key); slots_[i] != nullptr; i = (i + 1) & (slots_.size() - 1))
      if (slots_[i] == row) return &slots_[i];
    return nullptr;
  }

  // At most half the slots used (rows taken out count), so that probes stay
  // short and always reach an unused slot; no more slots than that needs.
  void Rehash(size_t rows) {
    std::vector<ListItem*> old = std::move(slots_);
    slots_.assign(std::bit_ceil(std::max<size_t>(rows * 2, 16)), nullptr);
    used_ = live_ = 0;
    for (ListItem* row : old) {
      if (row == nullptr || row == Gone()) continue;
      size_t i = Home(row->Data());
      while (slots_[i] != nullptr)
        i = (i + 1) & (slots_.size() - 1);
      slots_[i] = row;
      ++used_;
      ++live_;
    }
  }

  std::vector<ListItem*> slots_;
  std::vector<ListItem*> waiting_;  // entered while deferring, not yet in slots_
  bool deferring_ = false;
  size_t used_ = 0;  // slots not null: rows and rows taken out
  size_t live_ = 0;  // rows
};

}  // namespace ui
