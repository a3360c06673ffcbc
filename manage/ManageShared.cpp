// What the merge window's three stages share: item pictures, the in-place
// rename and its validation, the nutrient detail lists, the category-row
// selection, questions to the user, and emptying the lists.
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/ItemPresentation.h"
#include "data/NutrientValues.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "tree/FindBestMatch.h"
#include "tree/ItemMatching.h"
#include "ui/Application.h"
#include "ui/ItemRows.h"

namespace {

// Whether a name is empty once blanks and control characters at either end
// are left out.
bool IsBlank(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) > ' ') return false;
  }
  return true;
}

// The rows of a detail list for a file format: the value kinds, the units
// and the labels; none for a format without a detail list.
struct DetailRows {
  const TValueKind* kinds = nullptr;
  const std::string_view* units = nullptr;
  const std::string_view* labels = nullptr;
  int count = 0;
};

DetailRows DetailRowsFor(int format) {
  if (format == 1 || format == 2) {
    return {ExchangeDetailRows.data(), ExchangeUnits.data(), ExchangeLabels.data(),
            int(ExchangeDetailRows.size())};
  }
  if (format == 3) {
    return {PkuDetailRows.data(), PkuUnits.data(), PkuLabels.data(), int(PkuDetailRows.size())};
  }
  return {};
}

void SetHeaderText(ui::ListView& list, size_t column, const std::string& text) {
  if (column >= list.Columns().size()) return;
  ui::ListColumn c = list.Columns()[column];
  c.caption = text;
  list.SetColumn(column, c);
}

}  // namespace

void TManageForm::GetImageIndex(ui::ListView&, ui::ListItem& row) {
  row.SetImageIndex(KindImage(ui::RowItem(row)));
}

int TManageForm::KindImage(const ItemData* item) {
  if (item == nullptr) return -1;
  switch (item->Kind) {
    case ikIngredient:
      return 0;
    case ikStock:
      return 1;
    case ikLabel:
      return 2;
    case ikGroup:
      return 3;
  }
  return -1;
}

void TManageForm::StartRename(ui::ListView& list) {
  list.SetFocus();
  ui::ListItem* row = list.Selected();
  if (row == nullptr) return;
  list.SetReadOnly(false);
  // The editor shows the plain name: a stock row's date is not part of it.
  if (const ItemData* item = ui::RowItem(*row)) row->SetCaption(cp1250::ToUtf8(item->Name));
  list.EditCaption(*row);
}

void TManageForm::ValidateRename(ui::ListView& list, ui::ListItem& row, std::string& text) {
  ItemData* old = ui::RowItem(row);
  if (old == nullptr) return;
  ResourceState& state = State();
  // Where a clash is looked for and which trees take the new name.
  const TTreeAO* clashTree = nullptr;
  TItemKind clashKind = 0;
  TTreeAO* targets[2] = {nullptr, nullptr};
  if (&list == &OddSLOList) {
    clashTree = state.NewPantry.get();
    targets[0] = state.OldPantry.get();
  } else if (&list == &BookOddList) {
    clashTree = state.OldBook.get();
    clashKind = ikGroup;
    targets[0] = state.NewBook.get();
  } else if (&list == &oddSLOBookList) {
    clashTree = state.NewPantry.get();
    targets[0] = state.OldBook.get();
    targets[1] = state.MissingTree.get();
  } else {
    return;
  }

  const std::string name = cp1250::FromUtf8Replacing(text);
  const bool clash =
      IsBlank(name) || (clashTree != nullptr && clashTree->FindByNameKind(name, clashKind));
  if (clash) {
    context_.ask(
        false,
        std::string(manage_texts::kRenameRefusedBefore) + text + manage_texts::kRenameRefusedAfter,
        false);
    text = ItemCaption(*old, DateFormat());
    return;
  }

  ItemPtr renamed = NewItem(name, old->Kind);
  *renamed = *old;
  renamed->Name = name;
  // ReplaceItem renames the old item itself and every copy of it in the tree.
  const ItemData before = *old;
  for (TTreeAO* tree : targets) {
    if (tree == nullptr) continue;
    if (tree == state.OldBook.get())
      ReplaceInBook(before, *renamed, false);
    else
      ReplaceItem(state, *tree, before, *renamed);
  }
  DisposeItem(renamed);
  // Copies of the item listed in other rows took the name too.
  // A renamed row moves in a sorted list, so the rows are taken first.
  std::vector<ui::ListItem*> rows;
  for (int i = 0; i < list.Count(); ++i)
    rows.push_back(&list.Row(i));
  for (ui::ListItem* other : rows) {
    const ItemData* item = ui::RowItem(*other);
    if (other != &row && item != nullptr && item->Name == name) {
      other->SetCaption(ItemCaption(*item, DateFormat()));
    }
  }
  // The caption shows the name as stored (a character without a CP1250 form
  // became '?'), a stock row with its date.
  text = ItemCaption(*old, DateFormat());
  row.MakeVisible();
}

void TManageForm::PrepareDetailList(ui::ListView& list) {
  if (list.Count() > 0) return;
  const DetailRows rows = DetailRowsFor(State().LastFileVersion.Format);
  if (rows.count == 0) return;
  for (int i = 0; i < rows.count; ++i)
    list.Add().SetSubItems({"", "", std::string(rows.labels[i])});
  list.SetHeight(rows.count == 9 ? 180 : 200);
}

void TManageForm::ShowItemDetails(ui::ListView& list, const ItemData* item) {
  const int unit = State().DisplayUnit;
  SetHeaderText(list, 1, ItemValueText(vkWeight, item, true, unit));
  SetHeaderText(list, 2, item != nullptr ? "[ ]" : "");
  SetHeaderText(list, 3, item != nullptr ? cp1250::ToUtf8(item->Name) : "");
  const DetailRows rows = DetailRowsFor(State().LastFileVersion.Format);
  for (int i = 0; i < rows.count && i < list.Count(); ++i) {
    ui::ListItem& row = list.Row(i);
    if (item != nullptr) {
      row.SetSubItem(0, ItemValueText(rows.kinds[i], item, false, unit));
      row.SetSubItem(1, std::string(rows.units[i]));
    } else {
      row.SetSubItem(0, "");
      row.SetSubItem(1, "");
    }
  }
}

void TManageForm::SelectCategoryRow(ui::ListView& list, PNode node) {
  if (node == nullptr) {
    if (ui::ListItem* selected = list.Selected()) list.SetSelected(*selected, false);
    return;
  }
  const PNode category = node->Parent;
  if (category == nullptr) return;
  for (int i = 0; i < list.Count(); ++i) {
    ui::ListItem& row = list.Row(i);
    if (!cp1250::NamesEqual(row.SortKey(), category->Item->Name)) {
      continue;
    }
    if (list.Visible() && !row.Selected()) {
      list.SetSelected(row, true);
      row.MakeVisible();
      list.SetFocusedRow(&row);
    }
    return;
  }
}

TManageForm::~TManageForm() = default;

const std::vector<PNode>& TManageForm::MarkedNodes(const TTreeAO& tree, uint32_t mark) {
  const uint64_t now = TreeShapeEdits();
  if (marked_.tree != &tree || marked_.mark != mark || marked_.at != now) {
    marked_.tree = &tree;
    marked_.mark = mark;
    marked_.at = now;
    marked_.nodes.clear();
    for (PNode n = tree.GetNext(tree.Root); n != nullptr; n = tree.GetNext(n))
      if (n->Mark == mark) marked_.nodes.push_back(n);
  }
  return marked_.nodes;
}

void TManageForm::ReadyCounterparts() {
  if (const TTreeAO* pantry = State().NewPantry.get()) counterparts_.Ready(*pantry);
}

BestMatch TManageForm::BestMatchInPantry(std::string_view name) {
  ReadyCounterparts();
  return counterparts_.Find(name);
}

bool TManageForm::Confirm(const std::string& question) {
  return context_.ask(true, question, true) == 1;
}

void TManageForm::ClearLists() {
  // The nutrient detail lists keep their rows: they show copies of values,
  // never an item.
  ClearCookbookLists();
  for (ui::ListView* list : {&OddSLOList, &oddSLOPosition, &SLOList, &SLOPosition, &oddSLOBookList,
                             &SLOBookList, &SLOBookPositionList}) {
    list->Clear();
  }
}

void TManageForm::ClearCookbookLists() {
  for (ui::ListView* list :
       {&BookOddList, &BookOddListPosition, &BookOddListSkladniki, &bookList, &bookListPosition,
        &bookListSkladniki, &oddSLOBookBookList, &oddSLOBookPotrawyList}) {
    list->Clear();
  }
  bookOddListRecipe.Clear();
  bookListRecipe.Clear();
}

bool TManageForm::Terminating() const {
  return app().Terminated();
}
