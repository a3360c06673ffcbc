// Comparisons of items that live in different trees: a recipe line is a copy of
// a pantry item with its own Amount, so items are recognised by their kind,
// values and text, and recipes by kind, name and amount. Also the searches
// built on them and the replacement of item copies across a tree.
#pragma once

#include <cmath>
#include <limits>

#include "data/ItemData.h"
#include "data/ResourceState.h"
#include "data/TTreeAO.h"

// A value multiplied by 10,000 and rounded to the nearest whole number, halves
// to even. Kept as a double so that no value, however large, overflows; -0
// becomes 0 and every NaN the same NaN, so the result can serve as a key.
inline double Rounded4(double value) {
  if (std::isnan(value)) return std::numeric_limits<double>::quiet_NaN();
  const double scaled = value * 10000.0;
  // Below 2^51, adding and taking away 1.5 * 2^52 leaves the whole number
  // nearest to scaled, rounded in the current mode as nearbyint rounds it
  // (halves to even by default), without a call into the maths library: the
  // value hashes and comparisons of the migration make millions of these.
  constexpr double kMagic = 6755399441055744.0;  // 1.5 * 2^52
  if (std::fabs(scaled) < 2251799813685248.0)    // 2^51
    return (scaled + kMagic) - kMagic + 0.0;
  return std::nearbyint(scaled) + 0.0;
}
// Equal to four decimals. Two NaNs are equal: a copy of an item with a broken
// value must still be recognised as that item's copy.
inline bool Equal4(double a, double b) {
  const double ra = Rounded4(a), rb = Rounded4(b);
  return ra == rb || (std::isnan(ra) && std::isnan(rb));
}

// Values to four decimals (cholesterol, fibre and tyrosine only where both
// items call them exact) and identical text. Names, kinds and amounts aside.
bool ValuesEqual(const ItemData& a, const ItemData& b);
// Same kind and ValuesEqual; names are not compared.
bool ItemsMatch(const ItemData& a, const ItemData& b);
// Same kind, equal names (name equality), amounts equal to four decimals and,
// when withText, identical text.
bool RecipesMatch(const ItemData& a, const ItemData& b, bool withText);

// First node in tree order, root excluded, whose item ItemsMatch item.
PNode FindEqual(const TTreeAO& tree, const ItemData& item);
// First node in tree order, root excluded, whose item RecipesMatch item.
PNode FindMatching(const TTreeAO& tree, const ItemData& item, bool withText);

// True when node may receive oldItem's replacement: ItemsMatch and, so that
// two unrelated items with equal values (salt and water, both all zero) are
// never confused, an equal name.
bool IsCopyOf(const ItemData& node, const ItemData& oldItem);

// Gives every node that IsCopyOf oldItem (as oldItem was on entry, also when it
// is itself an item of this tree) all fields of newItem except its own Amount,
// then recomputes the totals from the root. Whether any node changed.
bool ReplaceItem(TTreeAO& tree, const ItemData& oldItem, const ItemData& newItem);
// The same, and marks the cookbook for saving when tree is state.OldBook.
bool ReplaceItem(ResourceState& state, TTreeAO& tree, const ItemData& oldItem,
                 const ItemData& newItem);

// Copies every field of from into to except Amount, which keeps its value.
void TakeItemData(ItemData& to, const ItemData& from);
