// The record of every datum of the data files: pantry categories, ingredients,
// stock items, labels, cookbook folders, recipes, recipe lines, and the unnamed
// root and section nodes of every tree. Strings hold Windows-1250 bytes exactly
// as they stand in a data file.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

using TItemKind = uint8_t;

inline constexpr TItemKind ikFolder = 1;
inline constexpr TItemKind ikGroup = 2;
inline constexpr TItemKind ikIngredient = 4;
inline constexpr TItemKind ikStock = 8;
inline constexpr TItemKind ikLabel = 16;
inline constexpr TItemKind ikLeafMask = ikIngredient | ikStock | ikLabel;

// ShelfDays of an item without a shelf period.
inline constexpr uint16_t kNoShelfPeriod = 65535;

struct NodeData;

// Edits to any tree or record so far: every change of a tree's shape and every
// assignment of a whole record counts one. Look-up tables built over a tree
// stay valid while TreeEdits() stays the same; tables that hold nodes but
// not names need only TreeShapeEdits() to stay the same.
inline std::atomic<uint64_t> gTreeEdits{0};
inline std::atomic<uint64_t> gTreeShapeEdits{0};
// The edits no tree's table of names can follow: names changed in place,
// and edits whose tree cannot be told. Nodes added, moved or freed are
// entered into or struck from the tables of the trees they touch, and a
// record assigned retires only its own tree's table.
inline std::atomic<uint64_t> gUntrackedNameEdits{0};
inline uint64_t TreeEdits() {
  return gTreeEdits.load(std::memory_order_relaxed);
}
inline uint64_t TreeShapeEdits() {
  return gTreeShapeEdits.load(std::memory_order_relaxed);
}
inline uint64_t UntrackedNameEdits() {
  return gUntrackedNameEdits.load(std::memory_order_relaxed);
}
// For code that changes a name in a tree by assigning the Name field alone;
// assigning a whole record, and every TTreeAO operation, note themselves.
inline void NoteTreeEdit() {
  gTreeEdits.fetch_add(1, std::memory_order_relaxed);
  gUntrackedNameEdits.fetch_add(1, std::memory_order_relaxed);
}
// Nodes added, moved or freed (TTreeAO notes its own operations).
inline void NoteTreeShapeEdit(bool namesTracked) {
  gTreeShapeEdits.fetch_add(1, std::memory_order_relaxed);
  gTreeEdits.fetch_add(1, std::memory_order_relaxed);
  if (!namesTracked) gUntrackedNameEdits.fetch_add(1, std::memory_order_relaxed);
}

// A record that node holds was assigned, and its name may have changed: the
// name table of the node's tree is given up (every table, when the tree
// cannot be told). A record of no node is in no table.
void NoteRecordEdit(NodeData* node);

// The node that holds a record, set by the tree that takes it. A copy of a
// record belongs to no node, and assigning one record to another leaves the
// target where it is (and counts as an edit, since its name may change).
struct ItemOwner {
  NodeData* node = nullptr;
  ItemOwner() = default;
  ItemOwner(const ItemOwner&) noexcept {}
  ItemOwner& operator=(const ItemOwner&) noexcept {
    NoteRecordEdit(node);
    return *this;
  }
};

struct ItemData {
  TItemKind Kind = 0;
  bool Marked = false;
  bool AltImage = false;
  uint8_t Reserved1 = 1;
  uint8_t Reserved2[8] = {};
  std::string Name;
  double Amount = 0;
  double Carbohydrates = 0;
  double Protein = 0;
  double Fat = 0;
  double Cholesterol = 0;
  bool CholesterolExact = true;
  double Fibre = 0;
  bool FibreExact = true;
  double ExtraValue = 0;
  double Phe = 0;
  double Tyrosine = 0;
  bool TyrosineExact = true;
  double Energy = 0;
  double Date = 0;  // days since 30 December 1899; the fraction is the time of day
  uint16_t ShelfDays = 3;
  uint8_t Reserved3 = 0;
  std::string Text;
  ItemOwner Owner;  // never saved or compared
};

// Frees a record. A record that a tree built in the same block of memory as
// its node (TTreeAO::AddChild) is only destroyed here; the node's block goes
// with the node.
struct ItemDeleter {
  bool inNode = false;
  ItemDeleter() = default;
  explicit ItemDeleter(bool inNodeBlock) : inNode(inNodeBlock) {}
  // Takes over a std::unique_ptr<ItemData>.
  ItemDeleter(std::default_delete<ItemData>) {}
  void operator()(ItemData* item) const;
};

// Owning reference to a record. The caller of NewItem owns what it gets.
using ItemPtr = std::unique_ptr<ItemData, ItemDeleter>;

// A record with the given name (stored unchanged) and kind, every other field
// at its initial value.
ItemPtr NewItem(const std::string& name, TItemKind kind);

// Frees the record if set and clears the reference.
void DisposeItem(ItemPtr& item);

// Asks for every line of memory a record spans, for a comparison of its
// values a few steps later: they lie over most of it, and a record is not
// aligned to the lines.
inline void PrefetchRecord(const ItemData* item) {
  if (item == nullptr) return;
  const char* p = reinterpret_cast<const char*>(item);
  for (size_t offset = 0; offset < sizeof(ItemData); offset += 64)
    __builtin_prefetch(p + offset);
  __builtin_prefetch(p + sizeof(ItemData) - 1);
}

inline bool IsLeaf(const ItemData& item) {
  return (item.Kind & ikLeafMask) != 0;
}
