// The tree side of stage 3: the missing ingredients the new pantry can resolve
// by itself, and what saving the stage does to the cookbook when ingredients
// are still missing. The window keeps its list rows in step with the entries
// these functions report.
#pragma once

#include <string>
#include <vector>

#include "data/ResourceState.h"

class BestMatchIndex;

// Every ingredient entry of MissingTree for which NewPantry has an ingredient
// of the same name is resolved: the cookbook lines that are copies of the
// entry take that ingredient's data and name, and the entry gets Mark 2.
// resolved receives the entries resolved now, in MissingTree order. True when
// at least one entry was resolved and every entry now has Mark 2.
bool AutoResolveSLOBook(ResourceState& state, std::vector<PNode>* resolved = nullptr);
// The same with an index of NewPantry as it is now (VerifyRecipes leaves one),
// which finds the names without a walk over the pantry; null: none.
bool AutoResolveSLOBook(ResourceState& state, std::vector<PNode>* resolved,
                        BestMatchIndex* pantryNames);

// Saving with ingredients still missing: every recipe lying directly in a
// folder of OldBook that is a recipe of an unresolved entry (same kind, values,
// text and name as the copy under the entry) leaves the cookbook with its
// parts, and folders this emptied leave with it. removed receives the names of
// the removed recipes in tree order. Whether anything was removed.
bool RemoveRecipesOfMissing(ResourceState& state, std::vector<std::string>* removed = nullptr);
// The same for a caller that has the cookbook indexed by name: recipes holds,
// in tree order, every node lying directly in a folder of OldBook whose name
// equals that of a recipe copy under an unresolved entry (others may be
// among them, and are kept), so that no walk over the cookbook is needed.
bool RemoveRecipesOfMissing(ResourceState& state, const std::vector<PNode>& recipes,
                            std::vector<std::string>* removed = nullptr);
