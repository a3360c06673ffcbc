// How near the whole migration can come to the cost of reading its input:
// the floor of any pass that looks at everything once. On the data of
// MigrationShapes.h at ten and a hundred times the shipped size, in the same
// run:
//  - Reading: every input file read from disk and parsed, as `zuvo-data
//    check` does (as in bench_migration);
//  - Touch: one pre-order walk over every tree of the loaded state, reading
//    each node's kind and the first byte of its name: the memory alone;
//  - Walk: the same walk hashing every name with letter case folded
//    (NameHash): each node and name touched once;
//  - Index: the same walk, each tree's names also put into a HashIndex and
//    sealed, as the passes build their tables;
//  - Migration: the whole automatic migration (as in bench_migration).
// At the end the ratios to reading are printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MigrationInput.h"
#include "MigrationShapes.h"
#include "bench/BenchRun.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "tree/HashIndex.h"
#include "tree/ItemKeys.h"
#include "tree/UnattendedMigration.h"

namespace {

namespace fs = std::filesystem;
using shapes::BenchName;
using shapes::BM_Reading;
using shapes::Get;
using shapes::kAllShapes;
using shapes::Scenario;
using shapes::ScratchFolder;
using shapes::Shape;

constexpr int kScales[] = {10, 100};
constexpr const char* kKinds[] = {"Touch", "Walk", "Index", "Migration"};

std::vector<const TTreeAO*> TreesOf(const ResourceState& state) {
  std::vector<const TTreeAO*> trees;
  for (const auto* t : {&state.NewPantry, &state.OldPantry, &state.NewBook, &state.OldBook,
                        &state.KuchniaTree, &state.JadalniaTree})
    if (*t) trees.push_back(t->get());
  return trees;
}

uint64_t Touch(const ResourceState& state) {
  uint64_t sum = 0;
  for (const TTreeAO* tree : TreesOf(state))
    for (PNode n = tree->Root->FirstChild; n; n = tree->GetNext(n))
      sum += n->Item->Kind + (n->Item->Name.empty() ? 0 : n->Item->Name[0]);
  return sum;
}

uint64_t Walk(const ResourceState& state) {
  uint64_t sum = 0;
  for (const TTreeAO* tree : TreesOf(state))
    for (PNode n = tree->Root->FirstChild; n; n = tree->GetNext(n))
      sum += NameHash(n->Item->Name, n->Item->Kind);
  return sum;
}

size_t IndexAll(const ResourceState& state) {
  size_t entries = 0;
  for (const TTreeAO* tree : TreesOf(state)) {
    HashIndex index;
    index.Reserve(static_cast<size_t>(tree->Count));
    uint32_t k = 0;
    for (PNode n = tree->Root->FirstChild; n; n = tree->GetNext(n))
      index.AddBulk(NameHash(n->Item->Name, n->Item->Kind), k++);
    index.Seal();
    entries += k;
  }
  return entries;
}

void BM_Loaded(benchmark::State& st, int kind, Shape shape, int scale) {
  const Scenario& scenario = *Get(shape, scale).scenario;
  bench::NoFiles env;
  for (auto _ : st) {
    st.PauseTiming();
    auto state = std::make_unique<ResourceState>(env);
    if (!shapes::Load(scenario, *state)) st.SkipWithError("the generated files do not read whole");
    st.ResumeTiming();
    if (kind == 0) benchmark::DoNotOptimize(Touch(*state));
    if (kind == 1) benchmark::DoNotOptimize(Walk(*state));
    if (kind == 2) benchmark::DoNotOptimize(IndexAll(*state));
    if (kind == 3) {
      MigrationOutcome outcome = RunUnattendedMigration(*state, MigrationOptions{});
      benchmark::DoNotOptimize(outcome);
      st.PauseTiming();
      outcome = MigrationOutcome{};
      st.ResumeTiming();
    }
    st.PauseTiming();
    state.reset();
    st.ResumeTiming();
  }
}

// Prints the ratios of the medians (or single runs) to reading at the end.
class FloorReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTo reading, CPU time (median of the repetitions):\n");
    for (Shape shape : kAllShapes)
      for (int scale : kScales) {
        auto reading = cpu_.find(BenchName("Reading", shape, scale));
        if (reading == cpu_.end() || reading->second <= 0) continue;
        std::printf("  %-9s%4dx", shapes::ShapeName(shape), scale);
        for (const char* kind : kKinds) {
          auto t = cpu_.find(BenchName(kind, shape, scale));
          if (t != cpu_.end()) std::printf("  %s %.2f", kind, t->second / reading->second);
        }
        std::printf("\n");
      }
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  for (Shape shape : kAllShapes)
    for (int scale : kScales) {
      benchmark::RegisterBenchmark(BenchName("Reading", shape, scale).c_str(), BM_Reading, shape,
                                   scale)
          ->Unit(benchmark::kMillisecond);
      for (int kind = 0; kind < 4; ++kind)
        // Loading the input, outside the timing, costs far more than a walk:
        // a fixed count keeps the run short.
        benchmark::RegisterBenchmark(BenchName(kKinds[kind], shape, scale).c_str(), BM_Loaded, kind,
                                     shape, scale)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(scale >= 100 ? 5 : 20);
    }
  FloorReporter reporter;
  bench::RunInterleaved(argc, argv, reporter);
  std::error_code ec;
  fs::remove_all(ScratchFolder(), ec);
  return 0;
}
