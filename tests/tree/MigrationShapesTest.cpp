// The whole automatic migration against a plain reference, on small data of
// the shapes that stress its indexes: many items with equal values, many equal
// names in other letter cases, recipes that are copies of one another under
// other names, and names built from a few common words. The reference follows
// the rules with the plain tree walks of ItemMatching.h, TTreeAO.h and
// FindBestMatch.h, one search at a time; every tree and every answer must come
// out the same.
#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/FileVersion.h"
#include "data/ResourceState.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "tree/FindBestMatch.h"
#include "tree/ItemMatching.h"
#include "tree/MissingResolution.h"
#include "tree/RecipeTotals.h"
#include "tree/RecipeVerification.h"
#include "tree/ResourceVersions.h"
#include "tree/UnattendedMigration.h"

using treetext::C;

namespace {

// ---- The reference ----

void PlainFollow(ResourceState& state, PNode (*find)(TTreeAO&, const ItemData&),
                 const ItemData& key, const ItemData& newItem) {
  // A null tree is skipped; in each of the others, only the one node that find returns supplies
  // the item handed to ReplaceItem together with newItem.
  for (TTreeAO* tree : {state.OldBook.get(), state.KuchniaTree.get(), state.JadalniaTree.get()})
    if (tree)
      if (PNode o = find(*tree, key)) ReplaceItem(state, *tree, *o->Item, newItem);
}

// Climbs from node toward the root and returns the first Next sibling found, so a preorder walk
// can resume past node's whole subtree. For example, from the last item of the last category it
// climbs to that category, which has no Next, then to its section. Reaching the root or a null
// parent gives nullptr.
PNode NextAfterSubtree(const TTreeAO& tree, PNode node) {
  for (PNode n = node; n && n != tree.Root; n = n->Parent)
    if (n->Next) return n->Next;
  return nullptr;
}

// Four passes in a fixed order: byte-identical duplicate stocks and labels are removed, old items
// are superseded by new ones, leftover old ingredients are dropped, and remaining old stocks are
// carried over. The result ORs the kind of each item touched; PlainRun passes it to
// MarkDirtyByKind.
TItemKind PlainMigratePantry(ResourceState& state, MigrationLog& log) {
  TTreeAO& pantry = *state.NewPantry;
  TItemKind result = 0;
  PNode first = pantry.GetZapasyFirst();
  for (PNode p = first ? first->FirstChild : nullptr; p;) {
    const ItemData& item = *p->Item;
    // Only stocks and labels are looked up. Every other kind gets a null f and is skipped by the
    // next test.
    PNode f = item.Kind == ikStock || item.Kind == ikLabel ? pantry.FindByName(item.Name) : nullptr;
    // A hit counts as a duplicate only when FindByName returns another node whose name equals this
    // one byte for byte. A hit on p itself, or on a differently spelled name, leaves p in place.
    if (!f || f == p || f->Item->Name != item.Name) {
      p = pantry.GetNext(p);
      continue;
    }
    PlainFollow(
        state, [](TTreeAO& t, const ItemData& i) { return FindEqual(t, i); }, item, *f->Item);
    if (PNode x = FindEqual(*state.OldPantry, item)) state.OldPantry->DeleteNode(x);
    result |= item.Kind;
    log.duplicatesRemoved.push_back(item.Name);
    // The successor is taken before DeleteNode, because p cannot be used to continue the walk once
    // it is gone.
    PNode next = NextAfterSubtree(pantry, p);
    pantry.DeleteNode(p);
    p = next;
  }
  // Every item sitting three levels down in the new pantry (section, category, item) looks for its
  // best-named match among the old pantry's items.
  for (PNode section = pantry.Root->FirstChild; section; section = section->Next)
    for (PNode category = section->FirstChild; category; category = category->Next)
      for (PNode s = category->FirstChild; s; s = s->Next) {
        const BestMatch m = FindBestMatch(*state.OldPantry, s->Item->Name);
        if (!m.node) continue;
        const ItemData& old = *m.node->Item;
        // An exact-name match on a non-stock is accepted as it is. An exact-name stock, or any
        // inexact match, is accepted only when ValuesEqual also holds.
        if (!(m.exact && old.Kind != ikStock) && !ValuesEqual(*s->Item, old)) continue;
        PlainFollow(
            state, [](TTreeAO& t, const ItemData& i) { return t.FindByNameKind(i.Name, i.Kind); },
            old, *s->Item);
        log.superseded.push_back({old.Name, s->Item->Name});
        // The superseded old item is deleted, so later new items cannot match it again.
        state.OldPantry->DeleteNode(m.node);
      }
  // Old ingredients that survive supersession are dropped. next is saved first because c is
  // deleted.
  for (PNode category = state.OldPantry->GetSkladnikiFirst(); category; category = category->Next)
    for (PNode c = category->FirstChild; c;) {
      PNode next = c->Next;
      if (c->Item->Kind == ikIngredient) {
        log.dropped.push_back(c->Item->Name);
        state.OldPantry->DeleteNode(c);
        result |= ikIngredient;
      }
      c = next;
    }
  // Each item under the old pantry's stock groups whose name the new pantry cannot find moves into
  // the new stock section. It goes under the group whose name NamesEqual accepts as the old
  // group's name, and that group is created when absent.
  PNode section = pantry.GetZapasy();
  for (PNode p = state.OldPantry->GetZapasyFirst(); p; p = p->Next)
    for (PNode q = p->FirstChild; q;) {
      PNode next = q->Next;
      if (!pantry.FindByName(q->Item->Name)) {
        PNode t = section->FirstChild;
        while (t && !cp1250::NamesEqual(t->Item->Name, p->Item->Name))
          t = t->Next;
        if (!t) t = pantry.AddChildOwned(section, NewItem(p->Item->Name, ikGroup));
        PNode copy = pantry.AddChild(t, *q->Item);
        // Mark 1 is part of what ExpectSameTree compares.
        copy->Mark = 1;
        result |= copy->Item->Kind;
        log.stocksCarried.push_back(copy->Item->Name);
        state.OldPantry->DeleteNode(q);
      }
      q = next;
    }
  return result;
}

// The first pass pairs each user recipe (folder, then recipe) with the first incoming recipe, in
// folder order, that RecipesMatch accepts. The pair is logged, and the incoming one is deleted so
// it cannot pair twice. The second pass moves the incoming recipes that are left into the user's
// book.
void PlainMigrateCookbook(ResourceState& state, MigrationLog& log) {
  TTreeAO& book = *state.OldBook;
  TTreeAO& incoming = *state.NewBook;
  // Only a recipe lying directly in a folder of the new cookbook can stand
  // for one the user has.
  for (PNode folder = book.Root->FirstChild; folder; folder = folder->Next)
    for (PNode recipe = folder->FirstChild; recipe; recipe = recipe->Next) {
      PNode m = nullptr;
      for (PNode c = incoming.Root->FirstChild; c && !m; c = c->Next)
        for (PNode r = c->FirstChild; r && !m; r = r->Next)
          if (RecipesMatch(*r->Item, *recipe->Item, false)) m = r;
      if (!m) continue;
      // With equal dates the incoming text replaces the user's. Otherwise the user's text stays.
      if (recipe->Item->Date == m->Item->Date) recipe->Item->Text = m->Item->Text;
      log.recipesKnown.push_back(m->Item->Name);
      incoming.DeleteNode(m);
    }
  for (PNode c = incoming.Root->FirstChild; c;) {
    PNode nextFolder = c->Next;
    for (PNode q = c->FirstChild; q;) {
      PNode nextRecipe = q->Next;
      // A recipe whose name already names a group in the book stays in the incoming tree, so its
      // folder is then kept too.
      if (!book.FindByNameKind(q->Item->Name, ikGroup)) {
        PNode t = book.FindByNameKind(c->Item->Name, c->Item->Kind);
        if (!t) {
          // A missing folder is added as a copy of the incoming folder item, marked 1.
          t = book.AddChild(book.Root, *c->Item);
          t->Mark = 1;
        }
        book.MoveNode(q, t);
        q->Mark = 1;
        log.recipesMovedIn.push_back(q->Item->Name);
      }
      q = nextRecipe;
    }
    // An incoming folder is deleted only once every recipe has left it.
    if (!c->FirstChild) incoming.DeleteNode(c);
    c = nextFolder;
  }
}

bool PlainVerifyRecipes(ResourceState& state, bool& linesUpdated) {
  linesUpdated = false;
  // Any missing tree from an earlier call is dropped, so a null tree after this pass means no line
  // went missing.
  state.MissingTree.reset();
  TTreeAO& book = *state.OldBook;
  // GetNext visits every node of the book in preorder, so lines inside sub-groups are checked too.
  for (PNode line = book.Root->FirstChild; line; line = book.GetNext(line)) {
    ItemData& item = *line->Item;
    if (!IsMatchCandidate(item.Kind) || FindEqual(*state.NewPantry, item)) continue;
    const BestMatch m = FindBestMatch(*state.NewPantry, item.Name);
    // The same acceptance rule as supersession minus the stock exception: an exact name, or equal
    // values under the best name match.
    if (m.node && (m.exact || ValuesEqual(item, *m.node->Item))) {
      TakeItemData(item, *m.node->Item);
      state.PrzepisyDirty = linesUpdated = true;
      continue;
    }
    // The missing tree is created only for the first line that goes missing.
    if (!state.MissingTree) state.MissingTree = std::make_unique<TTreeAO>(NewItem("", ikFolder));
    TTreeAO& missing = *state.MissingTree;
    PNode entry = missing.Root->FirstChild;
    // Entries are grouped by name under NamesEqual. Every further line of that name only adds its
    // recipe under the existing entry.
    while (entry && !cp1250::NamesEqual(entry->Item->Name, item.Name))
      entry = entry->Next;
    if (!entry) {
      entry = missing.AddChild(missing.Root, item);
      entry->Item->Amount = 100;
    }
    missing.AddChild(entry, *RecipeOfLine(book, line)->Item);
  }
  // Totals are recomputed only when some line took new data.
  if (linesUpdated) RecomputeTotals(book.Root);
  return state.MissingTree != nullptr;
}

// Each missing ingredient entry that the new pantry holds under the same name and kind is replaced
// in the book and marked 2; entries of other kinds stay unmarked.
bool PlainAutoResolve(ResourceState& state, std::vector<std::string>& resolved) {
  bool any = false;
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Item->Kind != ikIngredient) continue;
    PNode n = state.NewPantry->FindByNameKind(e->Item->Name, ikIngredient);
    if (!n) continue;
    ReplaceItem(state, *state.OldBook, *e->Item, *n->Item);
    e->Mark = 2;
    any = true;
    resolved.push_back(e->Item->Name);
  }
  // Returns true only when at least one entry was resolved and every entry is marked 2. For
  // example, two of three resolved gives false, and none resolved gives false.
  for (PNode e = state.MissingTree->Root->FirstChild; any && e; e = e->Next)
    if (e->Mark != 2) return false;
  return any;
}

// Deletes each recipe (folder, then recipe) that IsCopyOf matches to a recipe listed under any
// unresolved entry.
void PlainRemoveRecipesOfMissing(ResourceState& state, std::vector<std::string>& removed) {
  TTreeAO& book = *state.OldBook;
  bool any = false;
  for (PNode folder = book.Root->FirstChild; folder;) {
    PNode nextFolder = folder->Next;
    bool emptied = false;
    for (PNode recipe = folder->FirstChild; recipe;) {
      PNode next = recipe->Next;
      bool listed = false;
      for (PNode e = state.MissingTree->Root->FirstChild; e && !listed; e = e->Next)
        for (PNode c = e->FirstChild; c && e->Mark != 2 && !listed; c = c->Next)
          listed = IsCopyOf(*recipe->Item, *c->Item);
      if (listed) {
        removed.push_back(recipe->Item->Name);
        book.DeleteNode(recipe);
        emptied = any = true;
      }
      recipe = next;
    }
    // A folder is deleted only if this pass emptied it; a folder that was already empty stays.
    if (emptied && !folder->FirstChild) book.DeleteNode(folder);
    folder = nextFolder;
  }
  if (any) state.PrzepisyDirty = true;
}

// RunUnattendedMigration with every option on, on the plain passes.
MigrationOutcome PlainRun(ResourceState& state) {
  MigrationOutcome out;
  out.compatible = CheckResourceVersions(state);
  out.pantryChanged = PlainMigratePantry(state, out.log);
  MarkDirtyByKind(state, out.pantryChanged);
  PlainMigrateCookbook(state, out.log);
  // With nothing missing the run stops here, leaving missing and removedRecipes empty.
  if (!PlainVerifyRecipes(state, out.linesUpdated)) return out;
  // When automatic resolution clears every entry, no missing list is reported and no recipes are
  // removed.
  if (PlainAutoResolve(state, out.autoResolved)) return out;
  // Only unresolved entries are reported, each with the names of the recipes listed under it, in
  // tree order.
  for (PNode e = state.MissingTree->Root->FirstChild; e; e = e->Next) {
    if (e->Mark == 2) continue;
    MissingEntry entry{e->Item->Name, {}};
    for (PNode r = e->FirstChild; r; r = r->Next)
      entry.recipes.push_back(r->Item->Name);
    out.missing.push_back(std::move(entry));
  }
  PlainRemoveRecipesOfMissing(state, out.removedRecipes);
  return out;
}

// ---- Shaped data ----

enum class Shape { EqualValues, EqualNames, CopiedRecipes, CommonWords };

// The first six words are the only ones EqualNames draws from, so its names collide often.
const char* const kWords[] = {"Sól",     "Woda", "Mleko", "chude",  "Ser",   "żółty",
                              "Herbata", "Kawa", "z",     "cukrem", "Kakao", "2%"};

class Maker {
 public:
  Maker(Shape shape, unsigned seed) : shape_(shape), rng_(seed) {}

  // Both bounds are inclusive; Pick(0, 2) == 0 holds one time in three.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Names from a few words; EqualNames repeats a handful in other cases.
  std::string Name() {
    std::string name;
    if (shape_ == Shape::EqualNames) {
      name = kWords[Pick(0, 5)];
    } else {
      // CommonWords builds names of up to four words and adds no number (see below), so its names
      // share words far more than in the other shapes.
      const int words = shape_ == Shape::CommonWords ? Pick(1, 4) : Pick(1, 2);
      for (int i = 0; i < words; ++i)
        name += std::string(i ? " " : "") + kWords[Pick(0, std::size(kWords) - 1)];
      if (shape_ != Shape::CommonWords) name += " " + std::to_string(Pick(0, 40));
    }
    name = C(name);
    // One name in three is upper-cased and one in four lower-cased. When both happen, lower case
    // wins.
    if (Pick(0, 2) == 0) name = cp1250::UpperCase(name);
    if (Pick(0, 3) == 0) name = cp1250::LowerCase(name);
    return name;
  }

  // Values from a small pool, so that many items share them; the exactness
  // flags vary, as they decide which values count.
  ItemPtr Item(TItemKind kind) {
    ItemPtr item = NewItem(Name(), kind);
    item->Amount = 100;
    // Pick includes the top of the pool, so there are 13 or 4 distinct values. For example, v = 2
    // gives Protein 3.0 and Phe 42, and v = 0 gives Phe 0.
    const int pool = shape_ == Shape::EqualNames || shape_ == Shape::CommonWords ? 12 : 3;
    const int v = Pick(0, pool);
    item->Protein = v * 1.5;
    item->Phe = v == 0 ? 0 : 40 + v;
    item->Fibre = Pick(0, 1);
    // Each exactness flag is true three times in four.
    item->FibreExact = Pick(0, 3) != 0;
    item->Tyrosine = Pick(0, 1) * 7;
    item->TyrosineExact = Pick(0, 3) != 0;
    if (Pick(0, 9) == 0) item->Text = "opis";
    return item;
  }

  ItemPtr Line(const std::vector<PNode>& from) {
    // A line is a copy of a randomly chosen item with an Amount of 20 to 100 in steps of 20.
    ItemPtr item(new ItemData(*from[Pick(0, static_cast<int>(from.size()) - 1)]->Item));
    item->Amount = Pick(1, 5) * 20;
    return item;
  }

  void Fill(ResourceState& state) {
    state.NewPantry = MakePantryTree();
    state.OldPantry = MakePantryTree();
    state.NewBook = MakeTree();
    state.OldBook = MakeTree();
    state.KuchniaTree = MakeTree();
    state.JadalniaTree = MakeTree();
    // Every tree gets the same header version and every file is recorded as read whole; the test
    // asserts that the version check passes.
    for (TTreeAO* t : {state.NewPantry.get(), state.OldPantry.get(), state.NewBook.get(),
                       state.OldBook.get(), state.KuchniaTree.get(), state.JadalniaTree.get()})
      t->SetVersion(kWrittenHeader);
    for (const char* f : {"Skladniki.dat", "Zapasy.dat", "Etykiety.dat", "Przepisy.dat",
                          "Kuchnia.dat", "Jadalnia.dat"})
      state.ReadStatuses[f] = ReadStatus::Whole;

    TTreeAO& np = *state.NewPantry;
    TTreeAO& op = *state.OldPantry;
    std::vector<PNode> newItems, oldItems;
    // Three categories of 14 ingredients give 42 new ingredients. These come first in newItems,
    // which the stock and label names below draw from.
    for (int c = 0; c < 3; ++c) {
      PNode cat = np.AddChildOwned(np.GetSkladniki(), NewItem(Name(), ikGroup));
      for (int i = 0; i < 14; ++i)
        newItems.push_back(np.AddChildOwned(cat, Item(ikIngredient)));
    }
    // Stocks and labels, some of them named byte for byte like earlier ones.
    PNode stocks = np.AddChildOwned(np.GetZapasy(), NewItem(Name(), ikGroup));
    PNode labels = np.AddChildOwned(np.GetEtykiety(), NewItem(Name(), ikGroup));
    for (int i = 0; i < 12; ++i) {
      const bool stock = i % 2 == 0;
      ItemPtr item = Item(stock ? ikStock : ikLabel);
      // One stock or label in three copies an existing name byte for byte. This feeds the
      // duplicate-removal pass.
      if (Pick(0, 2) == 0)
        item->Name = newItems[Pick(0, static_cast<int>(newItems.size()) - 1)]->Item->Name;
      newItems.push_back(np.AddChildOwned(stock ? stocks : labels, std::move(item)));
    }

    PNode oldCat = op.AddChildOwned(op.GetSkladniki(), NewItem(Name(), ikGroup));
    for (PNode s : newItems) {
      // One new item in six has no old counterpart. Of the rest, rolls 0–2 change Phe so values
      // differ, roll 3 upper-cases the name, and roll 4 renames it. Non-ingredients are kept only
      // half the time.
      if (Pick(0, 5) == 0) continue;
      ItemPtr old(new ItemData(*s->Item));
      const int roll = Pick(0, 9);
      if (roll < 3) old->Phe += 10;
      if (roll == 3) old->Name = cp1250::UpperCase(old->Name);
      if (roll == 4) old->Name = Name();
      if (old->Kind == ikIngredient || Pick(0, 1))
        oldItems.push_back(op.AddChildOwned(oldCat, std::move(old)));
    }
    // Ten fresh random ingredients are mostly left unmatched, so the drop pass has work.
    for (int i = 0; i < 10; ++i)
      oldItems.push_back(op.AddChildOwned(oldCat, Item(ikIngredient)));
    for (int c = 0; c < 2; ++c) {
      // The first old stock group takes the new stock group's name, so carried stocks can land in
      // an existing group. The second gets a fresh name, so a group must be created.
      PNode cat =
          op.AddChildOwned(op.GetZapasy(), NewItem(c ? Name() : stocks->Item->Name, ikGroup));
      for (int i = 0; i < 4; ++i)
        oldItems.push_back(op.AddChildOwned(cat, Item(ikStock)));
    }
    PNode oldLabels = op.AddChildOwned(op.GetEtykiety(), NewItem(Name(), ikGroup));
    for (int i = 0; i < 4; ++i)
      oldItems.push_back(op.AddChildOwned(oldLabels, Item(ikLabel)));

    // The user's cookbook; CopiedRecipes makes many recipes the same lines.
    TTreeAO& ob = *state.OldBook;
    // The two shared lines are given to about half the CopiedRecipes recipes, which therefore have
    // identical lines under different names.
    std::vector<ItemPtr> shared;
    for (int l = 0; l < 2; ++l)
      shared.push_back(Line(oldItems));
    std::vector<std::string> recipeNames;
    for (int f = 0; f < 5; ++f) {
      PNode folder = ob.AddChildOwned(ob.Root, NewItem(Name(), ikFolder));
      for (int r = 0; r < 6; ++r) {
        recipeNames.push_back(Name());
        ItemPtr recipe = NewItem(recipeNames.back(), ikGroup);
        recipe->Amount = Pick(1, 2) * 100;
        PNode node = ob.AddChildOwned(folder, std::move(recipe));
        if (shape_ == Shape::CopiedRecipes && Pick(0, 1)) {
          for (const ItemPtr& line : shared)
            ob.AddChild(node, *line);
          continue;
        }
        for (int l = Pick(1, 3); l > 0; --l)
          ob.AddChildOwned(node, Line(oldItems));
        // One recipe in five gets a sub-group with a line, so lines also sit below recipe depth.
        if (Pick(0, 4) == 0) {
          PNode sub = ob.AddChildOwned(node, NewItem(Name(), ikGroup));
          ob.AddChildOwned(sub, Line(oldItems));
        }
      }
    }
    RecomputeTotals(ob.Root);
    TTreeAO& nb = *state.NewBook;
    for (int f = 0; f < 3; ++f) {
      PNode folder = nb.AddChildOwned(nb.Root, NewItem(Name(), ikFolder));
      for (int r = 0; r < 5; ++r) {
        // One incoming recipe in three reuses a user recipe's name.
        ItemPtr recipe =
            NewItem(Pick(0, 2) == 0 ? recipeNames[Pick(0, static_cast<int>(recipeNames.size()) - 1)]
                                    : Name(),
                    ikGroup);
        recipe->Amount = Pick(1, 2) * 100;
        PNode node = nb.AddChildOwned(folder, std::move(recipe));
        for (int l = Pick(1, 3); l > 0; --l)
          nb.AddChildOwned(node, Line(newItems));
      }
    }
    RecomputeTotals(nb.Root);
    // Eight lines each in the kitchen and dining trees give PlainFollow something to rewrite.
    for (int i = 0; i < 8; ++i) {
      state.KuchniaTree->AddChildOwned(state.KuchniaTree->Root, Line(oldItems));
      state.JadalniaTree->AddChildOwned(state.JadalniaTree->Root, Line(oldItems));
    }
  }

 private:
  Shape shape_;
  std::mt19937 rng_;
};

// ---- Comparison ----

bool Same(double a, double b) {
  // Comparing bit patterns tells 0.0 from -0.0 and makes a NaN equal only to the same NaN, so any
  // rounding difference fails.
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void ExpectSameTree(const TTreeAO* want, const TTreeAO* got, const char* what) {
  SCOPED_TRACE(what);
  // Both trees must be null together; null is a legal outcome for the missing tree.
  ASSERT_EQ(want == nullptr, got == nullptr);
  if (!want) return;
  ASSERT_EQ(treetext::Outline(*want), treetext::Outline(*got));
  // After the outlines agree, both trees are walked side by side in GetNext order until either
  // ends. Names, the listed numeric fields, exactness flags, text and marks are compared node by
  // node.
  for (PNode a = want->Root, b = got->Root; a && b; a = want->GetNext(a), b = got->GetNext(b)) {
    const ItemData &x = *a->Item, &y = *b->Item;
    SCOPED_TRACE(treetext::U(x.Name));
    ASSERT_EQ(x.Name, y.Name);
    for (auto field :
         {&ItemData::Amount, &ItemData::Carbohydrates, &ItemData::Protein, &ItemData::Fat,
          &ItemData::Cholesterol, &ItemData::Fibre, &ItemData::ExtraValue, &ItemData::Phe,
          &ItemData::Tyrosine, &ItemData::Energy, &ItemData::Date})
      ASSERT_TRUE(Same(x.*field, y.*field)) << x.*field << " vs " << y.*field;
    ASSERT_EQ(x.FibreExact, y.FibreExact);
    ASSERT_EQ(x.CholesterolExact, y.CholesterolExact);
    ASSERT_EQ(x.TyrosineExact, y.TyrosineExact);
    ASSERT_EQ(x.Text, y.Text);
    ASSERT_EQ(a->Mark, b->Mark);
  }
}

// Each pair is flattened to "old > new", so whole logs compare as vectors of strings and a failure
// prints readably.
std::vector<std::string> Superseded(const MigrationLog& log) {
  std::vector<std::string> out;
  for (const SupersededItem& s : log.superseded)
    out.push_back(s.oldName + " > " + s.newName);
  return out;
}

TEST(MigrationShapesTest, AgreesWithThePlainPassesOnEveryShape) {
  const Shape shapes[] = {Shape::EqualValues, Shape::EqualNames, Shape::CopiedRecipes,
                          Shape::CommonWords};
  int superseded = 0, moved = 0, missing = 0, removed = 0, duplicates = 0;
  // Four shapes with 25 seeds each give 100 runs.
  for (Shape shape : shapes)
    for (unsigned seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " seed " +
                   std::to_string(seed));
      testenv::MemEnv env;
      ResourceState plain(env), fast(env);
      // A fresh Maker with the same shape and seed replays the same mt19937 sequence, so both
      // states start identical.
      Maker(shape, seed).Fill(plain);
      Maker(shape, seed).Fill(fast);
      const MigrationOutcome want = PlainRun(plain);
      const MigrationOutcome got = RunUnattendedMigration(fast, MigrationOptions{});
      ASSERT_TRUE(want.compatible);
      EXPECT_EQ(got.pantryChanged, want.pantryChanged);
      EXPECT_EQ(got.log.duplicatesRemoved, want.log.duplicatesRemoved);
      EXPECT_EQ(Superseded(got.log), Superseded(want.log));
      EXPECT_EQ(got.log.dropped, want.log.dropped);
      EXPECT_EQ(got.log.stocksCarried, want.log.stocksCarried);
      EXPECT_EQ(got.log.recipesKnown, want.log.recipesKnown);
      EXPECT_EQ(got.log.recipesMovedIn, want.log.recipesMovedIn);
      EXPECT_EQ(got.linesUpdated, want.linesUpdated);
      EXPECT_EQ(got.autoResolved, want.autoResolved);
      ASSERT_EQ(got.missing.size(), want.missing.size());
      for (size_t i = 0; i < want.missing.size(); ++i) {
        EXPECT_EQ(got.missing[i].name, want.missing[i].name);
        EXPECT_EQ(got.missing[i].recipes, want.missing[i].recipes);
      }
      EXPECT_EQ(got.removedRecipes, want.removedRecipes);
      EXPECT_EQ(fast.PrzepisyDirty, plain.PrzepisyDirty);
      ExpectSameTree(plain.NewPantry.get(), fast.NewPantry.get(), "new pantry");
      ExpectSameTree(plain.OldPantry.get(), fast.OldPantry.get(), "found pantry");
      ExpectSameTree(plain.OldBook.get(), fast.OldBook.get(), "cookbook");
      ExpectSameTree(plain.NewBook.get(), fast.NewBook.get(), "new cookbook");
      ExpectSameTree(plain.KuchniaTree.get(), fast.KuchniaTree.get(), "kitchen");
      ExpectSameTree(plain.JadalniaTree.get(), fast.JadalniaTree.get(), "dining");
      ExpectSameTree(plain.MissingTree.get(), fast.MissingTree.get(), "missing");
      // The first failing case ends the test, so one difference is not repeated across later
      // seeds.
      if (HasFailure()) return;
      // Counters add up only over runs that agreed.
      superseded += static_cast<int>(want.log.superseded.size());
      moved += static_cast<int>(want.log.recipesMovedIn.size());
      missing += static_cast<int>(want.missing.size());
      removed += static_cast<int>(want.removedRecipes.size());
      duplicates += static_cast<int>(want.log.duplicatesRemoved.size());
    }
  // The data reach every decision.
  EXPECT_GT(superseded, 500);
  EXPECT_GT(moved, 100);
  EXPECT_GT(missing, 50);
  EXPECT_GT(removed, 50);
  EXPECT_GT(duplicates, 20);
}

// Stage 3 after the user added ingredients named like some missing entries
// (in other letter cases, with values many items share): the automatic
// resolution and the save agree with the plain ones.
TEST(MigrationShapesTest, ResolutionAfterAddedIngredientsAgreesWithThePlainPasses) {
  int resolved = 0;
  // Three shapes with 25 seeds each give 75 runs.
  for (Shape shape : {Shape::EqualValues, Shape::EqualNames, Shape::CopiedRecipes})
    for (unsigned seed = 1; seed <= 25; ++seed) {
      SCOPED_TRACE("shape " + std::to_string(static_cast<int>(shape)) + " seed " +
                   std::to_string(seed));
      testenv::MemEnv env;
      ResourceState plain(env), fast(env);
      Maker(shape, seed).Fill(plain);
      Maker(shape, seed).Fill(fast);
      // Half the new ingredients gone, so that many lines go missing.
      for (ResourceState* state : {&plain, &fast}) {
        std::vector<PNode> ingredients;
        for (PNode c = state->NewPantry->GetSkladnikiFirst(); c; c = c->Next)
          for (PNode i = c->FirstChild; i; i = i->Next)
            ingredients.push_back(i);
        // Ingredients at even positions in tree order (0, 2, 4, …) are deleted, so about half of
        // the lines that used them go missing.
        for (size_t i = 0; i < ingredients.size(); i += 2)
          state->NewPantry->DeleteNode(ingredients[i]);
      }
      bool updated = false;
      // Only the two results are compared; both calls write the same updated flag.
      ASSERT_EQ(PlainVerifyRecipes(plain, updated), VerifyRecipes(fast, updated));
      // With nothing missing there is nothing to resolve in this run.
      if (!plain.MissingTree) continue;
      for (ResourceState* state : {&plain, &fast}) {
        PNode category = state->NewPantry->GetSkladniki()->FirstChild;
        int k = 0;
        // Every third entry (k = 2, 5, 8, …) is left without an added ingredient, so some entries
        // stay missing.
        for (PNode e = state->MissingTree->Root->FirstChild; e; e = e->Next, ++k) {
          if (k % 3 == 2) continue;  // some stay missing
          // Sometimes two of that name: the first in tree order counts.
          for (int copy = 0; copy <= (k % 4 == 0); ++copy) {
            // Each copy uses its own seed, so values differ between copies while plain and fast
            // still receive identical items. For example, k = 0 adds copy 0 under the entry's own
            // name and copy 1 upper-cased, and k = 1 adds one upper-cased copy.
            ItemPtr item = Maker(shape, seed + k + copy).Item(ikIngredient);
            item->Name = (k + copy) % 4 ? cp1250::UpperCase(e->Item->Name) : e->Item->Name;
            state->NewPantry->AddChildOwned(category, std::move(item));
          }
        }
      }
      std::vector<std::string> want;
      const bool allWant = PlainAutoResolve(plain, want);
      std::vector<PNode> got;
      // The fast pass reports resolved nodes rather than names; their names must match the plain
      // list in order.
      const bool allGot = AutoResolveSLOBook(fast, &got);
      EXPECT_EQ(allGot, allWant);
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i]->Item->Name, want[i]);
      std::vector<std::string> removedWant, removedGot;
      PlainRemoveRecipesOfMissing(plain, removedWant);
      RemoveRecipesOfMissing(fast, &removedGot);
      EXPECT_EQ(removedGot, removedWant);
      EXPECT_EQ(fast.PrzepisyDirty, plain.PrzepisyDirty);
      ExpectSameTree(plain.OldBook.get(), fast.OldBook.get(), "cookbook");
      ExpectSameTree(plain.MissingTree.get(), fast.MissingTree.get(), "missing");
      if (HasFailure()) return;
      resolved += static_cast<int>(want.size());
    }
  // Across the 75 runs, more than 50 entries must have been resolved.
  EXPECT_GT(resolved, 50);
}

}  // namespace
