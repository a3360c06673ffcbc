// Fuzz target: any bytes as a data file. A file that reads whole must be
// written back as a file that reads whole into the same tree and is written
// again byte for byte (a canonical file is written back as it came), and
// `dump` then `build` must give exactly the bytes the writer gives.
#include <sstream>
#include <string>

#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "fuzz/FuzzSupport.h"
#include "support/MemEnv.h"
#include "tools/DataCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzz::Require;
  const std::string input(reinterpret_cast<const char*>(data), size);
  testenv::MemEnv env;
  ResourceState state(env);

  // Below a pantry section, as the loaders read: the nodes beside it must
  // stay as they were, and a whole read gives the tree read below a root.
  auto pantry = MakePantryTree();
  const int64_t outside = SubtreeSize(pantry->GetRoot()) - SubtreeSize(pantry->GetZapasy());
  const ReadOutcome section =
      ReadResourceBytes(state, input, *pantry, pantry->GetZapasy(), nullptr);
  Require(SubtreeSize(pantry->GetRoot()) - SubtreeSize(pantry->GetZapasy()) == outside,
          "the reader touched nodes outside its start node");

  auto tree = MakeTree();
  const ReadOutcome first = ReadResourceBytes(state, input, *tree, tree->GetRoot(), nullptr);
  for (const ReadOutcome* r : {&section, &first})
    if (r->status != ReadStatus::Whole)
      Require(r->count == -1 && !r->message.empty() && r->offset >= 0 &&
                  static_cast<size_t>(r->offset) <= size,
              "a failed read without its account");
  if (first.status != ReadStatus::Whole) return 0;
  Require(first.count >= 0, "a whole read with a negative count");
  if (section.status == ReadStatus::Whole)
    Require(fuzz::ShapeDifference(pantry->GetZapasy(), tree->GetRoot()).empty(),
            "the tree read below a section differs from the one read below a root");

  const uint16_t header = fuzz::HeaderOf(input);
  const std::string written = fuzz::Written(tree->GetRoot(), header);
  auto again = MakeTree();
  const ReadOutcome second = ReadResourceBytes(state, written, *again, again->GetRoot(), nullptr);
  Require(second.status == ReadStatus::Whole, "a file that read whole was written back damaged",
          second.message);
  const std::string shape = fuzz::ShapeDifference(tree->GetRoot(), again->GetRoot());
  Require(shape.empty(), "the written file reads back as another tree", shape);
  const std::string rewritten = fuzz::Written(again->GetRoot(), header);
  Require(rewritten == written, "writing the tree read back gives other bytes",
          "first at byte " + std::to_string(fuzz::FirstDifference(written, rewritten)));

  // dump, then build from its JSON: the bytes of the writer.
  env.SetFile("/in.dat", input);
  std::ostringstream json, out, err;
  Require(tools::RunDump("/in.dat", json, err, env) == 0, "dump refused a file that reads whole",
          err.str());
  env.SetFile("/in.json", json.str());
  Require(tools::RunBuild("/in.json", "/out.dat", out, err, env) == 0,
          "build refused the JSON of dump", err.str());
  const std::string built = env.GetFile("/out.dat").value_or("");
  Require(built == written, "dump then build gives other bytes",
          "first at byte " + std::to_string(fuzz::FirstDifference(written, built)));
  return 0;
}
