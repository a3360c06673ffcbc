// TreeItemIndex must answer exactly as the plain walks do, and leave the recipe
// totals as a full recomputation after every replacement would, sticky
// inexactness included. Checked on generated cookbooks against the plain
// functions applied to a twin tree.
#include "tree/TreeItemIndex.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "support/TreeText.h"
#include "tree/ItemKeys.h"
#include "tree/ItemMatching.h"
#include "tree/RecipeTotals.h"

namespace {

class BookMaker {
 public:
  explicit BookMaker(unsigned seed) : rng_(seed) {}

  // Folders, recipes, sub-recipes and lines; few distinct line items, so that
  // many lines are copies of one another.
  std::unique_ptr<TTreeAO> Make() {
    auto tree = MakeTree();
    for (int f = 0; f < 4; ++f) {
      PNode folder = tree->AddChildOwned(tree->GetRoot(), Composite(ikFolder));
      for (int r = 0; r < 5; ++r) {
        PNode recipe = tree->AddChildOwned(folder, Composite(ikGroup));
        for (int l = 0; l < 4; ++l)
          tree->AddChildOwned(recipe, Line());
        if (Pick(0, 2) == 0) {
          PNode sub = tree->AddChildOwned(recipe, Composite(ikGroup));
          for (int l = 0; l < 3; ++l)
            tree->AddChildOwned(sub, Line());
        }
        if (Pick(0, 6) == 0) {  // parts below a leaf
          PNode odd = tree->AddChildOwned(recipe, Line());
          PNode hidden = tree->AddChildOwned(odd, Composite(ikGroup));
          tree->AddChildOwned(hidden, Line());
        }
      }
    }
    return tree;
  }

  ItemPtr Line() {
    static const char* const kNames[] = {"Sól", "Woda", "Mąka", "Cukier", "sól"};
    const TItemKind kinds[] = {ikIngredient, ikIngredient, ikStock};
    ItemPtr item = NewItem(kNames[Pick(0, 4)], kinds[Pick(0, 2)]);
    item->Amount = Pick(0, 3) * 50;
    item->Protein = Pick(0, 2) * 1.5;
    item->Fibre = Pick(0, 1);
    // Inexact values are rare, so that a flag can still turn in the composites.
    item->FibreExact = Pick(0, 11) != 0;
    item->TyrosineExact = Pick(0, 11) != 0;
    item->Phe = Pick(0, 1) * 40;
    return item;
  }

  ItemPtr Composite(TItemKind kind) {
    std::string name = "g";
    name += std::to_string(Pick(0, 9));
    ItemPtr item = NewItem(name, kind);
    item->Amount = Pick(0, 4) * 100;
    item->Protein = Pick(0, 9);
    // Stored flags need not agree with the parts: the first recomputation
    // and later ones must then be told apart correctly.
    item->FibreExact = Pick(0, 5) != 0;
    item->TyrosineExact = Pick(0, 5) != 0;
    return item;
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

std::vector<PNode> Nodes(const TTreeAO& tree) {
  std::vector<PNode> out;
  for (PNode n = tree.GetFirstChild(tree.GetRoot()); n; n = tree.GetNext(n))
    out.push_back(n);
  return out;
}

bool Same(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Names, kinds, texts and exactness flags always; the other values only when
// the index has brought them up to date.
void ExpectIdentical(const ItemData& a, const ItemData& b, bool values) {
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Name, b.Name);
  if (values) {
    for (auto field :
         {&ItemData::Amount, &ItemData::Carbohydrates, &ItemData::Protein, &ItemData::Fat,
          &ItemData::Cholesterol, &ItemData::Fibre, &ItemData::ExtraValue, &ItemData::Phe,
          &ItemData::Tyrosine, &ItemData::Energy})
      EXPECT_TRUE(Same(a.*field, b.*field)) << a.Name << ": " << a.*field << " vs " << b.*field;
  }
  EXPECT_EQ(a.FibreExact, b.FibreExact) << a.Name;
  EXPECT_EQ(a.CholesterolExact, b.CholesterolExact) << a.Name;
  EXPECT_EQ(a.TyrosineExact, b.TyrosineExact) << a.Name;
  EXPECT_EQ(a.Text, b.Text);
}

TEST(TreeItemIndexTest, AgreesWithThePlainWalksAndFullRecomputation) {
  // With deferParts the parts' items are compared only once brought up to
  // date; the composites' flags and every search answer at once in both modes.
  for (bool defer : {false, true})
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (defer ? ", deferred" : ""));
      BookMaker plainMaker(seed), indexedMaker(seed), choices(seed + 1000);
      auto plain = plainMaker.Make();
      auto indexed = indexedMaker.Make();
      TreeItemIndex index(*indexed, defer);
      const std::vector<PNode> plainNodes = Nodes(*plain), indexedNodes = Nodes(*indexed);
      ASSERT_EQ(plainNodes.size(), indexedNodes.size());
      // Odd seeds bring the values up to date after every step, even ones only
      // at the end, so that pending values pile up.
      const bool flushEachStep = seed % 2 == 1;
      auto compareAll = [&](bool values, int step) {
        for (size_t i = 0; i < plainNodes.size(); ++i) {
          if (!values && defer && !IsComposite(*plainNodes[i]->Item)) continue;
          ExpectIdentical(*plainNodes[i]->Item, *indexedNodes[i]->Item, values);
          if (HasFailure()) FAIL() << "step " << step << " node " << i;
        }
        ExpectIdentical(*plain->GetRoot()->Item, *indexed->GetRoot()->Item, values);
      };

      // The searches give the node at the same place, brought up to date.
      auto probeSome = [&] {
        for (int q = 0; q < 6; ++q) {
          const ItemData& probe =
              *plainNodes[choices.Pick(0, static_cast<int>(plainNodes.size()) - 1)]->Item;
          auto at = [](const std::vector<PNode>& nodes, PNode n) {
            return n ? std::find(nodes.begin(), nodes.end(), n) - nodes.begin() : -1;
          };
          if (flushEachStep || !IsComposite(probe)) {  // a composite probe flushes
            const PNode want = FindEqual(*plain, probe);
            const PNode got = index.FindEqual(probe);
            EXPECT_EQ(at(plainNodes, want), at(indexedNodes, got));
            if (want && got) ExpectIdentical(*want->Item, *got->Item, false);
          }
          const PNode want = plain->FindByNameKind(probe.Name, probe.Kind);
          const PNode got = index.FindByNameKind(probe.Name, probe.Kind);
          EXPECT_EQ(at(plainNodes, want), at(indexedNodes, got));
          if (want && got && !IsComposite(*want->Item))
            ExpectIdentical(*want->Item, *got->Item, false);
        }
      };
      if (seed % 4 < 2) probeSome();  // the lookups made before any change, or after

      for (int step = 0; step < 30; ++step) {
        // Replace the copies of some line by a fresh item (sometimes one that
        // matches nothing), as the pantry migration does: given the old item,
        // or the first node of a name and kind (of a composite too).
        const int k = choices.Pick(0, static_cast<int>(plainNodes.size()) - 1);
        const ItemPtr fresh = choices.Line();
        ItemData old = *plainNodes[k]->Item;
        bool a = false, b = false;
        if (choices.Pick(0, 2) == 0) {
          if (choices.Pick(0, 1) == 0) old.Name = cp1250::UpperCase(old.Name);
          const PNode o = plain->FindByNameKind(old.Name, old.Kind);
          a = o && ReplaceItem(*plain, *o->Item, *fresh);
          TreeItemIndex::ItemKeys keys;
          b = index.ReplaceNamed(old.Name, old.Kind, NameHash(old.Name, old.Kind), *fresh, keys);
        } else {
          if (choices.Pick(0, 4) == 0) old.Energy = 12345;
          a = ReplaceItem(*plain, old, *fresh);
          b = index.ReplaceItem(old, *fresh);
        }
        ASSERT_EQ(a, b) << "step " << step;

        if (flushEachStep) index.Flush();
        compareAll(flushEachStep, step);
        if (HasFailure()) return;
        probeSome();
      }
      index.Flush();
      compareAll(true, 30);
    }
}

// Lines that become copies of one another at different times end up together;
// the first of them in tree order is the one a search gives, also when it
// joined the others last.
TEST(TreeItemIndexTest, MergedCopiesAreFoundFromTheirFirstNode) {
  using treetext::Item;
  for (bool defer : {false, true}) {
    SCOPED_TRACE(defer ? "deferred" : "at once");
    auto plain = treetext::Book("I Woda | a=1 p=1\nI Sól | a=2 p=2\nI Sól | a=3 p=2\n");
    auto indexed = treetext::Book("I Woda | a=1 p=1\nI Sól | a=2 p=2\nI Sól | a=3 p=2\n");
    TreeItemIndex index(*indexed, defer);
    const std::vector<PNode> plainNodes = Nodes(*plain), indexedNodes = Nodes(*indexed);
    // Searched before any change, so that the lookups hold the first names.
    ASSERT_EQ(index.FindByNameKind("Woda", ikIngredient), indexedNodes[0]);
    ASSERT_EQ(index.FindEqual(*plainNodes[0]->Item), indexedNodes[0]);
    const char* const steps[][2] = {
        {"I Woda | p=1", "I SÓL | p=3"},  // the first line takes another name
        {"I Sól | p=2", "I sól | p=3"},   // the other two join it
        {"I sól | p=3", "I Sól | p=4"},   // all three move on together
    };
    for (const auto& step : steps) {
      SCOPED_TRACE(step[1]);
      const ItemData from = Item(step[0]), to = Item(step[1]);
      ASSERT_TRUE(ReplaceItem(*plain, from, to));
      ASSERT_TRUE(index.ReplaceItem(from, to));
      const PNode byName = index.FindByNameKind(to.Name, ikIngredient);
      const PNode byValue = index.FindEqual(to);
      ASSERT_EQ(byName, indexedNodes[0]);
      ASSERT_EQ(byValue, indexedNodes[0]);
      ExpectIdentical(*byName->Item, *plainNodes[0]->Item, false);
    }
    index.Flush();
    for (size_t i = 0; i < plainNodes.size(); ++i)
      ExpectIdentical(*plainNodes[i]->Item, *indexedNodes[i]->Item, true);
  }
}

// The index writes the items of a replacement without telling the tree item
// by item; the tree's own name search, whose table was built before, must
// still see the new names once the index has written them.
TEST(TreeItemIndexTest, TheTreesOwnNameSearchSeesWhatTheIndexWrote) {
  using treetext::Item;
  for (bool defer : {false, true}) {
    SCOPED_TRACE(defer ? "deferred" : "at once");
    auto tree = treetext::Book("I Woda | a=1 p=1\nI Sól | a=2 p=2\nI Sól | a=3 p=2\n");
    const std::vector<PNode> nodes = Nodes(*tree);
    for (int i = 0; i < 3; ++i)  // searched often enough to build its table
      ASSERT_EQ(tree->FindByNameKind(treetext::C("SÓL"), ikIngredient), nodes[1]);
    {
      TreeItemIndex index(*tree, defer);
      ASSERT_TRUE(index.ReplaceItem(Item("I Woda | p=1"), Item("I Mąka | p=5")));
      TreeItemIndex::ItemKeys keys;
      const std::string name = treetext::C("sól");
      ASSERT_TRUE(index.ReplaceNamed(name, ikIngredient, NameHash(name, ikIngredient),
                                     Item("I Cukier | p=7"), keys));
    }  // written by now
    EXPECT_EQ(tree->FindByNameKind(treetext::C("MĄKA"), ikIngredient), nodes[0]);
    EXPECT_EQ(tree->FindByNameKind("cukier", ikIngredient), nodes[1]);
    EXPECT_EQ(tree->FindByNameKind(treetext::C("Sól"), ikIngredient), nullptr);
    EXPECT_EQ(tree->FindByNameKind("Woda", ikIngredient), nullptr);
  }
}

// The new data may be an item of the very tree, even one of the copies it
// replaces: every copy takes that item's data as it stood, as the plain
// replacement, which copies it first, gives.
TEST(TreeItemIndexTest, NewDataFromTheTreeItselfIsTakenAsItStood) {
  const char* const kBook =
      "I Woda | a=1 p=1\nI Maka | a=2 p=2\nI Woda | a=3 p=1\nI Cukier | a=4 p=3\n";
  struct Case {
    int oldAt, newAt;  // positions of the node replaced and of the new data
  };
  const Case cases[] = {{0, 1}, {0, 2}, {1, 3}, {3, 0}, {2, 2}};
  for (bool defer : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.oldAt) + " by " + std::to_string(c.newAt) +
                   (defer ? ", deferred" : ""));
      auto plain = treetext::Book(kBook);
      auto indexed = treetext::Book(kBook);
      const std::vector<PNode> plainNodes = Nodes(*plain), indexedNodes = Nodes(*indexed);
      TreeItemIndex index(*indexed, defer);
      const ItemData old = *plainNodes[c.oldAt]->Item;
      ASSERT_EQ(ReplaceItem(*plain, old, *plainNodes[c.newAt]->Item),
                index.ReplaceItem(old, *indexedNodes[c.newAt]->Item));
      // Then back by name, the new data again a node of the tree.
      const ItemData named = *plainNodes[c.newAt]->Item;
      const PNode o = plain->FindByNameKind(named.Name, named.Kind);
      const bool a = o && ReplaceItem(*plain, *o->Item, *plainNodes[c.oldAt == 3 ? 1 : 3]->Item);
      TreeItemIndex::ItemKeys keys;
      const bool b = index.ReplaceNamed(named.Name, named.Kind, NameHash(named.Name, named.Kind),
                                        *indexedNodes[c.oldAt == 3 ? 1 : 3]->Item, keys);
      ASSERT_EQ(a, b);
      index.Flush();
      for (size_t i = 0; i < plainNodes.size(); ++i)
        ExpectIdentical(*plainNodes[i]->Item, *indexedNodes[i]->Item, true);
      ExpectIdentical(*plain->GetRoot()->Item, *indexed->GetRoot()->Item, true);
    }
}

}  // namespace
