// The input of the migration benchmarks on disk: each generated scenario of
// MigrationShapes.h written once as data files under a scratch folder (the new
// and the found data apart), and the reading baseline that reads and parses
// them as `zuvo-data check` does.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MigrationShapes.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"

namespace shapes {

namespace fs = std::filesystem;

// A scratch folder that goes with the program; the program removes it.
inline const fs::path& ScratchFolder() {
  static const fs::path dir = [] {
    std::string pattern = (fs::temp_directory_path() / "zuvo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return fs::path(pattern);
  }();
  return dir;
}

// A data file's place in a folder holding the new and the found data apart.
inline fs::path PathOf(const fs::path& folder, const DataFile& f) {
  return folder / (f.found ? "found" : "new") / f.name;
}

inline void WriteFiles(const Scenario& scenario, const fs::path& folder) {
  for (const char* side : {"new", "found"})
    fs::create_directories(folder / side);
  for (const DataFile& f : scenario.files()) {
    std::ofstream out(PathOf(folder, f), std::ios::binary);
    out.write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
  }
}

// Each scenario is made once and kept, with its files on disk.
struct Prepared {
  std::unique_ptr<Scenario> scenario;
  fs::path folder;
};

inline const Prepared& Get(Shape shape, int scale) {
  static std::map<std::pair<Shape, int>, Prepared> made;
  Prepared& p = made[{shape, scale}];
  if (!p.scenario) {
    p.scenario = std::make_unique<Scenario>(scale, shape);
    p.folder = ScratchFolder() / (std::string(ShapeName(shape)) + std::to_string(scale));
    WriteFiles(*p.scenario, p.folder);
  }
  return p;
}

// The baseline: every input file read from disk and parsed into a tree, as
// `zuvo-data check` does; the trees are freed outside the timing.
inline void BM_Reading(benchmark::State& st, Shape shape, int scale) {
  const Prepared& p = Get(shape, scale);
  platform::Env& env = platform::DefaultEnv();
  for (auto _ : st) {
    ResourceState state(env);
    std::vector<std::unique_ptr<TTreeAO>> trees;
    for (const DataFile& f : p.scenario->files()) {
      trees.push_back(MakeTree());
      const ReadOutcome outcome = ReadResourceFileOutcome(state, PathOf(p.folder, f), *trees.back(),
                                                          trees.back()->GetRoot(), nullptr);
      if (outcome.status != ReadStatus::Whole) st.SkipWithError("a file does not read whole");
    }
    st.PauseTiming();
    trees.clear();
    st.ResumeTiming();
  }
  st.counters["MB"] = static_cast<double>(p.scenario->Bytes()) / 1e6;
}

}  // namespace shapes
