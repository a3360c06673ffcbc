// Item comparisons, the searches built on them, ReplaceItem and recipe totals.
#include "tree/ItemMatching.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "tree/RecipeTotals.h"

using treetext::Book;
using treetext::C;
using treetext::Item;
using treetext::Outline;

namespace {

struct ValuesCase {
  const char* what;
  const char* a;
  const char* b;
  bool equal;
};

const ValuesCase kValuesCases[] = {
    {"names, kinds and amounts aside", "I Mleko | a=100 p=3.3", "S Kefir | a=250 p=3.3", true},
    {"rounded to four decimals", "I X | p=1.00004", "I X | p=0.99996", true},
    {"fifth decimal decides rounding", "I X | p=0.12344", "I X | p=0.12346", false},
    {"a half rounds down to even", "I X | p=0.00025", "I X | p=0.0002", true},
    {"a half rounds up to even", "I X | p=0.00035", "I X | p=0.0004", true},
    {"a half is not the next one up", "I X | p=0.00025", "I X | p=0.0003", false},
    {"energy counts", "I X | e=50", "I X | e=51", false},
    {"extra value counts", "I X | x=1", "I X | x=2", false},
    {"phenylalanine counts", "I X | phe=50", "I X | phe=50.001", false},
    {"text counts, byte for byte", "I X | t=Opis", "I X | t=opis", false},
    {"cholesterol counts when both exact", "I X | chol=5", "I X | chol=6", false},
    {"cholesterol ignored when one is inexact", "I X | chol=5 chol?", "I X | chol=6", true},
    {"fibre ignored when one is inexact", "I X | fib=1", "I X | fib=2 fib?", true},
    {"tyrosine ignored when one is inexact", "I X | tyr=1 tyr?", "I X | tyr=2", true},
    {"tyrosine counts when both exact", "I X | tyr=1", "I X | tyr=2", false},
};

TEST(ValuesEqualTest, Table) {
  for (const ValuesCase& c : kValuesCases) {
    SCOPED_TRACE(c.what);
    // Each row is checked in both orders, so ValuesEqual must be symmetric, including when
    // exactness is one-sided.
    EXPECT_EQ(ValuesEqual(Item(c.a), Item(c.b)), c.equal);
    EXPECT_EQ(ValuesEqual(Item(c.b), Item(c.a)), c.equal);
  }
}

// The rounding to four decimals is that of nearbyint (halves to even, -0 as 0,
// every NaN alike) for values of every size, the edges of its quick way
// included.
TEST(Rounded4Test, AgreesWithNearbyintEverywhere) {
  // The expected form is the count of ten-thousandths, not the value divided back: 0.00025 gives 2
  // because 2.5 goes to the even 2, and 0.00015 also gives 2. Adding 0.0 turns a -0 result into
  // +0, and every NaN becomes the same quiet NaN.
  auto want = [](double v) {
    return std::isnan(v) ? std::numeric_limits<double>::quiet_NaN()
                         : std::nearbyint(v * 10000.0) + 0.0;
  };
  // Compares bit patterns, so a -0 where +0 is wanted fails. Only NaN is excused from the bitwise
  // test, whatever its payload.
  auto same = [](double a, double b) {
    return (std::isnan(a) && std::isnan(b)) ||
           std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                0.00005,
                                -0.00005,
                                0.00015,
                                -0.00015,
                                0.00025,
                                1e-300,
                                -1e-300,
                                1e300,
                                -1e300,
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()};
  // These are 2^51, 2^52 and 3·2^51, and from 2^52 upward every double is a whole number. Each is
  // tried with its neighbours on both sides and with both signs, divided by 10000 so that scaling
  // brings it back near the edge.
  for (double edge : {2251799813685248.0, 4503599627370496.0, 6755399441055744.0})
    for (double v : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e300)})
      for (double sign : {1.0, -1.0})
        values.push_back(sign * v / 10000.0);
  std::mt19937_64 rng(9);
  for (int i = 0; i < 20000; ++i) {
    // The scales run from 2^-40 to 2^79, so values from far below one ten-thousandth to far beyond
    // the integer range of a double are all hit.
    const double magnitude = std::ldexp(1.0, static_cast<int>(rng() % 120) - 40);
    values.push_back((static_cast<double>(rng() % 2000001) / 1000000.0 - 1.0) * magnitude);
    // Multiples of 1/20000 in [-50, 50] scale to k/2, so about half of them land on or next to a
    // half, where rounding to even decides.
    values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000) /
                     20000.0);
  }
  for (double v : values)
    ASSERT_TRUE(same(Rounded4(v), want(v))) << v;
}

TEST(ValuesEqualTest, BrokenValuesNeitherCrashNorConfuse) {
  ItemData a = Item("I X"), b = Item("I X");
  // NaN is unequal to itself under ==, yet two NaN proteins compare equal here, so the comparison
  // goes through the rounded forms, which treat every NaN alike.
  a.Protein = b.Protein = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(ValuesEqual(a, b));  // a copy of a broken item is still its copy
  b.Protein = 0;
  EXPECT_FALSE(ValuesEqual(a, b));
  a.Protein = 1e300;
  // Scaled by 10000 these are still finite (about ±1e304), and they must differ; infinity must
  // also differ from 1e300.
  b.Protein = -1e300;
  EXPECT_FALSE(ValuesEqual(a, b));
  b.Protein = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(ValuesEqual(a, b));
}

TEST(ItemsMatchTest, KindAndValuesButNotName) {
  // The names differ but the values are equal, so the items match; a different kind or energy
  // breaks the match even with the same name.
  EXPECT_TRUE(ItemsMatch(Item("I Sól | p=0"), Item("I Woda | p=0")));
  EXPECT_FALSE(ItemsMatch(Item("I Sól"), Item("S Sól")));
  EXPECT_FALSE(ItemsMatch(Item("I Sól | e=0"), Item("I Sól | e=1")));
}

TEST(RecipesMatchTest, KindNameAmountAndOptionallyText) {
  // The name compares without regard to letter case but with diacritics, and a=300.00004 rounds to
  // 300. Protein plays no part, and text counts only when the last argument is true.
  const ItemData a = Item("G Zupa ŁOSOSIOWA | a=300.00004 t=A p=5");
  EXPECT_TRUE(RecipesMatch(a, Item("G zupa łososiowa | a=300 t=B"), false));
  EXPECT_FALSE(RecipesMatch(a, Item("G zupa łososiowa | a=300 t=B"), true));
  EXPECT_TRUE(RecipesMatch(a, Item("G zupa łososiowa | a=300 t=A"), true));
  EXPECT_FALSE(RecipesMatch(a, Item("G Zupa lososiowa | a=300 t=A"), false));  // diacritics count
  EXPECT_FALSE(RecipesMatch(a, Item("G Zupa łososiowa | a=301"), false));
  EXPECT_FALSE(RecipesMatch(a, Item("F Zupa łososiowa | a=300"), false));
}

TEST(FindTest, FirstInTreeOrderRootExcluded) {
  auto tree = Book(
      "F Obiady\n"
      "  G Zupa | a=300\n"
      "    G Zupa | a=300\n"
      "    I Woda | a=250 p=0\n"
      "  I Sól | a=5 p=0\n");
  PNode zupa = tree->GetRoot()->FirstChild->FirstChild;
  // Woda (a=250) and Sól (a=5) both have only p=0, and amounts are ignored, so the first in
  // depth-first order wins, which is Woda.
  EXPECT_EQ(FindEqual(*tree, Item("I Cokolwiek | p=0")), zupa->FirstChild->Next);
  EXPECT_EQ(FindEqual(*tree, Item("I Woda | p=1")), nullptr);
  // The outer and inner Zupa match alike, and the outer one comes first in tree order.
  EXPECT_EQ(FindMatching(*tree, Item("G ZUPA | a=300"), false), zupa);
  EXPECT_EQ(FindMatching(*tree, Item("G Zupa | a=300 t=x"), true), nullptr);
  // The root (empty name, group) is never a result.
  EXPECT_EQ(FindMatching(*tree, Item("G |"), false), nullptr);
}

class ReplaceItemTest : public ::testing::Test {
 protected:
  testenv::MemEnv env;
  ResourceState state{env};
};

TEST_F(ReplaceItemTest, SameValuedItemOfAnotherNameStaysItself) {
  state.OldBook = Book(
      "F Zupy\n"
      "  G Rosół | a=505\n"
      "    I Woda | a=500\n"
      "    I Sól | a=5\n");
  // Woda has the same (empty) values as the probe but another name, so it is left alone. Only the
  // item equal in name is replaced: it takes the new name and extra value but keeps its own amount
  // of 5, not a=1.
  const bool changed =
      ReplaceItem(state, *state.OldBook, Item("I sól"), Item("I Sól morska | a=1 x=3"));
  EXPECT_TRUE(changed);
  EXPECT_TRUE(state.PrzepisyDirty);
  EXPECT_EQ(Outline(*state.OldBook),
            "F Zupy\n"
            "  G Rosół\n"
            "    I Woda\n"
            "    I Sól morska\n");
  PNode woda = state.OldBook->FindByName(C("Woda"));
  EXPECT_EQ(woda->Item->Amount, 500);
  EXPECT_EQ(woda->Item->ExtraValue, 0);
  EXPECT_EQ(state.OldBook->FindByName(C("Sól morska"))->Item->Amount, 5);
}

TEST_F(ReplaceItemTest, EveryCopyFollowsKeepingItsAmount) {
  state.OldBook = Book(
      "F Desery\n"
      "  G Kisiel | a=300\n"
      "    I Mąka | a=100 p=10 phe=500\n"
      "    G Sos | a=200\n"
      "      I Mąka | a=50 p=10 phe=500\n"
      "      I mąka | a=150 p=10 phe=500\n");
  PNode first = state.OldBook->FindByName(C("Mąka"));
  // "mąka" counts as the same name, so all three copies are replaced. Their amounts 100 + 50 + 150
  // = 300 survive.
  EXPECT_TRUE(ReplaceItem(state, *state.OldBook, *first->Item, Item("I Mąka 2 | p=12 phe=600")));
  double amounts = 0;
  int copies = 0;
  for (PNode n = state.OldBook->GetFirstChild(nullptr); n; n = state.OldBook->GetNext(n))
    if (n->Item->Name == C("Mąka 2")) {
      ++copies;
      amounts += n->Item->Amount;
      EXPECT_EQ(n->Item->Phe, 600);
    }
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(amounts, 300);
  // Totals follow the new values: Sos 200 g of protein 12 is 12 per 100 g.
  EXPECT_DOUBLE_EQ(state.OldBook->FindByName(C("Sos"))->Item->Protein, 12);
  // Kisiel is 100 g of flour at 600 plus 200 g of Sos at 600, over 300 g, which gives 600 per 100
  // g.
  EXPECT_DOUBLE_EQ(state.OldBook->FindByName(C("Kisiel"))->Item->Phe, 600);
}

TEST_F(ReplaceItemTest, NothingMatchesNothingChanges) {
  state.OldBook = Book(
      "F Zupy\n"
      "  G Rosół | a=100 p=99\n"
      "    I Woda | a=100\n");
  EXPECT_FALSE(ReplaceItem(state, *state.OldBook, Item("I Woda | p=1"), Item("I Nowa")));
  EXPECT_FALSE(state.PrzepisyDirty);
  // With no match, totals are not recomputed, so Rosół keeps 99 although Woda has no protein.
  EXPECT_EQ(state.OldBook->FindByName(C("Rosół"))->Item->Protein, 99);  // not recomputed
}

TEST_F(ReplaceItemTest, OtherTreesDoNotMarkTheCookbook) {
  state.KuchniaTree = Book("I Sól | a=5\n");
  EXPECT_TRUE(ReplaceItem(state, *state.KuchniaTree, Item("I Sól"), Item("I Sól | e=1")));
  EXPECT_FALSE(state.PrzepisyDirty);
}

TEST(RecomputeTotalsTest, WeightedSumPer100Grams) {
  auto tree = Book(
      "G Danie | a=200\n"
      "  I A | a=100 p=10 c=20 e=100\n"
      "  I B | a=100 p=0 c=0 e=300\n");
  PNode dish = tree->GetRoot()->FirstChild;
  RecomputeTotals(dish);
  // A gives 100·10/100 = 10 g of protein over 200 g, which is 5 per 100 g. Energy is (100 +
  // 300)/200·100 = 200.
  EXPECT_DOUBLE_EQ(dish->Item->Protein, 5);
  EXPECT_DOUBLE_EQ(dish->Item->Carbohydrates, 10);
  EXPECT_DOUBLE_EQ(dish->Item->Energy, 200);

  dish->Item->Amount = 0;
  dish->Item->FibreExact = false;
  RecomputeTotals(dish);
  // With a zero amount the totals become 0 rather than a division by zero, and here fibre
  // exactness comes back as true.
  EXPECT_EQ(dish->Item->Protein, 0);
  EXPECT_EQ(dish->Item->Energy, 0);
  EXPECT_TRUE(dish->Item->FibreExact);
}

TEST(RecomputeTotalsTest, InexactnessClimbsOnlyItsOwnBranch) {
  auto tree = Book(
      "F Obiady | a=200\n"
      "  G Pierwsze | a=100\n"
      "    G Sos | a=100\n"
      "      I A | a=100 fib=2 fib?\n"
      "  G Drugie | a=100\n"
      "    I B | a=100 fib=2\n");
  RecomputeTotals(tree->GetRoot());
  auto fibreExact = [&](const char* name) { return tree->FindByName(name)->Item->FibreExact; };
  EXPECT_FALSE(fibreExact("Sos"));
  EXPECT_FALSE(fibreExact("Pierwsze"));
  EXPECT_FALSE(fibreExact("Obiady"));
  EXPECT_TRUE(fibreExact("Drugie"));
  // Sos holds 100 g at fibre 2, and Pierwsze holds 100 g of Sos, so Pierwsze gets 2 per 100 g.
  EXPECT_DOUBLE_EQ(tree->FindByName("Pierwsze")->Item->Fibre, 2);  // inexact values still add
  // Once inexact, a composite stays so even when its parts become exact.
  tree->FindByName("A")->Item->FibreExact = true;
  RecomputeTotals(tree->GetRoot());
  EXPECT_FALSE(fibreExact("Sos"));
}

TEST(RecomputeTotalsTest, PartsUnderALeafAreLeftAlone) {
  auto tree = Book(
      "G Danie | a=100\n"
      "  I Dziwny | a=100 p=7\n"
      "    G Ukryty | a=100 p=1\n"
      "      I C | a=100 p=50\n");
  RecomputeTotals(tree->GetRoot());
  // Children of a leaf are skipped: Ukryty keeps p=1 despite C's 50, and Danie takes Dziwny's own
  // 7.
  EXPECT_EQ(tree->FindByName("Ukryty")->Item->Protein, 1);
  EXPECT_DOUBLE_EQ(tree->FindByName("Danie")->Item->Protein, 7);
}

TEST(RecomputeTotalsTest, MillionLevelsDeepDoesNotOverflowTheStack) {
  auto tree = MakeTree();
  PNode n = tree->GetRoot();
  constexpr int kDepth = 1'000'000;
  // Each group holds 100 g of its single child, so protein 4 should reach the top unchanged. A
  // walk with one recursive call per level would overflow the stack here.
  for (int i = 0; i < kDepth; ++i) {
    ItemData g = *NewItem("g", ikGroup);
    g.Amount = 100;
    n = tree->AddChild(n, g);
  }
  tree->AddChild(n, Item("I leaf | a=100 p=4"));
  RecomputeTotals(tree->GetRoot());
  EXPECT_DOUBLE_EQ(tree->GetRoot()->FirstChild->Item->Protein, 4);
  // ReplaceItem on the bare tree recomputes the totals too, because the top group changes from 4
  // to 6.
  EXPECT_TRUE(ReplaceItem(*tree, Item("I leaf | p=4"), Item("I leaf | p=6")));
  EXPECT_DOUBLE_EQ(tree->GetRoot()->FirstChild->Item->Protein, 6);
}

}  // namespace
