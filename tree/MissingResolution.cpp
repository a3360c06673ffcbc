#include "tree/MissingResolution.h"

#include <memory>

#include "data/Cp1250.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/TreeItemIndex.h"

bool AutoResolveSLOBook(ResourceState& state, std::vector<PNode>* resolved) {
  if (!state.MissingTree || !state.NewPantry) return false;
  const TreeItemIndex pantry(*state.NewPantry);
  // The cookbook's copies are written when the index goes, before the return.
  std::unique_ptr<TreeItemIndex> book;
  bool any = false;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Item->Kind != ikIngredient) continue;
    PNode n = pantry.FindByNameKind(e->Item->Name, ikIngredient);
    if (!n) continue;
    if (state.OldBook) {
      if (!book) book = std::make_unique<TreeItemIndex>(*state.OldBook, true);
      if (book->ReplaceItem(*e->Item, *n->Item)) state.PrzepisyDirty = true;
    }
    e->Mark = 2;
    any = true;
    if (resolved) resolved->push_back(e);
  }
  book.reset();
  if (!any) return false;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next)
    if (e->Mark != 2) return false;
  return true;
}

bool RemoveRecipesOfMissing(ResourceState& state, std::vector<std::string>* removed) {
  if (!state.MissingTree || !state.OldBook) return false;
  // The recipe copies of the unresolved entries, by the key of the values
  // that always count and the name: a recipe is sought only among copies of
  // its own name, so that many recipes of equal values cost one look each.
  HashIndex copies;
  std::vector<const ItemData*> listed;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    for (PNode c = e->FirstChild; c; c = c->Next) {
      copies.AddBulk(CopyHash(*c->Item), static_cast<uint32_t>(listed.size()));
      listed.push_back(c->Item.get());
    }
  }
  if (listed.empty()) return false;
  copies.Seal();

  TTreeAO& book = *state.OldBook;
  bool any = false;
  for (PNode folder = book.Root->FirstChild; folder;) {
    PNode nextFolder = folder->Next;
    bool emptied = false;
    for (PNode recipe = folder->FirstChild; recipe;) {
      PNode next = recipe->Next;
      const bool copied = copies.Visit(
          CopyHash(*recipe->Item), [&](uint32_t k) { return IsCopyOf(*recipe->Item, *listed[k]); });
      if (copied) {
        if (removed) removed->push_back(recipe->Item->Name);
        book.DeleteNode(recipe);
        emptied = any = true;
      }
      recipe = next;
    }
    if (emptied && !folder->FirstChild) book.DeleteNode(folder);
    folder = nextFolder;
  }
  if (any) state.PrzepisyDirty = true;
  return any;
}
