#include "tree/PantryMigration.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "data/Cp1250.h"
#include "tree/BestMatchIndex.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/TreeItemIndex.h"

namespace {

// The trees that hold copies of pantry items and follow a superseded item.
struct CopyTrees {
  std::vector<std::unique_ptr<TreeItemIndex>> indexes;
  TTreeAO* book = nullptr;

  // The copies are written when the indexes go, at the end of the pass: a
  // line that follows item after item is then written once.
  explicit CopyTrees(ResourceState& state) : book(state.OldBook.get()) {
    for (TTreeAO* tree : {state.OldBook.get(), state.KuchniaTree.get(), state.JadalniaTree.get()})
      if (tree) indexes.push_back(std::make_unique<TreeItemIndex>(*tree, true));
  }

  // In every copy tree: the copies of the first node that `find` gives there
  // take the data of newItem.
  template <typename Find>
  void Follow(ResourceState& state, Find find, const ItemData& newItem) {
    for (auto& index : indexes) {
      PNode o = find(*index);
      if (o && index->ReplaceItem(*o->Item, newItem) && &index->tree() == book)
        state.PrzepisyDirty = true;
    }
  }

  // A found item (still in its tree) that a new item supersedes; nameKey is
  // NameHash of the old item's name and kind, newKeys the new item's keys,
  // hashed by the first tree that needs them.
  struct Superseded {
    PNode old;
    const ItemData* newItem;
    uint64_t nameKey;
    TreeItemIndex::ItemKeys newKeys;
  };

  // In every copy tree, for each supersession in order: the copies of the
  // first node of the old item's name and kind take the new item's data.
  // The trees do not touch one another, so each takes the whole run in turn,
  // and the lookups of the next few are started ahead, so that their misses
  // in a large cookbook overlap instead of following one another.
  void FollowAll(ResourceState& state, std::vector<Superseded>& run) {
    constexpr int kStages = TreeItemIndex::kPrefetchStages;
    constexpr size_t kAhead = 2 * kStages;
    // The lookaheads of the next kAhead supersessions, by position mod 16.
    std::array<TreeItemIndex::Lookahead, 16> ahead;
    static_assert(kAhead < ahead.size());
    auto stage = [&](TreeItemIndex& index, size_t j, int s) {
      if (j >= run.size()) return;
      TreeItemIndex::Lookahead& a = ahead[j % ahead.size()];
      if (s == 0) a = {run[j].nameKey};
      index.Prefetch(a, s);
    };
    for (auto& index : indexes) {
      for (size_t j = 0; j < kAhead; ++j)
        stage(*index, j, 0);
      for (size_t i = 0; i < run.size(); ++i) {
        for (int s = kStages - 1; s >= 0; --s)
          stage(*index, i + kAhead - 2 * static_cast<size_t>(s), s);
        // The old item's name, which the lookup compares, and the new item
        // with its name, read by the first replacement of a copy.
        if (i + 8 < run.size()) {
          __builtin_prefetch(run[i + 8].old);
          __builtin_prefetch(run[i + 8].newItem);
        }
        if (i + 6 < run.size()) __builtin_prefetch(run[i + 6].old->Item.get());
        if (i + 4 < run.size()) {
          __builtin_prefetch(run[i + 4].old->Item->Name.data());
          __builtin_prefetch(run[i + 4].newItem->Name.data());
          __builtin_prefetch(run[i + 4].newItem->Text.data());
        }
        Superseded& x = run[i];
        const ItemData& m = *x.old->Item;
        if (index->ReplaceNamed(m.Name, m.Kind, x.nameKey, *x.newItem, x.newKeys) &&
            &index->tree() == book)
          state.PrzepisyDirty = true;
      }
    }
  }
};

// The nodes of a tree in tree order, root excluded, with the end of each
// node's subtree, and whether each is still in the tree; for the searches of
// phase A, which delete as they go.
class Positions {
 public:
  explicit Positions(const TTreeAO& tree) {
    std::vector<uint32_t> open;  // positions whose subtrees are not closed yet
    nodes_.reserve(static_cast<size_t>(std::max(tree.GetCount() - 1, 0)));
    end_.reserve(nodes_.capacity());
    for (PNode n = tree.Root->FirstChild; n; n = tree.GetNext(n)) {
      const auto p = static_cast<uint32_t>(nodes_.size());
      while (!open.empty() && nodes_[open.back()] != n->Parent) {
        end_[open.back()] = p;
        open.pop_back();
      }
      nodes_.push_back(n);
      end_.push_back(0);
      open.push_back(p);
    }
    for (uint32_t p : open)
      end_[p] = static_cast<uint32_t>(nodes_.size());
    alive_.assign(nodes_.size(), 1);
  }
  uint32_t size() const { return static_cast<uint32_t>(nodes_.size()); }
  PNode Node(uint32_t p) const { return nodes_[p]; }
  bool Alive(uint32_t p) const { return alive_[p]; }
  // The position after p's subtree.
  uint32_t End(uint32_t p) const { return end_[p]; }
  // p and its subtree leave the tree.
  void Delete(TTreeAO& tree, uint32_t p) {
    std::fill(alive_.begin() + p, alive_.begin() + end_[p], 0);
    tree.DeleteNode(nodes_[p]);
  }

 private:
  std::vector<PNode> nodes_;
  std::vector<uint32_t> end_;
  std::vector<uint8_t> alive_;
};

// The first live node in tree order whose key is key and that passes match.
template <typename Match>
uint32_t FirstLive(HashIndex& index, const Positions& at, uint64_t key, Match match) {
  uint32_t found = UINT32_MAX;
  index.VisitLive(
      key, [&](uint32_t p) { return at.Alive(p); },
      [&](uint32_t p) {
        if (!match(*at.Node(p)->Item)) return false;
        found = p;
        return true;
      });
  return found;
}

// Phase A: a new stock or label named byte for byte like an earlier node of
// the new pantry is a duplicate of that node.
TItemKind RemoveDuplicates(ResourceState& state, CopyTrees& copies, MigrationLog* log) {
  TTreeAO& pantry = *state.NewPantry;
  PNode firstCategory = pantry.GetZapasyFirst();
  if (!firstCategory || !firstCategory->FirstChild) return 0;
  // Every node of the new pantry by name, and the found pantry's by value;
  // the latter when first needed.
  Positions at(pantry);
  HashIndex byName;
  uint32_t start = 0;
  for (uint32_t p = 0; p < at.size(); ++p) {
    const ItemData& item = *at.Node(p)->Item;
    byName.AddBulk(NameHash(item.Name, 0), p);
    if (at.Node(p) == firstCategory->FirstChild) start = p;
  }
  byName.Seal();
  std::unique_ptr<Positions> oldAt;
  HashIndex oldByValue;

  TItemKind result = 0;
  for (uint32_t p = start; p < at.size();) {
    const ItemData& item = *at.Node(p)->Item;
    if (item.Kind != ikStock && item.Kind != ikLabel) {
      ++p;
      continue;
    }
    const uint32_t f = FirstLive(byName, at, NameHash(item.Name, 0),
                                 [&](const ItemData& i) { return SameName(i.Name, item.Name); });
    if (f == p || at.Node(f)->Item->Name != item.Name) {
      ++p;
      continue;
    }
    copies.Follow(
        state, [&](TreeItemIndex& index) { return index.FindEqual(item); }, *at.Node(f)->Item);
    if (state.OldPantry) {
      if (!oldAt) {
        oldAt = std::make_unique<Positions>(*state.OldPantry);
        for (uint32_t q = 0; q < oldAt->size(); ++q)
          oldByValue.AddBulk(ValueHash(*oldAt->Node(q)->Item), q);
        oldByValue.Seal();
      }
      const uint32_t x = FirstLive(oldByValue, *oldAt, ValueHash(item),
                                   [&](const ItemData& i) { return ItemsMatch(i, item); });
      if (x != UINT32_MAX) oldAt->Delete(*state.OldPantry, x);
    }
    result |= item.Kind;
    if (log) log->duplicatesRemoved.push_back(item.Name);
    // Whatever lies below p goes with it, so the walk resumes after p's subtree.
    const uint32_t next = at.End(p);
    at.Delete(pantry, p);
    p = next;
  }
  return result;
}

// Phase B: every new item supersedes the user's item that best matches it,
// when the names are equal (stocks aside) or the values and text agree.
void Supersede(ResourceState& state, CopyTrees& copies, MigrationLog* log) {
  TTreeAO& old = *state.OldPantry;
  BestMatchIndex matcher(old);
  // Each item superseded leaves the found pantry: the log holds at most as
  // many as either pantry, and grows once.
  if (log)
    log->superseded.reserve(
        log->superseded.size() +
        static_cast<size_t>(std::max(0, std::min(old.GetCount(), state.NewPantry->GetCount()))));
  // The matches depend on the found pantry alone, never on the copy trees:
  // they are all made first, and each item taken over leaves the matcher at
  // once and the tree after the copies have followed it.
  std::vector<CopyTrees::Superseded> run;
  // The new items with their name keys, so that the lookups of the next few
  // are started ahead (the found pantry's index is larger than the caches);
  // only the items of a category are searched.
  struct Next {
    PNode node;
    uint64_t nameKey;
  };
  std::vector<Next> items;
  items.reserve(static_cast<size_t>(std::max(state.NewPantry->GetCount() - 1, 0)));
  for (PNode section = state.NewPantry->Root->FirstChild; section; section = section->Next)
    for (PNode category = section->FirstChild; category; category = category->Next)
      for (PNode s = category->FirstChild; s; s = s->Next)
        items.push_back({s, NameHash(s->Item->Name, 0)});
  constexpr int kStages = BestMatchIndex::kNamedStages;
  constexpr size_t kAhead = 2 * kStages;
  // The lookaheads of the next kAhead items, by position mod 16.
  std::array<BestMatchIndex::NamedAhead, 16> ahead;
  static_assert(kAhead < ahead.size());
  auto stage = [&](size_t j, int s) {
    if (j >= items.size()) return;
    BestMatchIndex::NamedAhead& a = ahead[j % ahead.size()];
    if (s == 0) a = {items[j].nameKey};
    matcher.PrefetchNamed(a, s);
  };
  for (size_t j = 0; j < kAhead; ++j)
    stage(j, 0);
  for (size_t i = 0; i < items.size(); ++i) {
    for (int s = kStages - 1; s >= 0; --s)
      stage(i + kAhead - 2 * static_cast<size_t>(s), s);
    const PNode s = items[i].node;
    // A match that is not exact is taken only on equal values.
    const BestMatch found = matcher.FindTaken(s->Item->Name, *s->Item, items[i].nameKey);
    if (!found.node) continue;
    const ItemData& m = *found.node->Item;
    const bool accepted = (found.exact && m.Kind != ikStock) || ValuesEqual(*s->Item, m);
    if (!accepted) continue;
    run.push_back({found.node, s->Item.get(), NameHash(m.Name, m.Kind), {}});
    if (log) log->superseded.push_back({m.Name, s->Item->Name});
    matcher.Forget(found.node);
  }
  copies.FollowAll(state, run);
  // The old nodes lie far apart: each one's node, its siblings and its item
  // are brought toward the cache a few deletions ahead.
  for (size_t i = 0; i < run.size(); ++i) {
    if (i + 8 < run.size()) __builtin_prefetch(run[i + 8].old);
    if (i + 4 < run.size()) {
      const PNode ahead = run[i + 4].old;
      __builtin_prefetch(ahead->Item.get());
      if (ahead->Prev) __builtin_prefetch(ahead->Prev);
      if (ahead->Next) __builtin_prefetch(ahead->Next);
    }
    old.DeleteNode(run[i].old);
  }
}

// Phase C: the user's ingredients no new item took over leave the pantry.
TItemKind DropIngredients(ResourceState& state, MigrationLog* log) {
  TTreeAO& old = *state.OldPantry;
  TItemKind result = 0;
  for (PNode category = old.GetSkladnikiFirst(); category; category = category->Next) {
    for (PNode c = category->FirstChild; c;) {
      PNode next = c->Next;
      if (c->Item->Kind == ikIngredient) {
        if (log) log->dropped.push_back(c->Item->Name);
        old.DeleteNode(c);
        result |= ikIngredient;
      }
      c = next;
    }
  }
  return result;
}

}  // namespace

TItemKind MigratePantry(ResourceState& state, MigrationLog* log) {
  if (!state.NewPantry) return 0;
  CopyTrees copies(state);
  TItemKind result = RemoveDuplicates(state, copies, log);
  if (!state.OldPantry) return result;
  Supersede(state, copies, log);
  result |= DropIngredients(state, log);
  result |=
      CarryOverStocks(state, state.OldPantry->GetZapasyFirst(), state.NewPantry->GetZapasy(), log);
  return result;
}

TItemKind CarryOverStocks(ResourceState& state, PNode firstOldCategory, PNode newSection,
                          MigrationLog* log) {
  if (!firstOldCategory || !newSection || !state.NewPantry || !state.OldPantry) return 0;
  TTreeAO& pantry = *state.NewPantry;
  // Every node of the new pantry by name; grows with what is carried.
  std::vector<PNode> nodes;
  HashIndex byName;
  nodes.reserve(static_cast<size_t>(std::max(pantry.GetCount() - 1, 0)));
  byName.Reserve(nodes.capacity());
  for (PNode n = pantry.Root->FirstChild; n; n = pantry.GetNext(n)) {
    byName.AddBulk(NameHash(n->Item->Name, 0), static_cast<uint32_t>(nodes.size()));
    nodes.push_back(n);
  }
  byName.Seal();
  auto known = [&](const std::string& name) {
    return byName.Visit(NameHash(name, 0),
                        [&](uint32_t k) { return SameName(nodes[k]->Item->Name, name); });
  };
  auto add = [&](PNode n) {
    byName.Add(NameHash(n->Item->Name, 0), static_cast<uint32_t>(nodes.size()));
    nodes.push_back(n);
  };

  // The categories of the new section by name, in their order; made when
  // first needed and grown with the categories made here.
  std::vector<PNode> categories;
  HashIndex categoryByName;
  bool categoriesBuilt = false;
  auto category = [&](const std::string& name) -> PNode {
    if (!categoriesBuilt) {
      categoriesBuilt = true;
      for (PNode t = newSection->FirstChild; t; t = t->Next) {
        categoryByName.AddBulk(NameHash(t->Item->Name, 0),
                               static_cast<uint32_t>(categories.size()));
        categories.push_back(t);
      }
      categoryByName.Seal();
    }
    PNode found = nullptr;
    categoryByName.Visit(NameHash(name, 0), [&](uint32_t k) {
      if (!SameName(categories[k]->Item->Name, name)) return false;
      found = categories[k];
      return true;
    });
    if (found) return found;
    PNode t = pantry.AddChildOwned(newSection, NewItem(name, ikGroup));
    categoryByName.Add(NameHash(name, 0), static_cast<uint32_t>(categories.size()));
    categories.push_back(t);
    add(t);
    return t;
  };

  TItemKind result = 0;
  for (PNode p = firstOldCategory; p; p = p->Next) {
    PNode t = nullptr;  // p's category in the new section, sought when first needed
    for (PNode q = p->FirstChild; q;) {
      PNode next = q->Next;
      if (known(q->Item->Name)) {
        q = next;
        continue;
      }
      if (!t) t = category(p->Item->Name);
      PNode copy = pantry.AddChild(t, *q->Item);
      copy->Mark = 1;
      add(copy);
      result |= copy->Item->Kind;
      if (log) log->stocksCarried.push_back(copy->Item->Name);
      state.OldPantry->DeleteNode(q);
      q = next;
    }
  }
  return result;
}
