// Generated data for the benchmarks: the trees of one installation over an
// earlier one (the installer's pantry and cookbook, the user's pantry,
// cookbook and kitchen files) at the shipped size or a multiple of it, and an
// Env without files. The same seed gives the same trees in every program.
#pragma once

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "platform/Env.h"

namespace bench {

inline const char* const kBases[] = {
    "Mleko",      "Ser",        "Jogurt",   "Kefir",       "Masło",   "Śmietana",   "Jaja",
    "Chleb",      "Bułka",      "Mąka",     "Kasza",       "Ryż",     "Makaron",    "Ziemniaki",
    "Marchew",    "Pietruszka", "Seler",    "Cebula",      "Czosnek", "Kapusta",    "Pomidory",
    "Ogórki",     "Papryka",    "Jabłka",   "Gruszki",     "Śliwki",  "Wiśnie",     "Truskawki",
    "Banany",     "Pomarańcze", "Cytryny",  "Sok",         "Dżem",    "Miód",       "Cukier",
    "Olej",       "Oliwa",      "Wołowina", "Wieprzowina", "Kurczak", "Indyk",      "Szynka",
    "Kiełbasa",   "Pstrąg",     "Łosoś",    "Dorsz",       "Śledź",   "Groszek",    "Fasola",
    "Soczewica",  "Brokuły",    "Kalafior", "Szpinak",     "Sałata",  "Rzodkiewka", "Buraki",
    "Dynia",      "Cukinia",    "Bakłażan", "Pieczarki",   "Orzechy", "Migdały",    "Rodzynki",
    "Herbatniki", "Płatki",     "Kakao",    "Czekolada",   "Budyń",   "Kisiel",     "Galaretka",
};
inline const char* const kModifiers[] = {
    "pełnotłuste",    "chude",     "2% tłuszczu",     "3,2%",          "gotowane",
    "surowe",         "mrożone",   "suszone",         "wędzony",       "pszenna",
    "żytnia",         "typ 650",   "razowy",          "biały",         "żółty",
    "naturalny",      "owocowy",   "bez cukru",       "niskobiałkowy", "PKU",
    "z puszki",       "w zalewie", "konserwowe",      "świeże",        "młode",
    "późne",          "duszone",   "pieczone",        "smażone",       "instant",
    "pełnoziarnisty", "light",     "ekologiczne",     "domowe",        "tarte",
    "(bez skórki)",   "z wody",    "w sosie własnym", "odtłuszczone",  "UHT",
    "1,5%",           "0,5%",
};

class Names {
 public:
  explicit Names(unsigned seed) : rng_(seed) {}
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  // A fresh name no earlier call gave, in Windows-1250.
  std::string Unique() {
    for (;;) {
      std::string name = kBases[Pick(0, std::size(kBases) - 1)];
      const int modifiers = Pick(0, 3);
      for (int i = 0; i < modifiers; ++i)
        name +=
            std::string(Pick(0, 2) ? " " : ", ") + kModifiers[Pick(0, std::size(kModifiers) - 1)];
      if (used_.insert(name).second) return cp1250::FromUtf8(name).value();
    }
  }
  double Value(double max) { return Pick(0, static_cast<int>(max * 100)) / 100.0; }

 private:
  std::mt19937 rng_;
  std::set<std::string> used_;
};

inline ItemPtr Food(Names& names, const std::string& name, TItemKind kind) {
  ItemPtr item = NewItem(name, kind);
  item->Amount = 100;
  item->Carbohydrates = names.Value(80);
  item->Protein = names.Value(30);
  item->Fat = names.Value(40);
  item->Phe = names.Value(1500);
  item->Tyrosine = names.Value(1000);
  item->TyrosineExact = names.Pick(0, 4) != 0;
  item->Fibre = names.Value(10);
  item->Energy = names.Value(900);
  return item;
}

inline ItemPtr Group(const std::string& name, TItemKind kind, double amount) {
  ItemPtr item = NewItem(name, kind);
  item->Amount = amount;
  return item;
}

// A copy made node by node in tree order, as a loader makes a tree.
inline std::unique_ptr<TTreeAO> Clone(const TTreeAO& from) {
  auto to = std::make_unique<TTreeAO>(std::make_unique<ItemData>(*from.Root->Item));
  to->Version = from.Version;
  PNode twin = to->Root;  // the copy of the node last visited
  PNode prev = from.Root;
  for (PNode n = from.Root->FirstChild; n; n = from.GetNext(n)) {
    // Climb in the copy as far as the walk climbed from prev to n's parent.
    PNode parent = twin;
    for (PNode p = prev; p != n->Parent; p = p->Parent)
      parent = parent->Parent;
    twin = to->AddChild(parent, *n->Item);
    twin->Mark = n->Mark;
    prev = n;
  }
  return to;
}

// Older versions of most of newItems in the found pantry's ingredients, a
// hundred to a category: some with other values, some spelled in capitals,
// some under an older name with the same values; a few are new in this
// release and have none. Each version made is appended to oldItems.
inline void AddOlderVersions(Names& names, TTreeAO& oldPantry, const std::vector<PNode>& newItems,
                             std::vector<PNode>& oldItems) {
  PNode oldCat = nullptr;
  for (size_t k = 0; k < newItems.size(); ++k) {
    if (k % 100 == 0)
      oldCat = oldPantry.AddChildOwned(oldPantry.GetSkladniki(),
                                       Group("Dział " + std::to_string(k / 100), ikGroup, 0));
    const ItemData& s = *newItems[k]->Item;
    const int roll = names.Pick(0, 99);
    if (roll < 6) continue;  // new in this release
    ItemPtr old = std::make_unique<ItemData>(s);
    if (roll < 36) old->Phe += 10;  // values revised
    if (roll >= 36 && roll < 41) old->Name = cp1250::UpperCase(s.Name);
    if (roll >= 41 && roll < 46) old->Name = names.Unique();  // renamed since
    oldItems.push_back(oldPantry.AddChildOwned(oldCat, std::move(old)));
  }
}

// What the user's data hold besides the shipped items, per unit of scale.
struct UserShare {
  // The user's own ingredients; recipe lines draw on them as on every found
  // item, and the migration drops them, so their lines go missing.
  int ownIngredients = 150;
  // Stocks named like new ingredients (in capitals): the migration can
  // neither supersede nor carry them, so they stay for the user.
  int clashingStocks = 0;
};

// The trees of one installation over an earlier one, scaled by `scale`.
struct Scenario {
  std::unique_ptr<TTreeAO> newPantry, oldPantry, newBook, oldBook, kuchnia, jadalnia;

  explicit Scenario(int scale, const UserShare& share = {}) {
    Names names(7);
    newPantry = MakePantryTree();
    oldPantry = MakePantryTree();
    newBook = MakeTree();
    oldBook = MakeTree();
    kuchnia = MakeTree();
    jadalnia = MakeTree();
    for (TTreeAO* t : {newPantry.get(), oldPantry.get(), newBook.get(), oldBook.get(),
                       kuchnia.get(), jadalnia.get()})
      t->SetVersion(kWrittenHeader);

    // The new pantry: ~1,060 ingredients in 11 categories and 40 labels.
    std::vector<PNode> newItems, oldItems;
    for (int c = 0; c < 11 * scale; ++c) {
      PNode cat = newPantry->AddChildOwned(newPantry->GetSkladniki(),
                                           Group("Kategoria " + std::to_string(c), ikGroup, 0));
      for (int i = 0; i < 96; ++i)
        newItems.push_back(
            newPantry->AddChildOwned(cat, Food(names, names.Unique(), ikIngredient)));
    }
    PNode labels =
        newPantry->AddChildOwned(newPantry->GetEtykiety(), Group("Produkty", ikGroup, 0));
    for (int i = 0; i < 40 * scale; ++i)
      newPantry->AddChildOwned(labels, Food(names, names.Unique(), ikLabel));

    // The found pantry: older versions of most new items, the user's own
    // ingredients, stocks and labels.
    AddOlderVersions(names, *oldPantry, newItems, oldItems);
    PNode own = oldPantry->AddChildOwned(oldPantry->GetSkladniki(), Group("Moje", ikGroup, 0));
    for (int i = 0; i < share.ownIngredients * scale; ++i)
      oldItems.push_back(oldPantry->AddChildOwned(own, Food(names, names.Unique(), ikIngredient)));
    for (int c = 0; c < 5 * scale; ++c) {
      PNode cat = oldPantry->AddChildOwned(oldPantry->GetZapasy(),
                                           Group("Spiżarka " + std::to_string(c), ikGroup, 0));
      for (int i = 0; i < 10; ++i)
        oldItems.push_back(oldPantry->AddChildOwned(cat, Food(names, names.Unique(), ikStock)));
    }
    if (share.clashingStocks > 0) {
      PNode cat = oldPantry->AddChildOwned(oldPantry->GetZapasy(), Group("Piwnica", ikGroup, 0));
      const size_t count = static_cast<size_t>(share.clashingStocks * scale);
      for (size_t i = 0; i < count; ++i) {
        const ItemData& twin = *newItems[i * newItems.size() / count]->Item;
        oldPantry->AddChildOwned(cat, Food(names, cp1250::UpperCase(twin.Name), ikStock));
      }
    }
    PNode oldLabels =
        oldPantry->AddChildOwned(oldPantry->GetEtykiety(), Group("Produkty", ikGroup, 0));
    for (int i = 0; i < 10 * scale; ++i)
      oldPantry->AddChildOwned(oldLabels, Food(names, names.Unique(), ikLabel));

    // The user's cookbook: 300 recipes, 1,000 lines, copies of found items.
    auto line = [&](const std::vector<PNode>& from) {
      ItemData item = *from[names.Pick(0, static_cast<int>(from.size()) - 1)]->Item;
      item.Amount = names.Pick(1, 40) * 10;
      return item;
    };
    std::vector<std::string> recipeNames;
    for (int f = 0; f < 20 * scale; ++f) {
      PNode folder =
          oldBook->AddChildOwned(oldBook->Root, Group("Folder " + std::to_string(f), ikFolder, 0));
      for (int r = 0; r < 15; ++r) {
        recipeNames.push_back(names.Unique());
        PNode recipe = oldBook->AddChildOwned(folder, Group(recipeNames.back(), ikGroup, 400));
        for (int l = 0; l < 3; ++l)
          oldBook->AddChild(recipe, line(oldItems));
        if (r % 3 == 0) oldBook->AddChild(recipe, line(oldItems));
      }
    }
    // The new cookbook: 100 recipes; a third the user has, a tenth clash.
    for (int f = 0; f < 10 * scale; ++f) {
      PNode folder = newBook->AddChildOwned(newBook->Root,
                                            Group("Folder " + std::to_string(f * 2), ikFolder, 0));
      for (int r = 0; r < 10; ++r) {
        const int roll = names.Pick(0, 9);
        std::string name =
            roll < 4 ? recipeNames[names.Pick(0, static_cast<int>(recipeNames.size()) - 1)]
                     : names.Unique();
        PNode recipe = newBook->AddChildOwned(folder, Group(name, ikGroup, roll == 3 ? 350 : 400));
        for (int l = 0; l < 4; ++l)
          newBook->AddChild(recipe, line(newItems));
      }
    }
    for (int i = 0; i < 50 * scale; ++i) {
      kuchnia->AddChild(kuchnia->Root, line(oldItems));
      jadalnia->AddChild(jadalnia->Root, line(oldItems));
    }
  }

  void Load(ResourceState& state) const {
    state.NewPantry = Clone(*newPantry);
    state.OldPantry = Clone(*oldPantry);
    state.NewBook = Clone(*newBook);
    state.OldBook = Clone(*oldBook);
    state.KuchniaTree = Clone(*kuchnia);
    state.JadalniaTree = Clone(*jadalnia);
    state.MissingTree.reset();
    for (const char* f : {"Skladniki.dat", "Zapasy.dat", "Etykiety.dat", "Przepisy.dat",
                          "Kuchnia.dat", "Jadalnia.dat"})
      state.ReadStatuses[f] = ReadStatus::Whole;
  }
};

class NoFiles : public platform::Env {
 public:
  bool FileExists(const platform::Path&) override { return false; }
  bool DirectoryExists(const platform::Path&) override { return false; }
  platform::Status CreateDirectories(const platform::Path&) override { return No(); }
  platform::Result<std::unique_ptr<platform::File>> OpenRead(const platform::Path&) override {
    return No();
  }
  platform::Result<std::unique_ptr<platform::File>> Create(const platform::Path&) override {
    return No();
  }
  platform::Status CopyNoOverwrite(const platform::Path&, const platform::Path&) override {
    return No();
  }
  platform::Status Rename(const platform::Path&, const platform::Path&) override { return No(); }
  platform::Status Delete(const platform::Path&) override { return No(); }
  int64_t FileSize(const platform::Path&) override { return -1; }
  platform::Status MakeExecutable(const platform::Path&) override { return No(); }

 private:
  static platform::Status No() { return platform::Status::Error("no files here"); }
};

}  // namespace bench
