#include "tree/RecipeVerification.h"

#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/Cp1250.h"
#include "tree/BestMatchIndex.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"
#include "tree/TreeItemIndex.h"

namespace {

// Lines the verification has decided already that stay as they are (in order,
// or missing), so that the many lines of one item across a cookbook cost one
// search in the pantry. A line is decided like a remembered one when it is
// the same line: kind, name byte for byte, every value to four decimals with
// its exactness flag, and text; every search of the verification then
// answers alike. Lines brought up to date are not remembered: they change.
class DecidedLines {
 public:
  struct Decision {
    const ItemData* line;  // the first line so decided; it stays unchanged
    PNode entry;           // its entry of MissingTree; null for a line in order
  };
  // The decision for a line like item, or null.
  const Decision* Find(const ItemData& item, uint64_t key) const {
    const Decision* found = nullptr;
    byKey_.Visit(key, [&](uint32_t k) {
      if (!SameLine(*decided_[k].line, item)) return false;
      found = &decided_[k];
      return true;
    });
    return found;
  }
  void Add(const ItemData& line, uint64_t key, PNode entry) {
    byKey_.Add(key, static_cast<uint32_t>(decided_.size()));
    decided_.push_back({&line, entry});
  }
  // Tells apart what SameLine tells apart, so that lines differing in any
  // way never share a chain.
  static uint64_t Key(const ItemData& item) {
    uint64_t h = CopyHash(ValueHash(item), std::hash<std::string_view>{}(item.Name));
    for (double v : {item.Cholesterol, item.Fibre, item.Tyrosine})
      h = CopyHash(h, std::bit_cast<uint64_t>(Rounded4(v)));
    return CopyHash(h, (item.CholesterolExact ? 1u : 0u) | (item.FibreExact ? 2u : 0u) |
                           (item.TyrosineExact ? 4u : 0u));
  }

 private:
  static bool Same4(double a, double b) {
    return std::bit_cast<uint64_t>(Rounded4(a)) == std::bit_cast<uint64_t>(Rounded4(b));
  }
  static bool SameLine(const ItemData& a, const ItemData& b) {
    return a.Kind == b.Kind && Same4(a.Carbohydrates, b.Carbohydrates) &&
           Same4(a.Protein, b.Protein) && Same4(a.Fat, b.Fat) &&
           Same4(a.Cholesterol, b.Cholesterol) && Same4(a.Fibre, b.Fibre) && Same4(a.Phe, b.Phe) &&
           Same4(a.Tyrosine, b.Tyrosine) && Same4(a.ExtraValue, b.ExtraValue) &&
           Same4(a.Energy, b.Energy) && a.CholesterolExact == b.CholesterolExact &&
           a.FibreExact == b.FibreExact && a.TyrosineExact == b.TyrosineExact && a.Name == b.Name &&
           a.Text == b.Text;
  }

  std::vector<Decision> decided_;
  HashIndex byKey_;
};

}  // namespace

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
  DecidedLines decided;

  for (PNode line = book.Root->FirstChild; line; line = book.GetNext(line)) {
    ItemData& item = *line->Item;
    if (item.Kind != ikIngredient && item.Kind != ikStock && item.Kind != ikLabel) continue;
    const uint64_t lineKey = DecidedLines::Key(item);
    if (const DecidedLines::Decision* d = decided.Find(item, lineKey)) {
      if (d->entry) state.MissingTree->AddChild(d->entry, *RecipeOfLine(book, line)->Item);
      continue;
    }
    if (pantry.FindEqual(item)) {
      decided.Add(item, lineKey, nullptr);
      continue;
    }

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
    decided.Add(item, lineKey, entry);
  }

  if (linesUpdated) RecomputeTotals(book.Root);
  return state.MissingTree != nullptr;
}
