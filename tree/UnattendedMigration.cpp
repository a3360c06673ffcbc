#include "tree/UnattendedMigration.h"

#include "tree/BestMatchIndex.h"
#include "tree/CookbookMigration.h"
#include "tree/MissingResolution.h"
#include "tree/PantryMigration.h"
#include "tree/RecipeVerification.h"
#include "tree/ResourceVersions.h"

namespace {

// Names of the nodes two or three levels below the root, in tree order: the
// pending rows of stages 1 and 2.
std::vector<std::string> NamesAtLevel(const TTreeAO* tree, int level) {
  std::vector<std::string> names;
  if (!tree || !tree->Root) return names;
  for (PNode a = tree->Root->FirstChild; a; a = a->Next)
    for (PNode b = a->FirstChild; b; b = b->Next) {
      if (level == 2) {
        names.push_back(b->Item->Name);
        continue;
      }
      for (PNode c = b->FirstChild; c; c = c->Next)
        names.push_back(c->Item->Name);
    }
  return names;
}

}  // namespace

MigrationOutcome RunUnattendedMigration(ResourceState& state, const MigrationOptions& options) {
  MigrationOutcome out;
  out.unreadable = UnreadableFoundFiles(state);
  out.compatible = CheckResourceVersions(state);
  if (!out.compatible) return out;

  if (options.keepPantry && state.OldPantry) {
    out.pantryChanged = MigratePantry(state, &out.log);
    MarkDirtyByKind(state, out.pantryChanged);
    out.stage1Pending = NamesAtLevel(state.OldPantry.get(), 3);
  }

  if (!state.OldBook) {
    // Without the user's cookbook the new one is taken whole.
    state.OldBook = std::move(state.NewBook);
  } else {
    MigrateCookbook(state, &out.log);
    out.stage2Pending = NamesAtLevel(state.NewBook.get(), 2);
  }

  // The index of the new pantry's names made by the verification serves the
  // resolution, as nothing changes the pantry in between.
  std::unique_ptr<BestMatchIndex> pantryNames;
  if (!VerifyRecipes(state, out.linesUpdated, &pantryNames)) return out;
  std::vector<PNode> resolved;
  const bool allResolved = AutoResolveSLOBook(state, &resolved, pantryNames.get());
  for (PNode e : resolved)
    out.autoResolved.push_back(e->Item->Name);
  if (allResolved) return out;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    MissingEntry entry{e->Item->Name, {}};
    for (PNode r = e->FirstChild; r; r = r->Next)
      entry.recipes.push_back(r->Item->Name);
    out.missing.push_back(std::move(entry));
  }
  RemoveRecipesOfMissing(state, &out.removedRecipes);
  return out;
}
