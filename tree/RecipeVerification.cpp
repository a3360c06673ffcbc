#include "tree/RecipeVerification.h"

#include <memory>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "tree/BestMatchIndex.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"
#include "tree/TreeItemIndex.h"

PNode RecipeOfLine(const TTreeAO& book, PNode line) {
  PNode cur = line;
  while (cur->Parent && cur->Parent != book.Root && cur->Parent->Item->Kind != ikFolder)
    cur = cur->Parent;
  return cur;
}

bool VerifyRecipes(ResourceState& state, bool& linesUpdated) {
  linesUpdated = false;
  state.MissingTree.reset();
  if (!state.OldBook || !state.NewPantry || !state.OldBook->Root) return false;
  TTreeAO& book = *state.OldBook;

  TreeItemIndex pantry(*state.NewPantry);
  std::unique_ptr<BestMatchIndex> matcher;  // built when first needed
  // Entries of MissingTree, and their numbers there by name key: a flat
  // table, since a cookbook short of many items makes many entries.
  std::vector<PNode> entries;
  HashIndex entriesByName;

  for (PNode line = book.Root->FirstChild; line; line = book.GetNext(line)) {
    ItemData& item = *line->Item;
    if (item.Kind != ikIngredient && item.Kind != ikStock && item.Kind != ikLabel) continue;
    if (pantry.FindEqual(item)) continue;

    if (!matcher) matcher = std::make_unique<BestMatchIndex>(*state.NewPantry);
    // A match that is not exact is taken only on equal values.
    const BestMatch m = matcher->FindTaken(item.Name, item);
    if (m.node && (m.exact || ValuesEqual(item, *m.node->Item))) {
      TakeItemData(item, *m.node->Item);
      state.PrzepisyDirty = true;
      linesUpdated = true;
      continue;
    }

    if (!state.MissingTree) state.MissingTree = std::make_unique<TTreeAO>(NewItem("", ikFolder));
    TTreeAO& missing = *state.MissingTree;
    const uint64_t key = NameHash(item.Name, 0);
    PNode entry = nullptr;
    entriesByName.Visit(key, [&](uint32_t k) {
      if (!cp1250::NamesEqual(entries[k]->Item->Name, item.Name)) return false;
      entry = entries[k];
      return true;
    });
    if (!entry) {
      entry = missing.AddChild(missing.Root, item);
      entry->Item->Amount = 100;
      entriesByName.Add(key, static_cast<uint32_t>(entries.size()));
      entries.push_back(entry);
    }
    missing.AddChild(entry, *RecipeOfLine(book, line)->Item);
  }

  if (linesUpdated) RecomputeTotals(book.Root);
  return state.MissingTree != nullptr;
}
