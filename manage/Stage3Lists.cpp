// Stage 3's lists: filling them from the missing ingredients and the new
// pantry, the automatic resolution, the state of the tool buttons, and what
// selecting and clicking in the lists shows.
#include <algorithm>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/Cp1250.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "manage/Stage3Support.h"
#include "tree/FindBestMatch.h"
#include "tree/MissingResolution.h"
#include "ui/ItemRows.h"

namespace {

// Fills a list with its selection event detached, unsorted and without
// drawing; afterwards the list sorts again and has its event back.
void Refill(ui::ListView& list, bool sorted, const std::function<void()>& fill) {
  list.BeginUpdate();
  auto onSelect = std::move(list.OnSelectItem);
  list.OnSelectItem = nullptr;
  list.SetSorted(false);
  fill();
  list.SetSorted(sorted);
  list.OnSelectItem = std::move(onSelect);
  list.EndUpdate();
}

}  // namespace

void TManageForm::PrepareSLOBookStage() {
  ResourceState& state = State();
  SpizarniaPanel.Hide();
  BookPanel.Hide();
  SpizarniaOddToolBar.SetEnabled(false);
  SLOToolBar.SetEnabled(false);
  BookOddToolBar.SetEnabled(false);
  BookToolBar.SetEnabled(false);
  oddSLOBookList.Clear();
  oddSLOBookBookList.Clear();
  oddSLOBookPotrawyList.Clear();
  SLOBookPanel.Show();
  SLOBookToolBar.SetEnabled(true);
  oddSLOBookToolBar.SetEnabled(true);
  // A showing before may have left them so.
  oddSLOBookList.SetMultiSelect(false);
  oddSLOBookList.SetReadOnly(true);
  oddSLOBookPotrawyList.SetMultiSelect(false);
  SLOBookList.SetMultiSelect(false);
  heldDishes_ = MakeTree();
  dishHolders_.clear();
  // The trees may be others, or changed, since a showing before.
  bookIndex_.Reset();
  // Made by the pantry stage, which does not run when the found pantry is
  // not kept.
  PrepareDetailList(SLOBookSkladnikiList);
  ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
  ShowItemDetails(SLOBookSkladnikiList, nullptr);

  const std::string& dates = DateFormat();
  const TTreeAO* missing = state.MissingTree.get();
  Refill(oddSLOBookList, true, [&] {
    Refill(oddSLOBookPotrawyList, true, [&] {
      if (missing == nullptr) return;
      // A recipe listed under several entries gets one row: the names shown
      // so far, letter case folded, rather than a search of the rows each.
      std::unordered_set<std::string> shown;
      for (PNode e = missing->Root->FirstChild; e != nullptr; e = e->Next) {
        ui::AddItemRow(oddSLOBookList, *e->Item, dates);
        for (PNode recipe = e->FirstChild; recipe != nullptr; recipe = recipe->Next) {
          if (shown.insert(cp1250::LowerCase(recipe->Item->Name)).second)
            ui::AddItemRow(oddSLOBookPotrawyList, *recipe->Item, dates);
        }
      }
    });
  });

  // The category list is filled anew as well: its rows point at the items of
  // the pantry, which may have been read again since the stage was last shown.
  SLOBookList.Clear();
  SLOBookPositionList.Clear();
  addedHere_.clear();
  const TTreeAO* pantry = state.NewPantry.get();
  Refill(SLOBookList, true, [&] {
    Refill(SLOBookPositionList, false, [&] {
      if (pantry == nullptr) return;
      SLOBookList.Reserve(pantry->GetCount());
      std::unordered_set<std::string> categories;  // as above
      for (PNode section = pantry->Root->FirstChild; section != nullptr; section = section->Next) {
        for (PNode category = section->FirstChild; category != nullptr; category = category->Next) {
          if (categories.insert(cp1250::LowerCase(category->Item->Name)).second)
            ui::AddItemRow(SLOBookPositionList, *category->Item, dates);
          // The name of the item a few on is brought toward the cache while
          // this one's row is made.
          PNode lead = category->FirstChild;
          for (int k = 0; k < 4 && lead != nullptr; ++k)
            lead = lead->Next;
          for (PNode item = category->FirstChild; item != nullptr; item = item->Next) {
            if (lead != nullptr) {
              __builtin_prefetch(lead->Item->Name.data());
              lead = lead->Next;
            }
            ui::AddItemRow(SLOBookList, *item->Item, dates);
            if (item->Mark == 2 && IsLeaf(*item->Item)) addedHere_.push_back(item);
          }
        }
      }
    });
  });

  if (oddSLOBookList.Count() > 0) {
    ui::ListItem& first = oddSLOBookList.Row(0);
    oddSLOBookList.SetFocusedRow(&first);
    oddSLOBookList.SetSelected(first, true);
  }
  SetStageCaption(3);
  UpdateSLOBookTools();
}

PNode TManageForm::PantryNamesake(const TTreeAO& pantry, const ItemData& item) {
  if (!namesake_.on) return pantry.FindByName(item.Name);
  if (namesake_.pantry != &pantry || namesake_.item != &item) {
    namesake_.pantry = &pantry;
    namesake_.item = &item;
    namesake_.node = pantry.FindByName(item.Name);
  }
  return namesake_.node;
}

// Scopes nest: an inner one keeps the outer one's answer, which stays true
// for as long as the outer one lives.
TManageForm::NamesakeScope::NamesakeScope(TManageForm& form)
    : form_(form), outermost_(!form.namesake_.on) {
  if (outermost_) form_.namesake_ = {true, nullptr, nullptr, nullptr};
}

TManageForm::NamesakeScope::~NamesakeScope() {
  if (outermost_) form_.namesake_ = {};
}

bool TManageForm::AutoResolveSLOBook() {
  ResourceState& state = State();
  // The cookbook index, made now, spares the user's replacements, renames
  // and the save a walk over the cookbook, and this pairing one too.
  // Resolving rewrites lines of recipes that other entries may still list.
  stage3::RecipeLinks links;
  if (state.OldBook != nullptr) {
    bookIndex_.Ready(*state.OldBook);
    links = bookIndex_.LinkRecipeCopies(state.MissingTree.get());
  }
  std::vector<PNode> resolved;
  const bool all = ::AutoResolveSLOBook(state, &resolved);
  stage3::RefreshRecipeCopies(links);
  // Resolving changed lines behind the index's back: it is made again.
  if (!resolved.empty() && state.OldBook != nullptr) {
    bookIndex_.Reset();
    bookIndex_.Ready(*state.OldBook);
  }
  for (PNode e : resolved) {
    if (ui::ListItem* row = ui::FindItemRow(oddSLOBookList, e->Item.get()))
      oddSLOBookList.Remove(*row);
    // Resolved entries stay in MissingTree, but no longer cost their recipes.
    DropDishesOfEntry(e);
  }
  if (oddSLOBookList.Count() > 0) {
    ReadyCounterparts();
    const NamesakeScope sameNames(*this);
    oddSLOBookList.SetSelected(oddSLOBookList.Row(0), true);
  } else {
    ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
    oddSLOBookBookList.Clear();
    UpdateSLOBookTools();
  }
  return all;
}

void TManageForm::UpdateSLOBookTools() {
  const TTreeAO* pantry = State().NewPantry.get();
  SLOBookReplace.SetEnabled(SLOBookList.SelectedCount() == 1 &&
                            oddSLOBookList.SelectedCount() == 1);

  if (const ui::ListItem* row = SLOBookList.Selected()) {
    // Only what this stage added can be set aside; a row whose item is not
    // found leaves the button as it was.
    if (PNode n = pantry != nullptr ? pantry->FindByItem(ui::RowItem(*row)) : nullptr)
      SLOBookBack.SetEnabled(n->Mark == 2);
  } else {
    SLOBookBack.SetEnabled(false);
  }

  const bool one = oddSLOBookList.SelectedCount() == 1;
  oddSLOBookRen.SetEnabled(one);
  bool canAdd = false;
  if (one) {
    const ItemData* item = ui::RowItem(*oddSLOBookList.Selected());
    // Any node of the new pantry, a section or category included.
    canAdd = item != nullptr && pantry != nullptr && PantryNamesake(*pantry, *item) == nullptr;
  }
  oddSLOBookAdd.SetEnabled(canAdd);
  SLOBookSave.SetEnabled(true);
}

void TManageForm::ShowProposedItem() {
  const ui::ListItem* missingRow = oddSLOBookList.Selected();
  if (missingRow == nullptr) return;
  SLOBookList.SetFocusedRow(nullptr);
  stage3::LeaveMultiSelect(SLOBookList);
  const ItemData* item = ui::RowItem(*missingRow);
  const TTreeAO* pantry = State().NewPantry.get();
  if (item == nullptr || pantry == nullptr) return;
  PNode n = PantryNamesake(*pantry, *item);
  if (n == nullptr) n = BestMatchInPantry(item->Name).node;
  if (n == nullptr) return;
  if (ui::ListItem* row = ui::FindItemRow(SLOBookList, n->Item.get())) {
    SLOBookList.SetSelected(*row, true);
    row->MakeVisible();
    SLOBookList.SetFocusedRow(row);
  }
}

void TManageForm::DropDishesOfEntry(PNode entry) {
  if (entry == nullptr) return;
  ResourceState& state = State();
  for (PNode recipe = entry->FirstChild; recipe != nullptr; recipe = recipe->Next) {
    ui::ListItem* row = stage3::FindRowByName(oddSLOBookPotrawyList, recipe->Item->Name);
    PNode still = stage3::StillMissingRecipe(state.MissingTree.get(), recipe->Item->Name, entry);
    if (still == nullptr) {
      if (row != nullptr) oddSLOBookPotrawyList.Remove(*row);
      state.PrzepisyDirty = true;
    } else if (row != nullptr) {
      // The row may show this entry's copy, which may go with the entry.
      row->SetData(still->Item.get());
    }
  }
}

void TManageForm::RestoreDishesOfEntry(PNode entry) {
  if (entry == nullptr) return;
  ResourceState& state = State();
  for (PNode recipe = entry->FirstChild; recipe != nullptr; recipe = recipe->Next) {
    if (stage3::FindRowByName(oddSLOBookPotrawyList, recipe->Item->Name) != nullptr) continue;
    ui::AddItemRow(oddSLOBookPotrawyList, *recipe->Item, DateFormat());
    state.PrzepisyDirty = true;
  }
}

// ---- The upper half.

void TManageForm::oddSLOBookListSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  const NamesakeScope sameNames(*this);
  ShowItemDetails(oddSLOBookSkladnikiList, nullptr);
  oddSLOBookBookList.Clear();
  // When a row loses its selection, the lists show the row still selected,
  // or nothing: never the row that was let go.
  ui::ListItem* shown = selected ? &row : stage3::CurrentRow(oddSLOBookList);
  if (shown == nullptr) {
    UpdateSLOBookTools();
    return;
  }
  const TTreeAO* missing = State().MissingTree.get();
  PNode e = missing != nullptr ? missing->FindByItem(ui::RowItem(*shown)) : nullptr;
  if (e == nullptr) return;
  // Only a choice made in the list itself marks its recipes among those not
  // added; a selection made by the recipe list must not undo that list's own.
  const bool chosenHere = oddSLOBookList.Showing() && oddSLOBookList.Focused();
  bool first = true;
  for (PNode recipe = e->FirstChild; recipe != nullptr; recipe = recipe->Next) {
    ui::AddItemRow(oddSLOBookBookList, *recipe->Item, DateFormat());
    if (!chosenHere) continue;
    if (first) {
      oddSLOBookPotrawyList.SetMultiSelect(true);
      oddSLOBookPotrawyList.ClearSelection();
      first = false;
    }
    if (ui::ListItem* dish = stage3::FindRowByName(oddSLOBookPotrawyList, recipe->Item->Name)) {
      oddSLOBookPotrawyList.SetSelected(*dish, true);
      dish->MakeVisible();
    }
  }
  ShowItemDetails(oddSLOBookSkladnikiList, e->Item.get());
  UpdateSLOBookTools();
  ShowProposedItem();
}

void TManageForm::oddSLOBookListEnter() {
  ShowProposedItem();
}

void TManageForm::oddSLOBookListClick() {
  if (oddSLOBookList.Selected() != nullptr) stage3::LeaveMultiSelect(oddSLOBookList);
}

void TManageForm::oddSLOBookPotrawyListClick() {
  const ui::ListItem* clicked = stage3::CurrentRow(oddSLOBookPotrawyList);
  const ItemData* recipe = clicked != nullptr ? ui::RowItem(*clicked) : nullptr;
  if (recipe == nullptr) return;
  const std::string name = recipe->Name;
  const TTreeAO* missing = State().MissingTree.get();
  oddSLOBookList.ClearSelection();
  bool first = true;
  for (int i = oddSLOBookList.Count() - 1; i >= 0; --i) {
    ui::ListItem& row = oddSLOBookList.Row(i);
    PNode e = missing != nullptr ? missing->FindByItem(ui::RowItem(row)) : nullptr;
    if (e == nullptr) continue;
    bool lists = false;
    for (PNode c = e->FirstChild; c != nullptr && !lists; c = c->Next)
      lists = cp1250::NamesEqual(c->Item->Name, name);
    if (!lists) continue;
    if (first) {
      oddSLOBookList.SetMultiSelect(true);
      first = false;
    }
    oddSLOBookList.SetSelected(row, true);
    row.MakeVisible();
  }
  UpdateSLOBookTools();
}

void TManageForm::oddSLOBookToggleClick() {
  const bool details = !oddSLOBookSkladnikiList.Visible();
  oddSLOBookSkladnikiList.SetVisible(details);
  oddSLOBookBookList.SetVisible(!details);
  oddSLOBookToggle.SetCaption(details ? manage_texts::kToggleShowRecipes
                                      : manage_texts::kToggleShowDetails);
}

// The two lists beside the missing ingredients only show; a row chosen there
// is let go at once and the missing list takes the keys again.
void TManageForm::oddSLOBookSkladnikiListSelectItem(ui::ListItem& row, bool selected) {
  if (!selected) return;
  oddSLOBookSkladnikiList.SetSelected(row, false);
  if (oddSLOBookSkladnikiList.FocusedRow() == &row) oddSLOBookSkladnikiList.SetFocusedRow(nullptr);
  oddSLOBookList.SetFocus();
}

void TManageForm::oddSLOBookBookListSelectItem(ui::ListItem& row, bool selected) {
  if (!selected) return;
  oddSLOBookBookList.SetSelected(row, false);
  if (oddSLOBookBookList.FocusedRow() == &row) oddSLOBookBookList.SetFocusedRow(nullptr);
  oddSLOBookList.SetFocus();
}

// ---- The lower half.

void TManageForm::SLOBookListSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  const TTreeAO* pantry = State().NewPantry.get();
  // As in the missing list: a row let go while another stays selected (in
  // multiple selection) leaves the other one shown.
  const ui::ListItem* shown = selected ? &row : stage3::CurrentRow(SLOBookList);
  if (shown != nullptr) {
    const ItemData* item = ui::RowItem(*shown);
    ShowItemDetails(SLOBookSkladnikiList, item);
    SelectCategoryRow(SLOBookPositionList,
                      pantry != nullptr && item != nullptr ? pantry->FindByItem(item) : nullptr);
  } else {
    ShowItemDetails(SLOBookSkladnikiList, nullptr);
    SelectCategoryRow(SLOBookPositionList, nullptr);
  }
  UpdateSLOBookTools();
}

void TManageForm::SLOBookListClick() {
  stage3::LeaveMultiSelect(SLOBookList);
}

void TManageForm::SLOBookSkladnikiListSelectItem(ui::ListItem& row, bool selected) {
  if (!selected) return;
  SLOBookSkladnikiList.SetSelected(row, false);
  if (SLOBookSkladnikiList.FocusedRow() == &row) SLOBookSkladnikiList.SetFocusedRow(nullptr);
  SLOBookList.SetFocus();
}

void TManageForm::SLOBookPositionListClick() {
  const ui::ListItem* row = SLOBookList.Selected();
  const TTreeAO* pantry = State().NewPantry.get();
  SelectCategoryRow(SLOBookPositionList, row != nullptr && pantry != nullptr
                                             ? pantry->FindByItem(ui::RowItem(*row))
                                             : nullptr);
  SLOBookList.SetFocus();
}
