#include "tree/RecipeVerification.h"

#include <algorithm>
#include <array>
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

namespace {

// Lines the verification has decided already that stay as they are (in order,
// or missing), so that the many lines of one item across a cookbook cost one
// search in the pantry. A line is decided like a remembered one when it is
// the same line: kind, name byte for byte, every value to four decimals with
// its exactness flag, and text; every search of the verification then
// answers alike. Lines brought up to date are not remembered: they change.
//
// A flat table of keys, each with its line and entry at hand: most lines
// are new, and a look at one slot tells so. No two lines of the table are
// the same line, so a search stops at the first one that is.
class DecidedLines {
 public:
  struct Decision {
    const ItemData* line = nullptr;  // the first line so decided; it stays unchanged
    PNode entry = nullptr;           // its entry of MissingTree; null for a line in order
  };
  // The decision for a line like item, or null.
  const Decision* Find(const ItemData& item, uint64_t key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & Mask()) {
      const Slot& s = slots_[i];
      if (!s.decision.line) return nullptr;
      if (s.key == key && SameLine(*s.decision.line, item)) return &s.decision;
    }
  }
  void Add(const ItemData& line, uint64_t key, PNode entry) {
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Place({key, {&line, entry}});
    ++used_;
  }
  // Starts bringing key's slot toward the cache; some lines later, the line
  // that slot holds.
  void Prefetch(uint64_t key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Home(key)]);
  }
  void PrefetchLine(uint64_t key) const {
    if (slots_.empty()) return;
    // Unconditional: a prefetch of null is harmless, and the compiler drops
    // a prefetch whose address it loads under a condition.
    const Slot& s = slots_[Home(key)];
    __builtin_prefetch(s.key == key ? s.decision.line : nullptr);
  }
  // Tells apart what SameLine tells apart, so that lines differing in any
  // way never share a key; valuesKey is the line's KindlessValueHash.
  static uint64_t Key(const ItemData& item, uint64_t valuesKey) {
    uint64_t h = CopyHash(CopyHash(valuesKey, item.Kind), std::hash<std::string_view>{}(item.Name));
    for (double v : {item.Cholesterol, item.Fibre, item.Tyrosine})
      h = CopyHash(h, std::bit_cast<uint64_t>(Rounded4(v)));
    return CopyHash(h, (item.CholesterolExact ? 1u : 0u) | (item.FibreExact ? 2u : 0u) |
                           (item.TyrosineExact ? 4u : 0u));
  }

 private:
  struct Slot {
    uint64_t key = 0;
    Decision decision;  // line null: the slot is free
  };
  size_t Mask() const { return slots_.size() - 1; }
  size_t Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9e3779b97f4a7c15ULL) >> 32) & Mask();
  }
  void Place(const Slot& slot) {
    size_t i = Home(slot.key);
    while (slots_[i].decision.line)
      i = (i + 1) & Mask();
    slots_[i] = slot;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(1024, old.size() * 2), Slot{});
    for (const Slot& s : old)
      if (s.decision.line) Place(s);
  }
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

  std::vector<Slot> slots_;  // size a power of two, at most half used
  size_t used_ = 0;
};

// The lines of a cookbook to verify, in tree order, a few ahead of the one
// verified: a large cookbook and pantry do not fit in the caches, and the
// lookups of a line are started while earlier lines are verified. The keys
// are hashed once, when a line comes in.
class LinesAhead {
 public:
  struct Line {
    PNode node = nullptr;
    uint64_t valuesKey = 0;  // KindlessValueHash
    uint64_t lineKey = 0;    // DecidedLines::Key
  };
  LinesAhead(const TTreeAO& book, const DecidedLines& decided, const BestMatchIndex& pantry)
      : book_(book), decided_(decided), pantry_(pantry), next_(book.Root->FirstChild) {
    for (size_t d = 0; d <= kDistance; ++d)
      Fill();
  }
  // The next line to verify, or null when none is left.
  const Line* Next() {
    if (taken_ == filled_) return nullptr;
    const Line& line = ring_[taken_++ % kRing];
    Fill();
    // The stages of the lines still ahead, each reading what the one before
    // brought in.
    for (int stage = 1; stage <= 4; ++stage) {
      const size_t at = taken_ + kDistance - 2 * static_cast<size_t>(stage);
      if (at >= filled_) continue;
      const Line& ahead = ring_[at % kRing];
      pantry_.PrefetchEqual(ahead.valuesKey, stage);
      if (stage == 2) decided_.PrefetchLine(ahead.lineKey);
    }
    return &line;
  }

 private:
  static constexpr size_t kDistance = 10;
  static constexpr size_t kRing = 16;  // more than kDistance + 1, a power of two

  // Takes in the next line of the book, if any.
  void Fill() {
    while (next_) {
      const PNode node = next_;
      next_ = book_.GetNext(node);
      const ItemData& item = *node->Item;
      if (item.Kind != ikIngredient && item.Kind != ikStock && item.Kind != ikLabel) continue;
      Line& line = ring_[filled_++ % kRing];
      line.node = node;
      line.valuesKey = KindlessValueHash(item);
      line.lineKey = DecidedLines::Key(item, line.valuesKey);
      decided_.Prefetch(line.lineKey);
      pantry_.PrefetchEqual(line.valuesKey, 0);
      return;
    }
  }

  const TTreeAO& book_;
  const DecidedLines& decided_;
  const BestMatchIndex& pantry_;
  PNode next_;
  std::array<Line, kRing> ring_;
  size_t filled_ = 0, taken_ = 0;
};

}  // namespace

PNode RecipeOfLine(const TTreeAO& book, PNode line) {
  PNode cur = line;
  while (cur->Parent && cur->Parent != book.Root && cur->Parent->Item->Kind != ikFolder)
    cur = cur->Parent;
  return cur;
}

bool VerifyRecipes(ResourceState& state, bool& linesUpdated) {
  return VerifyRecipes(state, linesUpdated, nullptr);
}

bool VerifyRecipes(ResourceState& state, bool& linesUpdated,
                   std::unique_ptr<BestMatchIndex>* keepMatcher) {
  linesUpdated = false;
  if (keepMatcher) keepMatcher->reset();
  state.MissingTree.reset();
  if (!state.OldBook || !state.NewPantry || !state.OldBook->Root) return false;
  TTreeAO& book = *state.OldBook;

  // One index of the new pantry answers both searches of a line, the item
  // equal to it and the item it is taken for; one walk over a large pantry
  // makes it.
  auto matcher = std::make_unique<BestMatchIndex>(*state.NewPantry);
  BestMatchIndex& pantry = *matcher;
  // Entries of MissingTree, and their numbers there by name key: a flat
  // table, since a cookbook short of many items makes many entries.
  std::vector<PNode> entries;
  HashIndex entriesByName;
  DecidedLines decided;

  // The book's shape stays as it is while the lines are verified: only
  // the items of lines brought up to date change, each when its turn comes.
  LinesAhead ahead(book, decided, pantry);
  while (const LinesAhead::Line* next = ahead.Next()) {
    const PNode line = next->node;
    ItemData& item = *line->Item;
    const uint64_t lineKey = next->lineKey;
    if (const DecidedLines::Decision* d = decided.Find(item, lineKey)) {
      if (d->entry) state.MissingTree->AddChild(d->entry, *RecipeOfLine(book, line)->Item);
      continue;
    }
    if (pantry.FirstEqual(item, next->valuesKey)) {
      decided.Add(item, lineKey, nullptr);
      continue;
    }

    // A match that is not exact is taken only on equal values.
    const BestMatch m = pantry.FindTaken(item.Name, item);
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
  if (keepMatcher) *keepMatcher = std::move(matcher);
  return state.MissingTree != nullptr;
}
