#include "tree/MissingResolution.h"

#include <algorithm>
#include <bit>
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
  // Their name keys also set bits of a small filter that stays in the cache:
  // a recipe whose name no copy bears is passed over after one look there,
  // without hashing its values and description.
  HashIndex copies;
  std::vector<const ItemData*> listed;
  std::vector<uint64_t> nameKeys;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    for (PNode c = e->FirstChild; c; c = c->Next) {
      const uint64_t nameKey = NameHash(c->Item->Name, c->Item->Kind);
      copies.AddBulk(CopyHash(ValueHash(*c->Item), nameKey), static_cast<uint32_t>(listed.size()));
      nameKeys.push_back(nameKey);
      listed.push_back(c->Item.get());
    }
  }
  if (listed.empty()) return false;
  copies.Seal();
  const int filterBits =
      std::max(9, static_cast<int>(std::bit_width(listed.size())) + 3);  // 8 bits a copy or more
  std::vector<uint64_t> filter(size_t{1} << (filterBits - 6), 0);
  auto bitOf = [filterBits](uint64_t nameKey) {
    return static_cast<size_t>((nameKey * 0x9e3779b97f4a7c15ULL) >> (64 - filterBits));
  };
  for (uint64_t key : nameKeys)
    filter[bitOf(key) / 64] |= uint64_t{1} << (bitOf(key) % 64);

  // Which recipes go is decided first, in one pass that changes nothing:
  // removing a recipe changes no other recipe, nor the copies. The pass reads
  // ahead, as a large cookbook lies far from the caches.
  TTreeAO& book = *state.OldBook;
  std::vector<PNode> recipes;  // lying directly in a folder, in tree order
  recipes.reserve(static_cast<size_t>(std::max(book.GetCount(), 0)) / 4);
  for (PNode folder = book.Root->FirstChild; folder; folder = folder->Next)
    for (PNode recipe = folder->FirstChild; recipe; recipe = recipe->Next)
      recipes.push_back(recipe);
  std::vector<uint8_t> goes(recipes.size(), 0);
  bool any = false;
  for (size_t i = 0; i < recipes.size(); ++i) {
    if (i + 8 < recipes.size()) __builtin_prefetch(recipes[i + 8]->Item.get());
    if (i + 4 < recipes.size()) __builtin_prefetch(recipes[i + 4]->Item->Name.data());
    const ItemData& item = *recipes[i]->Item;
    const uint64_t nameKey = NameHash(item.Name, item.Kind);
    if (!(filter[bitOf(nameKey) / 64] >> (bitOf(nameKey) % 64) & 1)) continue;
    goes[i] = copies.Visit(CopyHash(ValueHash(item), nameKey),
                           [&](uint32_t k) { return IsCopyOf(item, *listed[k]); });
    any = any || goes[i];
  }
  if (!any) return false;

  if (removed) removed->reserve(removed->size() + listed.size());
  size_t i = 0;
  for (PNode folder = book.Root->FirstChild; folder;) {
    PNode nextFolder = folder->Next;
    bool emptied = false;
    for (PNode recipe = folder->FirstChild; recipe; ++i) {
      PNode next = recipe->Next;
      if (goes[i]) {
        if (removed) removed->push_back(recipe->Item->Name);
        book.DeleteNode(recipe);
        emptied = true;
      }
      recipe = next;
    }
    if (emptied && !folder->FirstChild) book.DeleteNode(folder);
    folder = nextFolder;
  }
  state.PrzepisyDirty = true;
  return true;
}

bool RemoveRecipesOfMissing(ResourceState& state, const std::vector<PNode>& recipes,
                            std::vector<std::string>* removed) {
  if (!state.MissingTree || !state.OldBook) return false;
  // The recipe copies of the unresolved entries, by the key of the values
  // that always count and the name, as the walk above keeps them.
  HashIndex copies;
  std::vector<const ItemData*> listed;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    for (PNode c = e->FirstChild; c; c = c->Next) {
      copies.AddBulk(CopyHash(ValueHash(*c->Item), NameHash(c->Item->Name, c->Item->Kind)),
                     static_cast<uint32_t>(listed.size()));
      listed.push_back(c->Item.get());
    }
  }
  if (listed.empty()) return false;
  copies.Seal();

  TTreeAO& book = *state.OldBook;
  std::vector<PNode> going;
  for (PNode recipe : recipes) {
    const ItemData& item = *recipe->Item;
    const bool copied = copies.Visit(CopyHash(ValueHash(item), NameHash(item.Name, item.Kind)),
                                     [&](uint32_t k) { return IsCopyOf(item, *listed[k]); });
    if (copied) going.push_back(recipe);
  }
  if (going.empty()) return false;
  if (removed) removed->reserve(removed->size() + going.size());
  for (size_t i = 0; i < going.size(); ++i) {
    const PNode folder = going[i]->Parent;
    if (removed) removed->push_back(going[i]->Item->Name);
    book.DeleteNode(going[i]);
    // A folder's recipes lie together in the list: after its last one goes,
    // the folder goes too when nothing is left in it.
    const bool lastOfFolder = i + 1 == going.size() || going[i + 1]->Parent != folder;
    if (lastOfFolder && !folder->FirstChild) book.DeleteNode(folder);
  }
  state.PrzepisyDirty = true;
  return true;
}
