// The whole automatic migration (version check, pantry, cookbook, recipe
// verification, automatic resolution and the stage-3 save) on generated data
// of the shipped size, ten and a hundred times that size, in the shapes of
// MigrationShapes.h. The baseline, measured in the same run, reads and parses
// the same input files from disk as `zuvo-data check` does. At the end the
// ratios are printed: each size against the one ten times smaller, and the
// migration against reading its input.
//
// With --peak-memory the program instead measures, for every shape at 100x,
// the peak resident memory (VmHWM) of a child process that reads the input
// files and runs the migration, against the size of those files. The child
// is this program with --child-migrate=FOLDER (FOLDER/new and FOLDER/found
// holding the files), which /usr/bin/time -v can measure as well.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
#include "tree/UnattendedMigration.h"

namespace {

namespace fs = std::filesystem;
using shapes::BenchName;
using shapes::BM_Reading;
using shapes::Get;
using shapes::kAllShapes;
using shapes::PathOf;
using shapes::Scenario;
using shapes::ScratchFolder;
using shapes::Shape;
using shapes::WriteFiles;

constexpr int kScales[] = {1, 10, 100};

void BM_Migration(benchmark::State& st, Shape shape, int scale) {
  const Scenario& scenario = *Get(shape, scale).scenario;
  bench::NoFiles env;
  MigrationOutcome outcome;
  for (auto _ : st) {
    st.PauseTiming();
    auto state = std::make_unique<ResourceState>(env);
    if (!shapes::Load(scenario, *state)) st.SkipWithError("the generated files do not read whole");
    outcome = MigrationOutcome{};  // the last run's is freed outside the timing
    st.ResumeTiming();
    outcome = RunUnattendedMigration(*state, MigrationOptions{});
    benchmark::DoNotOptimize(outcome);
    st.PauseTiming();
    state.reset();
    st.ResumeTiming();
  }
  st.counters["superseded"] = static_cast<double>(outcome.log.superseded.size());
  st.counters["movedIn"] = static_cast<double>(outcome.log.recipesMovedIn.size());
  st.counters["missing"] = static_cast<double>(outcome.missing.size());
  st.counters["removed"] = static_cast<double>(outcome.removedRecipes.size());
}

// Keeps the times and prints the ratios at the end. With repetitions, the
// ratios are those of the medians and of the fastest runs: the larger sizes
// run out of the processor's caches, and on a shared machine single runs vary
// more than the ratios do.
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
    const bool repeated = !times_.empty() && times_.begin()->first.second != "single";
    for (const char* kind : repeated ? std::vector<const char*>{"median", "min"}
                                     : std::vector<const char*>{"single"}) {
      std::printf("\nRatios of the %s times (real, CPU):\n",
                  std::strcmp(kind, "median") == 0 ? "median"
                  : std::strcmp(kind, "min") == 0  ? "fastest"
                                                   : "single");
      for (Shape shape : kAllShapes) {
        std::string line;
        for (int i = 1; i < static_cast<int>(std::size(kScales)); ++i)
          line += Ratio(BenchName("Migration", shape, kScales[i]),
                        BenchName("Migration", shape, kScales[i - 1]), kind,
                        std::to_string(kScales[i]) + "x/" + std::to_string(kScales[i - 1]) + "x");
        for (int scale : kScales)
          line += Ratio(BenchName("Migration", shape, scale), BenchName("Reading", shape, scale),
                        kind, "migration/reading " + std::to_string(scale) + "x");
        if (!line.empty()) std::printf("  %-9s%s\n", shapes::ShapeName(shape), line.c_str());
      }
    }
  }

 private:
  // "  label a, b" for the ratio of the two runs; empty if either is missing.
  std::string Ratio(const std::string& top, const std::string& bottom, const std::string& kind,
                    const std::string& label) const {
    auto a = times_.find({top, kind});
    auto b = times_.find({bottom, kind});
    if (a == times_.end() || b == times_.end() || b->second.real <= 0) return "";
    char buf[160];
    std::snprintf(buf, sizeof buf, "  %s %.2f, %.2f", label.c_str(),
                  a->second.real / b->second.real, a->second.cpu / b->second.cpu);
    return buf;
  }

  struct Times {
    double real = 0, cpu = 0;
  };
  std::map<std::pair<std::string, std::string>, Times> times_;
};

// ---- Peak memory ----

// In the child: reads the files of folder as the loaders place them and, with
// migrate, runs the migration.
int LoadAndMigrate(const fs::path& folder, bool migrate) {
  ResourceState state(platform::DefaultEnv());
  for (bool found : {false, true}) {
    auto& pantry = found ? state.OldPantry : state.NewPantry;
    pantry = MakePantryTree();
    const fs::path side = folder / (found ? "found" : "new");
    struct Section {
      const char* file;
      PNode start;
    };
    for (const Section& s : {Section{"Skladniki.dat", pantry->GetSkladniki()},
                             Section{"Etykiety.dat", pantry->GetEtykiety()},
                             Section{"Zapasy.dat", pantry->GetZapasy()}})
      if (ReadResourceFile(state, side / s.file, *pantry, s.start, nullptr) < 0) return 2;
    auto& book = found ? state.OldBook : state.NewBook;
    book = MakeTree();
    if (ReadResourceFile(state, side / "Przepisy.dat", *book, book->GetRoot(), nullptr) < 0)
      return 2;
  }
  for (auto [tree, file] : {std::pair{&state.KuchniaTree, "Kuchnia.dat"},
                            std::pair{&state.JadalniaTree, "Jadalnia.dat"}}) {
    *tree = MakeTree();
    if (ReadResourceFile(state, folder / "found" / file, **tree, (*tree)->GetRoot(), nullptr) < 0)
      return 2;
  }
  for (const char* f : {"Skladniki.dat", "Zapasy.dat", "Etykiety.dat", "Przepisy.dat",
                        "Kuchnia.dat", "Jadalnia.dat"})
    state.ReadStatuses[f] = ReadStatus::Whole;
  if (migrate) {
    const MigrationOutcome outcome = RunUnattendedMigration(state, MigrationOptions{});
    if (!outcome.compatible) return 3;
  }
  return 0;
}

// The peak resident size of this process so far, in bytes. VmHWM counts the
// process image it runs now, where the rusage of a child also holds the peak
// of the parent it was spawned from.
int64_t OwnPeak() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.starts_with("VmHWM:")) return std::stoll(line.substr(6)) * 1024;
  return -1;
}

// The peak resident size in bytes of this program run as a child with arg,
// as the child reports it.
int64_t ChildPeak(const std::string& arg) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  FILE* child = popen(("'" + self + "' " + arg).c_str(), "r");
  if (!child) return -1;
  long long peak = -1;
  if (std::fscanf(child, "peak %lld", &peak) != 1) peak = -1;
  return pclose(child) == 0 ? peak : -1;
}

int PeakMemory() {
  std::printf(
      "Peak resident memory at 100x (a child process reading the input files, then\n"
      "migrating), against the size of the input files:\n");
  for (Shape shape : kAllShapes) {
    const fs::path folder = ScratchFolder() / (std::string("peak-") + shapes::ShapeName(shape));
    int64_t bytes = 0;
    {
      const Scenario scenario(100, shape);
      WriteFiles(scenario, folder);
      bytes = scenario.Bytes();
    }
    const int64_t empty = ChildPeak("--child-idle");
    const int64_t read = ChildPeak("--child-read=" + folder.string());
    const int64_t migrated = ChildPeak("--child-migrate=" + folder.string());
    std::printf(
        "  %-9s input %.1f MB; peak: idle %.1f MB, reading %.1f MB (%.1fx), "
        "reading and migrating %.1f MB (%.1fx)\n",
        shapes::ShapeName(shape), bytes / 1e6, empty / 1e6, read / 1e6,
        static_cast<double>(read) / bytes, migrated / 1e6, static_cast<double>(migrated) / bytes);
  }
  return 0;
}

}  // namespace

// Without arguments of its own, each benchmark runs five times with the sizes
// interleaved at random, so that a slow spell of the machine falls on all.
int main(int argc, char** argv) {
  if (argc == 2) {
    const std::string arg = argv[1];
    const std::string read = "--child-read=", migrate = "--child-migrate=";
    // The children of --peak-memory report their peak on standard output.
    int result = -1;
    if (arg == "--child-idle") result = 0;
    if (arg.starts_with(read)) result = LoadAndMigrate(arg.substr(read.size()), false);
    if (arg.starts_with(migrate)) result = LoadAndMigrate(arg.substr(migrate.size()), true);
    if (result >= 0) {
      std::printf("peak %lld\n", static_cast<long long>(OwnPeak()));
      return result;
    }
    if (arg == "--peak-memory") {
      const int result = PeakMemory();
      fs::remove_all(ScratchFolder());
      return result;
    }
  }
  for (Shape shape : kAllShapes)
    for (int scale : kScales) {
      benchmark::RegisterBenchmark(BenchName("Migration", shape, scale).c_str(), BM_Migration,
                                   shape, scale)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", bench::Fastest);
      benchmark::RegisterBenchmark(BenchName("Reading", shape, scale).c_str(), BM_Reading, shape,
                                   scale)
          ->Unit(benchmark::kMillisecond)
          ->ComputeStatistics("min", bench::Fastest);
    }
  RatioReporter reporter;
  bench::RunInterleaved(argc, argv, reporter);
  std::error_code ec;
  fs::remove_all(ScratchFolder(), ec);
  return 0;
}
