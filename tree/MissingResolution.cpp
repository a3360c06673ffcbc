#include "tree/MissingResolution.h"

#include <memory>
#include <utility>

#include "data/Cp1250.h"
#include "tree/BestMatchIndex.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/TreeItemIndex.h"

namespace {

// For every ingredient entry of MissingTree, in its order, the first
// ingredient of the new pantry in tree order whose name equals the entry's,
// or null. One walk over the pantry, looking each name up among the entries:
// there are far fewer entries than pantry items.
std::vector<std::pair<PNode, PNode>> PantryIngredientsOf(const ResourceState& state) {
  std::vector<std::pair<PNode, PNode>> found;  // entry, ingredient
  HashIndex byName;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next)
    if (e->Item->Kind == ikIngredient) {
      byName.AddBulk(NameHash(e->Item->Name, ikIngredient), static_cast<uint32_t>(found.size()));
      found.emplace_back(e, nullptr);
    }
  if (found.empty()) return found;
  byName.Seal();
  const TTreeAO& pantry = *state.NewPantry;
  size_t left = found.size();
  for (PNode n = pantry.Root->FirstChild; n && left > 0; n = pantry.GetNext(n)) {
    const ItemData& item = *n->Item;
    if (item.Kind != ikIngredient) continue;
    byName.Visit(NameHash(item.Name, ikIngredient), [&](uint32_t k) {
      auto& [entry, ingredient] = found[k];
      if (!ingredient && cp1250::NamesEqual(entry->Item->Name, item.Name)) {
        ingredient = n;
        --left;
      }
      return false;
    });
  }
  return found;
}

// The same from an index of the pantry's names: a look per entry.
std::vector<std::pair<PNode, PNode>> PantryIngredientsOf(const ResourceState& state,
                                                         BestMatchIndex& pantryNames) {
  std::vector<std::pair<PNode, PNode>> found;  // entry, ingredient
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next)
    if (e->Item->Kind == ikIngredient)
      found.emplace_back(e, pantryNames.FirstNamed(e->Item->Name, ikIngredient));
  return found;
}

}  // namespace

bool AutoResolveSLOBook(ResourceState& state, std::vector<PNode>* resolved) {
  return AutoResolveSLOBook(state, resolved, nullptr);
}

bool AutoResolveSLOBook(ResourceState& state, std::vector<PNode>* resolved,
                        BestMatchIndex* pantryNames) {
  if (!state.MissingTree || !state.NewPantry) return false;
  // The cookbook's copies are written when the index goes, before the return.
  std::unique_ptr<TreeItemIndex> book;
  bool any = false;
  for (const auto& [e, n] :
       pantryNames ? PantryIngredientsOf(state, *pantryNames) : PantryIngredientsOf(state)) {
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
  // Their names alone are kept apart as well: a recipe whose name no copy
  // bears is passed over without hashing its values and description.
  HashIndex copies, names;
  std::vector<const ItemData*> listed;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    for (PNode c = e->FirstChild; c; c = c->Next) {
      const uint64_t nameKey = NameHash(c->Item->Name, c->Item->Kind);
      copies.AddBulk(CopyHash(ValueHash(*c->Item), nameKey), static_cast<uint32_t>(listed.size()));
      names.AddBulk(nameKey, 0);
      listed.push_back(c->Item.get());
    }
  }
  if (listed.empty()) return false;
  copies.Seal();
  names.Seal();
  if (removed) removed->reserve(removed->size() + listed.size());

  TTreeAO& book = *state.OldBook;
  bool any = false;
  for (PNode folder = book.Root->FirstChild; folder;) {
    PNode nextFolder = folder->Next;
    bool emptied = false;
    for (PNode recipe = folder->FirstChild; recipe;) {
      PNode next = recipe->Next;
      const ItemData& item = *recipe->Item;
      const uint64_t nameKey = NameHash(item.Name, item.Kind);
      const bool copied = names.Visit(nameKey, [](uint32_t) { return true; }) &&
                          copies.Visit(CopyHash(ValueHash(item), nameKey),
                                       [&](uint32_t k) { return IsCopyOf(item, *listed[k]); });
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
