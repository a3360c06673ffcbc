#include "tree/TreeItemIndex.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "data/Cp1250.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"

namespace {

uint64_t PointerSlot(PNode node, uint64_t mask) {
  return ((reinterpret_cast<uintptr_t>(node) >> 4) * 0x9e3779b97f4a7c15ULL >> 20) & mask;
}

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

void TreeItemIndex::BuildPositions() {
  const size_t slots = std::bit_ceil(std::max<size_t>(order_.size() * 2, 16));
  position_.assign(slots, {nullptr, 0});
  positionMask_ = slots - 1;
  for (uint32_t p = 0; p < order_.size(); ++p) {
    uint64_t s = PointerSlot(order_[p], positionMask_);
    while (position_[s].first)
      s = (s + 1) & positionMask_;
    position_[s] = {order_[p], p};
  }
  seenRun_.assign(order_.size(), 0);
  run_ = 0;
}

uint32_t TreeItemIndex::PositionOf(PNode node) const {
  if (node == tree_.Root) return static_cast<uint32_t>(order_.size());
  if (!position_.empty())
    for (uint64_t s = PointerSlot(node, positionMask_); position_[s].first;
         s = (s + 1) & positionMask_)
      if (position_[s].first == node) return position_[s].second;
  throw std::out_of_range("node not in the indexed tree");
}

void TreeItemIndex::CountInexactParts() {
  if (position_.empty()) BuildPositions();
  inexact_.assign(order_.size() + 1, {0, 0, 0});
  auto count = [&](PNode node) {
    auto& c = inexact_[PositionOf(node)];
    for (PNode child = node->FirstChild; child; child = child->Next) {
      c[0] += !child->Item->FibreExact;
      c[1] += !child->Item->CholesterolExact;
      c[2] += !child->Item->TyrosineExact;
    }
  };
  count(tree_.Root);
  for (PNode n : order_)
    count(n);
}

void TreeItemIndex::AdjustParentCount(PNode child, const bool (&before)[3]) {
  if (!child->Parent) return;
  bool after[3];
  Flags(*child->Item, after);
  auto& c = inexact_[PositionOf(child->Parent)];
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
    if (recomputedOnce_) AdjustParentCount(node, flags);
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
    for (PNode a = order_[p]->Parent; a && a != root; a = a->Parent) {
      const uint32_t pos = PositionOf(a);
      if (seenRun_[pos] == run_) break;
      if (!IsComposite(*a->Item)) {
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
    if (node != root) AdjustParentCount(node, flags);
  }
}

void TreeItemIndex::Flush() {
  if (!valuesPending_) return;
  RecomputeValues(tree_.Root);
  valuesPending_ = false;
}
