// The order of a list's rows: by caption in the collation of names, or by a
// comparator of its owner; one row put in its place, or every row at once.
#include "ui/ListView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "data/Cp1250.h"

namespace ui {

size_t ListView::SortedPlace(const ListItem& row) const {
  auto at = std::upper_bound(
      rows_.begin(), rows_.end(), row,
      [this](const ListItem& a, const ListItem* b) { return comparator_(a, *b) < 0; });
  return size_t(at - rows_.begin());
}

void ListView::SortAll() {
  const auto before = [this](const auto& a, const auto& b) { return comparator_(*a, *b) < 0; };
  // Rows already in order (sorting turned off and on again around a change
  // of the selection only) stay as they are without a sort.
  // A list known to be in the default order (no row added or renamed since it
  // was last in order) is not even checked: a check costs a comparison per row.
  if (customOrder_) {
    if (!std::is_sorted(rows_.begin(), rows_.end(), before)) {
      std::stable_sort(rows_.begin(), rows_.end(), before);
      Renumber(0);
    }
  } else if (!inOrder_) {
    SortByCaption();
  }
  inOrder_ = true;
  RowNotify(Property::RowsReset, -1);
}

namespace {

// Every Windows-1250 byte's place among the collation weights cp1250::Collate
// weighs characters by before letter case (read off the two bytes that
// cp1250::AppendCollationKey writes), counted from 1: a byte per character
// that orders as the weights do, with 0 free for "no more characters". Null
// if there were more weights than a byte holds.
const unsigned char* CollationRanks() {
  static const auto ranks = [] {
    std::array<uint16_t, 256> weight{};
    std::string key;
    for (int c = 0; c < 256; ++c) {
      key.clear();
      const char ch = static_cast<char>(c);
      cp1250::AppendCollationKey(std::string_view(&ch, 1), key);
      weight[size_t(c)] =
          uint16_t(static_cast<unsigned char>(key[0]) << 8 | static_cast<unsigned char>(key[1]));
    }
    std::array<uint16_t, 256> distinct = weight;
    std::sort(distinct.begin(), distinct.end());
    const auto last = std::unique(distinct.begin(), distinct.end());
    std::array<unsigned char, 256> rank{};
    if (last - distinct.begin() > 255) return std::optional<decltype(rank)>();
    for (size_t c = 0; c < 256; ++c)
      rank[c] = static_cast<unsigned char>(1 + std::lower_bound(distinct.begin(), last, weight[c]) -
                                           distinct.begin());
    return std::optional<decltype(rank)>(rank);
  }();
  return ranks ? ranks->data() : nullptr;
}

}  // namespace

namespace {

// Sorts keys[0..n) whose first `depth` characters' places agree, by places
// first: rows are dealt into one run per place of the next character (a
// count, then a copy through spare), and each run is sorted alike, so that a
// long list costs a few passes over its keys rather than a comparison sort's
// many passes. Short runs, and runs that agree on every character the
// numbers hold (or end there), are sorted by `before`, which orders the
// places in the same way and settles the rest. A pass looks only at the
// places between the lowest and the highest its keys use, and keys that all
// agree on the next character go on to the one after without a pass of their
// own: names that share long beginnings would otherwise pay for every place
// of the alphabet at every shared character.
template <class Key, class Before>
void SortByPlaces(Key* keys, Key* spare, size_t n, size_t depth, const Before& before) {
  constexpr size_t kShort = 48;
  constexpr size_t kPlaces = sizeof(Key::head);  // characters in the numbers
  const auto place = [&depth](const Key& k) {
    return size_t(k.head[depth / 8] >> (56 - 8 * (depth % 8)) & 0xFF);
  };
  size_t low = 0, high = 0;
  for (;; ++depth) {
    if (n <= kShort || depth == kPlaces) {
      std::sort(keys, keys + n, before);
      return;
    }
    low = high = place(keys[0]);
    for (size_t i = 1; i < n; ++i) {
      const size_t p = place(keys[i]);
      low = std::min(low, p);
      high = std::max(high, p);
    }
    if (low != high) break;
    // Place 0: every caption has ended, and no further character tells.
    if (low == 0) {
      std::sort(keys, keys + n, before);
      return;
    }
  }
  std::array<size_t, 257> start;
  std::fill(start.begin() + long(low), start.begin() + long(high) + 2, 0);
  for (size_t i = 0; i < n; ++i)
    ++start[place(keys[i]) + 1];
  for (size_t p = low + 1; p <= high + 1; ++p)
    start[p] += start[p - 1];
  std::array<size_t, 256> next;
  std::copy(start.begin() + long(low), start.begin() + long(high) + 1, next.begin() + long(low));
  for (size_t i = 0; i < n; ++i)
    spare[next[place(keys[i])]++] = keys[i];
  std::copy(spare, spare + n, keys);
  for (size_t p = low; p <= high; ++p) {
    const size_t from = start[p], to = start[p + 1];
    if (to - from <= 1) continue;
    if (p == 0)
      std::sort(keys + from, keys + to, before);
    else
      SortByPlaces(keys + from, spare + from, to - from, depth + 1, before);
  }
}

}  // namespace

bool ListView::SortByCaption() {
  // The rows' keys side by side, each with its first sixteen characters'
  // places in the alphabet packed into two numbers, so that most comparisons
  // settle on them without following a row to its text; the rest weigh the
  // remaining characters, then leave the tie of letter case to the full
  // comparison, and rows that still tie keep their order. The result is that
  // of the full comparison throughout.
  constexpr size_t kHead = 16;  // characters in the numbers
  const unsigned char* rank = CollationRanks();
  if (rank == nullptr) {
    const auto before = [](const ListItem* a, const ListItem* b) {
      return CollateCaptions(*a, *b) < 0;
    };
    if (std::is_sorted(rows_.begin(), rows_.end(), before)) return false;
    std::stable_sort(rows_.begin(), rows_.end(), before);
    Renumber(0);
    return true;
  }
  struct Key {
    uint64_t head[2];  // a byte per character, the first one highest, 0 after the end
    uint32_t size;
    uint32_t row;  // its place in rows_
    const char* text;
  };
  std::vector<Key> keys;
  keys.reserve(rows_.size());
  for (size_t i = 0; i < rows_.size(); ++i) {
    const std::string_view text = rows_[i]->SortKey();
    Key k{{0, 0}, uint32_t(text.size()), uint32_t(i), text.data()};
    for (size_t c = 0; c < kHead; ++c)
      k.head[c / 8] =
          k.head[c / 8] << 8 | (c < text.size() ? rank[static_cast<unsigned char>(text[c])] : 0u);
    keys.push_back(k);
  }
  const auto before = [&](const Key& a, const Key& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    const size_t common = std::min(a.size, b.size);
    for (size_t c = kHead; c < common; ++c) {
      const unsigned char ra = rank[static_cast<unsigned char>(a.text[c])];
      const unsigned char rb = rank[static_cast<unsigned char>(b.text[c])];
      if (ra != rb) return ra < rb;
    }
    if (a.size != b.size) return a.size < b.size;
    const int t = CollateCaptions(*rows_[a.row], *rows_[b.row]);
    return t != 0 ? t < 0 : a.row < b.row;
  };
  if (std::is_sorted(keys.begin(), keys.end(), before)) return false;
  std::vector<Key> spare(keys.size());
  SortByPlaces(keys.data(), spare.data(), keys.size(), 0, before);
  // Each row learns its new place in the order the rows lie in memory (that
  // of a fill, as a rule), rather than in the new order, which would reach
  // them all over a long list.
  std::vector<uint32_t> placeOf(rows_.size());
  for (size_t k = 0; k < keys.size(); ++k)
    placeOf[keys[k].row] = uint32_t(k);
  for (size_t i = 0; i < rows_.size(); ++i)
    rows_[i]->index_ = int(placeOf[i]);
  std::vector<ListItem*> sorted;
  sorted.reserve(rows_.size());
  for (const Key& k : keys)
    sorted.push_back(rows_[k.row]);
  rows_ = std::move(sorted);
  return true;
}

void ListView::Reposition(ListItem& row) {
  if (!sorted_) {
    inOrder_ = false;
    return;
  }
  size_t from = size_t(row.index_);
  rows_.erase(rows_.begin() + long(from));
  size_t to = SortedPlace(row);
  rows_.insert(rows_.begin() + long(to), &row);
  Renumber(std::min(from, to));
  if (from != to) {
    RowNotify(Property::RowRemoved, int(from));
    RowNotify(Property::RowInserted, int(to));
  }
}

void ListView::SetSorted(bool v) {
  if (!Assign(sorted_, v, Property::Look)) return;
  if (sorted_) SortAll();
}

void ListView::SetComparator(Comparator c) {
  customOrder_ = bool(c);
  inOrder_ = false;
  comparator_ = c ? std::move(c) : Comparator(CollateCaptions);
  if (sorted_) SortAll();
}

}  // namespace ui
