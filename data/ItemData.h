// The record of every datum of the data files: pantry categories, ingredients,
// stock items, labels, cookbook folders, recipes, recipe lines, and the unnamed
// root and section nodes of every tree. Strings hold Windows-1250 bytes exactly
// as they stand in a data file.
#pragma once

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

inline bool IsLeaf(const ItemData& item) {
  return (item.Kind & ikLeafMask) != 0;
}
