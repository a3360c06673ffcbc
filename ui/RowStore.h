// The storage of a ListView's rows and of their sort keys: rows sit side by
// side in blocks of a few hundred and the keys' bytes in blocks of text, so
// that filling a list of ten thousand rows costs a few dozen heap blocks
// rather than two per row, and emptying it frees none. A row removed alone
// leaves its room to the next row added; emptying the list makes all the
// room free again and keeps it for the next fill. The store also tells
// whether an address is one of its rows, without reading the address.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "ui/ListItem.h"

namespace ui {

class RowStore {
 public:
  RowStore() = default;
  RowStore(const RowStore&) = delete;
  RowStore& operator=(const RowStore&) = delete;

  // Room for one row, to be constructed in place.
  void* TakeRoom() {
    size_t place;
    if (!free_.empty()) {
      place = free_.back();
      free_.pop_back();
    } else {
      place = taken_++;
      if (place / kRowsPerBlock == blocks_.size()) AddBlock();
    }
    live_[place] = 1;
    return &blocks_[place / kRowsPerBlock][place % kRowsPerBlock];
  }
  // The room of a row destroyed alone.
  void GiveBack(const void* room) {
    const size_t place = PlaceOf(room);
    live_[place] = 0;
    free_.push_back(place);
  }

  // Whether a row lives at that address in this store.
  bool Holds(const void* row) const {
    const size_t place = PlaceOf(row);
    return place != kNowhere && live_[place] != 0;
  }

  // Calls f(room) for the room of every row alive, from the last place
  // handed out to the first: rows added one after the other in a fill lie
  // in the order of their places.
  template <class F>
  void ForEachRowBackward(F f) {
    for (size_t place = taken_; place-- > 0;) {
      if (live_[place] != 0)
        f(static_cast<void*>(&blocks_[place / kRowsPerBlock][place % kRowsPerBlock]));
    }
  }

  // A lasting copy of text, valid until Reset.
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return {};
    while (text_ < texts_.size() && texts_[text_].size - textUsed_ < text.size()) {
      ++text_;
      textUsed_ = 0;
    }
    if (text_ == texts_.size())
      texts_.push_back({std::unique_ptr<char[]>(new char[std::max(kTextBlock, text.size())]),
                        std::max(kTextBlock, text.size())});
    char* at = texts_[text_].bytes.get() + textUsed_;
    std::memcpy(at, text.data(), text.size());
    textUsed_ += text.size();
    return {at, text.size()};
  }

  // Every row has been destroyed: all room is free again, and kept.
  void Reset() {
    std::fill(live_.begin(), live_.begin() + long(taken_), 0);
    taken_ = 0;
    free_.clear();
    text_ = textUsed_ = 0;
  }

 private:
  static constexpr size_t kRowsPerBlock = 256;
  static constexpr size_t kTextBlock = 16 * 1024;

  struct alignas(ListItem) Room {
    unsigned char bytes[sizeof(ListItem)];
  };
  struct Text {
    std::unique_ptr<char[]> bytes;
    size_t size;
  };

  static constexpr size_t kNowhere = SIZE_MAX;

  void AddBlock() {
    blocks_.emplace_back(new Room[kRowsPerBlock]);
    live_.resize(blocks_.size() * kRowsPerBlock, 0);
    const auto first = reinterpret_cast<uintptr_t>(blocks_.back().get());
    const size_t block = blocks_.size() - 1;
    byAddress_.insert(std::upper_bound(byAddress_.begin(), byAddress_.end(), first,
                                       [](uintptr_t a, const Start& s) { return a < s.first; }),
                      Start{first, block});
  }

  // The place of the room at that address; kNowhere when it is none of
  // this store's rooms. Addresses are compared, never read.
  size_t PlaceOf(const void* at) const {
    const auto p = reinterpret_cast<uintptr_t>(at);
    auto after = std::upper_bound(byAddress_.begin(), byAddress_.end(), p,
                                  [](uintptr_t a, const Start& s) { return a < s.first; });
    if (after == byAddress_.begin()) return kNowhere;
    const Start& s = *(after - 1);
    const uintptr_t offset = p - s.first;
    if (offset >= kRowsPerBlock * sizeof(Room) || offset % sizeof(Room) != 0) return kNowhere;
    return s.block * kRowsPerBlock + offset / sizeof(Room);
  }

  struct Start {
    uintptr_t first;  // the block's address
    size_t block;
  };

  std::vector<std::unique_ptr<Room[]>> blocks_;
  std::vector<Start> byAddress_;     // the blocks by address
  std::vector<unsigned char> live_;  // by place: block * kRowsPerBlock + room
  size_t taken_ = 0;                 // places handed out from the blocks, in order
  std::vector<size_t> free_;
  std::vector<Text> texts_;
  size_t text_ = 0;      // the block being filled
  size_t textUsed_ = 0;  // bytes of it used
};

}  // namespace ui
