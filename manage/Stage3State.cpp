// What stage 3 keeps besides its lists: the recipe copies of the missing
// entries the user added to the new pantry. Those copies say which
// recipes an entry costs when it is set aside again, but they must not lie
// under a pantry item, or the pantry file would be written with recipes in it.
// And the replacement of an item in the cookbook through the stage's index.
#include "manage/ManageForm.h"
#include "manage/Stage3Support.h"

void TManageForm::HoldDishes(PNode entry) {
  if (entry == nullptr || entry->FirstChild == nullptr) return;
  if (!heldDishes_) heldDishes_ = MakeTree();
  PNode holder = heldDishes_->AddChildOwned(heldDishes_->Root, NewItem("", ikGroup));
  while (entry->FirstChild != nullptr)
    heldDishes_->MoveNode(entry->FirstChild, holder);
  dishHolders_.push_back({entry->Item.get(), holder});
}

void TManageForm::ReplaceInBook(const ItemData& oldItem, const ItemData& newItem,
                                bool refreshCopies) {
  ResourceState& state = State();
  if (state.OldBook == nullptr) return;
  bookIndex_.Ready(*state.OldBook);
  BookIndex::RecipeLinks links;
  if (refreshCopies) links = bookIndex_.LinkRecipeCopies(state.MissingTree.get());
  if (bookIndex_.Replace(oldItem, newItem)) state.PrzepisyDirty = true;
  stage3::RefreshRecipeCopies(links);
}

void TManageForm::ReturnDishes(PNode entry) {
  if (entry == nullptr) return;
  for (auto it = dishHolders_.begin(); it != dishHolders_.end(); ++it) {
    if (it->entry != entry->Item.get()) continue;
    PNode holder = it->holder;
    while (holder->FirstChild != nullptr)
      heldDishes_->MoveNode(holder->FirstChild, entry);
    heldDishes_->DeleteNode(holder);
    dishHolders_.erase(it);
    return;
  }
}
