// The best-match index alone, on the new pantry of the migration's data
// (MigrationShapes.h) at ten and a hundred times the shipped size: building
// it (one walk hashing every candidate's name and values), and building it
// with its word tables, as the merge window's stages prepare it. The pantry
// is read once per benchmark; only the index is timed.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MigrationInput.h"
#include "MigrationShapes.h"
#include "bench/BenchRun.h"
#include "data/ResourceState.h"
#include "tree/BestMatchIndex.h"

namespace {

using shapes::BenchName;
using shapes::Get;
using shapes::kAllShapes;
using shapes::Scenario;
using shapes::Shape;

constexpr int kScales[] = {10, 100};

void BM_Index(benchmark::State& st, bool words, Shape shape, int scale) {
  const Scenario& scenario = *Get(shape, scale).scenario;
  bench::NoFiles env;
  auto state = std::make_unique<ResourceState>(env);
  if (!shapes::Load(scenario, *state)) st.SkipWithError("the generated files do not read whole");
  for (auto _ : st) {
    BestMatchIndex index(*state->NewPantry);
    if (words) index.PrepareWords();
    benchmark::ClobberMemory();
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (Shape shape : kAllShapes)
    for (int scale : kScales)
      for (bool words : {false, true})
        benchmark::RegisterBenchmark(
            BenchName(words ? "IndexWithWords" : "Index", shape, scale).c_str(), BM_Index, words,
            shape, scale)
            ->Unit(benchmark::kMillisecond)
            ->ComputeStatistics("min", bench::Fastest);
  benchmark::ConsoleReporter reporter;
  bench::RunInterleaved(argc, argv, reporter);
  std::error_code ec;
  std::filesystem::remove_all(shapes::ScratchFolder(), ec);
  return 0;
}
