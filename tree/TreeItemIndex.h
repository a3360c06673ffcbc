// Fast searches and item replacement for a tree whose shape stays fixed while
// the index lives (the cookbook and the kitchen files during the pantry
// migration, the new pantry during the recipe verification). Items may change,
// but only through ReplaceItem here; nodes must not be added, moved or deleted.
//
// Every answer equals that of the plain function of the same name
// (ItemMatching.h, TTreeAO.h), including which node comes first in tree order.
// After ReplaceItem the exactness flags of the composites are at once those
// a full recomputation after each replacement would give; their values are
// brought up to date by Flush (also run by the destructor and by any search
// that could see them), so a run of replacements costs what the changed
// lines cost, not the size of the tree each time.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "data/TTreeAO.h"
#include "tree/HashIndex.h"

class TreeItemIndex {
 public:
  explicit TreeItemIndex(TTreeAO& tree);
  ~TreeItemIndex();
  TreeItemIndex(const TreeItemIndex&) = delete;
  TreeItemIndex& operator=(const TreeItemIndex&) = delete;

  TTreeAO& tree() const { return tree_; }
  PNode FindEqual(const ItemData& item);
  // kind must not be 0.
  PNode FindByNameKind(std::string_view name, TItemKind kind) const;
  bool ReplaceItem(const ItemData& oldItem, const ItemData& newItem);
  // Brings the values of the composites up to date.
  void Flush();

 private:
  // The two lookups are built when first needed.
  void EnsureValues();
  void EnsureNames() const;
  void CountInexactParts();
  // Node p's item changed from the exactness flags before.
  void AdjustParentCount(uint32_t p, const bool (&before)[3]);
  // The exactness flags of the composites above the changed positions.
  void PropagateFlags(const std::vector<uint32_t>& changed);
  void BuildParents();
  bool SlowReplace(const ItemData& oldItem, const ItemData& newItem);

  TTreeAO& tree_;
  std::vector<PNode> order_;  // tree order, root excluded
  // Per position: the position of the node's parent, order_.size() for the
  // root. Made with the counts below.
  std::vector<uint32_t> parent_;
  // Only parts (nodes that are not folders or groups) are found by value:
  // their values change only here.
  HashIndex byValues_;
  mutable HashIndex byName_;
  bool valuesBuilt_ = false;
  mutable bool namesBuilt_ = false;
  // For every node (the root last): how many of its children have fibre,
  // cholesterol or tyrosine marked inexact.
  std::vector<std::array<uint32_t, 3>> inexact_;
  // PropagateFlags marks the composites it has reached with the number of
  // its run, so nothing is cleared or allocated per replacement.
  std::vector<uint32_t> seenRun_;
  uint32_t run_ = 0;
  // Scratch lists of ReplaceItem and PropagateFlags, kept for their capacity.
  std::vector<uint32_t> changed_, todo_, chain_;
  bool recomputedOnce_ = false;
  bool valuesPending_ = false;
};
