// Small pieces the stage-3 handlers share: finding rows and recipe copies by
// name, leaving multiple selection, and keeping the recipe copies of the
// missing entries in step with the cookbook when its recipes change.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "data/TTreeAO.h"
#include "ui/ListView.h"

namespace stage3 {

// The first row whose item's name equals name (name equality); null when none.
ui::ListItem* FindRowByName(const ui::ListView& list, std::string_view name);

// The row an action works on: the focused row when it is selected, otherwise
// the first selected row; null when none is selected.
ui::ListItem* CurrentRow(const ui::ListView& list);

// Back to single selection, keeping only the current row selected. Returns it.
ui::ListItem* LeaveMultiSelect(ui::ListView& list);

// The recipe copy of a missing entry that is still missing (Mark other than
// 2), other than except, whose name equals name; null when no such entry
// lists a recipe of that name.
PNode StillMissingRecipe(const TTreeAO* missing, std::string_view name, PNode except = nullptr);

// Every recipe copy under the entries of missing, paired with the recipe of
// book (lying directly in a folder) that it is a copy of.
using RecipeLinks = std::vector<std::pair<PNode, PNode>>;
RecipeLinks LinkRecipeCopies(const TTreeAO* missing, const TTreeAO* book);
// After the linked recipes changed (new lines, recomputed values), their
// copies take their data again, so that they still name those recipes.
void RefreshRecipeCopies(const RecipeLinks& links);

}  // namespace stage3
