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
//
// Parts that a replacement changes together hold the same data from then on
// (their Amounts aside) and stay together as one class, so that a later
// replacement finds them in one step however many they are. With deferParts
// the items of the parts are written only when they can be seen: by Flush, and
// for the node a search gives, just before it is given. A run of replacements
// that hands the same lines from item to item then costs a step per
// replacement instead of a write per line; without it every changed part is
// written at once.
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
  explicit TreeItemIndex(TTreeAO& tree, bool deferParts = false);
  ~TreeItemIndex();
  TreeItemIndex(const TreeItemIndex&) = delete;
  TreeItemIndex& operator=(const TreeItemIndex&) = delete;

  TTreeAO& tree() const { return tree_; }
  PNode FindEqual(const ItemData& item);
  // kind must not be 0.
  PNode FindByNameKind(std::string_view name, TItemKind kind) const;
  // The same, for a caller that looks one name up in several trees: key is
  // NameHash(name, kind), hashed once for all of them.
  PNode FindByNameKey(std::string_view name, TItemKind kind, uint64_t key) const;
  bool ReplaceItem(const ItemData& oldItem, const ItemData& newItem);
  // The keys of an item that is handed to several trees: hashed by the first
  // that needs them, NameHash(Name, Kind) and ValueHash.
  struct ItemKeys {
    uint64_t name = 0;
    uint64_t value = 0;
    bool known = false;
  };
  // ReplaceItem(FindByNameKey(name, kind, nameKey)->Item, newItem) when that
  // finds a node, else nothing; newKeys are newItem's. Whether any node
  // changed.
  bool ReplaceNamed(std::string_view name, TItemKind kind, uint64_t nameKey,
                    const ItemData& newItem, ItemKeys& newKeys);
  // What a caller that knows its next lookups of names (and replacements of
  // the copies found) has started to bring toward the cache, one per lookup:
  // Prefetch with stage 0, then 1, ... kPrefetchStages - 1, some lookups
  // apart. Stage 0 reads the index's bucket, 1 its first entry, 2 the slot
  // that entry names, 3 to 5 its node, item and name, and with them what a
  // replacement of that node's copies reads (its class, the search for its
  // copies). Each stage reads only what the one before brought in. Hints
  // only; answers are the same without them.
  struct Lookahead {
    uint64_t nameKey = 0;
    uint64_t copyKey = 0;
    uint32_t first = UINT32_MAX;
    bool copyKnown = false;
  };
  static constexpr int kPrefetchStages = 6;
  void Prefetch(Lookahead& ahead, int stage) const;
  // Brings the items of the parts and the values of the composites up to date.
  void Flush();

 private:
  static constexpr uint32_t kNone = UINT32_MAX;

  // A class of parts: its id is the position of one of them. The data of all
  // its parts is that of rep's item; with deferParts the others may lag (then
  // the slot of its id is dirty). One cache line each, made for the classes
  // a replacement finds: the many others are one part each, their own.
  struct alignas(64) Class {
    uint32_t size = 1;
    uint32_t head = kNone;  // members, chained through nextMember_
    uint32_t tail = kNone;
    uint32_t minPos = 0;  // the first member in tree order
    uint32_t rep = 0;
    // The members whose composites above have not yet been told that the
    // member is inexact, per exactness flag; chained through pendingNext_.
    std::array<uint32_t, 3> pendingHead{kNone, kNone, kNone};
    std::array<uint32_t, 3> pendingTail{kNone, kNone, kNone};
    uint64_t nameKey = 0;   // valid once changed
    uint64_t valueKey = 0;  // valid once changed
  };

  // The lookups and the classes are built when first needed.
  void EnsureValues();
  void EnsureNames() const;
  void EnsureCopies();
  void EnsureClasses();
  bool SlowReplace(const ItemData& oldItem, const ItemData& newItem);
  // ReplaceItem with the keys of oldItem given.
  bool ReplaceKeyed(const ItemData& oldItem, uint64_t oldNameKey, uint64_t oldValueKey,
                    const ItemData& newItem, ItemKeys& newKeys);
  // The items of tree_ were written without telling the tree: tell it.
  void NoteWrites() const;
  void Reset();

  uint32_t ClassOf(uint32_t p) const;
  // The class of id as a record: what a class never found holds, a record
  // made when first needed, the record of a class found (every changed one).
  static Class OwnClass(uint32_t id);
  Class RecordOrOwn(uint32_t id) const;
  Class& MakeRecord(uint32_t id);
  const Class& Record(uint32_t id) const { return records_[recordOf_[id]]; }
  uint32_t SizeOf(uint32_t id) const;
  uint64_t NameKeyOf(uint32_t p) const;
  uint64_t ValueKeyOf(uint32_t p) const;
  const ItemData& DataOf(uint32_t p) const;
  // Writes the data of p's class into p's item.
  void Materialize(uint32_t p) const;
  // The first position in tree order of that name (under name equality) and
  // kind, its item written; kNone when there is none. key is the name key.
  uint32_t NamedPosition(std::string_view name, TItemKind kind, uint64_t key) const;
  // The first position in tree order that index gives for key, among those
  // whose current data passes `matches`.
  template <typename KeyOf, typename Matches>
  uint32_t FirstOf(HashIndex& index, uint64_t key, KeyOf keyOf, Matches matches) const;
  // Tells the composites above member p that its flag k is now false.
  void PropagateInexact(uint32_t p, int k);
  void Merge(uint32_t into, uint32_t from);

  TTreeAO& tree_;
  const bool defer_;
  // Per position in tree order (root excluded), together, so that checking a
  // hit reads one place before the node: the node, the keys of its item as
  // loaded (keysKnown: bit 1 name, bit 2 values; hashed by the walk that
  // makes the index where every use needs them, else when first needed), its
  // way to its class (union-find), whether it is a part, and, by class
  // id, whether the class was replaced since the index was made (the data of
  // the many classes never replaced is their own item's).
  struct Slot {
    PNode node = nullptr;
    uint64_t nameKey = 0;
    uint64_t valueKey = 0;
    uint32_t link = 0;
    uint8_t isPart = 0;
    uint8_t changed = 0;
    uint8_t dirty = 0;  // by class id: some member's item lags (deferParts)
    uint8_t keysKnown = 0;
  };
  mutable std::vector<Slot> slots_;

  // Only parts (nodes that are not folders or groups) are found by value:
  // their values change only here. Positions in byValues_ and byName_, class
  // ids in byCopy_; a class that takes a new key is added under it (by its
  // first position in the first two), and an entry whose class has another
  // key by now is stepped over for good.
  HashIndex byValues_;
  mutable HashIndex byName_;  // every node
  HashIndex byCopy_;          // parts, by CopyHash
  bool valuesBuilt_ = false;
  mutable bool namesBuilt_ = false;
  bool copiesBuilt_ = false;

  // The classes, made by the first replacement.
  bool classesBuilt_ = false;
  std::vector<uint32_t> recordOf_;  // by class id: its record, kNone while it has none
  std::vector<Class> records_;
  std::vector<uint32_t> nextMember_;
  std::array<std::vector<uint32_t>, 3> pendingNext_;
  std::vector<uint32_t> dirtyClasses_;
  // Per position: the position of the node's parent, order_.size() for the
  // root; and whether a full recomputation reaches the node (a composite
  // below composites only).
  std::vector<uint32_t> parent_;
  std::vector<uint8_t> reached_;
  // Scratch of ReplaceItem: the classes found, marked with the run number.
  std::vector<uint32_t> found_;
  std::vector<uint32_t> seenRun_;
  uint32_t run_ = 0;
  bool recomputedOnce_ = false;
  bool valuesPending_ = false;
};
