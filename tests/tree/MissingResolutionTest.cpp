// The tree side of stage 3: automatic resolution and the save that drops the
// recipes of ingredients still missing.
#include "tree/MissingResolution.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "tree/BestMatchIndex.h"
#include "tree/RecipeVerification.h"

using treetext::Book;
using treetext::C;
using treetext::Outline;
using treetext::Pantry;

namespace {

class MissingResolutionTest : public ::testing::Test {
 protected:
  bool Verify() {
    bool updated = false;
    return VerifyRecipes(state, updated);
  }

  testenv::MemEnv env;
  ResourceState state{env};
};

TEST_F(MissingResolutionTest, NamesWithoutWordsAreResolvedByTheNewIngredientOfThatName) {
  // "..." has no word, so the verification cannot match it by name.
  state.NewPantry = Pantry("G Różne\n  I ... | p=1\n");
  state.OldBook = Book("F F\n  G Przepis | a=10\n    I ... | a=10 p=2\n");
  ASSERT_TRUE(Verify());
  std::vector<PNode> resolved;
  EXPECT_TRUE(AutoResolveSLOBook(state, &resolved));
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0]->Mark, 2u);
  EXPECT_EQ(state.OldBook->FindByName("...")->Item->Protein, 1);
  EXPECT_DOUBLE_EQ(state.OldBook->FindByName(C("Przepis"))->Item->Protein, 1);
  EXPECT_TRUE(state.PrzepisyDirty);
  EXPECT_FALSE(RemoveRecipesOfMissing(state));  // resolved entries cost nothing
}

TEST_F(MissingResolutionTest, PartialOrNoResolutionAnswersFalse) {
  state.NewPantry = Pantry("G Różne\n  I ... | p=1\n", "G Z\n  S -\n");
  state.OldBook = Book(
      "F F\n"
      "  G A | a=10\n"
      "    I ... | a=10 p=2\n"
      "  G B | a=10\n"
      "    I Szafran | a=1\n"
      "    S - | a=1 p=5\n");
  ASSERT_TRUE(Verify());
  std::vector<PNode> resolved;
  EXPECT_FALSE(AutoResolveSLOBook(state, &resolved));  // Szafran is left; "-" is a stock
  EXPECT_EQ(resolved.size(), 1u);

  state.NewPantry = Pantry("G Różne\n");
  ASSERT_TRUE(Verify());
  resolved.clear();
  EXPECT_FALSE(AutoResolveSLOBook(state, &resolved));
  EXPECT_TRUE(resolved.empty());
}

// The verification's index of the pantry's names finds for each entry what
// the walk over the pantry finds: the first ingredient of that name in tree
// order, never a stock or label of it, and nothing for a name no ingredient has.
TEST(MissingResolutionIndexTest, TheVerificationsIndexResolvesAsTheWalkDoes) {
  testenv::MemEnv env;
  ResourceState walked(env), indexed(env);
  std::unique_ptr<BestMatchIndex> index;
  for (ResourceState* state : {&walked, &indexed}) {
    state->NewPantry = Pantry("G Różne\n  I - | p=4\n  I ... | p=1\n  I ... | p=3\n",
                              "G Z\n  S .. | p=6\n", "G E\n  L ( ) | p=2\n");
    state->OldBook = Book(
        "F F\n"
        "  G A | a=10\n"
        "    I ... | a=10 p=2\n"
        "    I -- | a=5\n"
        "  G B | a=10\n"
        "    I .. | a=1 p=5\n"
        "    L ( ) | a=1\n"
        "    I - | a=2\n");
    bool updated = false;
    ASSERT_TRUE(VerifyRecipes(*state, updated, state == &indexed ? &index : nullptr));
  }
  ASSERT_NE(index, nullptr);
  std::vector<PNode> want, got;
  const bool allWant = AutoResolveSLOBook(walked, &want);
  EXPECT_EQ(AutoResolveSLOBook(indexed, &got, index.get()), allWant);
  ASSERT_EQ(got.size(), want.size());
  ASSERT_EQ(want.size(), 2u);  // "..." and "-"
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ(got[i]->Item->Name, want[i]->Item->Name);
  EXPECT_EQ(Outline(*indexed.MissingTree), Outline(*walked.MissingTree));
  EXPECT_EQ(Outline(*indexed.OldBook), Outline(*walked.OldBook));
  EXPECT_EQ(indexed.OldBook->FindByName("...")->Item->Protein, 1);
}

TEST_F(MissingResolutionTest, SavingDropsOnlyTheRecipesOfUnresolvedEntries) {
  // Two new recipes whose totals were never computed look alike in kind,
  // values and text; only the one that uses the missing ingredient may go.
  state.NewPantry = Pantry("G Przyprawy\n  I Sól\n");
  state.OldBook = Book(
      "F Nowe\n"
      "  G Placki | a=100\n"
      "    I Szafran | a=1 p=3\n"
      "  G Naleśniki | a=100\n"
      "    I Sól | a=1\n"
      "F Inne\n"
      "  G Zupa z szafranem | a=100\n"
      "    G Wywar | a=10\n"
      "      I Szafran | a=1 p=3\n"
      "F Puste od zawsze\n");
  ASSERT_TRUE(Verify());
  ASSERT_EQ(Outline(*state.MissingTree),
            "I Szafran\n"
            "  G Placki\n"
            "  G Zupa z szafranem\n");

  std::vector<std::string> removed;
  EXPECT_TRUE(RemoveRecipesOfMissing(state, &removed));
  EXPECT_TRUE(state.PrzepisyDirty);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0], C("Placki"));
  EXPECT_EQ(removed[1], C("Zupa z szafranem"));
  // The folder this emptied goes; one that was empty before stays.
  EXPECT_EQ(Outline(*state.OldBook),
            "F Nowe\n"
            "  G Naleśniki\n"
            "    I Sól\n"
            "F Puste od zawsze\n");
}

TEST_F(MissingResolutionTest, LookAlikeRecipesOfAnotherNameStay) {
  state.OldBook = Book(
      "F Nowe\n"
      "  G Placki | a=100\n"
      "  G Naleśniki | a=100\n");
  state.MissingTree = Book("I Szafran\n  G Placki | a=100\n");
  EXPECT_TRUE(RemoveRecipesOfMissing(state));
  EXPECT_EQ(Outline(*state.OldBook), "F Nowe\n  G Naleśniki\n");
}

}  // namespace
