// The counterpart search over the new pantry while the merge window is open:
// the answers of FindBestMatch, from a BestMatchIndex that survives the
// window's own adds and removals. Building the index costs a walk over the
// whole pantry and its words; a user's "add" or "set aside" changes one item.
// So nodes that leave the pantry are forgotten by the index, and nodes that
// enter it are kept in a short side list that each search scores in full;
// after many of them the index is built again.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/TTreeAO.h"
#include "tree/FindBestMatch.h"

class BestMatchIndex;

class CounterpartIndex {
 public:
  CounterpartIndex();
  ~CounterpartIndex();
  CounterpartIndex(const CounterpartIndex&) = delete;
  CounterpartIndex& operator=(const CounterpartIndex&) = delete;

  // Indexes pantry unless the index is current for it: made for this tree
  // and no shape edit of it since, other than those reported in an Edit.
  void Ready(const TTreeAO& pantry);
  // Whether Ready has an index (a pantry was given).
  bool HasIndex() const { return index_ != nullptr; }
  // Builds the word tables now rather than at the first word search.
  void PrepareWords();
  // FindBestMatch(pantry, name) for the pantry of the last Ready.
  BestMatch Find(std::string_view name);
  // Drops the index.
  void Reset();

  // A handler's edits of pantry's shape, reported node by node while the
  // Edit lives: the index stays current only when it was current as the edit
  // began, so an edit not reported can only make the next Ready build anew.
  class Edit {
   public:
    Edit(CounterpartIndex& owner, const TTreeAO* pantry);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    // node and its subtree have just entered the pantry.
    void Added(PNode node);
    // node and its subtree are about to leave the pantry (moved or freed).
    void Leaving(PNode node);

   private:
    // Whether the index is still the one the edit began with; when it was
    // built again meanwhile (a search during the edit), it is given up.
    bool Tracking();

    CounterpartIndex& owner_;
    const TTreeAO* pantry_;
    bool tracking_;
    uint64_t build_;
  };

 private:
  // The most nodes kept beside the index before it is built again: each
  // search scores all of them.
  static constexpr size_t kMaxAdded = 64;

  bool Current(const TTreeAO* pantry) const;

  std::unique_ptr<BestMatchIndex> index_;
  const TTreeAO* tree_ = nullptr;
  uint64_t at_ = 0;  // tree_->ShapeEdits() when the index was last current
  bool stale_ = false;
  uint64_t builds_ = 0;       // indexes made so far
  std::vector<PNode> added_;  // candidates entered since the index was made
};

// Whether a comes before b in tree order (a an ancestor of b included); both
// in one tree.
bool ComesBefore(PNode a, PNode b);
