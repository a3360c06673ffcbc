// The merge window's cookbook index must leave the cookbook exactly as the
// plain ReplaceItem walk does (totals and sticky inexactness included), and
// pair recipe copies with recipes exactly as stage3::LinkRecipeCopies does,
// and saving through it must remove the recipes and folders the walk removes. Checked on generated
// cookbooks against the plain functions applied to a twin.
#include "manage/BookIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "manage/Stage3Support.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "tree/ItemMatching.h"
#include "tree/MissingResolution.h"
#include "tree/RecipeTotals.h"

namespace {

class BookMaker {
 public:
  explicit BookMaker(unsigned seed) : rng_(seed) {}

  // Folders, recipes, sub-recipes and lines of few distinct items, so that
  // many lines are copies of one another; recipes of few names, so that
  // copies of recipes can name several.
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
      if (Pick(0, 3) == 0) tree->AddChildOwned(folder, Line());  // a line in a folder
    }
    return tree;
  }

  // Entries of missing, each with copies of some recipes of book as they are.
  void AddCopies(TTreeAO& missing, const TTreeAO& book) {
    std::vector<PNode> recipes;
    for (PNode f = book.GetFirstChild(book.GetRoot()); f; f = f->Next)
      for (PNode r = f->FirstChild; r; r = r->Next)
        recipes.push_back(r);
    for (int e = 0; e < 3; ++e) {
      PNode entry = missing.AddChildOwned(missing.GetRoot(), Line());
      for (int c = 0; c < 4; ++c)
        missing.AddChild(entry, *recipes[Pick(0, static_cast<int>(recipes.size()) - 1)]->Item);
    }
  }

  ItemPtr Line() {
    static const char* const kNames[] = {"Sól", "Woda", "Mąka", "Cukier", "sól"};
    const TItemKind kinds[] = {ikIngredient, ikIngredient, ikStock};
    ItemPtr item = NewItem(cp1250::FromUtf8Replacing(kNames[Pick(0, 4)]), kinds[Pick(0, 2)]);
    item->Amount = Pick(0, 3) * 50;
    item->Protein = Pick(0, 2) * 1.5;
    item->Fibre = Pick(0, 1);
    item->FibreExact = Pick(0, 11) != 0;
    item->TyrosineExact = Pick(0, 11) != 0;
    item->Phe = Pick(0, 1) * 40;
    return item;
  }

  ItemPtr Composite(TItemKind kind) {
    std::string name = "g";
    name += std::to_string(Pick(0, 5));
    ItemPtr item = NewItem(name, kind);
    item->Amount = Pick(0, 4) * 100;
    item->Protein = Pick(0, 9);
    // Stored totals need not agree with the parts.
    item->FibreExact = Pick(0, 5) != 0;
    item->TyrosineExact = Pick(0, 5) != 0;
    return item;
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

std::vector<PNode> Nodes(const TTreeAO& tree) {
  std::vector<PNode> out{tree.GetRoot()};
  for (PNode n = tree.GetFirstChild(tree.GetRoot()); n; n = tree.GetNext(n))
    out.push_back(n);
  return out;
}

void ExpectIdentical(const ItemData& a, const ItemData& b) {
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.Name, b.Name);
  for (auto field : {&ItemData::Amount, &ItemData::Carbohydrates, &ItemData::Protein,
                     &ItemData::Fat, &ItemData::Cholesterol, &ItemData::Fibre,
                     &ItemData::ExtraValue, &ItemData::Phe, &ItemData::Tyrosine, &ItemData::Energy})
    EXPECT_EQ(std::bit_cast<uint64_t>(a.*field), std::bit_cast<uint64_t>(b.*field)) << a.Name;
  EXPECT_EQ(a.FibreExact, b.FibreExact) << a.Name;
  EXPECT_EQ(a.CholesterolExact, b.CholesterolExact) << a.Name;
  EXPECT_EQ(a.TyrosineExact, b.TyrosineExact) << a.Name;
  EXPECT_EQ(a.Text, b.Text);
}

TEST(BookIndexTest, ReplacesAndRefreshesCopiesAsThePlainWalks) {
  // Settled: totals recomputed before the index is made, so that only the
  // composites above the changed lines are recomputed; unsettled: the stored
  // totals disagree and the first replacement must recompute them all; a few
  // unsettled: settled, then a few composites' stored totals (anywhere, the
  // root included) disagree, and only they and those above them may change.
  enum Totals { kSettled, kUnsettled, kFewUnsettled };
  for (Totals totals : {kSettled, kUnsettled, kFewUnsettled})
    for (unsigned seed = 1; seed <= 25; ++seed) {
      const bool settled = totals != kUnsettled;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", totals " + std::to_string(totals));
      BookMaker plainMaker(seed), indexedMaker(seed), choices(seed + 1000);
      auto plainMissing = MakeTree(), indexedMissing = MakeTree();
      auto plain = plainMaker.Make();
      auto indexed = indexedMaker.Make();
      if (settled) {
        RecomputeTotals(plain->GetRoot());
        RecomputeTotals(indexed->GetRoot());
      }
      if (totals == kFewUnsettled) {
        const std::vector<PNode> p = Nodes(*plain), q = Nodes(*indexed);
        for (size_t i = 0; i < p.size(); ++i) {
          if (IsComposite(*p[i]->Item) && (i + seed) % 7 == 0) {
            p[i]->Item->Protein += 1;
            q[i]->Item->Protein += 1;
            p[i]->Item->FibreExact = q[i]->Item->FibreExact = !q[i]->Item->FibreExact;
          }
        }
        plain->GetRoot()->Item->Phe += seed % 2;
        indexed->GetRoot()->Item->Phe += seed % 2;
      }
      plainMaker.AddCopies(*plainMissing, *plain);
      indexedMaker.AddCopies(*indexedMissing, *indexed);
      BookIndex index;
      index.Ready(*indexed);
      const std::vector<PNode> plainNodes = Nodes(*plain), indexedNodes = Nodes(*indexed);
      const std::vector<PNode> plainCopies = Nodes(*plainMissing),
                               indexedCopies = Nodes(*indexedMissing);
      ASSERT_EQ(plainNodes.size(), indexedNodes.size());

      for (int step = 0; step < 30; ++step) {
        // The copies of some line (or a name of it in another letter case,
        // or values no line has) replaced by a fresh item or renamed.
        const int k = choices.Pick(1, static_cast<int>(plainNodes.size()) - 1);
        ItemData old = *plainNodes[k]->Item;
        if (choices.Pick(0, 3) == 0) old.Name = cp1250::UpperCase(old.Name);
        if (choices.Pick(0, 6) == 0) old.Energy = 12345;
        ItemPtr fresh = choices.Line();
        if (choices.Pick(0, 2) == 0) {
          *fresh = old;
          fresh->Name = choices.Pick(0, 1) == 0 ? old.Name + "x" : cp1250::FromUtf8Replacing("sól");
        }

        const stage3::RecipeLinks plainLinks =
            stage3::LinkRecipeCopies(plainMissing.get(), plain.get());
        const bool a = ReplaceItem(*plain, old, *fresh);
        stage3::RefreshRecipeCopies(plainLinks);
        const BookIndex::RecipeLinks indexedLinks = index.LinkRecipeCopies(indexedMissing.get());
        const bool b = index.Replace(old, *fresh);
        stage3::RefreshRecipeCopies(indexedLinks);
        ASSERT_EQ(a, b) << "step " << step;

        for (size_t i = 0; i < plainNodes.size(); ++i) {
          ExpectIdentical(*plainNodes[i]->Item, *indexedNodes[i]->Item);
          if (HasFailure()) FAIL() << "step " << step << " node " << i;
        }
        for (size_t i = 0; i < plainCopies.size(); ++i) {
          ExpectIdentical(*plainCopies[i]->Item, *indexedCopies[i]->Item);
          if (HasFailure()) FAIL() << "step " << step << " copy " << i;
        }
      }
    }
}

TEST(BookIndexTest, SavingRemovesWhatTheWalkRemoves) {
  // Entries resolved or not; copies of recipes as they are, with other
  // values, or in another letter case; folders emptied or not.
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testenv::MemEnv env;
    ResourceState plain{env}, indexed{env};
    for (ResourceState* state : {&plain, &indexed}) {
      BookMaker maker(seed);
      state->OldBook = maker.Make();
      state->MissingTree = MakeTree();
      maker.AddCopies(*state->MissingTree, *state->OldBook);
      for (PNode e = state->MissingTree->GetRoot()->FirstChild; e; e = e->Next) {
        if (maker.Pick(0, 3) == 0) e->Mark = 2;
        for (PNode c = e->FirstChild; c; c = c->Next) {
          const int roll = maker.Pick(0, 5);
          if (roll == 0) c->Item->Protein += 1;
          if (roll == 1) c->Item->Name = cp1250::UpperCase(c->Item->Name);
        }
      }
    }
    BookIndex index;
    index.Ready(*indexed.OldBook);
    std::vector<std::string> plainRemoved, indexedRemoved;
    const bool a = RemoveRecipesOfMissing(plain, &plainRemoved);
    const bool b = RemoveRecipesOfMissing(
        indexed, index.RecipesNamedInMissing(indexed.MissingTree.get()), &indexedRemoved);
    EXPECT_EQ(a, b);
    EXPECT_EQ(plainRemoved, indexedRemoved);
    EXPECT_EQ(treetext::Outline(*plain.OldBook), treetext::Outline(*indexed.OldBook));
    EXPECT_EQ(plain.PrzepisyDirty, indexed.PrzepisyDirty);
  }
}

TEST(BookIndexTest, AnswersNoMoreOnceTheBookChangesShape) {
  BookMaker maker(7);
  auto book = maker.Make();
  BookIndex index;
  index.Ready(*book);
  EXPECT_TRUE(index.Current(book.get()));
  book->DeleteNode(book->GetFirstChild(book->GetRoot()));
  EXPECT_FALSE(index.Current(book.get()));
  index.Ready(*book);
  EXPECT_TRUE(index.Current(book.get()));
}

}  // namespace
