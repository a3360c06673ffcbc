// A report-style list view: columns, rows (ListItem), single or multiple
// selection with a focused row, sorting by caption, in-place caption
// editing, and picture requests.
//
// Events, pinned by the tests:
//  - OnSelectItem(list, row, selected) runs for every row whose selection
//    changes, whoever changed it (a user's click or code). When a selection
//    moves, every row that loses it raises its event before the row that
//    gains it. Removing rows or clearing the list raises none.
//  - Switching between single and multiple selection changes no selection;
//    in single selection, selecting a row deselects the others first.
//  - Clicks: UserClick selects as a user's click does (the list takes the
//    focus; a plain click selects just that row and focuses it, Ctrl toggles
//    the row and Shift extends from the focused row in multiple selection),
//    then OnClick runs.
//  - Editing: EditCaption starts the in-place editor on a row (unless the
//    list is read-only) after OnEditing allowed it. ConfirmEdit first closes
//    the editor, then raises OnEdited with the typed text, which the handler
//    may change (or set back to the old caption to refuse it); the row's
//    caption then becomes that text. CancelEdit closes it without events.
//    Because the editor is closed before OnEdited runs, a dialog opened from
//    the handler cannot end (or restart) the edit again. Losing the focus
//    confirms an open edit; removing its row cancels it. While the editor
//    is open it takes the keys, except Alt combinations.
//  - Pictures: ShownImageIndex raises OnGetImageIndex, whose handler may set
//    the row's picture, then returns it. Front-ends ask it when drawing.
//  - Sorting: with sorting on, rows stay ordered by the comparator (Polish
//    alphabetical order of the captions unless set); new rows and renamed
//    rows move to their place, after rows that compare equal. Turning it on
//    sorts once. Selection moves with the rows and raises nothing.
//  - BeginUpdate/EndUpdate: nested; while updating, binders get no row
//    notices, and one RowsReset at the end. Events to handlers still run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/ListItem.h"
#include "ui/RowStore.h"
#include "ui/RowTable.h"

namespace ui {

struct ListColumn {
  std::string caption;
  int width = 50;
  Alignment alignment = Alignment::Left;
  bool operator==(const ListColumn&) const = default;
};

class ListView : public Control {
 public:
  using Comparator = std::function<int(const ListItem& a, const ListItem& b)>;

  ListView(Control* parent, std::string name);
  ~ListView() override;

  ControlKind Kind() const override { return ControlKind::ListView; }

  // Columns.
  const std::vector<ListColumn>& Columns() const { return columns_; }
  void AddColumn(const std::string& caption, int width, Alignment a = Alignment::Left);
  void SetColumn(size_t i, const ListColumn& column);
  bool ShowColumnHeaders() const { return showHeaders_; }
  void SetShowColumnHeaders(bool v) { Assign(showHeaders_, v, Property::Look); }

  // The picture lists that row pictures and state pictures index into (ids
  // of ui/PictureIds.h); state pictures stand left of the row picture.
  const std::string& ImagesId() const { return imagesId_; }
  void SetImagesId(const std::string& id) { Assign(imagesId_, id, Property::Look); }
  const std::string& StateImagesId() const { return stateImagesId_; }
  void SetStateImagesId(const std::string& id) { Assign(stateImagesId_, id, Property::Look); }

  // Rows.
  int Count() const { return int(rows_.size()); }
  ListItem& Row(int i) const { return *rows_[size_t(i)]; }
  // Appends a row (or, with sorting on, inserts it at its place).
  ListItem& Add(std::string caption = {});
  // The same for a caller that has the caption in Windows-1250 already:
  // sortKey must be what ListItem::SortKey would make of the caption.
  ListItem& Add(std::string caption, std::string_view sortKey);
  // The same with the caption copied from `caption`: a list that was filled
  // before and emptied gives the row a caption's room from then, so that
  // filling it again costs no heap block per row.
  ListItem& AddCopy(std::string_view caption, std::string_view sortKey);
  // Room for `rows` more rows, for a fill whose length is known: the list
  // then fills without growing its tables on the way.
  void Reserve(int rows);
  // Removes or clears without any selection event.
  void Remove(ListItem& row);
  void Clear();
  // The first row whose caption equals `caption` (exact bytes), from `from`.
  ListItem* FindCaption(const std::string& caption, int from = 0) const;
  // The first row bound to `data`.
  ListItem* FindData(const void* data) const;

  // Selection.
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v) { Assign(multiSelect_, v, Property::Look); }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v) { Assign(rowSelect_, v, Property::Look); }
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v) { Assign(hideSelection_, v, Property::Look); }
  // The first selected row (in row order), or null.
  ListItem* Selected() const;
  int SelectedCount() const;
  std::vector<ListItem*> SelectedRows() const;
  void SetSelected(ListItem& row, bool selected);
  // Selects every row (multiple selection only), raising events per row.
  void SelectAll();
  void ClearSelection();
  ListItem* FocusedRow() const { return focusedRow_; }
  void SetFocusedRow(ListItem* row);
  // Brings a row into view; the front-end scrolls.
  void MakeVisible(ListItem& row);
  ListItem* LastMadeVisible() const { return lastMadeVisible_; }

  // Sorting.
  bool Sorted() const { return sorted_; }
  void SetSorted(bool v);
  void SetComparator(Comparator c);

  // Editing.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { Assign(readOnly_, v, Property::Look); }
  bool EditCaption(ListItem& row);
  bool IsEditing() const { return editing_ != nullptr; }
  ListItem* EditingRow() const { return editing_; }
  const std::string& EditorText() const { return editorText_; }
  // What the user typed into the open editor.
  void SetEditorText(const std::string& text);
  void ConfirmEdit();
  void CancelEdit();

  // Pictures as drawn: asks OnGetImageIndex first.
  int ShownImageIndex(ListItem& row);

  // Drawing suspension for bulk changes.
  void BeginUpdate() {
    if (updating_++ == 0) byData_.Defer(true);
  }
  void EndUpdate();
  bool Updating() const { return updating_ > 0; }

  // User input (front-ends and scripts). Each returns whether it was taken:
  // not when the list cannot take the focus or its form is blocked.
  bool UserClick(ListItem* row, Shift shift = kNoShift);
  bool UserDoubleClick(ListItem* row);
  // Starts the editor as F2 or a slow second click does.
  bool UserEdit(ListItem& row);

  std::function<void(ListView& sender, ListItem& row, bool selected)> OnSelectItem;
  NotifyEvent OnClick;
  NotifyEvent OnDblClick;
  std::function<void(ListView& sender, ListItem& row, bool& allowEdit)> OnEditing;
  std::function<void(ListView& sender, ListItem& row, std::string& text)> OnEdited;
  std::function<void(ListView& sender, ListItem& row)> OnGetImageIndex;

 protected:
  bool Focusable() const override { return true; }
  void FocusLost() override;

 private:
  friend class ListItem;
  friend class Form;
  // Polish alphabetical order of the captions: the default comparator.
  static int CollateCaptions(const ListItem& a, const ListItem& b);
  // Sets one row's flag and raises its event.
  void ChangeSelection(ListItem& row, bool selected);
  void DeselectAllBut(const ListItem* keep);
  // Takes a row that loses its selection (or goes) out of selectedRows_.
  void Unlist(ListItem& row);
  bool FewSelected() const;
  // Whether the row is still one of this list's (handlers may remove rows).
  bool Holds(const ListItem* row) const { return store_.Holds(row); }
  // Binds a row to other data, keeping byData_ in step.
  void Rebind(ListItem& row, void* data);
  ListItem* NewRow();
  ListItem& Insert(ListItem* row);
  // Destroys every row; the storage keeps its room, and the captions theirs.
  void DestroyRows();
  void RowNotify(Property p, int index);
  void Renumber(size_t from);
  size_t SortedPlace(const ListItem& row) const;
  void SortAll();
  // Sorts rows_ in the default order (stable) and numbers the rows anew;
  // false when it was in order.
  bool SortByCaption();
  void Reposition(ListItem& row);
  bool KeyDownEvent(int key, Shift shift);

  std::vector<ListColumn> columns_;
  // Rows and their sort keys live in store_; rows_ holds them in order.
  RowStore store_;
  std::vector<ListItem*> rows_;
  // Captions of the rows the last emptying destroyed, too long to be kept
  // inside the string, whose room AddCopy gives to new rows: the last one
  // first, the first row's room to the first row added.
  std::vector<std::string> spareCaptions_;
  // Look-ups that would otherwise walk every row, which handlers do once per
  // selection change: the rows bound to each non-null data pointer, and the
  // selected rows. Whether an address is a row of this list the store knows.
  RowTable byData_;
  std::vector<ListItem*> selectedRows_;  // in no order; ListItem::selectedAt_
  bool showHeaders_ = true;
  std::string imagesId_;
  std::string stateImagesId_;
  bool multiSelect_ = false;
  bool rowSelect_ = true;
  bool hideSelection_ = true;
  bool readOnly_ = false;
  bool sorted_ = false;
  Comparator comparator_;
  bool customOrder_ = false;  // a comparator set by the owner
  // The rows are in the default order: sorted since, or sorting on, or no row
  // added or renamed while it was off.
  bool inOrder_ = true;
  ListItem* focusedRow_ = nullptr;
  ListItem* lastMadeVisible_ = nullptr;
  ListItem* editing_ = nullptr;
  std::string editorText_;
  int updating_ = 0;
  bool pendingReset_ = false;
};

}  // namespace ui
