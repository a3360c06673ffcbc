// Stage 3's buttons: renaming a missing ingredient, adding it to the new
// pantry, replacing it in the recipes by a new pantry item, showing and
// setting aside what was added, and the three ways out of the stage.
#include <algorithm>
#include <utility>
#include <vector>

#include "data/Cp1250.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "manage/Stage3Support.h"
#include "tree/ItemMatching.h"
#include "tree/MissingResolution.h"
#include "ui/ItemRows.h"

namespace {

// Items of the pantry's categories, each category's in tree order, all in
// tree order: a category's place (its section's and its own among their
// siblings) is counted once.
std::vector<PNode> InTreeOrder(std::vector<PNode> items) {
  auto index = [](PNode n) {
    size_t before = 0;
    if (n->Parent != nullptr) {
      for (PNode s = n->Parent->FirstChild; s != n; s = s->Next)
        ++before;
    }
    return before;
  };
  using Place = std::pair<size_t, size_t>;
  std::vector<std::pair<PNode, Place>> places;
  auto place = [&](PNode category) {
    for (const auto& [known, at] : places)
      if (known == category) return at;
    const Place at{category->Parent != nullptr ? index(category->Parent) : 0, index(category)};
    places.emplace_back(category, at);
    return at;
  };
  std::stable_sort(items.begin(), items.end(),
                   [&](PNode a, PNode b) { return place(a->Parent) < place(b->Parent); });
  return items;
}

// After the row at index left the missing list: the row now at that place,
// or the last one, is focused and selected. False when no row is left.
bool SelectNextMissing(ui::ListView& list, int index) {
  if (list.Count() == 0) return false;
  ui::ListItem& next = list.Row(std::min(index, list.Count() - 1));
  list.SetFocusedRow(&next);
  list.SetSelected(next, true);
  return true;
}

}  // namespace

// ---- Renaming a missing ingredient.

void TManageForm::oddSLOBookRenClick() {
  if (HelpShown() || oddSLOBookList.Selected() == nullptr) return;
  StartRename(oddSLOBookList);
}

void TManageForm::oddSLOBookListEditing(ui::ListItem&, bool& allowEdit) {
  allowEdit = true;
}

void TManageForm::oddSLOBookListEdited(ui::ListItem& row, std::string& text) {
  ValidateRename(oddSLOBookList, row, text);
  oddSLOBookList.SetReadOnly(true);
  // The detail list's title names the item.
  if (row.Selected()) ShowItemDetails(oddSLOBookSkladnikiList, ui::RowItem(row));
  SetStageCaption(3);
  UpdateSLOBookTools();
}

// ---- Adding a missing item to the new pantry.

void TManageForm::oddSLOBookAddClick() {
  if (HelpShown()) return;
  ResourceState& state = State();
  ui::ListItem* row = oddSLOBookList.Selected();
  if (row == nullptr) {
    ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
    oddSLOBookBookList.Clear();
    return;
  }
  const int index = row->Index();
  TTreeAO* missing = state.MissingTree.get();
  TTreeAO* pantry = state.NewPantry.get();
  PNode e = missing != nullptr ? missing->FindByItem(ui::RowItem(*row)) : nullptr;
  if (e == nullptr || pantry == nullptr) return;

  PNode section = nullptr;
  const char* categoryName = nullptr;
  switch (e->Item->Kind) {
    case ikIngredient:
      section = pantry->GetSkladniki();
      state.SkladnikiDirty = true;
      categoryName = manage_texts::kOldIngredients;
      break;
    case ikStock:
      section = pantry->GetZapasy();
      state.ZapasyDirty = true;
      categoryName = manage_texts::kOldStocks;
      break;
    case ikLabel:
      section = pantry->GetEtykiety();
      state.EtykietyDirty = true;
      categoryName = manage_texts::kOldLabels;
      break;
    default:
      return;
  }
  if (section == nullptr) return;
  const std::string name = cp1250::FromUtf8Replacing(categoryName);
  PNode category = nullptr;
  for (PNode c = section->FirstChild; c != nullptr && category == nullptr; c = c->Next) {
    if (c->Item->Kind == ikGroup && cp1250::NamesEqual(c->Item->Name, name)) category = c;
  }
  {
    CounterpartIndex::Edit edit(counterparts_, pantry);
    if (category == nullptr) {
      category = pantry->AddChildOwned(section, NewItem(name, ikGroup));
      edit.Added(category);
      if (stage3::FindRowByName(SLOBookPositionList, name) == nullptr)
        ui::AddItemRow(SLOBookPositionList, *category->Item, DateFormat());
    }
    pantry->MoveNode(e, category);
    e->Mark = 2;
    DropDishesOfEntry(e);
    HoldDishes(e);
    // Its recipe copies are held apart by now: the entry enters alone.
    edit.Added(e);
  }
  if (IsLeaf(*e->Item)) addedHere_.push_back(e);

  oddSLOBookList.Remove(*row);
  if (!SelectNextMissing(oddSLOBookList, index)) {
    oddSLOBookBookList.Clear();
    ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
    UpdateSLOBookTools();
  }
  stage3::LeaveMultiSelect(SLOBookList);
  ui::ListItem& added = ui::AddItemRow(SLOBookList, *e->Item, DateFormat());
  added.MakeVisible();
  SLOBookList.SetSelected(added, true);
  oddSLOBookListClick();
}

// ---- Replacing a missing item by a new pantry item.

void TManageForm::SLOBookReplaceClick() {
  if (HelpShown()) return;
  ResourceState& state = State();
  TTreeAO* missing = state.MissingTree.get();
  ui::ListItem* row = stage3::CurrentRow(oddSLOBookList);
  ItemData* missingItem = row != nullptr ? ui::RowItem(*row) : nullptr;
  PNode e =
      missingItem != nullptr && missing != nullptr ? missing->FindByItem(missingItem) : nullptr;
  if (e == nullptr) return;
  if (oddSLOBookList.MultiSelect()) row = stage3::LeaveMultiSelect(oddSLOBookList);
  const ui::ListItem* chosenRow = stage3::CurrentRow(SLOBookList);
  const ItemData* chosen = chosenRow != nullptr ? ui::RowItem(*chosenRow) : nullptr;
  if (chosen == nullptr || state.OldBook == nullptr) return;
  const int index = row->Index();

  // The replacement rewrites recipes that other entries may still list.
  ReplaceInBook(*missingItem, *chosen, true);

  // The entry leaves MissingTree before its recipes are looked for there.
  std::unique_ptr<TTreeAO> leaving = MakeTree();
  leaving->MoveNode(e, leaving->Root);
  DropDishesOfEntry(e);
  oddSLOBookBookList.Clear();  // its rows show the entry's recipe copies
  oddSLOBookList.Remove(*row);
  leaving.reset();

  if (SelectNextMissing(oddSLOBookList, index)) {
    oddSLOBookListClick();
  } else {
    oddSLOBookBookList.Clear();
    ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
  }
  UpdateSLOBookTools();
}

// ---- What was added in this stage.

void TManageForm::SLOBookShowClick() {
  if (HelpShown()) return;
  SLOBookList.SetMultiSelect(true);
  SLOBookList.ClearSelection();
  // Each selection would show its item, and every showing searches the new
  // pantry: only the last one stays in view, so it alone is shown, once the
  // rows are selected.
  auto onSelect = std::move(SLOBookList.OnSelectItem);
  SLOBookList.OnSelectItem = nullptr;
  ui::ListItem* last = nullptr;
  for (PNode n : InTreeOrder(addedHere_)) {
    if (ui::ListItem* row = ui::FindItemRow(SLOBookList, n->Item.get())) {
      SLOBookList.SetSelected(*row, true);
      last = row;
    }
  }
  SLOBookList.OnSelectItem = std::move(onSelect);
  if (last != nullptr) {
    SLOBookListSelectItem(*last, true);
    last->MakeVisible();
  }
  oddSLOBookList.ClearSelection();
  UpdateSLOBookTools();
}

void TManageForm::SLOBookBackClick() {
  if (HelpShown()) return;
  ResourceState& state = State();
  TTreeAO* pantry = state.NewPantry.get();
  TTreeAO* missing = state.MissingTree.get();
  if (pantry == nullptr || missing == nullptr) return;

  std::vector<ui::ListItem*> considered;
  if (SLOBookList.MultiSelect()) {
    for (int i = SLOBookList.Count() - 1; i >= 0; --i)
      considered.push_back(&SLOBookList.Row(i));
  } else if (ui::ListItem* current = stage3::CurrentRow(SLOBookList)) {
    considered.push_back(current);
  }

  int top = -1;
  const ItemData* wentBack = nullptr;
  for (ui::ListItem* row : considered) {
    if (!row->Selected()) continue;
    top = row->Index();
    PNode n = pantry->FindByItem(ui::RowItem(*row));
    // Only what this stage added goes back.
    if (n == nullptr || n->Mark != 2) continue;
    {
      CounterpartIndex::Edit edit(counterparts_, pantry);
      // Its recipe copies come back under it only on its way out.
      edit.Leaving(n);
      ReturnDishes(n);
      missing->MoveNode(n, missing->Root);
    }
    addedHere_.erase(std::remove(addedHere_.begin(), addedHere_.end(), n), addedHere_.end());
    n->Mark = 0;
    SLOBookList.Remove(*row);
    ui::AddItemRow(oddSLOBookList, *n->Item, DateFormat());
    RestoreDishesOfEntry(n);
    wentBack = n->Item.get();
  }

  if (top >= 0 && SLOBookList.Count() > 0) {
    ui::ListItem& current = SLOBookList.Row(std::min(top, SLOBookList.Count() - 1));
    SLOBookList.SetFocusedRow(&current);
    SLOBookList.SetSelected(current, true);
  }
  if (ui::ListItem* back = ui::FindItemRow(oddSLOBookList, wentBack)) {
    oddSLOBookList.SetSelected(*back, true);
    back->MakeVisible();
    oddSLOBookList.SetFocusedRow(back);
    oddSLOBookListClick();
  }
  UpdateSLOBookTools();
}

// ---- Leaving the stage.

void TManageForm::oddSLOBookBackToolClick() {
  if (HelpShown()) return;
  if (!Confirm(manage_texts::kBackQuestion3)) return;
  // The installation sequence gives the earlier stages their trees back as
  // they were when this showing opened.
  SetModalResult(3);
}

void TManageForm::SLOBookCancelClick() {
  if (HelpShown()) {
    HelpExitClick();
    return;
  }
  if (!Confirm(manage_texts::kAbortQuestion)) return;
  SetModalResult(2);
}

void TManageForm::SLOBookSaveClick() {
  if (HelpShown()) return;
  if (oddSLOBookList.Count() > 0) {
    if (!Confirm(manage_texts::kSaveQuestion3)) return;
    // Recipes leave the cookbook now; no list may keep pointing at one. The
    // pantry lists, by far the longest, show items that stay.
    ClearCookbookLists();
  }
  // Only recipes named like a copy of a missing entry may go: the index
  // finds them without a walk over the cookbook.
  ResourceState& state = State();
  if (state.OldBook != nullptr) {
    bookIndex_.Ready(*state.OldBook);
    ::RemoveRecipesOfMissing(state, bookIndex_.RecipesNamedInMissing(state.MissingTree.get()));
  }
  SetModalResult(1);
}
