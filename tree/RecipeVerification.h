// The recipe verification: every ingredient line of the merged cookbook must
// stand for an item of the pantry that will be saved. Lines with an identical
// new pantry item are in order; lines for which the new pantry has a
// corresponding item (same name, or same values and text) are brought up to
// date; the rest are collected in MissingTree, one entry per missing name with
// the recipes that use it.
#pragma once

#include <memory>

#include "data/ResourceState.h"

class BestMatchIndex;

// Rebuilds state.MissingTree from OldBook and NewPantry (both must exist).
// linesUpdated tells whether any line was brought up to date; the result
// whether MissingTree exists afterwards.
bool VerifyRecipes(ResourceState& state, bool& linesUpdated);
// The same; keepMatcher receives the index of NewPantry that the verification
// made (null when it returned before making one), for a caller that resolves
// entries at once, before NewPantry changes (AutoResolveSLOBook).
bool VerifyRecipes(ResourceState& state, bool& linesUpdated,
                   std::unique_ptr<BestMatchIndex>* keepMatcher);

// The node listed for a missing line: the recipe that lies directly in a
// folder and holds the line, at any depth. A line with no folder above it is
// listed under the node that holds it directly below the root.
PNode RecipeOfLine(const TTreeAO& book, PNode line);
