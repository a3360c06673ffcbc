// Scenarios of the recipe verification on small trees.
#include "tree/RecipeVerification.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"

using treetext::Book;
using treetext::C;
using treetext::Outline;
using treetext::Pantry;

namespace {

class RecipeVerificationTest : public ::testing::Test {
 protected:
  bool Run() { return VerifyRecipes(state, updated); }

  testenv::MemEnv env;
  ResourceState state{env};
  bool updated = true;
};

TEST_F(RecipeVerificationTest, LinesFindTheirItemsOrAreListedAsMissing) {
  state.NewPantry = Pantry(
      "G Nabiał\n"
      "  I Mleko 2% | p=3.4 phe=170\n"
      "  I Ser biały | p=18 t=chudy\n"
      "  S Masło | f=82\n");
  state.OldBook = Book(
      "F Śniadania\n"
      "  G Twarożek | a=200\n"
      "    I Mój ser | a=150 p=18 t=chudy\n"           // identical under another name: in order
      "    I mleko 2% | a=50 p=3.0 phe=150\n"          // same name: brought up to date
      "    I Ser biały tłusty | a=10 p=18 t=tłusty\n"  // best match differs: missing
      "  G Kanapka | a=100\n"
      "    I Chleb | a=60 p=8\n"
      "    G Pasta | a=40\n"
      "      I Chleb | a=20 p=9\n"  // a sub-recipe's line lists the recipe
      "      S masło | a=20 f=80\n");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(updated);
  EXPECT_TRUE(state.PrzepisyDirty);

  const ItemData& milk = *state.OldBook->FindByName(C("Mleko 2%"))->Item;
  EXPECT_EQ(milk.Name, C("Mleko 2%"));
  EXPECT_EQ(milk.Amount, 50);
  EXPECT_EQ(milk.Phe, 170);
  EXPECT_EQ(state.OldBook->FindByName(C("Mój ser"))->Item->Name, C("Mój ser"));
  EXPECT_EQ(state.OldBook->FindByName(C("Masło"))->Item->Fat, 82);
  // Totals follow the updated lines: Pasta = 20 g of p 9 + 20 g of butter.
  EXPECT_DOUBLE_EQ(state.OldBook->FindByName(C("Pasta"))->Item->Fat, 41);

  // One entry per name, in the order met; the first line's copy at 100 g.
  EXPECT_EQ(Outline(*state.MissingTree),
            "I Ser biały tłusty\n"
            "  G Twarożek\n"
            "I Chleb\n"
            "  G Kanapka\n"
            "  G Kanapka\n");
  const ItemData& chleb = *state.MissingTree->GetRoot()->FirstChild->Next->Item;
  EXPECT_EQ(chleb.Amount, 100);
  EXPECT_EQ(chleb.Protein, 8);
}

// Repeated lines are decided once; a line that differs from an earlier one
// only in a value or flag that counts, or in the letter case of its name, is
// still decided on its own.
TEST_F(RecipeVerificationTest, RepeatedLinesAreDecidedAlikeAndOnlyTheyAre) {
  state.NewPantry = Pantry("G A\n  I Sól | chol=5\n  I Cukier | e=400\n");
  state.OldBook = Book(
      "F Zupy\n"
      "  G R1 | a=10\n"
      "    I Sól | a=1 chol=5\n"        // in order
      "    I Sól | a=4 chol=7 chol?\n"  // in order: an inexact value does not count
      "    I Sól | a=2 chol=7\n"        // brought up to date
      "    I Sól | a=3 chol=7\n"        // the same again
      "    I Pieprz | a=1 p=1\n"        // missing
      "  G R2 | a=10\n"
      "    I PIEPRZ | a=1 p=1\n"  // missing, under the same entry
      "    I Pieprz | a=5 p=1\n");
  EXPECT_TRUE(Run());
  EXPECT_TRUE(updated);
  std::vector<double> cholesterol;
  for (PNode l = state.OldBook->FindByName("R1")->FirstChild; l; l = l->Next)
    if (l->Item->Name == C("Sól")) cholesterol.push_back(l->Item->Cholesterol);
  EXPECT_EQ(cholesterol, (std::vector<double>{5, 7, 5, 5}));
  EXPECT_EQ(Outline(*state.MissingTree),
            "I Pieprz\n"
            "  G R1\n"
            "  G R2\n"
            "  G R2\n");
}

TEST_F(RecipeVerificationTest, EverythingInOrderGivesNoMissingTree) {
  state.NewPantry = Pantry("G A\n  I Sól\n");
  state.OldBook = Book("F Zupy\n  G Rosół | a=5\n    I Sól | a=5\n");
  state.MissingTree = Book("I Stary wpis\n");
  EXPECT_FALSE(Run());
  EXPECT_FALSE(updated);
  EXPECT_EQ(state.MissingTree, nullptr);
  EXPECT_FALSE(state.PrzepisyDirty);
}

TEST_F(RecipeVerificationTest, EmptyCookbookGivesFalse) {
  state.NewPantry = Pantry("G A\n  I Sól\n");
  state.OldBook = MakeTree();
  EXPECT_FALSE(Run());
  EXPECT_EQ(state.MissingTree, nullptr);
}

TEST_F(RecipeVerificationTest, LinesWithoutAFolderAboveListTheirTopNode) {
  state.NewPantry = MakePantryTree();
  state.OldBook = Book(
      "G Luźny przepis | a=10\n"
      "  G Część | a=10\n"
      "    I Pieprz | a=1\n"
      "I Sól | a=5\n");
  EXPECT_TRUE(Run());
  EXPECT_EQ(Outline(*state.MissingTree),
            "I Pieprz\n"
            "  G Luźny przepis\n"
            "I Sól\n"
            "  I Sól\n");
}

TEST_F(RecipeVerificationTest, RunningAgainRebuildsFromTheTreesAsTheyAre) {
  state.NewPantry = Pantry("G A\n  I Sól\n");
  state.OldBook = Book("F Zupy\n  G Rosół | a=10\n    I Pieprz | a=1 p=10\n");
  EXPECT_TRUE(Run());
  state.NewPantry->AddChild(state.NewPantry->GetSkladnikiFirst(),
                            treetext::Item("I Pieprz czarny | p=10"));
  EXPECT_FALSE(Run());  // identical values and text under another name: in order
  EXPECT_EQ(state.MissingTree, nullptr);
  EXPECT_FALSE(updated);
}

}  // namespace
