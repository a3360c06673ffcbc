// Fuzz target: any text as the JSON input of `zuvo-data build`. It is either
// refused with a message and no file, or built into a file that reads whole,
// whose `dump` builds the same bytes again.
#include <sstream>
#include <string>

#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "fuzz/FuzzSupport.h"
#include "support/MemEnv.h"
#include "tools/DataCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzz::Require;
  testenv::MemEnv env;
  env.SetFile("/in.json", std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out, err;
  const int code = tools::RunBuild("/in.json", "/out.dat", out, err, env);
  const auto built = env.GetFile("/out.dat");
  if (code != 0) {
    Require(code == 1, "build gave an exit code other than 0 and 1");
    Require(!err.str().empty(), "build refused without a message");
    Require(!built.has_value(), "build refused but left a file");
    Require(env.FileNames().size() == 1, "build refused but left a file behind");
    return 0;
  }
  Require(built.has_value(), "build succeeded without a file");

  ResourceState state(env);
  auto tree = MakeTree();
  const ReadOutcome read = ReadResourceBytes(state, *built, *tree, tree->GetRoot(), nullptr);
  Require(read.status == ReadStatus::Whole, "build wrote a file that does not read whole",
          read.message);

  std::ostringstream json;
  Require(tools::RunDump("/out.dat", json, err, env) == 0, "dump refused a built file", err.str());
  env.SetFile("/again.json", json.str());
  Require(tools::RunBuild("/again.json", "/again.dat", out, err, env) == 0,
          "build refused the JSON of a built file", err.str());
  const std::string again = env.GetFile("/again.dat").value_or("");
  Require(again == *built, "dump then build of a built file gives other bytes",
          "first at byte " + std::to_string(fuzz::FirstDifference(*built, again)));
  return 0;
}
