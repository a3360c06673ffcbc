// Fuzz target: `zuvo-data migrate` over a found folder made from the input,
// with the shipped data as the new data. No input may crash it; a migration
// that is done writes only files that read whole, one that is refused writes
// nothing, nothing else may fail, and the found and new folders stay as they
// were.
//
// Input: one byte of options (bit 0 keep the found pantry, bit 1 add the new
// recipes), then the found Skladniki, Etykiety, Zapasy, Przepisy, Kuchnia and
// Jadalnia, each ending at kSeparator (the last may end at the end). An empty
// part is a missing file.
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MigrateInput.h"
#include "support/MemEnv.h"
#include "tools/FileBytes.h"
#include "tools/MigrateCommand.h"

namespace {

// The shipped new data, read once.
const std::vector<std::pair<std::string, std::string>>& Shipped() {
  static const auto files = [] {
    std::vector<std::pair<std::string, std::string>> read;
    for (const char* name : {"Skladniki.dat", "Etykiety.dat", "Zapasy.dat", "Przepisy.dat"}) {
      auto bytes =
          tools::ReadFileBytes(platform::DefaultEnv(), platform::Path(ZUVO_FUZZ_SHIPPED) / name);
      if (!bytes.ok()) fuzz::Fail("cannot read the shipped data", bytes.status().message());
      read.emplace_back(name, bytes.value());
    }
    return read;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzz::Require;
  if (size == 0) return 0;
  const fuzz::MigrateInput input =
      fuzz::SplitMigrateInput(std::string_view(reinterpret_cast<const char*>(data), size));

  testenv::MemEnv env;
  for (const auto& [name, bytes] : Shipped())
    env.SetFile(platform::Path("/new") / name, bytes);
  env.CreateDirectories("/found");
  for (size_t k = 0; k < input.found.size(); ++k)
    if (!input.found[k].empty())
      env.SetFile(platform::Path("/found") / fuzz::kFoundFiles[k], std::string(input.found[k]));

  const std::set<std::string> given = env.FileNames();
  std::vector<std::string> args{"--found", "/found", "--new", "/new", "--out", "/out"};
  args.insert(args.end(), {"--keep-pantry", input.keepPantry ? "yes" : "no"});
  args.insert(args.end(), {"--add-recipes", input.addRecipes ? "yes" : "no"});
  std::ostringstream out, err;
  const int code = tools::RunMigrate(args, out, err, env);
  Require(code == 0 || code == 2, "migrate failed", err.str());

  std::vector<std::string> written;
  for (const std::string& file : env.FileNames()) {
    if (file.rfind("/out/", 0) == 0) {
      written.push_back(file);
    } else {
      Require(given.count(file) == 1, "migrate made a file outside --out", file);
    }
  }
  // Both folders are only read.
  for (size_t k = 0; k < input.found.size(); ++k)
    if (!input.found[k].empty())
      Require(env.GetFile(platform::Path("/found") / fuzz::kFoundFiles[k]) ==
                  std::string(input.found[k]),
              "migrate changed a found file", fuzz::kFoundFiles[k]);
  for (const auto& [name, bytes] : Shipped())
    Require(env.GetFile(platform::Path("/new") / name) == bytes, "migrate changed a new file",
            name);
  if (code == 2) {
    Require(written.empty(), "a refused migration wrote files");
    return 0;
  }
  Require(!written.empty(), "a migration wrote nothing");
  for (const std::string& file : written) {
    Require(file.size() > 4 && file.compare(file.size() - 4, 4, ".dat") == 0,
            "a migration left a file that is not a data file", file);
    ResourceState state(env);
    auto tree = MakeTree();
    const ReadOutcome r =
        ReadResourceBytes(state, *env.GetFile(file), *tree, tree->GetRoot(), nullptr);
    Require(r.status == ReadStatus::Whole, "a migrated file does not read whole",
            file + ": " + r.message);
  }
  return 0;
}
