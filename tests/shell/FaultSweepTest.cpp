// Every file operation of an installation failed in turn, and the process
// stopped dead at each: a fresh installation and an upgrade over a family's
// data (the merge window answered forward, every question yes). After each
// point the family's files are as they were, or the installation succeeded
// and every file holds what a clean run puts there; a failure is reported;
// and the next run over the same folder succeeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "InstallerFixture.h"
#include "data/ResourceWriter.h"
#include "support/ScratchInMemory.h"
#include "support/TempDir.h"
#include "support/TreeText.h"

namespace shell_test {
namespace {

using testenv::Op;
using Files = std::map<std::string, std::string>;

// The family's data: a label of their own (stage 1), a soup named like the
// installer's (stage 2), a recipe of an ingredient the new pantry drops
// (stage 3), and their kitchen, dining room, diary and dishes.
const char* const kFoundSkladniki =
    "G Warzywa\n"
    "  I Marchew | c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "  I Rzepa | c=6.4 p=0.9 f=0.1 phe=24 e=28\n";
const char* const kFoundZapasy = "G Lodówka\n  S Marchew | a=500 c=6.8 p=0.9 d=46000\n";
const char* const kFoundEtykiety = "G Moje\n  L Mój baton | c=50 p=5 f=20 phe=250 e=420\n";
const char* const kFoundPrzepisy =
    "F Zupy\n"
    "  G Zupa marchewkowa | a=250\n"
    "    I Marchew | a=250 c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "  G Zupa z rzepy | a=200\n"
    "    I Rzepa | a=200 c=6.4 p=0.9 f=0.1 phe=24 e=28\n";
const char* const kFoundKuchnia = "G Śniadanie\n  I Marchew | a=100 c=6.8 p=0.9\n";
const char* const kFoundJadalnia = "G Obiad\n  I Rzepa | a=150 c=6.4 p=0.9\n";

struct Sweep {
  int run = 0;
  int survived = 0;
};

class FaultSweepTest : private testenv::ScratchInMemory, public InstallerTest {
 protected:
  FaultSweepTest() {
    Restore();
    // The merge window goes forward and every question is answered yes,
    // however often they show.
    manageStep_ = [this](ui::Form&) {
      driver.OnModal("ManageForm", manageStep_);
      ++stagesShown_;
      TManageForm& m = Manage();
      if (m.HelpShown()) m.KeyUp(ui::keys::Escape);
      ui::ToolButton* save = m.SpizarniaPanel.Visible() ? &m.SpizarniaSaveTool
                             : m.BookPanel.Visible()    ? &m.BookSaveTool
                                                        : &m.SLOBookSave;
      EXPECT_TRUE(save->Click());
    };
    msgStep_ = [this](ui::Form&) {
      driver.OnModal("MsgForm", msgStep_);
      Msg().Enter.Click();
    };
    driver.OnModal("ManageForm", manageStep_);
    driver.OnModal("MsgForm", msgStep_);
  }

  platform::Path Dest() const { return temp.path() / "Zuvo"; }

  void Prepare(bool upgrade) {
    std::filesystem::remove_all(Dest());
    std::filesystem::create_directories(Dest());
    if (!upgrade) return;
    const auto pantry = treetext::Pantry(kFoundSkladniki, kFoundZapasy, kFoundEtykiety);
    testenv::WriteFileDirect(Dest() / "Skladniki.dat", EncodeResource(pantry->GetSkladniki()));
    testenv::WriteFileDirect(Dest() / "Zapasy.dat", EncodeResource(pantry->GetZapasy()));
    testenv::WriteFileDirect(Dest() / "Etykiety.dat", EncodeResource(pantry->GetEtykiety()));
    testenv::WriteFileDirect(Dest() / "Przepisy.dat",
                             EncodeResource(treetext::Book(kFoundPrzepisy)->GetRoot()));
    testenv::WriteFileDirect(Dest() / "Kuchnia.dat",
                             EncodeResource(treetext::Book(kFoundKuchnia)->GetRoot()));
    testenv::WriteFileDirect(Dest() / "Jadalnia.dat",
                             EncodeResource(treetext::Book(kFoundJadalnia)->GetRoot()));
    testenv::WriteFileDirect(Dest() / "Dziennik1.dat", std::string("\x00\x03 family diary", 15));
    testenv::WriteFileDirect(Dest() / "Naczynia.dat", std::string("\x00\x03\x02\x07", 4));
    // What the earlier installation left: its program, and older backups.
    testenv::WriteFileDirect(Dest() / "Zuvo", "old program");
    testenv::WriteFileDirect(Dest() / "Skladniki.bak", "older pantry");
  }

  Files Folder() const {
    Files files;
    for (const std::string& name : FileNames(Dest()))
      files[name] = testenv::ReadFileDirect(Dest() / name);
    return files;
  }

  // One attempt over the folder with new windows, as a new start of the
  // program; returns its exit code.
  int Attempt() {
    windows_.reset();
    Start({Dest().string()});
    Main().AutoStart = false;
    Main().SetOptionState(7, kOptionOff);
    Tick();
    Install();
    return Main().ExitCode();
  }

  // The files of want that now lacks or holds otherwise.
  static std::string Differences(const Files& now, const Files& want) {
    std::string names;
    for (const auto& [name, bytes] : want) {
      const auto it = now.find(name);
      if (it == now.end() || it->second != bytes) names += " " + name;
    }
    return names;
  }

  // Checks the promise after an attempt that met a fault. code: its exit
  // code, or -1 when it died and only the next start settled the folder.
  void Check(const Files& before, const Files& after, int code, Sweep& sweep) {
    ++sweep.run;
    const Files now = Folder();
    // As before: the family's files as they were, nothing new under a final
    // name (Naczynia.dat is unpacked straight, where none was).
    std::string asBefore = Differences(now, before);
    for (const auto& [name, bytes] : after)
      if (!before.count(name) && name != "Naczynia.dat" && now.count(name)) asBefore += " +" + name;
    // As after: every file holds what a clean run gives; the family's
    // kitchen and dining room files may instead stay as they were, when
    // they could not be read (they are then not written back).
    Files wanted = after;
    for (const char* own : {"Kuchnia.dat", "Jadalnia.dat"}) {
      const auto was = before.find(own), is = now.find(own);
      if (was != before.end() && is != now.end() && is->second == was->second) wanted.erase(own);
    }
    const std::string asAfter = Differences(now, wanted);
    bool good;
    if (code == 0) {
      good = asAfter.empty();
    } else {
      good = asBefore.empty() || (code < 0 && asAfter.empty());
      if (code > 0) {
        EXPECT_EQ(code, 1);
      }
    }
    EXPECT_TRUE(good) << "unlike before:" << asBefore << "; unlike after:" << asAfter;
    // A journal stays only beside a whole placement whose journal could not
    // be deleted; the next start finds it done.
    if (code != 0) {
      EXPECT_FALSE(now.count(kPlacementJournal));
    }
    // The next run, without faults, succeeds over what is there.
    env.Reset();
    const int again = Attempt();
    EXPECT_EQ(again, 0) << Main().msgLabel.Caption();
    if (asAfter.empty() && code != 0) {
      // Finished by the start: the next run is an upgrade over new data.
    } else if (code != 0) {
      const std::string rerun = Differences(Folder(), after);
      EXPECT_EQ(rerun, "") << "after the next run";
      good = good && rerun.empty();
    }
    if (good && again == 0) ++sweep.survived;
  }

  void RunSweep(bool upgrade, const char* scenario) {
    Prepare(upgrade);
    const Files before = Folder();
    env.Reset();
    stagesShown_ = 0;
    ASSERT_EQ(Attempt(), 0) << Main().msgLabel.Caption();
    // The upgrade goes through all three stages of the merge window.
    EXPECT_EQ(stagesShown_, upgrade ? 3 : 0);
    const Files after = Folder();
    std::array<int, testenv::kOpCount> calls{};
    for (int op = 0; op < testenv::kOpCount; ++op)
      calls[op] = env.Calls(static_cast<Op>(op));
    const int all = env.AllCalls();

    static const char* const kNames[testenv::kOpCount] = {"create", "open",   "read", "write",
                                                          "close",  "rename", "copy", "delete",
                                                          "mkdir",  "chmod",  "sync"};
    Sweep failed, full, dead;
    for (int op = 0; op < testenv::kOpCount; ++op) {
      for (int k = 1; k <= calls[op]; ++k) {
        SCOPED_TRACE(std::string(kNames[op]) + " #" + std::to_string(k));
        Prepare(upgrade);
        env.Reset();
        env.FailNth(static_cast<Op>(op), k);
        Check(before, after, Attempt(), failed);
      }
    }
    for (int k = 1; k <= calls[static_cast<int>(Op::Write)]; ++k) {
      SCOPED_TRACE("disk full at write #" + std::to_string(k));
      Prepare(upgrade);
      env.Reset();
      env.DiskFullAtWrite(k);
      Check(before, after, Attempt(), full);
    }
    // Stopped dead at each call: the next start settles what it left.
    for (int k = 1; k <= all; ++k) {
      SCOPED_TRACE("stopped at call #" + std::to_string(k));
      Prepare(upgrade);
      env.Reset();
      env.StopAt(k);
      (void)Attempt();
      env.Reset();
      windows_.reset();
      Start({Dest().string()});
      // The start alone settles an unfinished placement.
      EXPECT_FALSE(std::filesystem::exists(Dest() / kPlacementJournal));
      Check(before, after, -1, dead);
    }
    std::printf(
        "[ sweep    ] %s: %d failed calls run, %d survived; %d disk-full points run, %d "
        "survived; %d stop points run, %d survived\n",
        scenario, failed.run, failed.survived, full.run, full.survived, dead.run, dead.survived);
  }

  std::function<void(ui::Form&)> manageStep_, msgStep_;
  int stagesShown_ = 0;
};

TEST_F(FaultSweepTest, FreshInstallation) {
  RunSweep(false, "fresh installation");
}

TEST_F(FaultSweepTest, UpgradeOverAFamilysData) {
  RunSweep(true, "upgrade");
}

}  // namespace
}  // namespace shell_test
