// The placement as one act, on an in-memory folder: what is in the way makes
// it take back every item placed, and a placement that died halfway is
// finished by the next start (or undone when it cannot be finished).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "shell/PayloadFiles.h"
#include "support/FaultEnv.h"
#include "support/MemEnv.h"

namespace {

using testenv::FaultEnv;
using testenv::MemEnv;
using Files = std::map<std::string, std::string>;

const platform::Path kDest = "/home/ola/Zuvo";
const std::string kProgram = std::string("Zuvo") + PayloadItems[kProgramItem].FinalEnding;

// A folder as a placement finds it.
struct Scene {
  Scene() {
    // An earlier installation with the family's data, and what this one
    // unpacked and saved.
    for (const auto& [name, bytes] : Files{{kProgram, "old program"},
                                           {"Skladniki.dat", "family pantry"},
                                           {"Skladniki.bak", "older pantry"},
                                           {"Przepisy.dat", "family cookbook"},
                                           {"Kuchnia.dat", "family kitchen"},
                                           {"Naczynia.dat", "family dishes"},
                                           {"Zuvo.tmp", "new program"},
                                           {"Zuvo_Pomocnik.tmp", "new help"},
                                           {"Skladniki.tmp", "new pantry"},
                                           {"Etykiety.tmp", "new labels"},
                                           {"Zapasy.tmp", "new stocks"},
                                           {"Przepisy.tmp", "merged cookbook"},
                                           {"Kuchnia.tmp", "migrated kitchen"},
                                           {"LCDDigits.tmp", "new font"}})
      mem.SetFile(kDest / name, bytes);
  }

  Files Folder() const {
    Files files;
    for (const std::string& full : mem.FileNames())
      files[platform::Path(full).filename().string()] = *mem.GetFile(full);
    return files;
  }

  MemEnv mem;
  platform::Resources table{{}};
};

// The folder after a placement without faults, from the same start.
Files Placed() {
  Scene clean;
  EXPECT_TRUE(PayloadFiles(clean.mem, clean.table, kDest).PlaceAll(false));
  return clean.Folder();
}

TEST(PlacementJournalTest, WhatIsInTheWayTakesBackEveryItemPlaced) {
  struct Case {
    const char* name;
    std::function<void(MemEnv&)> block;
  } cases[] = {
      // The program and the help would be placed, and the data not.
      {"a folder under a data file's name",
       [](MemEnv& m) {
         (void)m.Delete(kDest / "Skladniki.dat");
         (void)m.CreateDirectories(kDest / "Skladniki.dat");
       }},
      {"a font that is a folder",
       [](MemEnv& m) { (void)m.CreateDirectories(kDest / "LCDDigits.TTF"); }},
      {"a folder under the journal's name",
       [](MemEnv& m) { (void)m.CreateDirectories(kDest / kPlacementJournal); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene t;
    c.block(t.mem);
    const Files before = t.Folder();
    PayloadFiles files(t.mem, t.table, kDest);
    EXPECT_FALSE(files.PlaceAll(false));
    EXPECT_EQ(t.Folder(), before);
  }
}

TEST(PlacementJournalTest, ADeadPlacementIsFinishedAtTheNextStartKeepingWhatWasWrittenSince) {
  const Files placed = Placed();
  int points = 0;
  for (int k = 1;; ++k) {
    SCOPED_TRACE("stopped at call #" + std::to_string(k));
    Scene t;
    FaultEnv dead(t.mem);
    dead.StopAt(k);
    if (PayloadFiles(dead, t.table, kDest).PlaceAll(false)) break;  // k is past the last call
    ++points;
    // The family's program, started before the installer again, wrote its
    // pantry where the new one was already in place.
    Files want = placed;
    if (t.mem.GetFile(kDest / "Skladniki.dat") == "new pantry") {
      t.mem.SetFile(kDest / "Skladniki.dat", "pantry written since");
      want["Skladniki.dat"] = "pantry written since";
    }
    const bool journal = t.mem.FileExists(kDest / kPlacementJournal);
    EXPECT_TRUE(PayloadFiles(t.mem, t.table, kDest).RecoverPlacement());
    // Before the journal was whole nothing had moved; after it, the
    // placement is finished.
    if (journal) {
      EXPECT_EQ(t.Folder(), want);
    } else {
      EXPECT_EQ(t.Folder(), Scene().Folder());
    }
  }
  EXPECT_GT(points, 10);
  std::printf("[ sweep    ] placement stopped at %d calls, each settled by the next start\n",
              points);
}

TEST(PlacementJournalTest, ADeadPlacementThatCannotBeFinishedIsUndone) {
  const Files before = Scene().Folder();
  Scene t;
  FaultEnv stopped(t.mem);
  // The journal, the program (2), the help, the older pantry backup and
  // the found pantry: the sixth rename is the new pantry's.
  stopped.FailFrom(testenv::Op::Rename, 7);
  EXPECT_FALSE(PayloadFiles(stopped, t.table, kDest).PlaceAll(false));
  ASSERT_TRUE(t.mem.FileExists(kDest / kPlacementJournal)) << "the undo failed too: as dead";
  EXPECT_EQ(t.mem.GetFile(kDest / "Skladniki.bak"), "family pantry");
  // Something now stands where the new labels go.
  (void)t.mem.CreateDirectories(kDest / "Etykiety.dat");
  EXPECT_TRUE(PayloadFiles(t.mem, t.table, kDest).RecoverPlacement());
  Files now = t.Folder();
  EXPECT_EQ(now, before);
}

TEST(PlacementJournalTest, AJournalThisProgramDidNotWriteWholeIsLeftAloneAndStopsPlacing) {
  for (const std::string& text :
       {std::string("Zuvo Setup placement 1\nitem 3 found 1 new 1 Skladniki.dat Skladniki.bak\n"),
        std::string("Zuvo Setup placement 1\nitem 11 found 1 new 1\nend\n"),
        std::string("something else\nend\n"), std::string()}) {
    SCOPED_TRACE(text);
    Scene t;
    t.mem.SetFile(kDest / kPlacementJournal, text);
    const Files before = t.Folder();
    PayloadFiles files(t.mem, t.table, kDest);
    EXPECT_FALSE(files.RecoverPlacement());
    EXPECT_FALSE(files.PlaceAll(false));
    EXPECT_EQ(t.Folder(), before);
  }
}

}  // namespace
