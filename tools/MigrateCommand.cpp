/*
 * Implements "zuvo-data migrate". Parse reads the --found, --new and --out options and the two
 * yes/no flags. CheckFolders then tests the folders before anything is read. LoadData loads the
 * new data from --new and the user's data from --found into one ResourceState in place.
 * RunUnattendedMigration then works on that state, and SaveInto writes the result into --out or
 * removes everything it wrote. A JSON report goes to out and messages to err. The exit code is 0
 * after a save, 2 when the data are incompatible and only a report is printed, and 1 for any
 * failure.
 */
#include "tools/MigrateCommand.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "data/Cp1250.h"
#include "data/Loaders.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "data/Saver.h"
#include "tree/UnattendedMigration.h"

namespace tools {

namespace {

using platform::Path;
using Json = nlohmann::ordered_json;

// Prefixes every message written to err.
constexpr const char* kTool = "zuvo-data: migrate: ";

// The files the save may write, in the order it writes them.
const char* const kSavedFiles[] = {"Skladniki", "Zapasy",  "Etykiety",
                                   "Przepisy",  "Kuchnia", "Jadalnia"};

// found, fresh and out hold absolute paths after Parse; options keep MigrationOptions defaults
// unless a flag is given.
struct Arguments {
  Path found;
  Path fresh;  // --new
  Path out;
  MigrationOptions options;
};

// Parses the arguments; the message says what is wrong with them.
platform::Result<Arguments> Parse(const std::vector<std::string>& args) {
  // Option to its value. Duplicates are caught as they are inserted.
  std::map<std::string, std::string> given;
  // Arguments come in option-value pairs, so a trailing option fails: "--found a --out" gives
  // "--out needs a value".
  for (size_t k = 0; k < args.size(); k += 2) {
    const std::string& option = args[k];
    if (option != "--found" && option != "--new" && option != "--out" &&
        option != "--keep-pantry" && option != "--add-recipes")
      return platform::Status::Error("unknown argument \"" + option + "\"");
    if (k + 1 >= args.size()) return platform::Status::Error(option + " needs a value");
    if (!given.emplace(option, args[k + 1]).second)
      return platform::Status::Error(option + " is given twice");
  }
  Arguments a;
  // An empty value counts as missing.
  for (const char* option : {"--found", "--new", "--out"}) {
    auto it = given.find(option);
    if (it == given.end() || it->second.empty())
      return platform::Status::Error(std::string(option) + " DIR is required");
  }
  // Leaves the default untouched when the option is absent; only the exact words "yes" and "no"
  // are accepted.
  auto yesNo = [&](const char* option, bool& value) -> platform::Status {
    auto it = given.find(option);
    if (it == given.end()) return platform::Status::Ok();
    if (it->second != "yes" && it->second != "no")
      return platform::Status::Error(std::string(option) + " takes yes or no, not \"" + it->second +
                                     "\"");
    value = it->second == "yes";
    return platform::Status::Ok();
  };
  if (auto s = yesNo("--keep-pantry", a.options.keepPantry); !s.ok()) return s;
  if (auto s = yesNo("--add-recipes", a.options.addRecipes); !s.ok()) return s;
  if (!a.options.keepPantry && a.options.addRecipes)
    return platform::Status::Error(
        "--keep-pantry no cannot go with --add-recipes yes: adding the new recipes keeps the "
        "found pantry");
  std::error_code ec;
  // operator[] only reads here, since all three options were checked to be present.
  a.found = std::filesystem::absolute(given["--found"], ec);
  a.fresh = std::filesystem::absolute(given["--new"], ec);
  a.out = std::filesystem::absolute(given["--out"], ec);
  if (ec) return platform::Status::Error("cannot make the folders absolute: " + ec.message());
  return a;
}

// The same folder, also through links.
bool SameFolder(const Path& a, const Path& b) {
  // equivalent needs both paths to exist; for an --out not yet made, it gives false, and the paths
  // are compared after weakly_canonical resolves links in their existing parts.
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const Path ca = std::filesystem::weakly_canonical(a, ec);
  // When a path cannot be resolved, the normalized texts are compared instead, so "a/./b" still
  // matches "a/b".
  if (ec) return a.lexically_normal() == b.lexically_normal();
  const Path cb = std::filesystem::weakly_canonical(b, ec);
  if (ec) return a.lexically_normal() == b.lexically_normal();
  return ca == cb;
}

// Runs before anything is read, so bad folders fail without loading data.
platform::Status CheckFolders(platform::Env& env, const Arguments& a) {
  if (!env.DirectoryExists(a.found))
    return platform::Status::Error("--found " + a.found.string() + " is not a folder");
  if (!env.DirectoryExists(a.fresh))
    return platform::Status::Error("--new " + a.fresh.string() + " is not a folder");
  if (SameFolder(a.out, a.found))
    return platform::Status::Error("--out must not be the found folder");
  if (SameFolder(a.out, a.fresh))
    return platform::Status::Error("--out must not be the new folder");
  if (env.FileExists(a.out) && !env.DirectoryExists(a.out))
    return platform::Status::Error("--out " + a.out.string() + " is not a folder");
  // Only --out itself is ever made, so that a failure can take it away again.
  if (!env.FileExists(a.out) && !env.DirectoryExists(a.out) &&
      !env.DirectoryExists(a.out.parent_path()))
    return platform::Status::Error("the folder that is to hold --out, " +
                                   a.out.parent_path().string() + ", does not exist");
  // Undo deletes every file under the saved names in --out, so an --out that was not empty could
  // lose files that were there before.
  if (env.DirectoryExists(a.out)) {
    std::error_code ec;
    const bool empty = std::filesystem::is_empty(a.out, ec);
    if (ec) return platform::Status::Error("cannot look into --out: " + ec.message());
    if (!empty) return platform::Status::Error("--out " + a.out.string() + " must be new or empty");
  }
  return platform::Status::Ok();
}

// Reads dir/file below start and records its status under file's name.
ReadOutcome ReadFile(ResourceState& state, const Path& dir, const std::string& file, TTreeAO& tree,
                     PNode start) {
  // When nothing exists under the name, Missing is recorded without calling the reader. A folder
  // under the name goes to the reader and fails there.
  ReadOutcome outcome;
  // A folder under the name fails to open and is reported as unreadable.
  if (!state.env.FileExists(dir / file) && !state.env.DirectoryExists(dir / file)) {
    outcome.status = ReadStatus::Missing;
    outcome.message = "no such file";
  } else {
    outcome = ReadResourceFileOutcome(state, dir / file, tree, start, nullptr);
  }
  // Recorded under the bare file name; a later read of the same name replaces the entry.
  state.ReadStatuses[file] = outcome.status;
  return outcome;
}

// Loads both folders where they are, as the installation's loaders would load
// them from the destination folder: the new data as its unpacked files, the
// found data as the user's. Nothing is copied or written. The result names
// every new file that is not whole; empty when all are.
std::string LoadData(ResourceState& state, const Arguments& a) {
  std::string problems;
  // Builds entries like "Zapasy.dat in --new is <status> (<message> at byte N)". The byte is added
  // only when known and not already in the message.
  auto check = [&](const std::string& file, const ReadOutcome& outcome) {
    if (outcome.status == ReadStatus::Whole) return;
    if (!problems.empty()) problems += "; ";
    problems += file + " in --new is " + ReadStatusName(outcome.status);
    if (outcome.status != ReadStatus::Missing) {
      problems += " (" + outcome.message;
      if (outcome.offset >= 0 && outcome.message.find(" at byte ") == std::string::npos)
        problems += " at byte " + std::to_string(outcome.offset);
      problems += ")";
    }
  };

  // The new data, in the loaders' order: Skladniki, Etykiety, Zapasy, Przepisy.
  state.NewPantry = MakePantryTree();
  TTreeAO& pantry = *state.NewPantry;
  // The new data are read in the loaders' order, with each file placed under its section node of
  // the pantry tree.
  check("Skladniki.dat", ReadFile(state, a.fresh, "Skladniki.dat", pantry, pantry.GetSkladniki()));
  check("Etykiety.dat", ReadFile(state, a.fresh, "Etykiety.dat", pantry, pantry.GetEtykiety()));
  check("Zapasy.dat", ReadFile(state, a.fresh, "Zapasy.dat", pantry, pantry.GetZapasy()));
  state.NewBook = MakeTree();
  check("Przepisy.dat",
        ReadFile(state, a.fresh, "Przepisy.dat", *state.NewBook, state.NewBook->GetRoot()));
  // The statuses that count from here on are those of the found files.
  state.ReadStatuses.clear();

  // The found pantry is loaded only when it is to be kept; otherwise OldPantry stays unset.
  if (a.options.keepPantry) {
    state.OldPantry = MakePantryTree();
    TTreeAO& found = *state.OldPantry;
    LoadPantrySection(state, a.found, "Skladniki", nullptr, found, ikIngredient, ".dat");
    LoadPantrySection(state, a.found, "Etykiety", nullptr, found, ikLabel, ".dat");
    LoadPantrySection(state, a.found, "Zapasy", nullptr, found, ikStock, ".dat");
  }
  if (a.options.addRecipes) {
    state.OldBook = MakeTree();
    // The outcome is not checked: unlike the new files, a found recipe file that is not whole does
    // not stop the migration, and its status stays in ReadStatuses.
    ReadFile(state, a.found, "Przepisy.dat", *state.OldBook, state.OldBook->GetRoot());
  }
  LoadKitchenFiles(state, a.found, nullptr);
  state.SkladnikiDirty = state.ZapasyDirty = state.EtykietyDirty = false;
  return problems;
}

// Names are held in Windows-1250 and written to the report as UTF-8.
Json Names(const std::vector<std::string>& names) {
  Json list = Json::array();
  for (const std::string& name : names)
    list.push_back(cp1250::ToUtf8(name));
  return list;
}

// With ordered_json, keys appear in insertion order, so the report's layout is fixed by this
// sequence. Written is empty when nothing was saved.
Json Report(const MigrationOutcome& o, const std::vector<std::string>& written) {
  Json report;
  report["Compatible"] = o.compatible;
  report["PantryChanged"] = o.pantryChanged;
  report["Stage1Pending"] = Names(o.stage1Pending);
  report["Stage2Pending"] = Names(o.stage2Pending);
  Json missing = Json::array();
  for (const MissingEntry& e : o.missing) {
    Json entry;
    entry["Name"] = cp1250::ToUtf8(e.name);
    entry["Recipes"] = Names(e.recipes);
    missing.push_back(std::move(entry));
  }
  report["Missing"] = std::move(missing);
  report["AutoResolved"] = Names(o.autoResolved);
  report["RemovedRecipes"] = Names(o.removedRecipes);
  report["Dropped"] = Names(o.log.dropped);
  report["Unreadable"] = Names(o.unreadable);
  report["Written"] = Names(written);
  Json superseded = Json::array();
  for (const SupersededItem& s : o.log.superseded)
    superseded.push_back({{"Old", cp1250::ToUtf8(s.oldName)}, {"New", cp1250::ToUtf8(s.newName)}});
  report["Superseded"] = std::move(superseded);
  report["StocksCarried"] = Names(o.log.stocksCarried);
  report["RecipesMovedIn"] = Names(o.log.recipesMovedIn);
  return report;
}

// False when the report could not be written whole (a full disk).
bool Print(std::ostream& out, const Json& report) {
  // The replace handler substitutes invalid UTF-8 instead of throwing. The flush makes a write
  // error show in the stream state before it is tested.
  out << report.dump(1, ' ', false, Json::error_handler_t::replace) << "\n" << std::flush;
  return static_cast<bool>(out);
}

// Saves into out and gives the saved files their final names. On any failure
// every file written is removed again, and out too when this made it.
platform::Status SaveInto(ResourceState& state, const Path& out,
                          std::vector<std::string>& written) {
  // made records whether this call created --out, so undo removes the folder only then.
  platform::Env& env = state.env;
  bool made = false;
  if (!env.DirectoryExists(out)) {
    if (auto s = env.CreateDirectories(out); !s.ok()) return s;
    made = true;
  }
  // Both endings are removed for every name, because a failure can come before or after some
  // renames.
  auto undo = [&](const std::string& why) {
    for (const char* name : kSavedFiles) {
      for (const char* ending : {".tmp", ".dat"}) {
        const Path file = out / (std::string(name) + ending);
        if (env.FileExists(file)) env.Delete(file);
      }
    }
    if (made) env.Delete(out);
    return platform::Status::Error(why);
  };

  // SaveResources leaves its files as .tmp. A name with no .tmp file was not saved and is not
  // renamed or listed.
  if (!SaveResources(state, out, nullptr)) return undo("the files could not be written");
  for (const char* name : kSavedFiles) {
    const Path tmp = out / (std::string(name) + ".tmp");
    if (!env.FileExists(tmp)) continue;
    const std::string final = std::string(name) + ".dat";
    if (auto s = env.Rename(tmp, out / final); !s.ok()) return undo(s.message());
    // written follows kSavedFiles order and holds the final .dat names for the report.
    written.push_back(final);
  }
  return platform::Status::Ok();
}

}  // namespace

// Each step's failure returns 1 after one message to err. Nothing is written into --out before the
// migration has judged the data compatible.
int RunMigrate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               platform::Env& env) {
  auto parsed = Parse(args);
  if (!parsed.ok()) {
    err << kTool << parsed.status().message() << "\n";
    return 1;
  }
  const Arguments& a = parsed.value();
  if (auto s = CheckFolders(env, a); !s.ok()) {
    err << kTool << s.message() << "\n";
    return 1;
  }

  ResourceState state(env);
  if (const std::string problems = LoadData(state, a); !problems.empty()) {
    err << kTool << "the new data cannot be loaded: " << problems << "\n";
    return 1;
  }

  const MigrationOutcome outcome = RunUnattendedMigration(state, a.options);
  // Incompatible data produce a report with an empty Written list and exit code 2; --out is left
  // as it was.
  if (!outcome.compatible) {
    if (!Print(out, Report(outcome, {}))) {
      err << kTool << "cannot write the report; nothing was written into " << a.out.string()
          << "\n";
      return 1;
    }
    return 2;
  }

  std::vector<std::string> written;
  if (auto s = SaveInto(state, a.out, written); !s.ok()) {
    err << kTool << "cannot save into " << a.out.string() << ": " << s.message()
        << "; nothing was left there\n";
    return 1;
  }
  // The files stay: they are whole, and only the account of them is lost.
  if (!Print(out, Report(outcome, written))) {
    err << kTool << "cannot write the report; the migrated files are in " << a.out.string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tools
