#include "data/TTreeAO.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/Cp1250.h"
#include "data/NodeSlab.h"

namespace {

// A node copied from an item is one block: the node, then its item. Walks and
// lookups read the two together, and a large tree costs one allocation per
// node instead of two. Blocks come from the node slab, one after another, so
// a tree made in one go lies in memory in the order a walk visits it. Every
// node, with or without its item in the block, is freed by FreeNode.
constexpr size_t kItemOffset =
    (sizeof(NodeData) + alignof(ItemData) - 1) / alignof(ItemData) * alignof(ItemData);
static_assert(kItemOffset + sizeof(ItemData) <= nodeslab::kMaxBlock);

PNode NewNode() {
  const nodeslab::Block block = nodeslab::Carve(sizeof(NodeData));
  PNode node = new (block.at) NodeData;
  node->SlabOffset = block.offset;
  return node;
}

// item is a const ItemData& (copied) or an ItemData&& (moved).
template <class Item>
PNode NewNodeWithItem(Item&& item) {
  const nodeslab::Block block = nodeslab::Carve(kItemOffset + sizeof(ItemData));
  PNode node = new (block.at) NodeData;
  node->SlabOffset = block.offset;
  try {
    node->Item =
        ItemPtr(new (static_cast<char*>(block.at) + kItemOffset) ItemData(std::forward<Item>(item)),
                ItemDeleter(true));
  } catch (...) {
    node->~NodeData();
    nodeslab::Release(block.at, block.offset, kItemOffset + sizeof(ItemData));
    throw;
  }
  node->Item->Owner.node = node;
  return node;
}

// cp1250::ToLower as a table: building a name table folds every character
// of every name, and a call per character would cost more than the fold.
struct FoldTable {
  unsigned char lower[256];
  FoldTable() {
    for (int c = 0; c < 256; ++c)
      lower[c] = cp1250::ToLower(static_cast<unsigned char>(c));
  }
};
const FoldTable& Fold() {
  static const FoldTable table;
  return table;
}

// The hash of a name with letter case folded as name equality folds it.
uint64_t FoldedNameHash(std::string_view name) {
  const unsigned char* lower = Fold().lower;
  uint64_t h = 1469598103934665603ULL;
  for (char c : name)
    h = (h ^ lower[static_cast<unsigned char>(c)]) * 1099511628211ULL;
  return h;
}

void FreeNode(PNode node) {
  const uint32_t offset = node->SlabOffset;
  const size_t size = node->Item && node->Item.get_deleter().inNode ? kItemOffset + sizeof(ItemData)
                                                                    : sizeof(NodeData);
  node->~NodeData();  // destroys an item in the block, frees any other
  nodeslab::Release(node, offset, size);
}

// Every live tree under its root node, so that an operation of one tree on
// another tree's nodes (a move between two trees above all) keeps that
// tree's table. Never destroyed: a tree may outlive static destruction.
std::mutex gTreesLock;
std::unordered_map<const NodeData*, TTreeAO*>& Trees() {
  static auto* trees = new std::unordered_map<const NodeData*, TTreeAO*>;
  return *trees;
}

// How far an edit climbs to learn the tree of a node. The data files' trees
// are a few levels deep; for a node deeper than this the tree is not
// sought, and the edit counts against every tree.
constexpr int kClimb = 32;

// TreeShapeEdits() at the last shape edit no tree could be named for.
std::atomic<uint64_t> gUnattributedShapeEdits{0};

}  // namespace

// Every node below the root, in tree order, chained per name hash.
struct TTreeAO::NameTable {
  struct Entry {
    uint64_t hash;
    PNode node;
    uint32_t next;
    // Entered after another node of the same name hash: its place in tree
    // order among them is not known.
    bool unplaced;
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  // The kinds of the nodes it holds, as bits; 0 for every node.
  TItemKind only = 0;
  uint64_t builtAt = 0;         // UntrackedNameEdits() then
  size_t live = 0;              // entries in the chains
  size_t unplaced = 0;          // unplaced entries in the chains
  std::vector<uint32_t> heads;  // per bucket: its first entry
  std::vector<Entry> entries;   // in tree order up to the last Build

  explicit NameTable(TItemKind kind) : only(kind) {}

  bool Holds(PNode node) const { return only == 0 || (node->Item->Kind & only) != 0; }

  void Build(const TTreeAO& tree) {
    builtAt = UntrackedNameEdits();
    entries.clear();
    if (only == 0) entries.reserve(size_t(tree.Count > 1 ? tree.Count - 1 : 0));
    for (PNode n = tree.Root->FirstChild; n; n = tree.GetNext(n))
      if (Holds(n)) entries.push_back({FoldedNameHash(n->Item->Name), n, kNone, false});
    heads.assign(std::bit_ceil(std::max<size_t>(entries.size() * 2, 16)), kNone);
    // From the last entry back, each put at its chain's head: the chains end
    // up in tree order.
    for (size_t i = entries.size(); i-- > 0;) {
      uint32_t& head = heads[Bucket(entries[i].hash)];
      entries[i].next = head;
      head = uint32_t(i);
    }
    live = entries.size();
    unplaced = 0;
  }

  // Enters a node added to the tree, at its chain's head. The entries of one
  // name hash that are not unplaced stay in tree order among themselves: a
  // node that joins others of its hash is marked unplaced, and a search that
  // finds it among several answers builds the table again. Gives up (false)
  // only when the table grows too full.
  bool Add(PNode node) {
    if (!Holds(node)) return true;
    const uint64_t hash = FoldedNameHash(node->Item->Name);
    if ((live + 1) * 2 > heads.size()) return false;
    uint32_t& head = heads[Bucket(hash)];
    bool joins = false;
    for (uint32_t i = head; i != kNone && !joins; i = entries[i].next)
      joins = entries[i].hash == hash;
    entries.push_back({hash, node, head, joins});
    head = uint32_t(entries.size() - 1);
    ++live;
    unplaced += joins;
    return true;
  }

  // Strikes out a node about to be freed; its slot stays unused.
  void Remove(PNode node) {
    if (!Holds(node)) return;
    uint32_t* link = &heads[Bucket(FoldedNameHash(node->Item->Name))];
    while (*link != kNone && entries[*link].node != node)
      link = &entries[*link].next;
    if (*link == kNone) return;
    unplaced -= entries[*link].unplaced;
    *link = entries[*link].next;
    --live;
  }

  // The first node in tree order of that name and kind, with found true; or
  // found false when the answer lies among unplaced entries and only a
  // build of the table can tell it.
  PNode Find(std::string_view name, TItemKind kind, bool& found) const {
    const uint64_t hash = FoldedNameHash(name);
    PNode firstPlaced = nullptr, onlyUnplaced = nullptr;
    int matches = 0;
    found = true;
    for (uint32_t i = heads[Bucket(hash)]; i != kNone; i = entries[i].next) {
      const Entry& e = entries[i];
      if (e.hash != hash || (kind != 0 && e.node->Item->Kind != kind) ||
          !cp1250::NamesEqual(e.node->Item->Name, name))
        continue;
      // Without unplaced entries the chain is in tree order.
      if (unplaced == 0) return e.node;
      ++matches;
      if (e.unplaced) {
        if (onlyUnplaced != nullptr || matches > 1) {
          found = false;
          return nullptr;
        }
        onlyUnplaced = e.node;
      } else {
        if (onlyUnplaced != nullptr) {
          found = false;
          return nullptr;
        }
        if (firstPlaced == nullptr) firstPlaced = e.node;
      }
    }
    return onlyUnplaced != nullptr ? onlyUnplaced : firstPlaced;
  }
  size_t Bucket(uint64_t hash) const {
    return size_t(hash * 0x9e3779b97f4a7c15ULL >> 32) & (heads.size() - 1);
  }
};

TTreeAO::TTreeAO(ItemPtr rootItem) {
  Root = NewNode();
  Root->Item = std::move(rootItem);
  if (!Root->Item) Root->Item = NewItem("", ikGroup);
  Root->Item->Owner.node = Root;
  {
    std::lock_guard lock(gTreesLock);
    Trees()[Root] = this;
  }
  // A tree made where another was freed differs from it in ShapeEdits().
  shapeEdits_ = gTreeShapeEdits.fetch_add(1, std::memory_order_relaxed) + 1;
}

TTreeAO::~TTreeAO() {
  if (Root) DeleteNode(Root);
}

static PNode NthChild(PNode parent, int n) {
  if (!parent) return nullptr;
  PNode c = parent->FirstChild;
  for (int i = 0; c && i < n; ++i)
    c = c->Next;
  return c;
}

PNode TTreeAO::GetSkladniki() const {
  return NthChild(Root, 0);
}
PNode TTreeAO::GetZapasy() const {
  return NthChild(Root, 1);
}
PNode TTreeAO::GetEtykiety() const {
  return NthChild(Root, 2);
}
PNode TTreeAO::GetSkladnikiFirst() const {
  return NthChild(GetSkladniki(), 0);
}
PNode TTreeAO::GetZapasyFirst() const {
  return NthChild(GetZapasy(), 0);
}
PNode TTreeAO::GetEtykietyFirst() const {
  return NthChild(GetEtykiety(), 0);
}

PNode TTreeAO::GetFirstChild(PNode node) const {
  return node ? node->FirstChild : Root;
}

PNode TTreeAO::GetNext(PNode node) const {
  if (!node) return nullptr;
  if (node->FirstChild) return node->FirstChild;
  while (node) {
    if (node->Next) return node->Next;
    node = node->Parent;
    if (node == Root) return nullptr;
  }
  return nullptr;
}

void TTreeAO::Unlink(PNode node) {
  if (node->Prev) {
    node->Prev->Next = node->Next;
  } else if (node->Parent) {
    node->Parent->FirstChild = node->Next;
  }
  if (node->Next) {
    node->Next->Prev = node->Prev;
  } else if (node->Parent) {
    node->Parent->LastChild = node->Prev;
  }
  node->Next = node->Prev = nullptr;
  node->Parent = nullptr;
}

void TTreeAO::AppendChild(PNode parent, PNode node) {
  node->Parent = parent;
  node->Next = nullptr;
  node->Prev = parent->LastChild;
  if (parent->LastChild) {
    parent->LastChild->Next = node;
  } else {
    parent->FirstChild = node;
  }
  parent->LastChild = node;
}

PNode TTreeAO::AddChild(PNode parent, const ItemData& item) {
  return parent ? Append(parent, NewNodeWithItem(item)) : nullptr;
}

PNode TTreeAO::AddChild(PNode parent, ItemData&& item) {
  return parent ? Append(parent, NewNodeWithItem(std::move(item))) : nullptr;
}

PNode TTreeAO::AddChildOwned(PNode parent, ItemPtr item) {
  if (!parent || !item) return nullptr;
  PNode node = NewNode();
  node->Item = std::move(item);
  node->Item->Owner.node = node;
  return Append(parent, node);
}

namespace {

// The topmost ancestor of node; null when it lies deeper than kClimb.
PNode Top(PNode node) {
  for (int k = 0; node->Parent != nullptr; ++k) {
    if (k == kClimb) return nullptr;
    node = node->Parent;
  }
  return node;
}

}  // namespace

TTreeAO* TTreeAO::Owning(PNode node) {
  const PNode top = Top(node);
  if (top == nullptr) return nullptr;
  std::lock_guard lock(gTreesLock);
  auto found = Trees().find(top);
  return found == Trees().end() ? nullptr : found->second;
}

TTreeAO* TTreeAO::TreeOf(PNode node) const {
  // Most edits are a tree's own: no look-up then.
  return Top(node) == Root ? const_cast<TTreeAO*>(this) : Owning(node);
}

void NoteRecordEdit(NodeData* node) {
  if (node == nullptr) {
    gTreeEdits.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  TTreeAO* tree = TTreeAO::Owning(node);
  if (tree == nullptr) {
    NoteTreeEdit();
    return;
  }
  gTreeEdits.fetch_add(1, std::memory_order_relaxed);
  tree->RetireNames();
}

void TTreeAO::NoteRecordsEdited() {
  gTreeEdits.fetch_add(1, std::memory_order_relaxed);
  RetireNames();
}

void TTreeAO::RetireNames() const {
  for (const auto& table : names_)
    if (table) table->builtAt = UINT64_MAX;
  // The next search walks again before a table is built anew.
  walkedAt_ = UINT64_MAX;
}

void TTreeAO::Reshaped(TTreeAO* tree) {
  NoteTreeShapeEdit(tree != nullptr);
  if (tree != nullptr) {
    tree->shapeEdits_ = TreeShapeEdits();
  } else {
    gUnattributedShapeEdits.store(TreeShapeEdits(), std::memory_order_relaxed);
  }
}

uint64_t TTreeAO::ShapeEdits() const {
  return std::max(shapeEdits_, gUnattributedShapeEdits.load(std::memory_order_relaxed));
}

PNode TTreeAO::Append(PNode parent, PNode node) {
  AppendChild(parent, node);
  ++Count;
  TTreeAO* tree = TreeOf(node);
  if (tree != nullptr)
    for (NameTable* table : tree->TrackedNames())
      if (table != nullptr && !table->Add(node)) table->builtAt = UINT64_MAX;
  Reshaped(tree);
  return node;
}

void TTreeAO::MoveNode(PNode node, PNode target) {
  if (!node || !target || node == target) return;
  TTreeAO* from = TreeOf(node);
  TTreeAO* to = TreeOf(target);
  if (from != nullptr)
    for (NameTable* table : from->TrackedNames())
      if (table != nullptr) ForSubtree(node, [&](PNode n) { table->Remove(n); });
  Unlink(node);
  AppendChild(target, node);
  if (to != nullptr)
    for (NameTable* table : to->TrackedNames()) {
      if (table == nullptr) continue;
      bool tracked = true;
      ForSubtree(node, [&](PNode n) { tracked = tracked && table->Add(n); });
      if (!tracked) table->builtAt = UINT64_MAX;
    }
  if (from == nullptr || to == nullptr) {
    Reshaped(nullptr);  // a tree left unnamed: every table is given up
    return;
  }
  Reshaped(from);
  if (to != from) Reshaped(to);
}

void TTreeAO::DeleteNode(PNode node) {
  if (!node) return;
  if (node == Root) {
    {
      std::lock_guard lock(gTreesLock);
      Trees().erase(Root);
    }
    Root = nullptr;
    for (auto& table : names_)
      table.reset();
  }
  // A node of a tree that cannot be named would leave that tree's table
  // pointing at freed nodes: every table is given up then.
  TTreeAO* tree = Root == nullptr ? this : TreeOf(node);
  const std::array<NameTable*, kNameTables> tables =
      tree != nullptr ? tree->TrackedNames() : std::array<NameTable*, kNameTables>{};
  Reshaped(tree);
  Unlink(node);
  // Free the subtree bottom-up without recursion: descend to a leaf, free it,
  // and continue with what became the first child of its parent.
  PNode cur = node;
  while (cur) {
    if (cur->FirstChild) {
      cur = cur->FirstChild;
      continue;
    }
    PNode parent = cur == node ? nullptr : cur->Parent;
    if (parent) {
      parent->FirstChild = cur->Next;
      if (cur->Next) {
        cur->Next->Prev = nullptr;
      } else {
        parent->LastChild = nullptr;
      }
    }
    for (NameTable* table : tables)
      if (table != nullptr) table->Remove(cur);
    FreeNode(cur);
    --Count;
    cur = parent;
  }
}

PNode TTreeAO::FindByItem(const ItemData* item) const {
  if (!item || !Root) return nullptr;
  const PNode n = item->Owner.node;
  if (!n || n == Root || n->Item.get() != item) return nullptr;
  PNode top = n;
  while (top->Parent)
    top = top->Parent;
  return top == Root ? n : nullptr;
}

std::array<TTreeAO::NameTable*, TTreeAO::kNameTables> TTreeAO::TrackedNames() const {
  std::array<NameTable*, kNameTables> tracked{};
  const uint64_t now = UntrackedNameEdits();
  for (int k = 0; k < kNameTables; ++k)
    if (names_[k] && names_[k]->builtAt == now) tracked[k] = names_[k].get();
  return tracked;
}

TTreeAO::NameTable* TTreeAO::CurrentNames(TItemKind kind) const {
  const uint64_t now = UntrackedNameEdits();
  auto& every = names_[0];
  auto& recipes = names_[1];
  if (every && every->builtAt == now) return every.get();
  const bool grouping = kind == ikGroup || kind == ikFolder;
  if (grouping && recipes && recipes->builtAt == now) return recipes.get();
  // The first search after an edit walks: a caller that edits between any
  // two searches would otherwise pay for a table each time.
  if (walkedAt_ != now) {
    walkedAt_ = now;
    return nullptr;
  }
  // The folders, recipes and sub-recipes are a few of a cookbook's nodes:
  // searches for them get a table of their own, which costs little more than
  // a walk.
  auto& table = grouping ? recipes : every;
  if (!table) table = std::make_unique<NameTable>(grouping ? TItemKind(ikGroup | ikFolder) : 0);
  table->Build(*this);
  return table.get();
}

PNode TTreeAO::FindByNameKind(std::string_view name, TItemKind kind) const {
  if (!Root) return nullptr;
  if (NameTable* table = CurrentNames(kind)) {
    bool found = false;
    const PNode n = table->Find(name, kind, found);
    if (found) return n;
    // The nodes of that name were entered in an order the table cannot
    // tell: build it again, in tree order.
    table->Build(*this);
    return table->Find(name, kind, found);
  }
  // Each node's record lies past the node in its block, often on the next
  // line of memory: a second walker a few nodes ahead asks for the records,
  // so that their waits overlap instead of following the node's.
  constexpr int kAhead = 6;
  PNode ahead = Root->FirstChild;
  for (int i = 0; i < kAhead && ahead; ++i, ahead = GetNext(ahead))
    __builtin_prefetch(ahead->Item.get());
  for (PNode n = Root->FirstChild; n; n = GetNext(n)) {
    if (ahead) {
      __builtin_prefetch(ahead->Item.get());
      ahead = GetNext(ahead);
    }
    if ((kind == 0 || n->Item->Kind == kind) && cp1250::NamesEqual(n->Item->Name, name)) return n;
  }
  return nullptr;
}

int64_t SubtreeSize(PNode node) {
  if (!node) return 0;
  int64_t count = 0;
  PNode n = node;
  while (n) {
    ++count;
    if (n->FirstChild) {
      n = n->FirstChild;
      continue;
    }
    while (n && n != node && !n->Next)
      n = n->Parent;
    if (!n || n == node) break;
    n = n->Next;
  }
  return count;
}

std::unique_ptr<TTreeAO> CopyTree(const TTreeAO& tree) {
  auto copy = std::make_unique<TTreeAO>(std::make_unique<ItemData>(*tree.Root->Item));
  copy->Version = tree.Version;
  copy->Root->Mark = tree.Root->Mark;
  // Pre-order walk of the original, with the copy's node for the current
  // original node carried along.
  PNode from = tree.Root->FirstChild;
  PNode parentCopy = copy->Root;
  while (from) {
    PNode made = copy->AddChild(parentCopy, *from->Item);
    made->Mark = from->Mark;
    if (from->FirstChild) {
      from = from->FirstChild;
      parentCopy = made;
      continue;
    }
    while (from && !from->Next) {
      from = from->Parent;
      if (from == tree.Root) from = nullptr;
      if (from) parentCopy = parentCopy->Parent;
    }
    if (from) from = from->Next;
  }
  copy->Count = tree.Count;
  return copy;
}
