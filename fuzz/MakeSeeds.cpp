// Makes the seed corpus of the fuzz targets from the shipped data files and
// from an earlier installation as a family leaves it (built from the same
// shipped files), plus a few small trees that reach every entry kind fast.
//
//   fuzz-seeds SHIPPED_DIR WORK_DIR SEEDS_DIR
//
// SEEDS_DIR receives reader/ (data files), json/ (their JSON, as dump gives
// it) and migrate/ (found folders for the migration target).
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/FileVersion.h"
#include "data/ResourceReader.h"
#include "data/ResourceState.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/MigrateInput.h"
#include "support/FamilyInstallation.h"
#include "support/TreeText.h"
#include "tools/JsonCodec.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file as binary and ends the run if it cannot be opened.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) fuzz::Fail("cannot read", file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The flush is checked so that a failed write stops the run instead of leaving a short seed
  // behind.
  if (!out.flush()) fuzz::Fail("cannot write", file.string());
}

// With no start, the whole tree is written; every seed gets kWrittenHeader as its header word.
std::string FileOf(const std::unique_ptr<TTreeAO>& tree, PNode start = nullptr) {
  return fuzz::Written(start ? start : tree->GetRoot(), kWrittenHeader);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz-seeds SHIPPED_DIR WORK_DIR SEEDS_DIR\n");
    // Exit code 2 for a wrong argument count, before anything on disk is touched.
    return 2;
  }
  const fs::path shipped = argv[1], work = argv[2], seeds = argv[3];
  // Both folders are emptied first, so seeds or files from an earlier run cannot linger.
  fs::remove_all(seeds);
  for (const char* dir : {"reader", "json", "migrate"})
    fs::create_directories(seeds / dir);
  fs::remove_all(work);
  fs::create_directories(work);
  // The earlier installation is built from the shipped files inside WORK_DIR, which is removed
  // again at the end.
  if (!testenv::WriteFamilyInstallation(shipped, work))
    fuzz::Fail("cannot make the family installation", work.string());

  // Small trees: folders, groups with texts, every leaf kind, marks, inexact values.
  const auto book = treetext::Book(
      "F Zupy\n"
      "  G Zupa mleczna | a=300 t=Gotować_10_minut. mark=1\n"
      "    I Mleko 2% | a=300 p=3.4 phe=170 fib? tyr?\n"
      "F Desery\n"
      "  F Ciasta\n"
      "    G Placki | a=200 d=40508.5\n"
      "      I Ser biały | a=200 p=18 chol=12\n");
  // Three section texts; the nodes GetSkladniki, GetZapasy and GetEtykiety return are written on
  // their own below.
  const auto pantry = treetext::Pantry("G Nabiał\n  I Mleko 2% | p=3.4 phe=170\n",
                                       "G Piwnica\n  S Ogórki kiszone | p=1\n",
                                       "G Etykiety\n  L Chleb PKU | p=0.5\n");

  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {"Skladniki", "Etykiety", "Zapasy", "Przepisy", "Dziennik1"})
    files.emplace_back(std::string("shipped-") + name,
                       ReadAll(shipped / (std::string(name) + ".dat")));
  for (const char* name : {"Skladniki", "Zapasy", "Etykiety", "Przepisy", "Kuchnia", "Jadalnia"})
    files.emplace_back(std::string("family-") + name, ReadAll(work / (std::string(name) + ".dat")));
  files.emplace_back("small-book", FileOf(book));
  files.emplace_back("small-stocks", FileOf(pantry, pantry->GetZapasy()));
  files.emplace_back("small-labels", FileOf(pantry, pantry->GetEtykiety()));

  // Each seed must read whole into a fresh tree or the run stops; that tree is then given as JSON
  // for the json/ folder.
  for (const auto& [name, bytes] : files) {
    WriteAll(seeds / "reader" / (name + ".dat"), bytes);
    auto tree = MakeTree();
    ResourceState state(platform::DefaultEnv());
    if (ReadResourceBytes(state, bytes, *tree, tree->GetRoot(), nullptr).status !=
        ReadStatus::Whole)
      fuzz::Fail("a seed does not read whole", name);
    auto json = tools::TreeToJson(kWrittenHeader, tree->GetRoot());
    if (!json.ok()) fuzz::Fail("cannot give a seed as JSON", name);
    WriteAll(seeds / "json" / (name + ".json"), json.value());
  }

  // The found files are read in kFoundFiles order, the order SplitMigrateInput expects.
  std::array<std::string, fuzz::kFoundFiles.size()> family;
  for (size_t k = 0; k < family.size(); ++k)
    family[k] = ReadAll(work / fuzz::kFoundFiles[k]);
  // The option byte is 3, then 1, then 0; keeping no pantry while adding recipes is not made, as
  // SplitMigrateInput would clear the add bit anyway.
  WriteAll(seeds / "migrate" / "family-keep-add", fuzz::JoinMigrateInput(true, true, family));
  WriteAll(seeds / "migrate" / "family-keep", fuzz::JoinMigrateInput(true, false, family));
  WriteAll(seeds / "migrate" / "family-new-pantry", fuzz::JoinMigrateInput(false, false, family));
  // Slots follow kFoundFiles: the book fills Przepisy, Kuchnia reuses the Skladniki section, and
  // the empty last part stands for a missing Jadalnia.
  const std::array<std::string, fuzz::kFoundFiles.size()> small = {
      FileOf(pantry, pantry->GetSkladniki()), FileOf(pantry, pantry->GetEtykiety()),
      FileOf(pantry, pantry->GetZapasy()),    FileOf(book),
      FileOf(pantry, pantry->GetSkladniki()), ""};
  WriteAll(seeds / "migrate" / "small-keep-add", fuzz::JoinMigrateInput(true, true, small));
  // Only the seeds remain once the work folder is gone.
  fs::remove_all(work);
  return 0;
}
