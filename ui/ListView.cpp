#include "ui/ListView.h"

#include <algorithm>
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
