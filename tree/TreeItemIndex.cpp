#include "tree/TreeItemIndex.h"

#include <algorithm>
#include <utility>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"

namespace {

void Flags(const ItemData& item, bool (&out)[3]) {
  out[0] = item.FibreExact;
  out[1] = item.CholesterolExact;
  out[2] = item.TyrosineExact;
}

}  // namespace

TreeItemIndex::TreeItemIndex(TTreeAO& tree) : tree_(tree) {
  if (!tree.Root) return;
  for (PNode n = tree.Root->FirstChild; n; n = tree.GetNext(n))
    order_.push_back(n);
}

TreeItemIndex::~TreeItemIndex() {
  Flush();
}

void TreeItemIndex::EnsureValues() {
  if (valuesBuilt_) return;
  valuesBuilt_ = true;
  for (uint32_t p = 0; p < order_.size(); ++p)
    if (!IsComposite(*order_[p]->Item)) byValues_.AddBulk(ValueHash(*order_[p]->Item), p);
  byValues_.Seal();
}

void TreeItemIndex::EnsureNames() const {
  if (namesBuilt_) return;
  namesBuilt_ = true;
  for (uint32_t p = 0; p < order_.size(); ++p)
    byName_.AddBulk(NameHash(order_[p]->Item->Name, order_[p]->Item->Kind), p);
  byName_.Seal();
}

void TreeItemIndex::BuildParents() {
  const auto root = static_cast<uint32_t>(order_.size());
  parent_.resize(order_.size());
  // The nodes on the way from the root to the last one visited; in tree order
  // a node's parent is always among them.
  std::vector<std::pair<PNode, uint32_t>> path{{tree_.Root, root}};
  for (uint32_t p = 0; p < order_.size(); ++p) {
    while (path.size() > 1 && path.back().first != order_[p]->Parent)
      path.pop_back();
    parent_[p] = path.back().second;
    path.emplace_back(order_[p], p);
  }
  seenRun_.assign(order_.size(), 0);
  run_ = 0;
}

void TreeItemIndex::CountInexactParts() {
  if (parent_.size() != order_.size()) BuildParents();
  inexact_.assign(order_.size() + 1, {0, 0, 0});
  for (uint32_t p = 0; p < order_.size(); ++p) {
    const ItemData& item = *order_[p]->Item;
    auto& c = inexact_[parent_[p]];
    c[0] += !item.FibreExact;
    c[1] += !item.CholesterolExact;
    c[2] += !item.TyrosineExact;
  }
}

void TreeItemIndex::AdjustParentCount(uint32_t p, const bool (&before)[3]) {
  bool after[3];
  Flags(*order_[p]->Item, after);
  auto& c = inexact_[parent_[p]];
  for (int k = 0; k < 3; ++k) {
    if (before[k] && !after[k]) ++c[k];
    if (!before[k] && after[k]) --c[k];
  }
}

PNode TreeItemIndex::FindEqual(const ItemData& item) {
  if (IsComposite(item)) {  // composites are not indexed: their values may be pending
    Flush();
    return ::FindEqual(tree_, item);
  }
  EnsureValues();
  PNode found = nullptr;
  byValues_.Visit(ValueHash(item), [&](uint32_t p) {
    if (!ItemsMatch(*order_[p]->Item, item)) return false;
    found = order_[p];
    return true;
  });
  return found;
}

PNode TreeItemIndex::FindByNameKind(std::string_view name, TItemKind kind) const {
  EnsureNames();
  PNode found = nullptr;
  byName_.Visit(NameHash(name, kind), [&](uint32_t p) {
    const ItemData& item = *order_[p]->Item;
    if (item.Kind != kind || !cp1250::NamesEqual(item.Name, name)) return false;
    found = order_[p];
    return true;
  });
  return found;
}

bool TreeItemIndex::SlowReplace(const ItemData& oldItem, const ItemData& newItem) {
  Flush();
  if (!::ReplaceItem(tree_, oldItem, newItem)) return false;
  recomputedOnce_ = true;
  byValues_.Clear();
  byName_.Clear();
  valuesBuilt_ = namesBuilt_ = false;
  CountInexactParts();
  return true;
}

bool TreeItemIndex::ReplaceItem(const ItemData& oldItem, const ItemData& newItem) {
  // Replacing a composite, or by one, changes the shape of what is indexed.
  if (IsComposite(oldItem) || IsComposite(newItem)) return SlowReplace(oldItem, newItem);
  EnsureValues();
  // Nothing changes while the copies are sought, so oldItem is read as it is;
  // most searches find none, and then nothing is copied.
  std::vector<uint32_t>& changed = changed_;
  changed.clear();
  byValues_.Visit(ValueHash(oldItem), [&](uint32_t p) {
    if (IsCopyOf(*order_[p]->Item, oldItem) && (changed.empty() || changed.back() != p))
      changed.push_back(p);
    return false;
  });
  if (changed.empty()) return false;
  const ItemData after = newItem;  // may be an item of this tree, about to change

  for (uint32_t p : changed) {
    PNode node = order_[p];
    bool flags[3];
    Flags(*node->Item, flags);
    const uint64_t oldNameKey = NameHash(node->Item->Name, node->Item->Kind);
    TakeItemData(*node->Item, after);
    byValues_.Add(ValueHash(*node->Item), p);
    const uint64_t nameKey = NameHash(node->Item->Name, node->Item->Kind);
    if (namesBuilt_ && nameKey != oldNameKey) byName_.Add(nameKey, p);
    if (recomputedOnce_) AdjustParentCount(p, flags);
  }

  if (!recomputedOnce_) {
    RecomputeTotals(tree_.Root);
    recomputedOnce_ = true;
    CountInexactParts();
  } else {
    PropagateFlags(changed);
    valuesPending_ = true;
  }
  return true;
}

void TreeItemIndex::PropagateFlags(const std::vector<uint32_t>& changed) {
  const PNode root = tree_.Root;
  // A full recomputation reaches a composite only through composite parents
  // from the root; every other composite would compute what it holds.
  if (++run_ == 0) {  // the run numbers wrapped: forget every mark
    std::fill(seenRun_.begin(), seenRun_.end(), 0);
    run_ = 1;
  }
  std::vector<uint32_t>& todo = todo_;
  std::vector<uint32_t>& chain = chain_;
  todo.clear();
  bool rootReached = false;
  for (uint32_t p : changed) {
    chain.clear();
    bool reached = true;
    for (uint32_t pos = parent_[p]; pos != order_.size(); pos = parent_[pos]) {
      if (seenRun_[pos] == run_) break;
      if (!IsComposite(*order_[pos]->Item)) {
        reached = false;
        break;
      }
      chain.push_back(pos);
    }
    if (!reached) continue;
    rootReached = true;
    for (uint32_t pos : chain) {
      seenRun_[pos] = run_;
      todo.push_back(pos);
    }
  }
  if (!rootReached) return;
  // Descendants come later in tree order, so a falling order settles the
  // parts before the composites that hold them; the root comes last.
  std::sort(todo.begin(), todo.end(), std::greater<>());
  todo.push_back(static_cast<uint32_t>(order_.size()));
  for (uint32_t p : todo) {
    PNode node = p == order_.size() ? root : order_[p];
    ItemData& item = *node->Item;
    bool flags[3];
    Flags(item, flags);
    const auto& c = inexact_[p];
    if (item.Amount == 0) {
      item.FibreExact = item.CholesterolExact = item.TyrosineExact = true;
    } else {
      item.FibreExact = c[0] == 0 && item.FibreExact;
      item.CholesterolExact = c[1] == 0 && item.CholesterolExact;
      item.TyrosineExact = c[2] == 0 && item.TyrosineExact;
    }
    if (node != root) AdjustParentCount(p, flags);
  }
}

void TreeItemIndex::Flush() {
  if (!valuesPending_) return;
  RecomputeValues(tree_.Root);
  valuesPending_ = false;
}
