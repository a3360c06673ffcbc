#include "tree/CookbookMigration.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/Cp1250.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"

namespace {

// True when a comes before b in tree order; both in the same tree. Siblings
// under the root are compared by the numbers rootOrder gives them, which
// spares a walk along the folders of a large cookbook.
template <typename RootOrder>
bool Precedes(PNode a, PNode b, RootOrder rootOrder) {
  std::vector<PNode> pathA, pathB;  // root first
  for (PNode n = a; n; n = n->Parent)
    pathA.push_back(n);
  for (PNode n = b; n; n = n->Parent)
    pathB.push_back(n);
  auto ia = pathA.rbegin(), ib = pathB.rbegin();
  while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib)
    ++ia, ++ib;
  if (ia == pathA.rend()) return ib != pathB.rend();  // a is an ancestor of b
  if (ib == pathB.rend()) return false;               // b is an ancestor of a
  if (!(*ia)->Parent->Parent) return rootOrder(*ia) < rootOrder(*ib);
  for (PNode n = *ia; n; n = n->Next)  // siblings under the common parent
    if (n == *ib) return true;
  return false;
}

// The recipes lying directly in a folder of the new cookbook, by kind, name
// and amount. Only these can stand for a recipe the user has: a sub-recipe
// inside a new recipe is a part of it, and deleting it would leave that
// recipe short when it moves in.
class NewRecipes {
 public:
  explicit NewRecipes(const TTreeAO& book) {
    for (PNode folder = book.Root->FirstChild; folder; folder = folder->Next)
      for (PNode r = folder->FirstChild; r; r = r->Next) {
        byKey_.AddBulk(RecipeHash(*r->Item), static_cast<uint32_t>(recipes_.size()));
        recipes_.push_back(r);
      }
    byKey_.Seal();
    taken_.assign(recipes_.size(), 0);
  }
  // The first recipe not taken yet that RecipesMatch item without text; it is
  // taken now. Taken ones are stepped over for good, so that many recipes of
  // one name and amount cost one look each.
  // key is RecipeHash(item).
  PNode Take(const ItemData& item, uint64_t key) {
    PNode found = nullptr;
    byKey_.VisitLive(
        key, [&](uint32_t k) { return !taken_[k]; },
        [&](uint32_t k) {
          if (!RecipesMatch(*recipes_[k]->Item, item, false)) return false;
          taken_[k] = 1;
          found = recipes_[k];
          return true;
        });
    return found;
  }
  // Starts bringing a Take of key toward the cache: step 0 its bucket, 1
  // the bucket's first entry.
  void Prefetch(uint64_t key, int step) const { byKey_.Prefetch(key, step); }
  size_t size() const { return recipes_.size(); }

 private:
  std::vector<PNode> recipes_;
  std::vector<uint8_t> taken_;
  HashIndex byKey_;
};

// Name-and-kind lookups in the user's cookbook while it grows. The nodes
// loaded are indexed in tree order, so the first of them that matches is the
// first in tree order among them; only the nodes added later are compared
// with it by their places. Only nodes of the kinds that will be sought are
// indexed: the recipe lines, most of a cookbook, are never looked up, and
// hashing their names would cost more than the lookups.
class BookNames {
 public:
  BookNames(const TTreeAO& book, const std::bitset<256>& kinds) : kinds_(kinds) {
    nodes_.reserve(static_cast<size_t>(book.Count));
    loaded_.Reserve(static_cast<size_t>(book.Count));
    for (PNode n = book.Root->FirstChild; n; n = book.GetNext(n)) {
      if (n->Parent == book.Root) rootOrder_.emplace(n, static_cast<uint32_t>(rootOrder_.size()));
      if (!kinds_[n->Item->Kind]) continue;
      loaded_.AddBulk(Key(n), static_cast<uint32_t>(nodes_.size()));
      nodes_.push_back(n);
    }
    loaded_.Seal();
  }
  void Add(PNode node) {
    // Nodes join the root only at its end.
    if (!node->Parent->Parent) rootOrder_.emplace(node, static_cast<uint32_t>(rootOrder_.size()));
    if (!kinds_[node->Item->Kind]) return;
    added_.Add(Key(node), static_cast<uint32_t>(nodes_.size()));
    nodes_.push_back(node);
  }
  void AddSubtree(PNode top) {
    ForSubtree(top, [&](PNode n) { Add(n); });
  }
  // Some node of that kind whose name equals name; kind must be one indexed.
  PNode FindAny(std::string_view name, TItemKind kind) const {
    PNode found = FirstLoaded(name, kind);
    if (!found)
      added_.Visit(NameHash(name, kind), [&](uint32_t k) {
        if (!Matches(nodes_[k], name, kind)) return false;
        found = nodes_[k];
        return true;
      });
    return found;
  }
  // The first node in tree order of that kind whose name equals name; kind
  // must be one indexed.
  PNode Find(std::string_view name, TItemKind kind) const {
    PNode first = FirstLoaded(name, kind);
    added_.Visit(NameHash(name, kind), [&](uint32_t k) {
      PNode n = nodes_[k];
      if (Matches(n, name, kind) &&
          (!first || Precedes(n, first, [this](PNode r) { return rootOrder_.at(r); })))
        first = n;
      return false;
    });
    return first;
  }

 private:
  static uint64_t Key(PNode n) { return NameHash(n->Item->Name, n->Item->Kind); }
  static bool Matches(PNode n, std::string_view name, TItemKind kind) {
    return n->Item->Kind == kind && cp1250::NamesEqual(n->Item->Name, name);
  }
  PNode FirstLoaded(std::string_view name, TItemKind kind) const {
    PNode found = nullptr;
    loaded_.Visit(NameHash(name, kind), [&](uint32_t k) {
      if (!Matches(nodes_[k], name, kind)) return false;
      found = nodes_[k];
      return true;
    });
    return found;
  }

  std::bitset<256> kinds_;
  std::vector<PNode> nodes_;
  HashIndex loaded_, added_;
  std::unordered_map<PNode, uint32_t> rootOrder_;  // the root's children, by place
};

void DropKnownRecipes(ResourceState& state, MigrationLog* log) {
  TTreeAO& book = *state.OldBook;
  TTreeAO& incoming = *state.NewBook;
  NewRecipes candidates(incoming);
  if (candidates.size() == 0) return;
  // The user's recipes are read ahead of the one sought: their items and
  // names, then their keys and the buckets those lead to, as a large
  // cookbook lies far from the caches. Nothing here changes a user's
  // recipe's name or amount, so a key hashed ahead stays true.
  std::vector<PNode> recipes;
  for (PNode folder = book.Root->FirstChild; folder; folder = folder->Next)
    for (PNode recipe = folder->FirstChild; recipe; recipe = recipe->Next)
      recipes.push_back(recipe);
  const size_t n = recipes.size();
  if (log) log->recipesKnown.reserve(log->recipesKnown.size() + std::min(n, candidates.size()));
  constexpr size_t kRing = 8, kHashed = 4;  // keys are hashed kHashed recipes ahead
  std::array<uint64_t, kRing> keys{};
  auto hash = [&](size_t i) {
    keys[i % kRing] = RecipeHash(*recipes[i]->Item);
    candidates.Prefetch(keys[i % kRing], 0);
  };
  for (size_t i = 0; i < std::min(n, kHashed); ++i)
    hash(i);
  for (size_t i = 0; i < n; ++i) {
    if (i + 12 < n) __builtin_prefetch(recipes[i + 12]->Item.get());
    if (i + 8 < n) __builtin_prefetch(recipes[i + 8]->Item->Name.data());
    if (i + kHashed < n) hash(i + kHashed);
    if (i + 2 < n) candidates.Prefetch(keys[(i + 2) % kRing], 1);
    const PNode recipe = recipes[i];
    PNode m = candidates.Take(*recipe->Item, keys[i % kRing]);
    if (!m) continue;
    // An unchanged copy of the user's takes the new description.
    if (recipe->Item->Date == m->Item->Date) recipe->Item->Text = m->Item->Text;
    if (log) log->recipesKnown.push_back(m->Item->Name);
    incoming.DeleteNode(m);
  }
}

bool MoveNewRecipes(ResourceState& state, MigrationLog* log) {
  TTreeAO& book = *state.OldBook;
  TTreeAO& incoming = *state.NewBook;
  // Sought are the recipes' names, and the folders' names by their kinds.
  std::bitset<256> kinds;
  kinds.set(ikGroup);
  for (PNode c = incoming.Root->FirstChild; c; c = c->Next)
    kinds.set(c->Item->Kind);
  BookNames names(book, kinds);
  auto find = [&](std::string_view name, TItemKind kind) {
    return kind ? names.Find(name, kind) : book.FindByNameKind(name, kind);
  };
  bool moved = false;
  for (PNode c = incoming.Root->FirstChild; c;) {
    PNode nextFolder = c->Next;
    for (PNode q = c->FirstChild; q;) {
      PNode nextRecipe = q->Next;
      if (names.FindAny(q->Item->Name, ikGroup)) {  // the name is taken in the user's cookbook
        q = nextRecipe;
        continue;
      }
      PNode t = find(c->Item->Name, c->Item->Kind);
      if (!t) {
        t = book.AddChild(book.Root, *c->Item);
        t->Mark = 1;
        names.Add(t);
      }
      book.MoveNode(q, t);
      q->Mark = 1;
      names.AddSubtree(q);
      if (log) log->recipesMovedIn.push_back(q->Item->Name);
      moved = true;
      q = nextRecipe;
    }
    if (!c->FirstChild) incoming.DeleteNode(c);
    c = nextFolder;
  }
  return moved;
}

}  // namespace

bool MigrateCookbook(ResourceState& state, MigrationLog* log) {
  if (!state.OldBook || !state.NewBook || !state.OldBook->Root || !state.NewBook->Root)
    return false;
  DropKnownRecipes(state, log);
  return MoveNewRecipes(state, log);
}
