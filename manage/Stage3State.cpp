// What stage 3 keeps besides its lists: copies of the new pantry and the
// cookbook as they were when the stage opened, so that going back leaves the
// earlier stages the trees they handed over; and the recipe copies of the
// missing entries the user added to the new pantry. Those copies say which
// recipes an entry costs when it is set aside again, but they must not lie
// under a pantry item, or the pantry file would be written with recipes in it.
#include <vector>

#include "manage/ManageForm.h"

namespace {

// A copy of the whole tree: items, marks and version.
std::unique_ptr<TTreeAO> CopyTree(const TTreeAO& tree) {
  auto copy = std::make_unique<TTreeAO>(NewItem(tree.Root->Item->Name, tree.Root->Item->Kind));
  *copy->Root->Item = *tree.Root->Item;
  copy->Root->Mark = tree.Root->Mark;
  copy->Version = tree.Version;
  // The copies of the ancestors of the node being copied, innermost last.
  struct Pair {
    PNode from;
    PNode to;
  };
  std::vector<Pair> path{{tree.Root, copy->Root}};
  for (PNode n = tree.GetNext(tree.Root); n != nullptr; n = tree.GetNext(n)) {
    while (path.back().from != n->Parent)
      path.pop_back();
    PNode c = copy->AddChild(path.back().to, *n->Item);
    c->Mark = n->Mark;
    path.push_back({n, c});
  }
  return copy;
}

}  // namespace

void TManageForm::KeepStage3Opening() {
  ResourceState& state = State();
  pantryAtStage3_ = state.NewPantry ? CopyTree(*state.NewPantry) : nullptr;
  bookAtStage3_ = state.OldBook ? CopyTree(*state.OldBook) : nullptr;
  dirtyAtStage3_[0] = state.SkladnikiDirty;
  dirtyAtStage3_[1] = state.ZapasyDirty;
  dirtyAtStage3_[2] = state.EtykietyDirty;
  dirtyAtStage3_[3] = state.PrzepisyDirty;
  heldDishes_ = MakeTree();
  dishHolders_.clear();
}

void TManageForm::RestoreStage3Opening() {
  ResourceState& state = State();
  // Every list row that points into the trees goes before the trees do.
  ClearLists();
  state.MissingTree.reset();
  if (pantryAtStage3_) state.NewPantry = std::move(pantryAtStage3_);
  if (bookAtStage3_) state.OldBook = std::move(bookAtStage3_);
  state.SkladnikiDirty = dirtyAtStage3_[0];
  state.ZapasyDirty = dirtyAtStage3_[1];
  state.EtykietyDirty = dirtyAtStage3_[2];
  state.PrzepisyDirty = dirtyAtStage3_[3];
  DropStage3Opening();
}

void TManageForm::DropStage3Opening() {
  pantryAtStage3_.reset();
  bookAtStage3_.reset();
  heldDishes_.reset();
  dishHolders_.clear();
}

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
