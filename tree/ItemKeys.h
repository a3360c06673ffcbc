// Hash keys for the indexes of the migration passes. Items that ItemsMatch
// have equal value hashes, and names equal under name equality have equal
// name hashes; unequal items may collide, so every index checks a hit with
// the real comparison before it answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/Cp1250.h"
#include "data/ItemData.h"

// Kind, the values ItemsMatch always compares (carbohydrates, protein, fat,
// phenylalanine, extra value, energy, each to four decimals) and the text.
uint64_t ValueHash(const ItemData& item);
// The same without the kind: items whose values are equal (ValuesEqual).
uint64_t KindlessValueHash(const ItemData& item);
// Kind and the upper-cased name.
uint64_t NameHash(std::string_view name, TItemKind kind);
// NameHash plus the amount to four decimals: recipes that RecipesMatch.
uint64_t RecipeHash(const ItemData& item);
// ValueHash and NameHash together: items of which one IsCopyOf the other.
uint64_t CopyHash(const ItemData& item);
// The same from the two hashes.
uint64_t CopyHash(uint64_t valueHash, uint64_t nameHash);

// Appends text with every byte upper-cased (cp1250::ToUpper) to out, eight
// bytes at a time. Two texts are equal under name equality exactly when
// their upper-cased forms are equal.
void AppendUpperCase(std::string& out, std::string_view text);

// Name equality (cp1250::NamesEqual), answered at once for the common case of
// identical bytes: the indexes check every hit with it.
inline bool SameName(std::string_view a, std::string_view b) {
  return a == b || cp1250::NamesEqual(a, b);
}
