// The resource tree: every data file lives in memory as a TTreeAO of nodes in
// file order, each node owning one ItemData. A tree owns its nodes; MoveNode
// hands nodes with their subtrees to another tree. The address of a node's
// item never changes while the node lives, so list rows may keep it.
//
// No operation recurses: trees read from outside files may be arbitrarily deep.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "data/FileVersion.h"
#include "data/ItemData.h"

struct NodeData {
  ItemPtr Item;  // owned; never null while the node lives
  NodeData* Next = nullptr;
  NodeData* Prev = nullptr;
  NodeData* FirstChild = nullptr;
  // Kept so that appending does not walk the siblings: a flat file of many
  // thousand leaves must load in linear time.
  NodeData* LastChild = nullptr;
  NodeData* Parent = nullptr;
  // Origin: 0 loaded or created, 1 carried in by a pass or moved in by the user
  // in stages 1 and 2, 2 resolved in stage 3. Never saved.
  uint32_t Mark = 0;
  // Where the node's block lies in its chunk of node memory (NodeSlab): the
  // tree's own business.
  uint32_t SlabOffset = 0;
};

using PNode = NodeData*;

// How many parents node has: 0 for a root.
inline int NodeDepth(PNode node) {
  int depth = 0;
  for (PNode n = node; n->Parent != nullptr; n = n->Parent)
    ++depth;
  return depth;
}

// Calls f for node and every node of its subtree, in tree order, without
// recursion. f may read the nodes but not change the subtree's shape.
template <class F>
void ForSubtree(PNode node, F f) {
  PNode n = node;
  for (;;) {
    f(n);
    if (n->FirstChild) {
      n = n->FirstChild;
      continue;
    }
    while (n != node && !n->Next)
      n = n->Parent;
    if (n == node) return;
    n = n->Next;
  }
}

class TTreeAO {
 public:
  // Takes ownership of the root item (no copy).
  explicit TTreeAO(ItemPtr rootItem);
  ~TTreeAO();
  TTreeAO(const TTreeAO&) = delete;
  TTreeAO& operator=(const TTreeAO&) = delete;

  void SetVersion(uint16_t headerWord) { Version = UnpackVersion(headerWord); }
  TFileVersion GetVersion() const { return Version; }
  PNode GetRoot() const { return Root; }

  // The three sections of a pantry tree; null when the root has fewer children.
  PNode GetSkladniki() const;
  PNode GetZapasy() const;
  PNode GetEtykiety() const;
  PNode GetSkladnikiFirst() const;
  PNode GetZapasyFirst() const;
  PNode GetEtykietyFirst() const;

  // The node's first child; for null, the root itself.
  PNode GetFirstChild(PNode node) const;
  // Pre-order successor: first child, else next sibling, else the next sibling
  // of the nearest ancestor that has one; null at the end and for null.
  PNode GetNext(PNode node) const;

  // Appends a copy of item as the last child of parent; null parent adds
  // nothing and gives null. The caller keeps its item. The node and its
  // record are one block of memory, next to the node made before it.
  PNode AddChild(PNode parent, const ItemData& item);
  // The same, moving the record into the node's block: what the reader uses.
  PNode AddChild(PNode parent, ItemData&& item);
  // Like AddChild, but takes the item itself; the caller gives it up. The
  // record stays where it is, so a pointer to it kept from before stays valid.
  PNode AddChildOwned(PNode parent, ItemPtr item);
  // Unlinks node and appends it with its subtree as the last child of target;
  // either may belong to another tree. Count stays as it was on both sides.
  // The target must not lie inside the node's subtree.
  void MoveNode(PNode node, PNode target);
  // Frees node, its subtree and their items; Count drops by one per node.
  void DeleteNode(PNode node);

  int32_t GetCount() const { return Count; }

  // TreeShapeEdits() just after the last node added to, moved into or out
  // of, or freed from this tree (or at its making): a table over this tree's
  // nodes stays valid while it stays the same, whatever other trees do.
  uint64_t ShapeEdits() const;

  // Searches answer in tree order from the root's first child; the root is
  // never a result. FindByItem follows the item's owner link (as deep as the
  // node lies). Name searches walk the tree; a search repeated with no edit
  // in between builds a table of the names and answers from it (searches for
  // kind ikGroup, the recipes, a table of those names alone). Adding,
  // moving and freeing nodes (whichever tree's operation does it) keep the
  // tables of the trees they touch; a record assigned retires its own tree's
  // table, and a name changed in place (NoteTreeEdit) every table.
  PNode FindByItem(const ItemData* item) const;
  // Records of this tree were assigned without telling it, by a caller that
  // knows the tree: NoteRecordEdit of one of its nodes, without looking the
  // tree up.
  void NoteRecordsEdited();
  PNode FindByName(std::string_view name) const { return FindByNameKind(name, 0); }
  // kind 0 matches any kind; names compare under name equality.
  PNode FindByNameKind(std::string_view name, TItemKind kind) const;

  TFileVersion Version;
  PNode Root = nullptr;
  int32_t Count = 1;

 private:
  struct NameTable;
  // The table that answers a search for kind (0: any kind), built if need
  // be; null when the search should walk the tree instead.
  NameTable* CurrentNames(TItemKind kind) const;
  // The tables that are current; the tree's own adds and deletes keep them so.
  static constexpr int kNameTables = 2;
  std::array<NameTable*, kNameTables> TrackedNames() const;
  // A record of this tree was assigned: no table is current any more.
  void RetireNames() const;
  // Links a new node as the last child of parent and counts it: the tail of
  // every AddChild.
  PNode Append(PNode parent, PNode node);
  // The tree whose root is the topmost ancestor of node: this one or another
  // live tree; null when there is none or the node lies too deep to look.
  TTreeAO* TreeOf(PNode node) const;
  // Counts a shape edit of tree; of trees unknown (null): every table and
  // every tree's ShapeEdits() is then behind.
  static void Reshaped(TTreeAO* tree);
  // The live tree whose root is the topmost ancestor of node, not too deep.
  static TTreeAO* Owning(PNode node);
  friend void NoteRecordEdit(NodeData* node);
  uint64_t shapeEdits_ = 0;
  // Of every node, and of the folders and recipes (ikFolder, ikGroup) alone.
  // Built when first needed; valid while UntrackedNameEdits() equals its
  // stamp.
  mutable std::array<std::unique_ptr<NameTable>, kNameTables> names_;
  // UntrackedNameEdits() at the last name search that walked the tree.
  mutable uint64_t walkedAt_ = UINT64_MAX;

  static void Unlink(PNode node);
  static void AppendChild(PNode parent, PNode node);
};

// Number of nodes in the subtree of node, node included. Iterative.
int64_t SubtreeSize(PNode node);

// A copy of the whole tree: every node with its item, Mark and place, the
// version and the count. The copy shares nothing with the original.
std::unique_ptr<TTreeAO> CopyTree(const TTreeAO& tree);
