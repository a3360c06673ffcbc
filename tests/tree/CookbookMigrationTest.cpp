// Scenarios of the cookbook migration on small trees.
#include "tree/CookbookMigration.h"

#include <gtest/gtest.h>

#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"

using treetext::Book;
using treetext::C;
using treetext::Outline;

namespace {

class CookbookMigrationTest : public ::testing::Test {
 protected:
  testenv::MemEnv env;
  ResourceState state{env};
  MigrationLog log;
};

TEST_F(CookbookMigrationTest, KnownRecipeIsDroppedAndTakesTheTextOnlyWhenUnchanged) {
  struct Case {
    const char* what;
    const char* userDate;
    const char* expectedText;
  };
  const Case cases[] = {
      {"same date", "d=44000.5", "Nowy_opis"},
      {"other date", "d=44001", "Mój_opis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.OldBook = Book(std::string("F Zupy\n  G Barszcz | a=500 p=1 t=Mój_opis ") + c.userDate +
                         "\n    I Buraki | a=500 p=1\n");
    state.NewBook = Book(
        "F Zupy\n"
        "  G BARSZCZ | a=500 p=9 t=Nowy_opis d=44000.5\n"
        "    I Buraki czerwone | a=500 p=9\n");
    EXPECT_FALSE(MigrateCookbook(state));
    EXPECT_EQ(Outline(*state.NewBook), "");  // dropped, and its empty folder with it
    EXPECT_EQ(Outline(*state.OldBook), "F Zupy\n  G Barszcz\n    I Buraki\n");
    const ItemData& mine = *state.OldBook->FindByName("Barszcz")->Item;
    std::string expected = c.expectedText;
    for (char& ch : expected)
      if (ch == '_') ch = ' ';
    EXPECT_EQ(mine.Text, C(expected));
    EXPECT_EQ(mine.Protein, 1);
    EXPECT_EQ(mine.Amount, 500);
  }
}

TEST_F(CookbookMigrationTest, NewRecipesMoveInClashesStay) {
  state.OldBook = Book(
      "F Zupy\n"
      "  G Barszcz | a=500\n"
      "    G Zasmażka | a=50\n"
      "      I Mąka | a=20\n");
  state.NewBook = Book(
      "F Zupy\n"
      "  G Barszcz | a=400\n"  // same name, other amount: a clash
      "  G Żurek | a=500\n"
      "    I Zakwas | a=200\n"
      "F Sosy\n"
      "  G zasmażka | a=60\n"  // named like a sub-recipe of the user's: a clash
      "  G Sos grzybowy | a=250\n"
      "F Puste\n");
  EXPECT_TRUE(MigrateCookbook(state, &log));
  EXPECT_EQ(Outline(*state.OldBook),
            "F Zupy\n"
            "  G Barszcz\n"
            "    G Zasmażka\n"
            "      I Mąka\n"
            "  G Żurek [1]\n"
            "    I Zakwas\n"
            "F Sosy [1]\n"
            "  G Sos grzybowy [1]\n");
  EXPECT_EQ(Outline(*state.NewBook),
            "F Zupy\n"
            "  G Barszcz\n"
            "F Sosy\n"
            "  G zasmażka\n");
  ASSERT_EQ(log.recipesMovedIn.size(), 2u);
  EXPECT_EQ(log.recipesMovedIn[0], C("Żurek"));
}

TEST_F(CookbookMigrationTest, ASubRecipeOfANewRecipeIsNeverTakenForTheUsersRecipe) {
  // The new "Pierogi" holds a sub-recipe "Farsz" that looks like the user's
  // recipe "Farsz". Pierogi must move in whole; the new "Farsz" recipe
  // (directly in a folder) is the one dropped.
  state.OldBook = Book(
      "F Moje\n"
      "  G Farsz | a=300\n"
      "    I Ser | a=300\n");
  state.NewBook = Book(
      "F Obiady\n"
      "  G Pierogi | a=800\n"
      "    I Mąka | a=500\n"
      "    G Farsz | a=300\n"
      "      I Ser | a=300 phe=900\n"
      "F Dodatki\n"
      "  G Farsz | a=300\n"
      "    I Ser | a=300\n");
  EXPECT_TRUE(MigrateCookbook(state));
  EXPECT_EQ(Outline(*state.OldBook),
            "F Moje\n"
            "  G Farsz\n"
            "    I Ser\n"
            "F Obiady [1]\n"
            "  G Pierogi [1]\n"
            "    I Mąka\n"
            "    G Farsz\n"
            "      I Ser\n");
  EXPECT_EQ(Outline(*state.NewBook), "");
}

TEST_F(CookbookMigrationTest, EmptyUserCookbookReceivesEverythingInOrder) {
  state.OldBook = MakeTree();
  state.NewBook = Book(
      "F B\n"
      "  G Dwa | a=1\n"
      "F A\n"
      "  G Jeden | a=1\n"
      "  G Trzy | a=1\n");
  EXPECT_TRUE(MigrateCookbook(state));
  EXPECT_EQ(Outline(*state.OldBook),
            "F B [1]\n"
            "  G Dwa [1]\n"
            "F A [1]\n"
            "  G Jeden [1]\n"
            "  G Trzy [1]\n");
  EXPECT_EQ(state.OldBook->GetCount(), 1 + 2);  // moved nodes count in their old tree
}

TEST_F(CookbookMigrationTest, ExistingFolderReceivesUnderItsFirstNamesake) {
  state.OldBook = Book(
      "F Desery\n"
      "  G Sernik | a=1\n"
      "F desery\n");
  state.NewBook = Book("F DESERY\n  G Kisiel | a=1\n");
  EXPECT_TRUE(MigrateCookbook(state));
  EXPECT_EQ(Outline(*state.OldBook),
            "F Desery\n"
            "  G Sernik\n"
            "  G Kisiel [1]\n"
            "F desery\n");
}

// A top node of the new cookbook that is no folder is sought by its own kind,
// so a recipe line of the user's may receive the recipes under it.
TEST_F(CookbookMigrationTest, ATopNodeOfALineKindFindsItsNamesakeLine) {
  state.OldBook = Book(
      "F Zupy\n"
      "  G Rosół | a=1\n"
      "    I Sól | a=1\n");
  state.NewBook = Book("I SÓL\n  G Kisiel | a=1\n");
  EXPECT_TRUE(MigrateCookbook(state));
  EXPECT_EQ(Outline(*state.OldBook),
            "F Zupy\n"
            "  G Rosół\n"
            "    I Sól\n"
            "      G Kisiel [1]\n");
}

TEST_F(CookbookMigrationTest, MissingCookbookChangesNothing) {
  state.NewBook = Book("F A\n  G B | a=1\n");
  EXPECT_FALSE(MigrateCookbook(state));
  EXPECT_EQ(Outline(*state.NewBook), "F A\n  G B\n");
}

}  // namespace
