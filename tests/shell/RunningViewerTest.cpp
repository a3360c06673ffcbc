// The running-instance watch against the real viewer: a zuvo process started
// from the destination folder holds the installation back until it ends; one
// started from another folder does not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "InstallerFixture.h"
#include "support/OffscreenProgram.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A copy of the viewer started from folder as a user starts it, offscreen;
// ended when the object goes, also when a check fails on the way.
class RunningViewer {
 public:
  RunningViewer(const fs::path& viewer, const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path program = folder / TMainForm::ProgramFileName();
    fs::copy_file(viewer, program);
    pid_ = testenv::SpawnOffscreen(program.string());
  }
  ~RunningViewer() { Close(); }
  RunningViewer(const RunningViewer&) = delete;
  RunningViewer& operator=(const RunningViewer&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running() {
    if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0) pid_ = 0;  // ended, and reaped
    return pid_ > 0;
  }
  void Close() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};

// Waits up to five seconds for done.
bool Within5s(const std::function<bool()>& done) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool Lit(const ui::Shape& light) {
  return light.Brush() == ui::BrushStyle::Solid;
}

TEST_F(InstallerTest, RealViewerInTheDestinationFolderHoldsTheInstallationBack) {
#ifndef ZUVO_VIEWER_PROGRAM
  GTEST_SKIP() << "zuvo is not built";
#else
  if (!fs::exists(ZUVO_VIEWER_PROGRAM)) GTEST_SKIP() << "zuvo is not built";
  platform::PosixWindowsOptions processesOnly;
  processesOnly.useX11 = false;
  titles.real = platform::NewPosixWindows(processesOnly);
  Start();
  ToOptions();
  TMainForm& w = Main();
  const fs::path dest = w.DestFolder;
  const std::string program = TMainForm::ProgramFileName();

  // Working on another folder: seen there, but the light stays green.
  const fs::path other = temp / "Inny folder" / "Zuvo";
  RunningViewer elsewhere(ZUVO_VIEWER_PROGRAM, other);
  ASSERT_TRUE(elsewhere.Started());
  auto source = platform::NewPosixWindows(processesOnly);
  ASSERT_TRUE(Within5s([&] { return !source->TopLevelTitles(other, program).empty(); }));
  Tick();
  EXPECT_TRUE(Lit(w.GreenLight));
  EXPECT_FALSE(Lit(w.RedLight));
  EXPECT_TRUE(w.ActionButton.Enabled());

  // Working on the destination folder: red, and the installation cannot start.
  RunningViewer here(ZUVO_VIEWER_PROGRAM, dest);
  ASSERT_TRUE(here.Started());
  EXPECT_TRUE(Within5s([&] {
    Tick();
    return Lit(w.RedLight);
  }));
  EXPECT_FALSE(Lit(w.GreenLight));
  EXPECT_FALSE(w.IsGreenLightOn());
  EXPECT_FALSE(w.ActionButton.Enabled());
  EXPECT_EQ(w.AppList.Lines(), std::vector<std::string>{"Zuvo - Zasoby w " + w.DestFolder + "/"});
  EXPECT_FALSE(w.ActionButton.Click());
  EXPECT_TRUE(here.Running());

  // Closed: the next look finds it gone.
  here.Close();
  Tick();
  EXPECT_TRUE(Lit(w.GreenLight));
  EXPECT_FALSE(Lit(w.RedLight));
  EXPECT_TRUE(w.ActionButton.Enabled());
  EXPECT_TRUE(w.AppList.Lines().empty());
  EXPECT_TRUE(elsewhere.Running());
#endif
}

}  // namespace
}  // namespace shell_test
