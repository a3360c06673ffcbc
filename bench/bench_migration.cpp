// The whole automatic migration (version check, pantry, cookbook, recipe
// verification, automatic resolution and the stage-3 save) on generated data
// of the shipped size and of ten times that size. Prints the 10x/1x ratio of
// the two times measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchScenario.h"
#include "data/ResourceState.h"
#include "tree/UnattendedMigration.h"

namespace {

using bench::NoFiles;
using bench::Scenario;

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
