// The zuvo program itself: started as a user starts it, from its own folder,
// it stays up showing that folder, and the installer's watch sees it there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "ViewerFolder.h"
#include "app/ViewedFolder.h"
#include "data/ItemData.h"
#include "platform/Windows.h"
#include "support/OffscreenProgram.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace viewertest;

bool Running(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

TEST(ViewerProgramTest, RunsFromItsFolderAndTheWatchSeesIt) {
#ifndef ZUVO_VIEWER_PROGRAM
  GTEST_SKIP() << "zuvo is not built";
#else
  testenv::TempDir temp;
  const fs::path folder = temp / "Zuvo w domu";
  fs::create_directories(folder);
  fs::copy_file(ZUVO_VIEWER_PROGRAM, folder / "Zuvo");
  testenv::WriteFileDirect(folder / "Skladniki.dat", FileOf(kSkladniki, ikIngredient));
  testenv::WriteFileDirect(folder / "Przepisy.dat", FileOf(kPrzepisy));

  const pid_t pid = testenv::SpawnOffscreen((folder / "Zuvo").string());
  ASSERT_NE(pid, 0);

  // Long enough to have read its files and shown its window, or to have
  // fallen over trying.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const bool running = Running(pid);
  platform::PosixWindowsOptions processesOnly;
  processesOnly.useX11 = false;
  auto windows = platform::NewPosixWindows(processesOnly);
  const std::vector<std::string> titles = windows->TopLevelTitles(folder, "Zuvo");
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);

  EXPECT_TRUE(running);
  EXPECT_NE(std::find(titles.begin(), titles.end(), viewer::WindowTitle(folder)), titles.end());
#endif
}

}  // namespace
