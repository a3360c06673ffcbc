// The whole automatic migration (version check, pantry, cookbook, recipe
// verification, automatic resolution and the stage-3 save) on generated data
// of the shipped size and of ten times that size. Prints the 10x/1x ratio of
// the two times measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/Cp1250.h"
#include "data/ResourceState.h"
#include "tree/UnattendedMigration.h"

namespace {

const char* const kBases[] = {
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
const char* const kModifiers[] = {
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

ItemPtr Food(Names& names, const std::string& name, TItemKind kind) {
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

ItemPtr Group(const std::string& name, TItemKind kind, double amount) {
  ItemPtr item = NewItem(name, kind);
  item->Amount = amount;
  return item;
}

// A copy made node by node in tree order, as a loader makes a tree.
std::unique_ptr<TTreeAO> Clone(const TTreeAO& from) {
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

// The trees of one installation over an earlier one, scaled by `scale`.
struct Scenario {
  std::unique_ptr<TTreeAO> newPantry, oldPantry, newBook, oldBook, kuchnia, jadalnia;

  explicit Scenario(int scale) {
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

    // The found pantry: older versions of most new items (some with other
    // values, some spelled in capitals, some under an older name with the
    // same values), the user's own ingredients, stocks and labels.
    PNode oldCat = nullptr;
    for (size_t k = 0; k < newItems.size(); ++k) {
      if (k % 100 == 0)
        oldCat = oldPantry->AddChildOwned(oldPantry->GetSkladniki(),
                                          Group("Dział " + std::to_string(k / 100), ikGroup, 0));
      const ItemData& s = *newItems[k]->Item;
      const int roll = names.Pick(0, 99);
      if (roll < 6) continue;  // new in this release
      ItemPtr old = std::make_unique<ItemData>(s);
      if (roll < 36) old->Phe += 10;  // values revised
      if (roll >= 36 && roll < 41) old->Name = cp1250::UpperCase(s.Name);
      if (roll >= 41 && roll < 46) old->Name = names.Unique();  // renamed since
      oldItems.push_back(oldPantry->AddChildOwned(oldCat, std::move(old)));
    }
    PNode own = oldPantry->AddChildOwned(oldPantry->GetSkladniki(), Group("Moje", ikGroup, 0));
    for (int i = 0; i < 150 * scale; ++i)
      oldItems.push_back(oldPantry->AddChildOwned(own, Food(names, names.Unique(), ikIngredient)));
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

void BM_AutomaticMigration(benchmark::State& st) {
  const Scenario scenario(static_cast<int>(st.range(0)));
  NoFiles env;
  MigrationOutcome outcome;
  for (auto _ : st) {
    st.PauseTiming();
    auto state = std::make_unique<ResourceState>(env);
    scenario.Load(*state);
    st.ResumeTiming();
    outcome = RunUnattendedMigration(*state, MigrationOptions{});
    benchmark::DoNotOptimize(outcome);
    st.PauseTiming();
    state.reset();
    st.ResumeTiming();
  }
  st.counters["superseded"] = static_cast<double>(outcome.log.superseded.size());
  st.counters["dropped"] = static_cast<double>(outcome.log.dropped.size());
  st.counters["carried"] = static_cast<double>(outcome.log.stocksCarried.size());
  st.counters["movedIn"] = static_cast<double>(outcome.log.recipesMovedIn.size());
  st.counters["missing"] = static_cast<double>(outcome.missing.size());
  st.counters["removed"] = static_cast<double>(outcome.removedRecipes.size());
}
// The fastest repetition is the one least disturbed by other work on the
// machine; noise only ever adds time.
double Fastest(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_AutomaticMigration)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", Fastest);

// Baseline: one walk over every node of the same trees, reading each item's
// name and values. Its 10x/1x ratio shows what the memory of this machine
// alone does to a tenfold tree.
void BM_TreeWalk(benchmark::State& st) {
  const Scenario scenario(static_cast<int>(st.range(0)));
  NoFiles env;
  ResourceState state(env);
  scenario.Load(state);
  for (auto _ : st) {
    double sum = 0;
    for (TTreeAO* t : {state.NewPantry.get(), state.OldPantry.get(), state.NewBook.get(),
                       state.OldBook.get(), state.KuchniaTree.get(), state.JadalniaTree.get()})
      for (PNode n = t->Root->FirstChild; n; n = t->GetNext(n))
        sum += n->Item->Protein + n->Item->Phe + static_cast<double>(n->Item->Name.size());
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TreeWalk)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", Fastest);

// Keeps the times of both sizes and prints their ratios at the end. With
// repetitions, the ratios are those of the medians and of the fastest runs:
// the larger size runs out of the processor's caches, and on a shared machine
// its single runs vary more than the ratio does.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string kind;
      if (run.run_type == Run::RT_Iteration)
        kind = "single";
      else if (run.aggregate_name == "median" || run.aggregate_name == "min")
        kind = run.aggregate_name;
      else
        continue;
      times_[{run.run_name.str(), kind}] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* name : {"BM_AutomaticMigration", "BM_TreeWalk"}) {
      // Single runs count only when there are no repetitions to sum them up.
      const bool repeated = Ratio(name, "median", " of the medians");
      if (repeated)
        Ratio(name, "min", " of the fastest runs");
      else
        Ratio(name, "single", "");
    }
  }

 private:
  // Prints the ratio of the times of one kind; false if either is missing.
  bool Ratio(const std::string& name, const std::string& kind, const char* label) const {
    auto one = times_.find({name + "/1", kind});
    auto ten = times_.find({name + "/10", kind});
    if (one == times_.end() || ten == times_.end() || one->second.real <= 0) return false;
    std::printf("%s 10x/1x ratio%s: %.2f real, %.2f CPU\n", name.c_str(), label,
                ten->second.real / one->second.real, ten->second.cpu / one->second.cpu);
    return true;
  }

  struct Times {
    double real = 0, cpu = 0;
  };
  std::map<std::pair<std::string, std::string>, Times> times_;
};

}  // namespace

// Without arguments of its own, each benchmark runs nine times with the sizes
// interleaved at random, so that a slow spell of the machine falls on both.
int main(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=9";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (argc == 1) {
    args.push_back(repetitions);
    args.push_back(interleave);
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
