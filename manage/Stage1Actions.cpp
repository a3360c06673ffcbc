// Stage 1's buttons: adding pending items to the new pantry, renaming them,
// showing, deleting and setting aside what was added, and ending the stage.
// While the help panel is shown the buttons do nothing, except that
// "Anuluj" closes the help.
#include <vector>

#include "data/Cp1250.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "ui/Application.h"
#include "ui/ItemRows.h"

namespace {

// The section of a pantry that holds items of a kind; null for other kinds.
PNode SectionFor(const TTreeAO& pantry, TItemKind kind) {
  switch (kind) {
    case ikIngredient:
      return pantry.GetSkladniki();
    case ikStock:
      return pantry.GetZapasy();
    case ikLabel:
      return pantry.GetEtykiety();
  }
  // A group or any other kind has no section, so MoveToNewPantry refuses it.
  return nullptr;
}

// The first category of the kind's section; a null result makes SLOMoveToolClick skip the row.
PNode FirstCategoryFor(const TTreeAO& pantry, TItemKind kind) {
  switch (kind) {
    case ikIngredient:
      return pantry.GetSkladnikiFirst();
    case ikStock:
      return pantry.GetZapasyFirst();
    case ikLabel:
      return pantry.GetEtykietyFirst();
  }
  return nullptr;
}

// The first category (a child of a section) named like `name`, in tree order.
// Only a category may take an item set aside: an item put under an item
// would show in no list.
PNode FindCategory(const TTreeAO& pantry, const std::string& name) {
  // Sections are the root's children, so the search goes only two levels down and never meets an
  // item. When two sections hold same-named categories, the first in tree order wins.
  for (PNode section = pantry.GetRoot()->FirstChild; section != nullptr; section = section->Next) {
    for (PNode category = section->FirstChild; category != nullptr; category = category->Next) {
      if (cp1250::NamesEqual(category->Item->Name, name)) return category;
    }
  }
  return nullptr;
}

}  // namespace

// Copies a pending item into the new pantry, under a category named like its old one, creating
// that category and its SLOPosition row when missing, then deletes the old node. Returns null,
// changing nothing, when an argument or pantry is missing, when the name is already anywhere in
// the new pantry, or when the kind has no section.
PNode TManageForm::MoveToNewPantry(PNode node) {
  ResourceState& state = State();
  if (node == nullptr || node->Item == nullptr || state.NewPantry == nullptr ||
      state.OldPantry == nullptr || node->Parent == nullptr) {
    return nullptr;
  }
  TTreeAO& pantry = *state.NewPantry;
  const ItemData& item = *node->Item;
  if (pantry.FindByName(item.Name) != nullptr) return nullptr;
  const PNode section = SectionFor(pantry, item.Kind);
  if (section == nullptr) return nullptr;

  // Every node added below is reported through edit to counterparts_, which BestMatchInPantry
  // searches.
  CounterpartIndex::Edit edit(counterparts_, &pantry);
  const ItemData& oldCategory = *node->Parent->Item;
  PNode category = section->FirstChild;
  while (category != nullptr && !cp1250::NamesEqual(category->Item->Name, oldCategory.Name))
    category = category->Next;
  if (category == nullptr) {
    category = pantry.AddChild(section, oldCategory);
    edit.Added(category);
    const std::string caption = cp1250::ToUtf8(oldCategory.Name);
    // A category new to the tree may already have a row, so names are compared to avoid a
    // duplicate row.
    bool listed = false;
    for (int i = 0; i < SLOPosition.Count() && !listed; ++i)
      listed = cp1250::NamesEqual(SLOPosition.Row(i).SortKey(), oldCategory.Name);
    if (!listed) SLOPosition.Add(caption);
  }
  const PNode added = pantry.AddChild(category, item);
  edit.Added(added);
  // item belongs to the old node, so its last use comes before DeleteNode.
  MarkDirtyByKind(state, item.Kind);
  state.OldPantry->DeleteNode(node);
  // Mark 1 tells SLOShowToolClick and SLOMoveToolClick that the node was added in this stage.
  added->Mark = 1;
  return added;
}

void TManageForm::SpizarniaBackToolClick() {
  if (HelpShown()) return;
  if (Confirm(manage_texts::kBackQuestion1)) SetModalResult(ui::kModalAbort);
}

void TManageForm::OddSLORenClick() {
  if (HelpShown() || OddSLOList.Selected() == nullptr) return;
  OddSLOList.SetFocus();
  submenuSpizarniaRenClick();
}

void TManageForm::submenuSpizarniaRenClick() {
  // Only a pending item can be renamed: a rename in the result list would
  // change a caption and no tree.
  if (app().FocusedControl() == &OddSLOList) StartRename(OddSLOList);
}

// Every row may be edited; StartRename chooses the list and ValidateRename decides the name it
// takes.
void TManageForm::ListOnEditing(ui::ListItem&, bool& allowEdit) {
  allowEdit = true;
}

void TManageForm::oddListOnEdited(ui::ListItem& row, std::string& text) {
  ValidateRename(OddSLOList, row, text);
  // The detail list's title names the item.
  if (row.Selected()) ShowItemDetails(oddSLOSkladniki, ui::RowItem(row));
  SetStageCaption(1);
  RefreshStage1Buttons();
}

void TManageForm::OddSLOMoveClick() {
  if (HelpShown() || State().OldPantry == nullptr) return;
  int remembered = -1;
  // Rows are walked from the end so a removal leaves the indices still to visit unchanged.
  // remembered ends as the lowest moved index, which after removals holds the row that followed
  // it. Moving rows 2 and 4 of 6 leaves 4 rows, and row 2 is selected; the clamp covers a last row
  // moved.
  for (int i = OddSLOList.Count() - 1; i >= 0; --i) {
    ui::ListItem& row = OddSLOList.Row(i);
    if (!row.Selected()) continue;
    const PNode added = MoveToNewPantry(State().OldPantry->FindByItem(ui::RowItem(row)));
    if (added == nullptr) continue;
    // The row's item went with its node: the row goes before anything reads it.
    OddSLOList.Remove(row);
    ui::AddItemRow(SLOList, *added->Item, DateFormat()).MakeVisible();
    remembered = i;
  }
  // An emptied list has no selection, so the details and the category highlight are cleared.
  if (OddSLOList.Count() == 0) {
    ShowItemDetails(oddSLOSkladniki, nullptr);
    SelectCategoryRow(oddSLOPosition, nullptr);
  } else if (remembered >= 0) {
    if (remembered >= OddSLOList.Count()) remembered = OddSLOList.Count() - 1;
    OddSLOList.SetSelected(OddSLOList.Row(remembered), true);
  }
  RefreshStage1Buttons();
}

void TManageForm::SLOShowToolClick() {
  if (HelpShown()) return;
  SLOList.BeginUpdate();
  // The selection handler is held aside while every row marked 1 is selected, so it runs for none
  // of them; it returns after EndUpdate.
  auto select = std::move(SLOList.OnSelectItem);
  SLOList.OnSelectItem = nullptr;
  SLOList.SetSorted(false);

  OddSLOList.ClearSelection();
  // Multi-select lets all added items show at once and is not turned off again here.
  SLOList.SetMultiSelect(true);
  SLOList.ClearSelection();
  ui::ListItem* last = nullptr;
  if (const TTreeAO* pantry = State().NewPantry.get()) {
    // MarkedNodes rescans the tree only when the tree, the mark or the shape-edit count has
    // changed.
    for (PNode n : MarkedNodes(*pantry, 1)) {
      if (ui::ListItem* row = ui::FindItemRow(SLOList, n->Item.get())) {
        SLOList.SetSelected(*row, true);
        last = row;
      }
    }
  }
  // A selection of many shows no single item's details.
  ShowItemDetails(SLOSkladniki, nullptr);
  SelectCategoryRow(SLOPosition, nullptr);

  SLOList.EndUpdate();
  SLOList.OnSelectItem = std::move(select);
  SLOList.SetSorted(true);
  // Only the last matched row is scrolled into view.
  if (last != nullptr) last->MakeVisible();
  RefreshStage1Buttons();
}

void TManageForm::SLODelClick() {
  if (HelpShown() || SLOList.Selected() == nullptr) return;
  SLOList.SetFocus();
  submenuSpizarniaDelClick();
}

void TManageForm::submenuSpizarniaDelClick() {
  TTreeAO* pantry = State().NewPantry.get();
  if (pantry == nullptr) return;
  // Walks backwards as in OddSLOMoveClick. Each deleted node is first reported to counterparts_ as
  // leaving, and its kind's data is marked dirty.
  for (int i = SLOList.Count() - 1; i >= 0; --i) {
    ui::ListItem& row = SLOList.Row(i);
    if (!row.Selected()) continue;
    const ItemData* item = ui::RowItem(row);
    if (item == nullptr) continue;
    MarkDirtyByKind(State(), item->Kind);
    const PNode node = pantry->FindByItem(item);
    SLOList.Remove(row);
    CounterpartIndex::Edit edit(counterparts_, pantry);
    edit.Leaving(node);
    pantry->DeleteNode(node);
  }
  if (SLOList.Selected() == nullptr) {
    ShowItemDetails(SLOSkladniki, nullptr);
    SelectCategoryRow(SLOPosition, nullptr);
  }
  SetStageCaption(1);
  RefreshStage1Buttons();
}

void TManageForm::SLOMoveToolClick() {
  if (HelpShown()) return;
  ResourceState& state = State();
  if (state.NewPantry == nullptr || state.OldPantry == nullptr) return;
  // Only nodes marked 1 can be set aside. Each is copied back under the old pantry's first
  // category with its category's name, and a row whose category the old pantry lacks stays where
  // it is.
  for (ui::ListItem* row : SLOList.SelectedRows()) {
    const ItemData* item = ui::RowItem(*row);
    const PNode node = state.NewPantry->FindByItem(item);
    if (node == nullptr || node->Mark != 1 || node->Parent == nullptr) continue;
    if (FirstCategoryFor(*state.OldPantry, item->Kind) == nullptr) continue;
    const PNode category = FindCategory(*state.OldPantry, node->Parent->Item->Name);
    if (category == nullptr) continue;
    // The copy is made before DeleteNode because item belongs to the node being deleted.
    const PNode copy = state.OldPantry->AddChild(category, *item);
    SLOList.Remove(*row);
    ui::AddItemRow(OddSLOList, *copy->Item, DateFormat()).MakeVisible();
    CounterpartIndex::Edit edit(counterparts_, state.NewPantry.get());
    edit.Leaving(node);
    state.NewPantry->DeleteNode(node);
  }
  if (ui::ListItem* pending = OddSLOList.Selected()) pending->MakeVisible();
  if (SLOList.Selected() == nullptr) {
    ShowItemDetails(SLOSkladniki, nullptr);
    SelectCategoryRow(SLOPosition, nullptr);
  }
  RefreshStage1Buttons();
}

void TManageForm::SpizarniaExitToolClick() {
  // While help is shown this button closes it; otherwise a refused question sets no result and the
  // window stays.
  if (HelpShown()) {
    HelpExitClick();
    return;
  }
  SetModalResult(Confirm(manage_texts::kAbortQuestion) ? ui::kModalCancel : ui::kModalNone);
}

void TManageForm::SpizarniaSaveToolClick() {
  if (HelpShown()) return;
  // Pending items still listed are lost on save, so the user is asked only when some remain; a no
  // keeps the stage open.
  if (OddSLOList.Count() > 0 && !Confirm(manage_texts::kSaveQuestion1)) return;
  SetModalResult(ui::kModalOk);
}
