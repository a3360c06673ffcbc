// Unpacking and placing the payload, driven in the order an installation uses,
// on an in-memory folder with injected failures.
#include "shell/PayloadFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/FaultEnv.h"
#include "support/MemEnv.h"

namespace {

using testenv::FaultEnv;
using testenv::MemEnv;
using testenv::Op;

// Every test places into this folder; the fixture creates it in its in-memory environment, while
// the per-case MemEnv objects below set files under it directly.
const platform::Path kDest = "/home/ola/Zuvo";

// Built from the program item's own FinalEnding, so the expected name follows the item table
// instead of a fixed extension.
std::string ProgramName() {
  return std::string("Zuvo") + PayloadItems[kProgramItem].FinalEnding;
}

// Distinct content per resource, so a misplaced file shows.
std::map<std::string, std::string> PayloadContent() {
  // Each content is the base name, " new " and a run of 3000 + 7·i copies of the letter 'a' + i
  // (for i = 3, 3021 'd's), so every item differs in length and letter and a file placed under the
  // wrong name fails the byte comparison.
  std::map<std::string, std::string> content;
  for (int i = 1; i <= 12; ++i) {
    // Items without a resource get no content here, and the later loops over the table skip them
    // the same way.
    if (!PayloadItems[i].Resource) continue;
    content[PayloadItems[i].Resource] = std::string(PayloadItems[i].BaseName) + " new " +
                                        std::string(3000 + 7 * i, static_cast<char>('a' + i));
  }
  // Replaces or adds the NACZYNIA entry; the explicit length 4 keeps the leading zero byte, which
  // the plain char-pointer constructor would stop at and leave an empty string.
  content["NACZYNIA"] = std::string("\x00\x03\x02\x02", 4);
  return content;
}

// Compresses each content once and keeps names and streams alive, because the entries built by
// Table() hold pointers into names_ and streams_.
class Payload {
 public:
  explicit Payload(const std::map<std::string, std::string>& content) {
    for (const auto& [name, bytes] : content) {
      names_.push_back(name);
      // std::map iterates in name order, so stream 0 belongs to content_.begin(), which the
      // corrupt-resource test relies on.
      streams_.push_back(platform::DeflateBest(std::span<const unsigned char>(
          reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
    }
  }
  // Rebuilds entries_ from scratch on each call, so a stream shortened through Stream() is seen
  // with its new size and repeated calls do not duplicate entries.
  platform::Resources Table() {
    entries_.clear();
    for (size_t i = 0; i < names_.size(); ++i)
      entries_.push_back({names_[i].c_str(), streams_[i].data(), streams_[i].size()});
    return platform::Resources(entries_);
  }
  std::vector<unsigned char>& Stream(size_t i) { return streams_[i]; }

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<unsigned char>> streams_;
  std::vector<platform::ResourceEntry> entries_;
};

// The file work of one installation: unpack, carry the user's files, place.
bool Install(PayloadFiles& files, bool keepPantry) {
  files.DeleteTempFiles();
  for (int i = 1; i <= 12; ++i) {
    if (!files.IsItemWanted(i)) continue;
    // The Naczynia item goes through ExtractIfMissing, which is given no folder or ending, while
    // the others are unpacked into DestFolder under BaseName.tmp.
    bool ok = i == kNaczyniaItem
                  ? files.ExtractIfMissing(i)
                  : files.ExtractResource(files.DestFolder(), PayloadItems[i].BaseName, ".tmp");
    if (!ok) return false;
  }
  if (keepPantry) {
    for (const char* base : {"Kuchnia", "Jadalnia"})
      if (!files.CopyFoundFile(files.DestFolder(), base, ".dat", ".tmp")) return false;
  }
  // Items 1 to 11 must all be placed; one failure ends the install with false.
  for (int i = 1; i <= 11; ++i)
    if (!files.PlaceFile(i)) return false;
  if (!keepPantry) (void)files.PlaceFile(kNaczyniaItem);  // its result is not used
  files.DeleteProgramBackups();
  return true;
}

// Keeps only the last path component, so the sets compare file names regardless of kDest.
std::set<std::string> Names(const MemEnv& env) {
  std::set<std::string> names;
  for (const std::string& full : env.FileNames())
    names.insert(platform::Path(full).filename().string());
  return names;
}

class PayloadFilesTest : public ::testing::Test {
 protected:
  // content_ is declared before payload_ and payload_ before table_, so each is built from an
  // already constructed member; mem_ is ready by the time the body creates kDest.
  PayloadFilesTest() : payload_(content_), table_(payload_.Table()) {
    (void)mem_.CreateDirectories(kDest);
  }
  std::map<std::string, std::string> content_ = PayloadContent();
  Payload payload_;
  platform::Resources table_;
  MemEnv mem_;
};

// Nine names match the nine items that WantedItems reports; no .tmp, .bak or Kuchnia file remains
// because the folder started empty.
TEST_F(PayloadFilesTest, FreshFolderGetsNineFilesByteIdentical) {
  PayloadFiles files(mem_, table_, kDest);
  ASSERT_TRUE(Install(files, true));
  EXPECT_EQ(Names(mem_), (std::set<std::string>{"Dziennik1.dat", "Etykiety.dat", "LCDDigits.TTF",
                                                "Naczynia.dat", "Przepisy.dat", "Skladniki.dat",
                                                "Zapasy.dat", ProgramName(), "Zuvo_Pomocnik.chm"}));
  for (int i = 1; i <= 12; ++i) {
    if (!PayloadItems[i].Resource) continue;
    auto placed =
        mem_.GetFile(kDest / (std::string(PayloadItems[i].BaseName) + PayloadItems[i].FinalEnding));
    ASSERT_TRUE(placed) << PayloadItems[i].BaseName;
    EXPECT_EQ(*placed, content_[PayloadItems[i].Resource]) << PayloadItems[i].BaseName;
  }
  EXPECT_TRUE(mem_.IsExecutable(kDest / ProgramName()));
}

// A second install over user edits: data files keep their previous version as .bak, while the
// backups of the program, help, diary and font are removed.
TEST_F(PayloadFilesTest, ReinstallKeepsDataBackupsAndDropsProgramBackups) {
  PayloadFiles files(mem_, table_, kDest);
  ASSERT_TRUE(Install(files, true));
  mem_.SetFile(kDest / "Naczynia.dat", "user dishes");
  mem_.SetFile(kDest / "Kuchnia.dat", "user kitchen");
  mem_.SetFile(kDest / "Skladniki.dat", "user pantry");
  ASSERT_TRUE(Install(files, true));

  std::set<std::string> names = Names(mem_);
  for (const char* kept : {"Skladniki.bak", "Etykiety.bak", "Zapasy.bak", "Przepisy.bak",
                           "Kuchnia.bak", "Kuchnia.dat"})
    EXPECT_TRUE(names.count(kept)) << kept;
  for (const char* gone : {"Zuvo.bak", "Zuvo_Pomocnik.bak", "Dziennik1.bak", "LCDDigits.bak"})
    EXPECT_FALSE(names.count(gone)) << gone;
  EXPECT_EQ(*mem_.GetFile(kDest / "Skladniki.bak"), "user pantry");
  // With keepPantry the Naczynia item is only unpacked when missing and never placed, so the
  // user's file survives.
  EXPECT_EQ(*mem_.GetFile(kDest / "Naczynia.dat"), "user dishes");
  // The user's own file went through a temporary copy and is back in place.
  EXPECT_EQ(*mem_.GetFile(kDest / "Kuchnia.dat"), "user kitchen");
  for (const std::string& n : names)
    EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

// Naczynia.dat already exists, so the item is not wanted and nothing is unpacked for it; PlaceFile
// then moves the old file to Naczynia.bak with no new file to take its place.
TEST_F(PayloadFilesTest, ReinstallWithoutKeepingThePantryMovesNaczyniaAside) {
  PayloadFiles files(mem_, table_, kDest);
  ASSERT_TRUE(Install(files, true));
  mem_.SetFile(kDest / "Naczynia.dat", "user dishes");
  ASSERT_TRUE(Install(files, false));
  EXPECT_FALSE(mem_.FileExists(kDest / "Naczynia.dat"));
  EXPECT_EQ(*mem_.GetFile(kDest / "Naczynia.bak"), "user dishes");
}

// An existing Dziennik1.dat makes item 9 unwanted, so neither keepPantry value touches the diary
// or its backup.
TEST_F(PayloadFilesTest, TheFamilysDiaryAndItsBackupOutliveEveryReinstallation) {
  PayloadFiles files(mem_, table_, kDest);
  ASSERT_TRUE(Install(files, true));
  mem_.SetFile(kDest / "Dziennik1.dat", "family diary");
  mem_.SetFile(kDest / "Dziennik1.bak", "earlier diary");
  for (bool keepPantry : {true, false}) {
    ASSERT_TRUE(Install(files, keepPantry)) << keepPantry;
    EXPECT_EQ(*mem_.GetFile(kDest / "Dziennik1.dat"), "family diary") << keepPantry;
    EXPECT_EQ(*mem_.GetFile(kDest / "Dziennik1.bak"), "earlier diary") << keepPantry;
    EXPECT_FALSE(mem_.FileExists(kDest / "Dziennik1.tmp")) << keepPantry;
  }
}

// When the old Zuvo.bak cannot be deleted, it is renamed to the first ZuvoN.tmp not yet taken
// (Zuvo0, or Zuvo1 when Zuvo0 exists), and the old program then still becomes Zuvo.bak.
TEST_F(PayloadFilesTest, UndeletableBackupMovesToTheFirstFreeNumberedName) {
  struct Case {
    bool zuvo0Taken;
    const char* expected;
  };
  for (const Case& c : {Case{false, "Zuvo0.tmp"}, Case{true, "Zuvo1.tmp"}}) {
    MemEnv mem;
    (void)mem.CreateDirectories(kDest);
    mem.SetFile(kDest / "Zuvo.bak", "old backup");
    mem.SetFile(kDest / ProgramName(), "old program");
    mem.SetFile(kDest / "Zuvo.tmp", "new program");
    if (c.zuvo0Taken) mem.SetFile(kDest / "Zuvo0.tmp", "in the way");
    FaultEnv env(mem);
    env.FailNth(Op::Delete, 1);  // the backup is in use
    PayloadFiles files(env, table_, kDest);
    EXPECT_TRUE(files.PlaceFile(1));
    EXPECT_EQ(*mem.GetFile(kDest / c.expected), "old backup") << c.expected;
    EXPECT_EQ(*mem.GetFile(kDest / "Zuvo.bak"), "old program");
    EXPECT_EQ(*mem.GetFile(kDest / ProgramName()), "new program");
  }
}

// Only the first rename fails, which is the move of the old file aside; item 10 still reports
// success, while items 3 and 1 report failure, and none of them replaces the old file.
TEST_F(PayloadFilesTest, FileThatCannotBeMovedAsideStopsAllButTheFont) {
  struct Case {
    int item;
    bool expected;
  };
  for (const Case& c : {Case{10, true}, Case{3, false}, Case{1, false}}) {
    MemEnv mem;
    std::string base = PayloadItems[c.item].BaseName;
    platform::Path final = kDest / (base + PayloadItems[c.item].FinalEnding);
    mem.SetFile(final, "old");
    mem.SetFile(kDest / (base + ".tmp"), "new");
    FaultEnv env(mem);
    env.FailNth(Op::Rename, 1);
    PayloadFiles files(env, table_, kDest);
    EXPECT_EQ(files.PlaceFile(c.item), c.expected) << base;
    EXPECT_EQ(*mem.GetFile(final), "old") << base;  // the old file stays where it was
  }
}

// Items 7 and 8 report success without a .tmp to place, unlike item 3.
TEST_F(PayloadFilesTest, UserFilesWithoutATemporaryCopyAreNoFailure) {
  mem_.SetFile(kDest / "Kuchnia.dat", "user kitchen");
  PayloadFiles files(mem_, table_, kDest);
  EXPECT_TRUE(files.PlaceFile(7));
  EXPECT_TRUE(files.PlaceFile(8));
  EXPECT_FALSE(files.PlaceFile(3));  // a program or data item without its .tmp is
}

// Neither a damaged stream nor an unknown name may leave a partial .tmp behind.
TEST_F(PayloadFilesTest, MissingOrCorruptResourceWritesNothing) {
  Payload broken(content_);
  auto& stream = broken.Stream(0);
  // Halving the deflate stream drops its end, so decompression cannot finish.
  stream.resize(stream.size() / 2);  // cut the first stream short
  platform::Resources cut = broken.Table();
  PayloadFiles files(mem_, cut, kDest);
  std::string firstName = content_.begin()->first;
  EXPECT_FALSE(files.ExtractResource(kDest, firstName, ".tmp"));
  EXPECT_FALSE(files.ExtractResource(kDest, "NOSUCH", ".tmp"));
  EXPECT_TRUE(Names(mem_).empty());
}

// Every payload content is over 3000 bytes, more than the 1000 given to DiskFull; the mixed-case
// name still finds the resource because lookup ignores case.
TEST_F(PayloadFilesTest, FullDiskWhileUnpackingKeepsNoHalfFile) {
  mem_.SetFile(kDest / "Skladniki.tmp", "earlier unpacked copy");
  FaultEnv env(mem_);
  env.DiskFull(1000);
  PayloadFiles files(env, table_, kDest);
  EXPECT_FALSE(files.ExtractResource(kDest, "Skladniki", ".tmp"));
  // The earlier .tmp keeps its content and no new file appears, so a failed write leaves neither a
  // half file nor an emptied one.
  EXPECT_EQ(Names(mem_), std::set<std::string>{"Skladniki.tmp"});
  EXPECT_EQ(*mem_.GetFile(kDest / "Skladniki.tmp"), "earlier unpacked copy");
}

TEST_F(PayloadFilesTest, FailedCopyOfAUserFileIsReportedAndLeavesNoCopy) {
  mem_.SetFile(kDest / "Kuchnia.dat", std::string(5000, 'k'));
  FaultEnv env(mem_);
  env.DiskFull(100);
  PayloadFiles files(env, table_, kDest);
  EXPECT_FALSE(files.CopyFoundFile(kDest, "Kuchnia", ".dat", ".tmp"));
  EXPECT_FALSE(mem_.FileExists(kDest / "Kuchnia.tmp"));
  // An empty base name matches no file, and a file that is not found counts as success, not
  // failure.
  EXPECT_TRUE(files.CopyFoundFile(kDest, "", ".dat", ".tmp"));
}

// An empty resource table suffices, since wantedness depends only on the item number and the
// folder; 0 and 13 lie outside the items, and 7, 8 and 11 are never wanted.
TEST(PayloadItemsTable, WantedItems) {
  MemEnv mem;
  platform::Resources none{std::span<const platform::ResourceEntry>()};
  PayloadFiles files(mem, none, kDest);
  std::set<int> wanted;
  for (int i = 0; i <= 13; ++i)
    if (files.IsItemWanted(i)) wanted.insert(i);
  EXPECT_EQ(wanted, (std::set<int>{1, 2, 3, 4, 5, 6, 9, 10, 12}));
  mem.SetFile(kDest / "Naczynia.dat", "x");
  mem.SetFile(kDest / "Dziennik1.dat", "x");
  // Naczynia and the diary are wanted only while their .dat is absent, so an existing user copy is
  // never unpacked over.
  EXPECT_FALSE(files.IsItemWanted(12));
  EXPECT_FALSE(files.IsItemWanted(9));
}

TEST(ResourceTable, LookUpIgnoresLetterCase) {
  static const unsigned char bytes[] = {1, 2, 3};
  const platform::ResourceEntry entries[] = {{"SKLADNIKI", bytes, 3}};
  platform::Resources table(entries);
  for (const char* name : {"SKLADNIKI", "Skladniki", "skladniki"})
    EXPECT_TRUE(table.Find(name).ok()) << name;
  // A prefix of a name does not match; the whole name must be equal apart from case.
  EXPECT_FALSE(table.Find("Skladnik").ok());
}

}  // namespace
