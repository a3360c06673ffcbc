// Generated data of one installation over an earlier one, for the benchmark
// of the automatic migration: the found and new pantries, both cookbooks and
// the kitchen files, at a multiple of the shipped size and in one of several
// shapes. Each shape stresses what many families' data share:
//  - Distinct: every item has values and a name of its own;
//  - SharedValues: the pantries are copies of one shipped set that keep the
//    values and differ only in name (water, salt, tea and coffee are all zero);
//  - SharedRecipes: half the found recipes are copies of one recipe under
//    other names, built on an ingredient the new pantry lacks;
//  - SharedNames: the pantries, recipes and folders are copies of one shipped
//    set under the same names in other letter cases, values kept.
// The trees are written as data files and read back, so the migration works
// on what the reader gives; the file bytes stay for the reading baseline.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/BenchScenario.h"
#include "data/Cp1250.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "data/ResourceWriter.h"

namespace shapes {

enum class Shape { Distinct, SharedValues, SharedRecipes, SharedNames };

inline const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::Distinct:
      return "distinct";
    case Shape::SharedValues:
      return "values";
    case Shape::SharedRecipes:
      return "recipes";
    case Shape::SharedNames:
      return "names";
  }
  return "?";
}

// Every shape, in the order the programs measure and report them.
inline constexpr Shape kAllShapes[] = {Shape::Distinct, Shape::SharedValues, Shape::SharedRecipes,
                                       Shape::SharedNames};

// The name of a benchmark: what it measures, the shape and the scale, as
// "Migration/values/100".
inline std::string BenchName(const char* what, Shape shape, int scale) {
  return std::string(what) + "/" + ShapeName(shape) + "/" + std::to_string(scale);
}

using bench::Food;
using bench::Group;
using bench::Names;

// The name in another letter case for every copy after the first: copy k
// turns the letters at the places its bits pick to capitals, or all of them.
inline std::string CaseVariant(const std::string& name, int copy) {
  if (copy == 0) return name;
  std::string out = name;
  for (size_t i = 0; i < out.size(); ++i)
    if (copy % 7 == 0 || ((copy >> (i % 6)) & 1))
      out[i] = static_cast<char>(cp1250::ToUpper(static_cast<unsigned char>(out[i])));
  return out;
}

// One data file: its name in the folder of its side and its bytes.
struct DataFile {
  std::string name;
  bool found = false;  // of the earlier installation
  std::string bytes;
};

// The trees of one installation over an earlier one, scaled by `scale`, as
// the reader gives them from the files.
class Scenario {
 public:
  Scenario(int scale, Shape shape) : scale_(scale), shape_(shape) {
    Names names(7);
    auto newPantry = MakePantryTree();
    auto oldPantry = MakePantryTree();
    auto newBook = MakeTree();
    auto oldBook = MakeTree();
    auto kuchnia = MakeTree();
    auto jadalnia = MakeTree();
    const bool keepValues = shape == Shape::SharedValues || shape == Shape::SharedNames;

    // The shipped pantry: ~1,060 ingredients in 11 categories and 40 labels;
    // copy k of a shipped item is made anew, or keeps its values (and, for
    // SharedNames, its name in other letter cases).
    std::vector<ItemPtr> shippedItems, shippedLabels;
    for (int i = 0; i < 11 * 96; ++i)
      shippedItems.push_back(Food(names, names.Unique(), ikIngredient));
    for (int i = 0; i < 40; ++i)
      shippedLabels.push_back(Food(names, names.Unique(), ikLabel));
    auto copyOf = [&](const ItemData& shipped, int k) -> ItemPtr {
      if (k > 0 && !keepValues) return Food(names, names.Unique(), shipped.Kind);
      ItemPtr item(new ItemData(shipped));
      if (k > 0)
        item->Name = shape == Shape::SharedNames ? CaseVariant(shipped.Name, k) : names.Unique();
      return item;
    };
    std::vector<PNode> newItems, oldItems, ownItems;
    for (int k = 0; k < scale; ++k)
      for (int c = 0; c < 11; ++c) {
        PNode cat =
            newPantry->AddChildOwned(newPantry->GetSkladniki(),
                                     Group("Kategoria " + std::to_string(k * 11 + c), ikGroup, 0));
        for (int i = 0; i < 96; ++i)
          newItems.push_back(newPantry->AddChildOwned(cat, copyOf(*shippedItems[c * 96 + i], k)));
      }
    PNode labels =
        newPantry->AddChildOwned(newPantry->GetEtykiety(), Group("Produkty", ikGroup, 0));
    for (int k = 0; k < scale; ++k)
      for (const ItemPtr& label : shippedLabels)
        newPantry->AddChildOwned(labels, copyOf(*label, k));

    // The found pantry: older versions of most new items, the user's own
    // ingredients, stocks and labels.
    bench::AddOlderVersions(names, *oldPantry, newItems, oldItems);
    PNode own = oldPantry->AddChildOwned(oldPantry->GetSkladniki(), Group("Moje", ikGroup, 0));
    for (int i = 0; i < 150 * scale; ++i) {
      ownItems.push_back(oldPantry->AddChildOwned(own, Food(names, names.Unique(), ikIngredient)));
      oldItems.push_back(ownItems.back());
    }
    for (int c = 0; c < 5 * scale; ++c) {
      PNode cat = oldPantry->AddChildOwned(oldPantry->GetZapasy(),
                                           Group("Spiżarka " + std::to_string(c), ikGroup, 0));
      for (int i = 0; i < 10; ++i)
        oldItems.push_back(oldPantry->AddChildOwned(cat, Food(names, names.Unique(), ikStock)));
    }
    PNode oldLabels =
        oldPantry->AddChildOwned(oldPantry->GetEtykiety(), Group("Produkty", ikGroup, 0));
    for (int i = 0; i < 10 * scale; ++i)
      oldPantry->AddChildOwned(oldLabels, Food(names, names.Unique(), ikLabel));

    // The user's cookbook: 300 recipes and 1,000 lines per copy, copies of
    // found items. SharedNames repeats the shipped recipe and folder names in
    // other letter cases; SharedRecipes makes every second recipe the same
    // two lines, one of them an ingredient of the user's own.
    auto line = [&](const std::vector<PNode>& from) {
      ItemData item = *from[names.Pick(0, static_cast<int>(from.size()) - 1)]->Item;
      item.Amount = names.Pick(1, 40) * 10;
      return item;
    };
    std::vector<std::string> shippedRecipes;
    for (int r = 0; r < 400; ++r)
      shippedRecipes.push_back(names.Unique());
    auto recipeName = [&](int r) {
      if (shape != Shape::SharedNames) return names.Unique();
      return CaseVariant(shippedRecipes[r % shippedRecipes.size()], names.Pick(0, 99));
    };
    auto folderName = [&](int f) {
      if (shape != Shape::SharedNames) return "Folder " + std::to_string(f);
      return CaseVariant("Folder " + std::to_string(f % 20), f / 20);
    };
    ItemData sharedOwn = *ownItems.front()->Item;
    sharedOwn.Amount = 50;
    ItemData sharedCommon = *oldItems.front()->Item;
    sharedCommon.Amount = 200;
    std::vector<std::string> recipeNames;
    for (int f = 0; f < 20 * scale; ++f) {
      PNode folder = oldBook->AddChildOwned(oldBook->Root, Group(folderName(f), ikFolder, 0));
      for (int r = 0; r < 15; ++r) {
        recipeNames.push_back(recipeName(static_cast<int>(recipeNames.size())));
        PNode recipe = oldBook->AddChildOwned(folder, Group(recipeNames.back(), ikGroup, 400));
        if (shape == Shape::SharedRecipes && r % 2 == 0) {
          oldBook->AddChild(recipe, sharedOwn);
          oldBook->AddChild(recipe, sharedCommon);
          continue;
        }
        for (int l = 0; l < 3; ++l)
          oldBook->AddChild(recipe, line(oldItems));
        if (r % 3 == 0) oldBook->AddChild(recipe, line(oldItems));
      }
    }
    // The new cookbook: 100 recipes per copy; a third the user has, a tenth
    // clash.
    for (int f = 0; f < 10 * scale; ++f) {
      PNode folder = newBook->AddChildOwned(newBook->Root, Group(folderName(f * 2), ikFolder, 0));
      for (int r = 0; r < 10; ++r) {
        const int roll = names.Pick(0, 9);
        std::string name =
            roll < 4 ? recipeNames[names.Pick(0, static_cast<int>(recipeNames.size()) - 1)]
                     : recipeName(names.Pick(0, 10000));
        PNode recipe = newBook->AddChildOwned(folder, Group(name, ikGroup, roll == 3 ? 350 : 400));
        for (int l = 0; l < 4; ++l)
          newBook->AddChild(recipe, line(newItems));
      }
    }
    for (int i = 0; i < 50 * scale; ++i) {
      kuchnia->AddChild(kuchnia->Root, line(oldItems));
      jadalnia->AddChild(jadalnia->Root, line(oldItems));
    }

    // As the loaders read them: the new pantry Skladniki, Etykiety, Zapasy.
    files_ = {
        {"Skladniki.dat", false, EncodeResource(newPantry->GetSkladniki())},
        {"Etykiety.dat", false, EncodeResource(newPantry->GetEtykiety())},
        {"Zapasy.dat", false, EncodeResource(newPantry->GetZapasy())},
        {"Przepisy.dat", false, EncodeResource(newBook->Root)},
        {"Skladniki.dat", true, EncodeResource(oldPantry->GetSkladniki())},
        {"Etykiety.dat", true, EncodeResource(oldPantry->GetEtykiety())},
        {"Zapasy.dat", true, EncodeResource(oldPantry->GetZapasy())},
        {"Przepisy.dat", true, EncodeResource(oldBook->Root)},
        {"Kuchnia.dat", true, EncodeResource(kuchnia->Root)},
        {"Jadalnia.dat", true, EncodeResource(jadalnia->Root)},
    };
  }

  int scale() const { return scale_; }
  Shape shape() const { return shape_; }
  const std::vector<DataFile>& files() const { return files_; }
  int64_t Bytes() const {
    int64_t total = 0;
    for (const DataFile& f : files_)
      total += static_cast<int64_t>(f.bytes.size());
    return total;
  }

 private:
  int scale_;
  Shape shape_;
  std::vector<DataFile> files_;
};

// Reads one file's bytes into the tree the loaders would put it in. False
// when it does not read whole.
inline bool ReadInto(ResourceState& state, const DataFile& file, const std::string& bytes) {
  auto& pantry = file.found ? state.OldPantry : state.NewPantry;
  auto& book = file.found ? state.OldBook : state.NewBook;
  std::unique_ptr<TTreeAO>* tree = nullptr;
  PNode start = nullptr;
  if (file.name == "Skladniki.dat" || file.name == "Etykiety.dat" || file.name == "Zapasy.dat") {
    if (!pantry) pantry = MakePantryTree();
    tree = &pantry;
    start = file.name == "Skladniki.dat"  ? pantry->GetSkladniki()
            : file.name == "Etykiety.dat" ? pantry->GetEtykiety()
                                          : pantry->GetZapasy();
  } else {
    tree = file.name == "Przepisy.dat"  ? &book
           : file.name == "Kuchnia.dat" ? &state.KuchniaTree
                                        : &state.JadalniaTree;
    *tree = MakeTree();
    start = (*tree)->Root;
  }
  const ReadOutcome outcome = ReadResourceBytes(state, bytes, **tree, start, nullptr);
  state.ReadStatuses[file.name] = outcome.status;
  return outcome.status == ReadStatus::Whole;
}

// Every tree of the scenario, read from its bytes; the statuses are those of
// the found files, as the loaders leave them.
inline bool Load(const Scenario& scenario, ResourceState& state) {
  bool whole = true;
  for (const DataFile& f : scenario.files())
    whole = ReadInto(state, f, f.bytes) && whole;
  state.MissingTree.reset();
  return whole;
}

}  // namespace shapes
