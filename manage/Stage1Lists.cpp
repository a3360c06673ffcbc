// Stage 1's lists: filling them from the two pantries, the enabled state of
// the tool buttons, and what selecting and clicking rows shows (details,
// category, the new pantry's counterpart of a pending item).
#include <string>
#include <unordered_set>
#include <vector>

#include "data/Cp1250.h"
#include "manage/ManageForm.h"
#include "tree/BestMatchIndex.h"
#include "tree/FindBestMatch.h"
#include "ui/ItemRows.h"

namespace {

// Adds a category row unless a row of that name (letter case aside) is there.
// `listed` holds the names of the rows so far, letter case folded as name
// equality folds it.
void AddCategoryRow(ui::ListView& list, const ItemData& category,
                    std::unordered_set<std::string>& listed) {
  if (listed.insert(cp1250::LowerCase(category.Name)).second)
    list.Add(cp1250::ToUtf8(category.Name), category.Name);
}

// Rows for the third-level items of a pantry (section, category, item) and
// for its categories; with onlyFilled, a category without items gets none.
// The category list starts empty. With added, the nodes of Mark 1 (what the
// user's pantry brought), in tree order, as MarkedNodes lists them: the walk
// is made here anyway.
void FillFromPantry(const TTreeAO* pantry, ui::ListView& items, ui::ListView& categories,
                    bool onlyFilled, const std::string& dateFormat,
                    std::vector<PNode>* added = nullptr) {
  if (pantry == nullptr) return;
  std::unordered_set<std::string> listed;
  items.Reserve(pantry->GetCount());
  const auto note = [added](PNode n) {
    if (added != nullptr && n->Mark == 1) added->push_back(n);
  };
  for (PNode section = pantry->GetRoot()->FirstChild; section != nullptr; section = section->Next) {
    note(section);
    for (PNode category = section->FirstChild; category != nullptr; category = category->Next) {
      note(category);
      if (!onlyFilled || category->FirstChild != nullptr)
        AddCategoryRow(categories, *category->Item, listed);
      for (PNode item = category->FirstChild; item != nullptr; item = item->Next) {
        ui::AddItemRow(items, *item->Item, dateFormat);
        if (added != nullptr) ForSubtree(item, note);
      }
    }
  }
}

// The item list's click and selection handlers, held aside while it fills.
struct HeldHandlers {
  explicit HeldHandlers(ui::ListView& list)
      : list(list), click(std::move(list.OnClick)), select(std::move(list.OnSelectItem)) {
    list.OnClick = nullptr;
    list.OnSelectItem = nullptr;
  }
  void Restore() {
    list.OnClick = std::move(click);
    list.OnSelectItem = std::move(select);
  }
  ui::ListView& list;
  ui::NotifyEvent click;
  decltype(ui::ListView::OnSelectItem) select;
};

}  // namespace

void TManageForm::PrepareStage1() {
  for (ui::ListView* detail :
       {&oddSLOSkladniki, &SLOSkladniki, &oddSLOBookSkladnikiList, &SLOBookSkladnikiList}) {
    PrepareDetailList(*detail);
  }
  ui::ListView* lists[] = {&SLOList, &OddSLOList, &SLOPosition, &oddSLOPosition};
  for (ui::ListView* list : lists)
    list->BeginUpdate();
  HeldHandlers result(SLOList);
  HeldHandlers pending(OddSLOList);
  SLOList.SetSorted(false);
  OddSLOList.SetSorted(false);
  for (ui::ListView* list : lists)
    list->Clear();
  SLOList.SetMultiSelect(false);

  // "Show added" then selects from the first click without a walk of its own.
  std::vector<PNode> added;
  FillFromPantry(State().NewPantry.get(), SLOList, SLOPosition, false, DateFormat(), &added);
  if (const TTreeAO* pantry = State().NewPantry.get())
    marked_ = {pantry, 1, TreeShapeEdits(), std::move(added)};
  FillFromPantry(State().OldPantry.get(), OddSLOList, oddSLOPosition, true, DateFormat());

  SetStageCaption(1);
  RefreshStage1Buttons();
  for (ui::ListView* list : lists)
    list->EndUpdate();
  result.Restore();
  pending.Restore();
  SLOList.SetSorted(true);
  OddSLOList.SetSorted(true);

  if (OddSLOList.Count() > 0) {
    ReadyCounterparts();
    // The first click on an item without a namesake searches word by word.
    counterparts_.PrepareWords();
    ui::ListItem& first = OddSLOList.Row(0);
    OddSLOList.SetSelected(first, true);
    OddSLOList.SetFocusedRow(&first);
    OddSLOListClick();
  }
}

void TManageForm::RefreshStage1Buttons() {
  const TTreeAO* pantry = State().NewPantry.get();
  const ItemData* pending = nullptr;
  if (const ui::ListItem* row = OddSLOList.Selected()) pending = ui::RowItem(*row);
  SpizarniaOddRenTool.SetEnabled(pending != nullptr);
  SpizarniaOddMoveTool.SetEnabled(pending != nullptr && pantry != nullptr &&
                                  pantry->FindByName(pending->Name) == nullptr);

  const ItemData* result = nullptr;
  if (const ui::ListItem* row = SLOList.Selected()) result = ui::RowItem(*row);
  SLODelTool.SetEnabled(result != nullptr);
  // The first node of that name decides, even a category placed before the
  // item: only what came from the user's pantry can be set aside.
  const PNode named =
      result != nullptr && pantry != nullptr ? pantry->FindByName(result->Name) : nullptr;
  SLOMoveTool.SetEnabled(named != nullptr && named->Mark == 1);
}

void TManageForm::OddSLOListSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  PNode node = nullptr;
  if (selected) {
    const ItemData* item = ui::RowItem(row);
    ShowItemDetails(oddSLOSkladniki, item);
    if (State().OldPantry != nullptr) node = State().OldPantry->FindByItem(item);
  } else {
    ShowItemDetails(oddSLOSkladniki, nullptr);
  }
  SelectCategoryRow(oddSLOPosition, node);
  RefreshStage1Buttons();
  FindCounterpart();
}

void TManageForm::SLOListSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  PNode node = nullptr;
  if (selected) {
    const ItemData* item = ui::RowItem(row);
    ShowItemDetails(SLOSkladniki, item);
    if (State().NewPantry != nullptr) node = State().NewPantry->FindByItem(item);
  } else {
    ShowItemDetails(SLOSkladniki, nullptr);
  }
  SelectCategoryRow(SLOPosition, node);
  RefreshStage1Buttons();
}

void TManageForm::OddSLOListClick() {
  ui::ListItem* row = OddSLOList.Selected();
  // A rename made the list editable until the next click.
  OddSLOList.SetReadOnly(true);
  OddSLOList.SetMultiSelect(false);
  if (row != nullptr) {
    // Selecting again runs the row's selection event again: details,
    // category and counterpart are shown afresh.
    OddSLOList.SetSelected(*row, false);
    OddSLOList.SetSelected(*row, true);
    row->MakeVisible();
  }
  RefreshStage1Buttons();
}

void TManageForm::SLOListClick() {
  ui::ListItem* row = SLOList.Selected();
  SLOList.SetMultiSelect(false);
  if (row != nullptr) {
    SLOList.SetSelected(*row, true);
    row->MakeVisible();
  }
  RefreshStage1Buttons();
}

void TManageForm::oddSLOPositionClick() {
  OddSLOListClick();
  OddSLOList.SetFocus();
}

void TManageForm::SLOPositionClick() {
  SLOListClick();
  SLOList.SetFocus();
}

// Detail rows are not for selecting: the selection is undone and the focus
// goes back to the item list above.
void TManageForm::oddSLOSkladnikiSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  if (selected) {
    oddSLOSkladniki.SetSelected(row, false);
    oddSLOSkladniki.SetFocusedRow(nullptr);
  }
  OddSLOList.SetFocus();
}

void TManageForm::SLOSkladnikiSelectItem(ui::ListItem& row, bool selected) {
  if (Terminating()) return;
  if (selected) {
    SLOSkladniki.SetSelected(row, false);
    SLOSkladniki.SetFocusedRow(nullptr);
  }
  SLOList.SetFocus();
}

void TManageForm::FindCounterpart() {
  const ui::ListItem* pendingRow = OddSLOList.Selected();
  const ItemData* pending = pendingRow != nullptr ? ui::RowItem(*pendingRow) : nullptr;
  if (pending == nullptr) return;
  // Leaving "show added" ends its multiple selection: nothing of it stays.
  SLOList.SetMultiSelect(false);
  SLOList.ClearSelection();

  const TTreeAO* pantry = State().NewPantry.get();
  ui::ListItem* row = nullptr;
  if (pantry != nullptr) {
    PNode counterpart = pantry->FindByName(pending->Name);
    if (counterpart == nullptr) counterpart = BestMatchInPantry(pending->Name).node;
    if (counterpart != nullptr) row = ui::FindItemRow(SLOList, counterpart->Item.get());
  }
  if (row != nullptr) {
    SLOList.SetSelected(*row, true);
    row->MakeVisible();
  }
  ShowItemDetails(SLOSkladniki, row != nullptr && row->Selected() ? ui::RowItem(*row) : nullptr);
}
