// The cookbook's nodes by name while the missing-ingredient stage is open, so
// that replacing or renaming an ingredient in the recipes costs the lines of
// that name and the recipes that hold them rather than a walk over the whole
// cookbook. The cookbook keeps its shape while the stage is open (recipes
// leave it only when the stage is saved), and its names change only through
// Replace; an index whose cookbook changed shape answers no more.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/TTreeAO.h"
#include "tree/HashIndex.h"

class BookIndex {
 public:
  // Indexes book unless the index is current for it.
  void Ready(TTreeAO& book);
  // Whether the index answers for book as it is now.
  bool Current(const TTreeAO* book) const;
  void Reset();

  // stage3::LinkRecipeCopies(missing, book): every recipe copy under the
  // entries of missing paired with the first recipe of the book (lying
  // directly in a folder) it is a copy of, found by name instead of by a
  // walk over the book.
  using RecipeLinks = std::vector<std::pair<PNode, PNode>>;
  RecipeLinks LinkRecipeCopies(const TTreeAO* missing) const;

  // In tree order, the recipes of the book (lying directly in a folder)
  // named like a recipe copy under an entry of missing not yet resolved
  // (Mark other than 2): those that saving with items still missing may
  // remove.
  std::vector<PNode> RecipesNamedInMissing(const TTreeAO* missing) const;

  // ReplaceItem(book, oldItem, newItem) with the same result, totals
  // included. Whether any node changed.
  bool Replace(const ItemData& oldItem, const ItemData& newItem);

 private:
  // The positions (in tree order) of the nodes that IsCopyOf item, rising.
  std::vector<uint32_t> CopiesOf(const ItemData& item) const;

  TTreeAO* book_ = nullptr;
  uint64_t at_ = 0;  // book_->ShapeEdits() when indexed
  // The composites a full recomputation reaches (below the root) whose
  // stored totals differ from what RecomputeNode gives them. A replacement
  // recomputes these and the composites above them and above the lines it
  // changed: every other composite would come out as it is. Empty once a
  // replacement has recomputed them.
  std::vector<PNode> unsettled_;
  std::vector<PNode> nodes_;  // by position, root excluded
  // The positions of the composites a full recomputation from the root
  // reaches (only composites above them), rising: in reverse, each comes
  // after everything below it.
  std::vector<uint32_t> reached_;
  HashIndex byName_;  // NameHash(name, 0) -> positions; renamed nodes added again
};
