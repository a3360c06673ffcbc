// The cookbook stage's lists: filling both halves from the installer's
// cookbook (pending, NewBook) and the user's (result, OldBook), showing the
// recipe whose row changed last with its lines, description and folder,
// pointing out the recipe that blocks a pending one, and the selection rules
// of the recipe, category and line lists.
#include <array>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/DateText.h"
#include "data/NutrientValues.h"
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "ui/ItemRows.h"

namespace {

// Folders whose children are collected side by side.
constexpr size_t kFillChains = 8;

// A row for each top-level folder that holds something, and below it a row
// for each of its children (the recipes); deeper levels are not listed. With
// added, the recipes of Mark 1 in tree order.
//
// The recipes lie far apart in a large cookbook (their lines between them),
// and each row reads a recipe's node and then its name, two waits for memory
// in a row. The recipes are collected first, the children of several folders
// side by side, so that the waits of one folder's chain overlap those of the
// others (found and chains keep their room for the next fill); the rows are
// then made a few recipes behind a look-ahead that brings the names toward
// the cache.
void FillHalf(const TTreeAO* tree, ui::ListView& categories, ui::ListView& recipes,
              const std::string& dateFormat, std::vector<PNode>& found,
              std::vector<std::vector<PNode>>& chains, std::vector<PNode>* added = nullptr) {
  if (tree == nullptr) return;
  found.clear();
  chains.resize(kFillChains);
  PNode folder = tree->GetRoot()->FirstChild;
  while (folder != nullptr) {
    // The next few folders that hold something, each with its first child.
    std::array<PNode, kFillChains> at{};
    size_t open = 0;
    for (; folder != nullptr && open < kFillChains; folder = folder->Next) {
      if (folder->FirstChild == nullptr) continue;
      ui::AddItemRow(categories, *folder->Item, dateFormat);
      chains[open].clear();
      at[open++] = folder->FirstChild;
    }
    for (size_t left = open; left > 0;) {
      for (size_t c = 0; c < open; ++c) {
        const PNode recipe = at[c];
        if (recipe == nullptr) continue;
        __builtin_prefetch(recipe->Item.get());
        chains[c].push_back(recipe);
        at[c] = recipe->Next;
        if (at[c] == nullptr) --left;
      }
    }
    for (size_t c = 0; c < open; ++c)
      found.insert(found.end(), chains[c].begin(), chains[c].end());
  }
  constexpr size_t kAhead = 8;
  recipes.Reserve(int(found.size()));
  for (size_t i = 0; i < found.size(); ++i) {
    if (i + 2 * kAhead < found.size()) __builtin_prefetch(found[i + 2 * kAhead]->Item.get());
    if (i + kAhead < found.size()) __builtin_prefetch(found[i + kAhead]->Item->Name.data());
    const PNode recipe = found[i];
    ui::AddItemRow(recipes, *recipe->Item, dateFormat);
    if (added != nullptr && recipe->Mark == 1) added->push_back(recipe);
  }
}

// A recipe's description, one memo line per line of its text.
std::vector<std::string> DescriptionLines(const std::string& cp1250Text) {
  std::vector<std::string> lines;
  if (cp1250Text.empty()) return lines;
  const std::string text = cp1250::ToUtf8(cp1250Text);
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return lines;
}

void SetHeader(ui::ListView& list, size_t column, const std::string& caption) {
  if (column >= list.Columns().size()) return;
  ui::ListColumn c = list.Columns()[column];
  c.caption = caption;
  list.SetColumn(column, c);
}

}  // namespace

const std::vector<PNode>& TManageForm::AddedRecipes(const TTreeAO& book) {
  if (addedRecipes_.book != &book || addedRecipes_.at != book.ShapeEdits()) {
    addedRecipes_.book = &book;
    addedRecipes_.at = book.ShapeEdits();
    addedRecipes_.recipes.clear();
    for (PNode folder = book.GetRoot()->FirstChild; folder != nullptr; folder = folder->Next) {
      for (PNode recipe = folder->FirstChild; recipe != nullptr; recipe = recipe->Next)
        if (recipe->Mark == 1) addedRecipes_.recipes.push_back(recipe);
    }
  }
  return addedRecipes_.recipes;
}

bool TManageForm::RecipeBlocked(const ItemData& recipe) const {
  const TTreeAO* book = State().OldBook.get();
  return book != nullptr && book->FindByNameKind(recipe.Name, ikGroup) != nullptr;
}

void TManageForm::PrepareStage2() {
  bookList.Clear();
  bookListPosition.Clear();
  bookListSkladniki.Clear();
  BookOddList.Clear();
  BookOddListPosition.Clear();

  // The recipe lists fill unsorted and sort once: each sorted insert would
  // move and renumber every row after its place. They fill as one update,
  // which also lets each list index its rows at once at the end.
  ui::ListView* filled[] = {&bookList, &bookListPosition, &BookOddList, &BookOddListPosition};
  for (ui::ListView* list : filled)
    list->BeginUpdate();
  bookList.SetSorted(false);
  BookOddList.SetSorted(false);
  // "Show added" then selects from the first click without a walk of its own.
  addedRecipes_ = {};
  FillHalf(State().OldBook.get(), bookListPosition, bookList, DateFormat(), fillScratch_,
           fillChains_, &addedRecipes_.recipes);
  if (const TTreeAO* book = State().OldBook.get()) {
    addedRecipes_.book = book;
    addedRecipes_.at = book->ShapeEdits();
  }
  FillHalf(State().NewBook.get(), BookOddListPosition, BookOddList, DateFormat(), fillScratch_,
           fillChains_);
  bookList.SetSorted(true);
  BookOddList.SetSorted(true);
  for (ui::ListView* list : filled)
    list->EndUpdate();

  // Its selection event shows the recipe and the one that blocks it, and
  // sets the buttons; a second look-up of the same name in the user's
  // cookbook would make the cookbook build a table of all its names.
  const uint64_t refreshed = stage2Refreshes_;
  if (BookOddList.Count() > 0) BookOddList.SetSelected(BookOddList.Row(0), true);

  SetStageCaption(2);
  if (stage2Refreshes_ == refreshed) RefreshStage2Buttons();
}

void TManageForm::RefreshStage2Buttons() {
  ++stage2Refreshes_;
  // The first recipe or sub-recipe of the name decides whether it came from
  // the installer and so may be set aside.
  const ui::ListItem* result = bookList.Selected();
  const ItemData* resultRecipe = result != nullptr ? ui::RowItem(*result) : nullptr;
  const TTreeAO* book = State().OldBook.get();
  const PNode named = resultRecipe != nullptr && book != nullptr
                          ? book->FindByNameKind(resultRecipe->Name, ikGroup)
                          : nullptr;
  BookDelTool.SetEnabled(result != nullptr);
  BookMoveTool.SetEnabled(named != nullptr && named->Mark == 1);

  // The recipe shown beside a pending one is most often the one that blocks
  // it: the name is then looked up once for both.
  const ui::ListItem* pending = BookOddList.Selected();
  const ItemData* pendingRecipe = pending != nullptr ? ui::RowItem(*pending) : nullptr;
  bool blocked = false;
  if (pendingRecipe != nullptr) {
    blocked = resultRecipe != nullptr && book != nullptr &&
                      cp1250::NamesEqual(pendingRecipe->Name, resultRecipe->Name)
                  ? named != nullptr
                  : RecipeBlocked(*pendingRecipe);
  }
  BookOddRenTool.SetEnabled(pending != nullptr);
  BookOddMoveTool.SetEnabled(pendingRecipe != nullptr && !blocked);
}

void TManageForm::BookOddListSelectItem(ui::ListItem& row, bool) {
  if (Terminating()) return;
  // Both recipes are shown before the buttons are set, once.
  ++stage2ButtonsHeld_;
  ShowRecipe(BookOddList, &row);
  ShowConflictingRecipe();
  --stage2ButtonsHeld_;
  RefreshStage2Buttons();
}

void TManageForm::bookListSelectItem(ui::ListItem& row, bool) {
  ShowRecipe(bookList, &row);
}

void TManageForm::BookOddListClick() {
  BookOddListPosition.SetMultiSelect(false);
  SelectClickedRow(BookOddList);
}

void TManageForm::bookListClick() {
  bookListPosition.SetMultiSelect(false);
  SelectClickedRow(bookList);
}

void TManageForm::BookOddListPositionClick() {
  SelectFolderRecipes(BookOddListPosition);
}

void TManageForm::bookListPositionClick() {
  SelectFolderRecipes(bookListPosition);
}

// The line lists show; they never hold a selection.
void TManageForm::BookOddListSkladnikiSelectItem(ui::ListItem&, bool selected) {
  if (!selected) return;
  if (ui::ListItem* row = BookOddListSkladniki.Selected())
    BookOddListSkladniki.SetSelected(*row, false);
  BookOddListSkladniki.SetFocusedRow(nullptr);
}

void TManageForm::bookListSkladnikiSelectItem(ui::ListItem&, bool selected) {
  if (!selected) return;
  if (ui::ListItem* row = bookListSkladniki.Selected()) bookListSkladniki.SetSelected(*row, false);
  bookListSkladniki.SetFocusedRow(nullptr);
}

void TManageForm::ShowRecipe(ui::ListView& list, ui::ListItem* row) {
  if (Terminating() || row == nullptr) return;
  const bool result = &list == &bookList;
  if (!result && &list != &BookOddList) return;
  ItemData* recipe = ui::RowItem(*row);
  if (recipe == nullptr) return;

  ui::ListView& categories = result ? bookListPosition : BookOddListPosition;
  ui::ListView& lines = result ? bookListSkladniki : BookOddListSkladniki;
  ui::Memo& description = result ? bookListRecipe : bookOddListRecipe;
  const TTreeAO* tree = result ? State().OldBook.get() : State().NewBook.get();
  const int unit = State().DisplayUnit;

  lines.Clear();
  ui::ListItem& header = lines.Add(cp1250::ToUtf8(recipe->Name));
  header.SetStateIndex(KindImage(recipe));

  const int format = State().LastFileVersion.Format;
  if (format >= 1 && format <= 3) {
    const bool pku = format == 3;
    SetHeader(lines, 0,
              std::string(manage_texts::kModified) + FormatDate(recipe->Date, DateFormat()) + ", " +
                  (pku ? manage_texts::kPheExchangeWeight : manage_texts::kCarbExchangeWeight) +
                  manage_texts::kEquals);
    SetHeader(lines, 1,
              ItemValueText(pku ? vkPerPheExchange : vkPerCarbExchange, recipe, true, unit));
  }

  description.SetLines(DescriptionLines(recipe->Text));
  header.SetSubItem(0, ItemValueText(vkCarbohydrates, recipe, true, unit));

  const PNode node = tree != nullptr ? tree->FindByItem(recipe) : nullptr;
  if (node != nullptr) {
    AddRecipeLines(lines, node->FirstChild);
    if (node->Parent != nullptr) {
      if (ui::ListItem* folderRow = ui::FindItemRow(categories, node->Parent->Item.get()))
        categories.SetSelected(*folderRow, true);
    }
  }
  if (stage2ButtonsHeld_ == 0) RefreshStage2Buttons();
}

// A sub-recipe stands for its own lines, at any depth; the walk goes down
// into it and back up without recursion, since a tree read from a file may
// nest without limit.
void TManageForm::AddRecipeLines(ui::ListView& lines, PNode node) {
  const int unit = State().DisplayUnit;
  int depth = 0;
  PNode n = node;
  while (n != nullptr) {
    const ItemData& item = *n->Item;
    if ((item.Kind & ikGroup) != 0) {
      if (n->FirstChild != nullptr) {
        n = n->FirstChild;
        ++depth;
        continue;
      }
    } else {
      ui::ListItem& row = lines.Add(cp1250::ToUtf8(item.Name));
      row.SetSubItem(0, ItemValueText(vkWeight, &item, true, unit));
      row.SetImageIndex(KindImage(&item));
    }
    while (n->Next == nullptr && depth > 0) {
      n = n->Parent;
      --depth;
    }
    n = n->Next;
  }
}

void TManageForm::ShowConflictingRecipe() {
  const ui::ListItem* pending = BookOddList.Selected();
  const ItemData* recipe = pending != nullptr ? ui::RowItem(*pending) : nullptr;
  const TTreeAO* newBook = State().NewBook.get();
  if (recipe == nullptr || newBook == nullptr) return;
  const PNode node = newBook->FindByName(recipe->Name);
  if (node == nullptr) return;

  ui::ListItem* blocking = nullptr;
  for (int i = 0; i < bookList.Count() && blocking == nullptr; ++i) {
    const ItemData* shown = ui::RowItem(bookList.Row(i));
    if (shown != nullptr && cp1250::NamesEqual(shown->Name, node->Item->Name))
      blocking = &bookList.Row(i);
  }
  bookList.ClearSelection();
  bookListPosition.ClearSelection();
  if (blocking != nullptr) {
    // Its selection event shows the recipe below, with its folder.
    bookList.SetSelected(*blocking, true);
    bookList.MakeVisible(*blocking);
  }
}

void TManageForm::SelectClickedRow(ui::ListView& list) {
  if (Terminating()) return;
  ui::ListItem* first = list.Selected();
  list.SetMultiSelect(false);
  if (first == nullptr) return;
  list.SetSelected(*first, true);
  list.MakeVisible(*first);
}

void TManageForm::SelectFolderRecipes(ui::ListView& categories) {
  if (Terminating()) return;
  const bool result = &categories == &bookListPosition;
  if (!result && &categories != &BookOddListPosition) return;
  ui::ListView& recipes = result ? bookList : BookOddList;
  const TTreeAO* tree = result ? State().OldBook.get() : State().NewBook.get();

  SelectClickedRow(categories);
  const ui::ListItem* category = categories.Selected();
  if (category == nullptr) return;
  recipes.SetMultiSelect(true);
  recipes.ClearSelection();

  const PNode folder = tree != nullptr ? tree->FindByItem(ui::RowItem(*category)) : nullptr;
  if (folder == nullptr) return;
  for (PNode child = folder->FirstChild; child != nullptr; child = child->Next) {
    if (ui::ListItem* row = ui::FindItemRow(recipes, child->Item.get())) {
      recipes.SetSelected(*row, true);
      recipes.MakeVisible(*row);
    }
  }
}
