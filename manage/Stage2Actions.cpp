// The cookbook stage's buttons: renaming a pending recipe, adding pending
// recipes to the user's cookbook, deleting recipes from it, setting added
// recipes aside again, selecting the installer's recipes, and ending the
// stage. A recipe always moves with all its lines; a folder goes from a half
// with its last recipe and is made, as a copy, where a recipe arrives and
// finds none of its name.
#include "manage/ManageForm.h"
#include "manage/ManageTexts.h"
#include "ui/ItemRows.h"

namespace {

// The top-level folder a recipe moving into `tree` goes to: the first folder
// of that name, or a copy of `folder` made at the end of the top level (its
// category row then added). Only a folder may take it: a recipe or line of
// the same name would swallow the recipe as one of its own lines.
PNode TargetFolder(TTreeAO& tree, const ItemData& folder, ui::ListView& categories,
                   const std::string& dateFormat) {
  PNode target = tree.FindByNameKind(folder.Name, ikFolder);
  if (target == nullptr) target = tree.AddChild(tree.GetRoot(), folder);
  // A folder that held nothing had no row; now it holds the recipe.
  if (target->Parent == tree.GetRoot() &&
      ui::FindItemRow(categories, target->Item.get()) == nullptr)
    ui::AddItemRow(categories, *target->Item, dateFormat);
  return target;
}

// Removes from `list` every row that shows an item of node's subtree, node
// included, so that none is left pointing at it once the subtree is freed.
void RemoveRowsOfSubtree(ui::ListView& list, PNode node) {
  ForSubtree(node, [&](PNode n) {
    while (ui::ListItem* row = ui::FindItemRow(list, n->Item.get()))
      list.Remove(*row);
  });
}

void ForgetSelectedCategory(ui::ListView& categories) {
  if (ui::ListItem* row = categories.Selected()) categories.SetSelected(*row, false);
  categories.SetFocusedRow(nullptr);
}

}  // namespace

void TManageForm::BookOddBackToolClick() {
  if (HelpShown()) return;
  if (Confirm(manage_texts::kBackQuestion2)) SetModalResult(ui::kModalAbort);
}

void TManageForm::BookOddRenToolClick() {
  if (HelpShown() || BookOddList.Selected() == nullptr) return;
  StartRename(BookOddList);
}

void TManageForm::BookOddListEditing(ui::ListItem&, bool& allowEdit) {
  allowEdit = true;
}

void TManageForm::BookOddListEdited(ui::ListItem& row, std::string& text) {
  ValidateRename(BookOddList, row, text);
  // The line list's first row names the recipe.
  if (row.Selected()) ShowRecipe(BookOddList, &row);
  SetStageCaption(2);
  RefreshStage2Buttons();
}

void TManageForm::BookOddMoveToolClick() {
  if (HelpShown()) return;
  int highest = -1;
  for (int i = BookOddList.Count() - 1; i >= 0; --i) {
    if (i >= BookOddList.Count() || !BookOddList.Row(i).Selected()) continue;
    if (highest < 0) highest = i;
    AddRecipeToBook(&BookOddList.Row(i));
  }
  RefreshStage2Buttons();
  if (highest >= 0 && BookOddList.Count() > 0) {
    if (highest >= BookOddList.Count()) highest = 0;
    BookOddList.SetSelected(BookOddList.Row(highest), true);
  }
}

void TManageForm::AddRecipeToBook(ui::ListItem* row) {
  ItemData* recipe = row != nullptr ? ui::RowItem(*row) : nullptr;
  TTreeAO* newBook = State().NewBook.get();
  TTreeAO* oldBook = State().OldBook.get();
  if (recipe == nullptr || newBook == nullptr || oldBook == nullptr || RecipeBlocked(*recipe))
    return;
  const PNode node = newBook->FindByItem(recipe);
  if (node == nullptr || node->Parent == nullptr) return;
  const PNode folder = node->Parent;

  const PNode target = TargetFolder(*oldBook, *folder->Item, bookListPosition, DateFormat());
  oldBook->MoveNode(node, target);
  State().PrzepisyDirty = true;
  node->Mark = 1;

  BookOddList.Remove(*row);
  bookList.MakeVisible(ui::AddItemRow(bookList, *recipe, DateFormat()));

  if (folder->FirstChild == nullptr && folder != newBook->GetRoot()) {
    if (ui::ListItem* folderRow = ui::FindItemRow(BookOddListPosition, folder->Item.get()))
      BookOddListPosition.Remove(*folderRow);
    newBook->DeleteNode(folder);
    BookOddListSkladniki.Clear();
    bookOddListRecipe.Clear();
    ForgetSelectedCategory(bookListPosition);
    bookListRecipe.Clear();
  }
}

void TManageForm::BookDelToolClick() {
  if (HelpShown() || bookList.Selected() == nullptr) return;
  TTreeAO* book = State().OldBook.get();

  for (int i = bookList.Count() - 1; i >= 0; --i) {
    if (i >= bookList.Count() || !bookList.Row(i).Selected()) continue;
    const ItemData* recipe = ui::RowItem(bookList.Row(i));
    bookList.Remove(bookList.Row(i));
    const PNode node = book != nullptr ? book->FindByItem(recipe) : nullptr;
    if (node != nullptr) {
      State().PrzepisyDirty = true;
      const PNode folder = node->Parent;
      book->DeleteNode(node);
      if (folder != nullptr && folder != book->GetRoot() && folder->FirstChild == nullptr) {
        if (ui::ListItem* folderRow = ui::FindItemRow(bookListPosition, folder->Item.get()))
          bookListPosition.Remove(*folderRow);
        book->DeleteNode(folder);
      }
    }
    bookListSkladniki.Clear();
    ForgetSelectedCategory(bookListPosition);
    bookListRecipe.Clear();
  }

  // With the focus on the categories, their selected folder goes as a whole.
  // Its recipes' rows go with it, so that none is left pointing at a freed
  // recipe; the line list and description were emptied above already.
  ui::ListItem* category = bookListPosition.Focused() ? bookListPosition.Selected() : nullptr;
  if (category != nullptr && book != nullptr) {
    const PNode folder = book->FindByItem(ui::RowItem(*category));
    if (folder != nullptr) {
      State().PrzepisyDirty = true;
      RemoveRowsOfSubtree(bookList, folder);
      RemoveRowsOfSubtree(bookListPosition, folder);
      book->DeleteNode(folder);
    } else {
      bookListPosition.Remove(*category);
    }
  }
  RefreshStage2Buttons();
}

void TManageForm::BookShowAllToolClick() {
  if (HelpShown()) return;
  bookList.SetMultiSelect(true);
  bookListPosition.SetMultiSelect(true);
  bookList.ClearSelection();
  bookListPosition.ClearSelection();

  // Each selection would show its recipe, and every showing searches the
  // cookbook: only the last one stays in view, so it alone is shown, once
  // the rows are selected.
  auto onSelect = std::move(bookList.OnSelectItem);
  bookList.OnSelectItem = nullptr;
  ui::ListItem* last = nullptr;
  if (const TTreeAO* book = State().OldBook.get()) {
    for (PNode recipe : AddedRecipes(*book)) {
      const PNode folder = recipe->Parent;
      ui::ListItem* row = ui::FindItemRow(bookList, recipe->Item.get());
      if (row == nullptr) continue;
      bookList.SetSelected(*row, true);
      bookList.MakeVisible(*row);
      last = row;
      if (ui::ListItem* folderRow = ui::FindItemRow(bookListPosition, folder->Item.get())) {
        bookListPosition.SetSelected(*folderRow, true);
        bookListPosition.MakeVisible(*folderRow);
      }
    }
  }
  bookList.OnSelectItem = std::move(onSelect);
  if (last != nullptr) {
    bookListSelectItem(*last, true);
    // A selection of many shows no lines.
    if (bookList.SelectedCount() > 1) bookListSkladniki.Clear();
  }
  BookOddList.ClearSelection();
}

void TManageForm::BookMoveToolClick() {
  if (HelpShown()) return;
  TTreeAO* oldBook = State().OldBook.get();
  TTreeAO* newBook = State().NewBook.get();
  if (oldBook == nullptr || newBook == nullptr) return;

  for (ui::ListItem* row : bookList.SelectedRows()) {
    ItemData* recipe = ui::RowItem(*row);
    const PNode node = oldBook->FindByItem(recipe);
    // The user's own recipes stay, and so do their rows' selections.
    if (node == nullptr || node->Mark != 1 || node->Parent == nullptr) continue;
    const PNode folder = node->Parent;

    const PNode target = TargetFolder(*newBook, *folder->Item, BookOddListPosition, DateFormat());
    newBook->MoveNode(node, target);
    node->Mark = 0;

    bookList.Remove(*row);
    if (folder->FirstChild == nullptr && folder != oldBook->GetRoot()) {
      if (ui::ListItem* folderRow = ui::FindItemRow(bookListPosition, folder->Item.get())) {
        bookListPosition.Remove(*folderRow);
        oldBook->DeleteNode(folder);
      }
    }
    bookListSkladniki.Clear();
    BookOddList.MakeVisible(ui::AddItemRow(BookOddList, *recipe, DateFormat()));
  }
  bookListPosition.ClearSelection();
  RefreshStage2Buttons();
}

void TManageForm::BookExitToolClick() {
  // It leaves the help panel open too.
  if (HelpShown()) return;
  if (Confirm(manage_texts::kAbortQuestion)) SetModalResult(ui::kModalCancel);
}

void TManageForm::BookSaveToolClick() {
  // Works with the help panel shown as well.
  if (BookOddList.Count() > 0 && !Confirm(manage_texts::kSaveQuestion2)) return;
  SetModalResult(ui::kModalOk);
}
