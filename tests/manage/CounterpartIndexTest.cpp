// The counterpart index must answer as FindBestMatch over the pantry as it is
// now, while the window adds items to the pantry and takes them out: exact
// names first in tree order, then the best score, the earlier node on a tie,
// also between an item the index holds and one added since.
#include "manage/CounterpartIndex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "support/TreeText.h"
#include "tree/FindBestMatch.h"

namespace {

// Few words, so that names share words, tie and repeat in other letter cases.
std::string RandomName(std::mt19937& rng) {
  static const char* const kWords[] = {"masło",     "Masło", "mleko", "ser",    "biały",
                                       "ser żółty", "kefir", "mąka",  "żytnia", "pszenna"};
  std::uniform_int_distribution<int> word(0, 9), count(1, 3);
  std::string name;
  for (int k = count(rng); k > 0; --k) {
    if (!name.empty()) name += ' ';
    name += kWords[word(rng)];
  }
  return cp1250::FromUtf8Replacing(name);
}

TEST(CounterpartIndexTest, AnswersAsTheWalkWhileItemsComeAndGo) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, 99);
    auto pantry = treetext::Pantry("G Nabiał\nG Mąki\n", "G Piwnica\n");
    auto outside = MakeTree();  // where items wait or go
    std::vector<PNode> categories;
    for (PNode section = pantry->GetRoot()->FirstChild; section; section = section->Next)
      for (PNode c = section->FirstChild; c; c = c->Next)
        categories.push_back(c);
    auto category = [&] { return categories[pick(rng) % categories.size()]; };
    for (int i = 0; i < 12; ++i)
      pantry->AddChildOwned(category(), NewItem(RandomName(rng), ikIngredient));

    CounterpartIndex index;
    for (int step = 0; step < 40; ++step) {
      index.Ready(*pantry);
      const int roll = pick(rng);
      {
        CounterpartIndex::Edit edit(index, pantry.get());
        if (roll < 45) {  // an item enters a category
          PNode target = category();
          if (pick(rng) < 50 && outside->GetRoot()->FirstChild) {
            PNode n = outside->GetRoot()->FirstChild;
            pantry->MoveNode(n, target);
            edit.Added(n);
          } else {
            edit.Added(pantry->AddChildOwned(target, NewItem(RandomName(rng), ikStock)));
          }
        } else if (roll < 80) {  // an item leaves: moved out or freed
          std::vector<PNode> items;
          for (PNode c : categories)
            for (PNode n = c->FirstChild; n; n = n->Next)
              items.push_back(n);
          if (!items.empty()) {
            PNode n = items[pick(rng) % items.size()];
            edit.Leaving(n);
            if (pick(rng) < 50)
              outside->MoveNode(n, outside->GetRoot());
            else
              pantry->DeleteNode(n);
          }
        }
      }
      for (int q = 0; q < 8; ++q) {
        const std::string name = RandomName(rng);
        index.Ready(*pantry);
        const BestMatch want = FindBestMatch(*pantry, name);
        const BestMatch got = index.Find(name);
        ASSERT_EQ(want.node, got.node) << "step " << step << ": " << treetext::U(name);
        ASSERT_EQ(want.exact, got.exact) << "step " << step;
      }
    }
  }
}

TEST(CounterpartIndexTest, AnEditNotReportedMakesTheIndexAgain) {
  auto pantry = treetext::Pantry("G Nabiał\n  I Masło\n");
  CounterpartIndex index;
  index.Ready(*pantry);
  // Added behind the index's back, then reported in a later edit of nothing.
  PNode category = pantry->GetSkladniki()->FirstChild;
  PNode hidden =
      pantry->AddChildOwned(category, NewItem(cp1250::FromUtf8Replacing("Mleko"), ikIngredient));
  { CounterpartIndex::Edit edit(index, pantry.get()); }
  index.Ready(*pantry);
  EXPECT_EQ(index.Find(cp1250::FromUtf8Replacing("Mleko")).node, hidden);
}

}  // namespace
