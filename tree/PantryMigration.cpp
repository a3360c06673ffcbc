#include "tree/PantryMigration.h"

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

  explicit CopyTrees(ResourceState& state) : book(state.OldBook.get()) {
    for (TTreeAO* tree : {state.OldBook.get(), state.KuchniaTree.get(), state.JadalniaTree.get()})
      if (tree) indexes.push_back(std::make_unique<TreeItemIndex>(*tree));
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
};

// The node after node's subtree in tree order.
PNode NextAfterSubtree(const TTreeAO& tree, PNode node) {
  for (PNode n = node; n && n != tree.Root; n = n->Parent)
    if (n->Next) return n->Next;
  return nullptr;
}

// Phase A: a new stock or label named byte for byte like an earlier node of
// the new pantry is a duplicate of that node.
TItemKind RemoveDuplicates(ResourceState& state, CopyTrees& copies, MigrationLog* log) {
  TTreeAO& pantry = *state.NewPantry;
  PNode firstCategory = pantry.GetZapasyFirst();
  TItemKind result = 0;
  PNode p = firstCategory ? firstCategory->FirstChild : nullptr;
  while (p) {
    const ItemData& item = *p->Item;
    if (item.Kind != ikStock && item.Kind != ikLabel) {
      p = pantry.GetNext(p);
      continue;
    }
    PNode f = pantry.FindByName(item.Name);
    if (!f || f == p || f->Item->Name != item.Name) {
      p = pantry.GetNext(p);
      continue;
    }
    copies.Follow(
        state, [&](TreeItemIndex& index) { return index.FindEqual(item); }, *f->Item);
    if (state.OldPantry)
      if (PNode x = FindEqual(*state.OldPantry, item)) state.OldPantry->DeleteNode(x);
    result |= item.Kind;
    if (log) log->duplicatesRemoved.push_back(item.Name);
    // Whatever lies below p goes with it, so the walk resumes after p's subtree.
    PNode next = NextAfterSubtree(pantry, p);
    pantry.DeleteNode(p);
    p = next;
  }
  return result;
}

// Phase B: every new item supersedes the user's item that best matches it,
// when the names are equal (stocks aside) or the values and text agree.
void Supersede(ResourceState& state, CopyTrees& copies, MigrationLog* log) {
  TTreeAO& old = *state.OldPantry;
  BestMatchIndex matcher(old);
  for (PNode section = state.NewPantry->Root->FirstChild; section; section = section->Next) {
    for (PNode category = section->FirstChild; category; category = category->Next) {
      for (PNode s = category->FirstChild; s; s = s->Next) {
        // A match that is not exact is taken only on equal values.
        const BestMatch found = matcher.Find(s->Item->Name, *s->Item);
        if (!found.node) continue;
        const ItemData& m = *found.node->Item;
        const bool accepted = (found.exact && m.Kind != ikStock) || ValuesEqual(*s->Item, m);
        if (!accepted) continue;
        copies.Follow(
            state, [&](TreeItemIndex& index) { return index.FindByNameKind(m.Name, m.Kind); },
            *s->Item);
        if (log) log->superseded.push_back({m.Name, s->Item->Name});
        matcher.Forget(found.node);
        old.DeleteNode(found.node);
      }
    }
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
  for (PNode n = pantry.Root->FirstChild; n; n = pantry.GetNext(n)) {
    byName.AddBulk(NameHash(n->Item->Name, 0), static_cast<uint32_t>(nodes.size()));
    nodes.push_back(n);
  }
  byName.Seal();
  auto known = [&](const std::string& name) {
    return byName.Visit(NameHash(name, 0),
                        [&](uint32_t k) { return cp1250::NamesEqual(nodes[k]->Item->Name, name); });
  };
  auto add = [&](PNode n) {
    byName.Add(NameHash(n->Item->Name, 0), static_cast<uint32_t>(nodes.size()));
    nodes.push_back(n);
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
      if (!t) {
        t = newSection->FirstChild;
        while (t && !cp1250::NamesEqual(t->Item->Name, p->Item->Name))
          t = t->Next;
        if (!t) {
          t = pantry.AddChildOwned(newSection, NewItem(p->Item->Name, ikGroup));
          add(t);
        }
      }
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
