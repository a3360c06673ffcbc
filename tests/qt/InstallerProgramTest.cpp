// The zuvo-setup program as a caller runs it: Qt's offscreen platform, a
// temporary home, the destination folder on the command line. It installs
// by itself, starts the installed program detached and ends with exit code 0;
// the program it started has no display to run on.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string Quote(const fs::path& p) {
  std::string quoted = "'";
  for (char c : p.string())
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command; its output and exit status.
[[maybe_unused]] std::pair<std::string, int> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"popen failed", -1};
  char buffer[4096];
  // Reading to the end also proves that nothing started by the installer
  // keeps the output open.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

[[maybe_unused]] bool AnyFileHolds(const fs::path& dir, const std::string& text) {
  if (!fs::exists(dir)) return false;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().find(text) != std::string::npos) return true;
  }
  return false;
}

// The processes running `program` (also once its file was replaced).
[[maybe_unused]] std::vector<pid_t> ProcessesOf(const fs::path& program) {
  std::vector<pid_t> pids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code ec;
    std::string exe = fs::read_symlink(entry.path() / "exe", ec).string();
    if (!ec && (exe == program.string() || exe == program.string() + " (deleted)"))
      pids.push_back(pid_t(std::stoi(name)));
  }
  return pids;
}

TEST(InstallerProgramTest, InstallsByItselfIntoTheFolderOfItsArguments) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  const fs::path program = ZUVO_SETUP_PROGRAM;
  testenv::TempDir temp;
  const fs::path home = temp / "home";
  fs::create_directories(home);
  // Two arguments from an unquoted folder name with a space, relative to the
  // current folder.
  std::string command = "cd " + Quote(temp.path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY" +
                        " HOME=" + Quote(home) + " XDG_CONFIG_HOME=" + Quote(home / ".config") +
                        " XDG_DATA_HOME=" + Quote(home / ".local/share") +
                        " QT_QPA_PLATFORM=offscreen timeout 120 " + Quote(program) +
                        " Moje programy 2>&1";
  auto [output, code] = RunCommand(command);
  EXPECT_EQ(code, 0) << output;

  const fs::path dest = temp / "Moje programy";
  for (const char* name : {"Zuvo", "Zuvo_Pomocnik.chm", "LCDDigits.TTF", "Skladniki.dat",
                           "Etykiety.dat", "Zapasy.dat", "Przepisy.dat", "Naczynia.dat"}) {
    EXPECT_TRUE(fs::exists(dest / name)) << name;
  }
  EXPECT_FALSE(fs::exists(dest / "Zuvo.tmp"));
  EXPECT_TRUE(AnyFileHolds(home / ".config", dest.string()));
  EXPECT_TRUE(AnyFileHolds(home / ".local/share/applications", dest.string()));

  // The installed program was started without the installer's offscreen
  // platform: with no display it cannot run, so it does not stay on the
  // folder where nobody sees it.
  std::vector<pid_t> started = ProcessesOf(dest / "Zuvo");
  for (int i = 0; i < 250 && !started.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    started = ProcessesOf(dest / "Zuvo");
  }
  EXPECT_TRUE(started.empty());
  for (pid_t pid : started)
    kill(pid, SIGKILL);
#endif
}

}  // namespace
