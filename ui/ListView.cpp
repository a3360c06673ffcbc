#include "ui/ListView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/Cp1250.h"

namespace ui {

int ListView::CollateCaptions(const ListItem& a, const ListItem& b) {
  return cp1250::Collate(a.SortKey(), b.SortKey());
}

ListView::ListView(Control* parent, std::string name)
    : Control(parent, std::move(name)), comparator_(CollateCaptions) {}

ListView::~ListView() {
  DestroyRows();
}

void ListView::AddColumn(const std::string& caption, int width, Alignment a) {
  columns_.push_back({caption, width, a});
  Notify(Property::Columns, int(columns_.size()) - 1);
}

void ListView::SetColumn(size_t i, const ListColumn& column) {
  if (i >= columns_.size() || columns_[i] == column) return;
  columns_[i] = column;
  Notify(Property::Columns, int(i));
}

// ---- rows

ListItem* ListView::NewRow() {
  return new (store_.TakeRoom()) ListItem(this, 0);
}

ListItem& ListView::Add(std::string caption) {
  ListItem* row = NewRow();
  row->caption_ = std::move(caption);
  return Insert(row);
}

ListItem& ListView::Add(std::string caption, std::string_view sortKey) {
  ListItem* row = NewRow();
  row->caption_ = std::move(caption);
  row->sortKey_ = store_.Keep(sortKey);
  row->keyed_ = true;
  return Insert(row);
}

ListItem& ListView::AddCopy(std::string_view caption, std::string_view sortKey) {
  ListItem* row = NewRow();
  if (caption.size() > row->caption_.capacity() && !spareCaptions_.empty()) {
    row->caption_ = std::move(spareCaptions_.back());
    spareCaptions_.pop_back();
    // The rooms lie where the last fill left them, long out of the cache:
    // the one a few rows on is brought in while these rows are made.
    constexpr size_t kAhead = 8;
    if (spareCaptions_.size() > kAhead)
      __builtin_prefetch(spareCaptions_[spareCaptions_.size() - kAhead].data(), 1);
  }
  row->caption_.assign(caption);
  row->sortKey_ = store_.Keep(sortKey);
  row->keyed_ = true;
  return Insert(row);
}

ListItem& ListView::Insert(ListItem* row) {
  size_t pos = sorted_ ? SortedPlace(*row) : rows_.size();
  if (!sorted_) inOrder_ = false;
  rows_.insert(rows_.begin() + long(pos), row);
  Renumber(pos);
  RowNotify(Property::RowInserted, int(pos));
  return *rows_[pos];
}

void ListView::Reserve(int rows) {
  if (rows <= 0) return;
  rows_.reserve(rows_.size() + size_t(rows));
  byData_.Reserve(size_t(rows));
}

void ListView::Remove(ListItem& row) {
  if (!Holds(&row)) return;
  if (editing_ == &row) CancelEdit();
  if (focusedRow_ == &row) SetFocusedRow(nullptr);
  if (lastMadeVisible_ == &row) lastMadeVisible_ = nullptr;
  Rebind(row, nullptr);
  if (row.selected_) Unlist(row);
  size_t index = size_t(row.index_);
  rows_.erase(rows_.begin() + long(index));
  row.~ListItem();
  if (rows_.empty()) {
    store_.Reset();
  } else {
    store_.GiveBack(&row);
  }
  Renumber(index);
  RowNotify(Property::RowRemoved, int(index));
}

void ListView::DestroyRows() {
  // The captions' room is kept in the order the rows were added, not shown,
  // so that a list filled again from the same tree gives each row the room
  // of the caption it had, of the same length, lying where it lay. Only the
  // last fill's rooms are kept: a list refilled by Add, which takes none of
  // them (a recipe's lines at each click), must not gather them without end.
  spareCaptions_.clear();
  const size_t inside = std::string().capacity();
  store_.ForEachRowBackward([&](void* room) {
    auto* row = static_cast<ListItem*>(room);
    if (row->caption_.capacity() > inside) spareCaptions_.push_back(std::move(row->caption_));
    row->~ListItem();
  });
  rows_.clear();
  store_.Reset();
}

void ListView::Clear() {
  if (editing_ != nullptr) CancelEdit();
  if (focusedRow_ != nullptr) SetFocusedRow(nullptr);
  lastMadeVisible_ = nullptr;
  if (rows_.empty()) return;
  byData_.Clear();
  selectedRows_.clear();
  DestroyRows();
  inOrder_ = true;
  RowNotify(Property::RowsReset, -1);
}

ListItem* ListView::FindCaption(const std::string& caption, int from) const {
  for (size_t i = size_t(std::max(from, 0)); i < rows_.size(); ++i) {
    if (rows_[i]->caption_ == caption) return rows_[i];
  }
  return nullptr;
}

ListItem* ListView::FindData(const void* data) const {
  if (data == nullptr) {
    for (const auto& row : rows_) {
      if (row->data_ == nullptr) return row;
    }
    return nullptr;
  }
  // The first from the top among the rows bound to it.
  ListItem* first = nullptr;
  byData_.ForEach(data, [&first](ListItem* row) {
    if (first == nullptr || row->index_ < first->index_) first = row;
  });
  return first;
}

void ListView::Rebind(ListItem& row, void* data) {
  if (row.data_ == data) return;
  if (row.data_ != nullptr) byData_.Erase(row.data_, &row);
  row.data_ = data;
  if (data != nullptr) byData_.Insert(data, &row);
}

void ListView::Renumber(size_t from) {
  for (size_t i = from; i < rows_.size(); ++i)
    rows_[i]->index_ = int(i);
}

void ListView::RowNotify(Property p, int index) {
  if (updating_ > 0) {
    pendingReset_ = true;
    return;
  }
  Notify(p, index);
}

void ListView::EndUpdate() {
  if (updating_ == 0 || --updating_ > 0) return;
  byData_.Defer(false);
  if (pendingReset_) {
    pendingReset_ = false;
    Notify(Property::RowsReset);
  }
}

// ---- selection

// The selected rows are kept apart, so that the questions handlers ask at
// every selection change cost what is selected, not the length of the list.
// When much is selected, a scan in row order is the cheaper answer.
bool ListView::FewSelected() const {
  return selectedRows_.size() * 16 <= rows_.size();
}

ListItem* ListView::Selected() const {
  if (selectedRows_.empty()) return nullptr;
  if (FewSelected()) {
    ListItem* first = selectedRows_.front();
    for (ListItem* row : selectedRows_)
      if (row->index_ < first->index_) first = row;
    return first;
  }
  for (const auto& row : rows_) {
    if (row->selected_) return row;
  }
  return nullptr;
}

int ListView::SelectedCount() const {
  return int(selectedRows_.size());
}

std::vector<ListItem*> ListView::SelectedRows() const {
  std::vector<ListItem*> selected;
  if (selectedRows_.empty()) return selected;
  if (FewSelected()) {
    selected = selectedRows_;
    std::sort(selected.begin(), selected.end(),
              [](const ListItem* a, const ListItem* b) { return a->index_ < b->index_; });
    return selected;
  }
  for (const auto& row : rows_) {
    if (row->selected_) selected.push_back(row);
  }
  return selected;
}

void ListView::Unlist(ListItem& row) {
  ListItem* last = selectedRows_.back();
  selectedRows_[size_t(row.selectedAt_)] = last;
  last->selectedAt_ = row.selectedAt_;
  selectedRows_.pop_back();
  row.selectedAt_ = -1;
}

void ListView::ChangeSelection(ListItem& row, bool selected) {
  if (row.selected_ == selected) return;
  row.selected_ = selected;
  if (selected) {
    row.selectedAt_ = int(selectedRows_.size());
    selectedRows_.push_back(&row);
  } else {
    Unlist(row);
  }
  RowNotify(Property::Selection, row.index_);
  if (OnSelectItem) OnSelectItem(*this, row, selected);
}

void ListView::DeselectAllBut(const ListItem* keep) {
  // Handlers may remove rows meanwhile; a row that went is skipped.
  for (ListItem* other : SelectedRows()) {
    if (other != keep && Holds(other)) ChangeSelection(*other, false);
  }
}

void ListView::SetSelected(ListItem& row, bool selected) {
  if (!Holds(&row)) return;
  if (selected && !multiSelect_) DeselectAllBut(&row);
  if (Holds(&row)) ChangeSelection(row, selected);
}

void ListView::SelectAll() {
  if (!multiSelect_) return;
  std::vector<ListItem*> all;
  for (const auto& row : rows_)
    all.push_back(row);
  for (ListItem* row : all) {
    if (Holds(row)) ChangeSelection(*row, true);
  }
}

void ListView::ClearSelection() {
  DeselectAllBut(nullptr);
}

void ListView::SetFocusedRow(ListItem* row) {
  if (row == focusedRow_ || (row != nullptr && !Holds(row))) return;
  focusedRow_ = row;
  Notify(Property::FocusedRow, row != nullptr ? row->index_ : -1);
}

void ListView::MakeVisible(ListItem& row) {
  if (!Holds(&row)) return;
  lastMadeVisible_ = &row;
  Notify(Property::ScrollTo, row.index_);
}

// ---- sorting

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

// ---- editing

bool ListView::EditCaption(ListItem& row) {
  if (readOnly_ || !Holds(&row)) return false;
  if (editing_ == &row) return true;
  if (editing_ != nullptr) ConfirmEdit();
  if (!Holds(&row)) return false;
  SetFocus();
  bool allow = true;
  if (OnEditing) OnEditing(*this, row, allow);
  if (!allow || readOnly_ || !Holds(&row)) return false;
  editing_ = &row;
  editorText_ = row.caption_;
  Notify(Property::Editor, row.index_);
  return true;
}

void ListView::SetEditorText(const std::string& text) {
  if (editing_ != nullptr) Assign(editorText_, text, Property::Editor);
}

void ListView::ConfirmEdit() {
  if (editing_ == nullptr) return;
  // The editor closes before OnEdited runs, so whatever the handler does
  // (a dialog taking the focus included) cannot end this edit a second time.
  ListItem* row = editing_;
  std::string text = std::move(editorText_);
  editing_ = nullptr;
  editorText_.clear();
  Notify(Property::Editor, row->index_);
  if (OnEdited) OnEdited(*this, *row, text);
  if (Holds(row)) row->SetCaption(text);
}

void ListView::CancelEdit() {
  if (editing_ == nullptr) return;
  int index = editing_->index_;
  editing_ = nullptr;
  editorText_.clear();
  Notify(Property::Editor, index);
}

void ListView::FocusLost() {
  ConfirmEdit();
}

bool ListView::KeyDownEvent(int key, Shift shift) {
  if (editing_ != nullptr) {
    // Alt combinations still reach the form's accelerators; a button they
    // click takes the focus, which confirms the edit.
    if ((shift & kAlt) != 0) return false;
    if (key == keys::Enter) ConfirmEdit();
    if (key == keys::Escape) CancelEdit();
    return true;  // the editor takes every other key while open
  }
  if (key == keys::F2 && shift == kNoShift) {
    ListItem* row = focusedRow_ != nullptr ? focusedRow_ : Selected();
    return row != nullptr && UserEdit(*row);
  }
  return false;
}

// ---- pictures and user input

int ListView::ShownImageIndex(ListItem& row) {
  if (OnGetImageIndex) OnGetImageIndex(*this, row);
  return row.imageIndex_;
}

bool ListView::UserClick(ListItem* row, Shift shift) {
  if (!TakesInput() || (row != nullptr && !Holds(row))) return false;
  SetFocus();
  if (row == nullptr) {
    ClearSelection();
  } else if (multiSelect_ && (shift & kCtrl) != 0) {
    SetSelected(*row, !row->selected_);
  } else if (multiSelect_ && (shift & kShift) != 0 && focusedRow_ != nullptr) {
    int a = std::min(focusedRow_->index_, row->index_);
    int b = std::max(focusedRow_->index_, row->index_);
    for (ListItem* other : SelectedRows()) {
      if (Holds(other) && (other->index_ < a || other->index_ > b)) ChangeSelection(*other, false);
    }
    std::vector<ListItem*> range;
    for (int i = a; i <= b && i < Count(); ++i)
      range.push_back(rows_[size_t(i)]);
    for (ListItem* r : range) {
      if (Holds(r)) ChangeSelection(*r, true);
    }
  } else {
    DeselectAllBut(row);
    if (Holds(row)) ChangeSelection(*row, true);
  }
  // A shift-click keeps the anchor of the range.
  bool keepAnchor = multiSelect_ && (shift & kShift) != 0 && focusedRow_ != nullptr;
  if (row != nullptr && Holds(row) && !keepAnchor) SetFocusedRow(row);
  if (OnClick) OnClick(*this);
  return true;
}

bool ListView::UserDoubleClick(ListItem* row) {
  if (!UserClick(row)) return false;
  if (OnDblClick) OnDblClick(*this);
  return true;
}

bool ListView::UserEdit(ListItem& row) {
  if (!TakesInput()) return false;
  SetFocus();
  return EditCaption(row);
}

}  // namespace ui
