// What stage 3 keeps besides its lists: the recipe copies of the missing
// entries the user added to the new pantry. Those copies say which
// recipes an entry costs when it is set aside again, but they must not lie
// under a pantry item, or the pantry file would be written with recipes in it.
#include "manage/ManageForm.h"

void TManageForm::HoldDishes(PNode entry) {
  if (entry == nullptr || entry->FirstChild == nullptr) return;
  if (!heldDishes_) heldDishes_ = MakeTree();
  PNode holder = heldDishes_->AddChildOwned(heldDishes_->Root, NewItem("", ikGroup));
  while (entry->FirstChild != nullptr)
    heldDishes_->MoveNode(entry->FirstChild, holder);
  dishHolders_.push_back({entry->Item.get(), holder});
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
