// Window titles on POSIX: the installed program's processes in a fake and in
// the real /proc, and the X11 client windows of a private X server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PathRules.h"
#include "platform/Windows.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using platform::Path;
using testenv::TempDir;

std::vector<std::string> ProcessTitles(const Path& procRoot, const Path& folder) {
  auto windows = platform::NewPosixWindows({procRoot, /*useX11=*/false, ""});
  return windows->TopLevelTitles(folder, "Zuvo");
}

TEST(PosixWindowsTest, ProcessesOfTheInstalledProgramShowItsTitle) {
  TempDir dir;
  const Path dest = dir / "Moje programy/Zuvo";
  std::filesystem::create_directories(dest);
  const std::string d = dest.string();
  // One fake process per case: what its exe link says, and whether it counts.
  struct Case {
    std::string exe;  // empty: the process has no exe link (a kernel thread)
    bool counts;
  } cases[] = {
      {d + "/Zuvo", true},
      {d + "/Zuvo (deleted)", true},
      {d + "/Zuvo.bak", true},  // replaced by an installation, still running
      {d + "/Zuvo.bak (deleted)", true},
      {d + "/Zuvo2", false},
      {d + "/Zuvo.tmp", false},
      {d + "X/Zuvo", false},
      {(dir / "Moje programy/Zuvo").string() + "/../Inny/Zuvo", false},
      {"/usr/bin/Zuvo", false},
      {d, false},
      {"", false},
  };
  const Path proc = dir / "proc";
  int expected = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Path pid = proc / std::to_string(100 + i);
    std::filesystem::create_directories(pid);
    if (!cases[i].exe.empty()) std::filesystem::create_symlink(cases[i].exe, pid / "exe");
    expected += cases[i].counts;
  }
  // Entries that are not processes are passed over.
  std::filesystem::create_directories(proc / "self");
  std::filesystem::create_symlink(d + "/Zuvo", proc / "self/exe");
  std::filesystem::create_directories(proc / "12a");
  std::filesystem::create_symlink(d + "/Zuvo", proc / "12a/exe");

  const std::string title = "Zuvo - Zasoby w " + d + "/";
  const std::vector<std::string> titles = ProcessTitles(proc, dest);
  EXPECT_EQ(titles, std::vector<std::string>(expected, title));

  // The folder as the user named it, through a link, still finds them.
  std::filesystem::create_directory_symlink(dest, dir / "skrot");
  EXPECT_EQ(
      ProcessTitles(proc, dir / "skrot"),
      std::vector<std::string>(expected, "Zuvo - Zasoby w " + (dir / "skrot").string() + "/"));

  EXPECT_TRUE(ProcessTitles(dir / "no-proc", dest).empty());
}

TEST(PosixWindowsTest, ARunningCopyIsSeenUntilItEnds) {
  TempDir dir;
  const Path program = dir / "Zuvo";
  std::filesystem::copy_file("/bin/sleep", program);
  std::filesystem::permissions(program, std::filesystem::perms(0755));
  char arg0[] = "Zuvo", arg1[] = "60";
  char* argv[] = {arg0, arg1, nullptr};
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  const std::string title =
      platform::RecognisedTitle(dir.path().string(), platform::PathStyle::kPosix);

  EXPECT_EQ(ProcessTitles("/proc", dir.path()), std::vector<std::string>{title});
  // An installation keeps the replaced program as a backup, then deletes it.
  std::filesystem::rename(program, dir / "Zuvo.bak");
  EXPECT_EQ(ProcessTitles("/proc", dir.path()), std::vector<std::string>{title});
  std::filesystem::remove(dir / "Zuvo.bak");
  EXPECT_EQ(ProcessTitles("/proc", dir.path()), std::vector<std::string>{title});

  ::kill(pid, SIGKILL);
  int status;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(ProcessTitles("/proc", dir.path()).empty());
}

// A fake /proc whose task counter the test moves as processes come and go.
class FakeProc {
 public:
  explicit FakeProc(Path root) : root_(std::move(root)) {
    std::filesystem::create_directories(root_);
  }
  void Add(int pid, const std::string& exe) {
    std::filesystem::create_directories(root_ / std::to_string(pid));
    std::filesystem::create_symlink(exe, root_ / std::to_string(pid) / "exe");
  }
  void Remove(int pid) { std::filesystem::remove_all(root_ / std::to_string(pid)); }
  void Relink(int pid, const std::string& exe) {
    std::filesystem::remove(root_ / std::to_string(pid) / "exe");
    std::filesystem::create_symlink(exe, root_ / std::to_string(pid) / "exe");
  }
  void Counter(int tasks, int lastPid) {
    std::ofstream(root_ / "loadavg") << "0.10 0.20 0.30 1/" << tasks << " " << lastPid << "\n";
  }

 private:
  Path root_;
};

TEST(PosixWindowsTest, ATickCostsWhatChangedNotTheNumberOfProcesses) {
  TempDir dir;
  const Path dest = dir / "Zuvo";
  const std::string program = (dest / "Zuvo").string();
  FakeProc proc(dir / "proc");
  // Thousands of other processes.
  constexpr int kOthers = 1000;
  for (int pid = 1; pid <= kOthers; ++pid)
    proc.Add(pid, "/usr/bin/other" + std::to_string(pid % 7));
  proc.Counter(kOthers, kOthers);
  auto windows = platform::NewPosixWindows({dir / "proc", /*useX11=*/false, ""});
  using Clock = std::chrono::steady_clock;
  const Clock::time_point first = Clock::now();
  EXPECT_TRUE(windows->TopLevelTitles(dest, "Zuvo").empty());
  const Clock::duration fullRead = Clock::now() - first;

  // Nothing changed: a hundred ticks together cost less than one full read.
  const Clock::time_point quiet = Clock::now();
  for (int i = 0; i < 100; ++i)
    windows->TopLevelTitles(dest, "Zuvo");
  EXPECT_LT(Clock::now() - quiet, fullRead);

  // A copy begins: seen on the next tick.
  const std::string title = "Zuvo - Zasoby w " + dest.string() + "/";
  proc.Add(kOthers + 1, program);
  proc.Counter(kOthers + 1, kOthers + 1);
  EXPECT_EQ(windows->TopLevelTitles(dest, "Zuvo"), std::vector<std::string>{title});
  // An installation replaces it; the copy still runs.
  proc.Relink(kOthers + 1, program + ".bak (deleted)");
  EXPECT_EQ(windows->TopLevelTitles(dest, "Zuvo"), std::vector<std::string>{title});
  // It ends: gone on the next tick.
  proc.Remove(kOthers + 1);
  proc.Counter(kOthers, kOthers + 1);
  EXPECT_TRUE(windows->TopLevelTitles(dest, "Zuvo").empty());
  // One ends and another begins in the same moment; the new one loads the
  // program only after it was first seen, and is still found.
  proc.Remove(7);
  proc.Add(kOthers + 2, "/usr/bin/installer");
  proc.Counter(kOthers, kOthers + 2);
  EXPECT_TRUE(windows->TopLevelTitles(dest, "Zuvo").empty());
  proc.Relink(kOthers + 2, program);
  bool seen = false;
  for (int i = 0; i < 150 && !seen; ++i) {
    seen = windows->TopLevelTitles(dest, "Zuvo") == std::vector<std::string>{title};
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(seen);
}

// A private X server for one test, with the test acting as window manager.
class XServer {
 public:
  XServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    const std::string fd = std::to_string(fds[1]);
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int r = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (r != 0) {
      pid_ = -1;
      ::close(fds[0]);
      return;
    }
    // The number comes before its newline in a separate write; the server
    // dies when the pipe closes between the two.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char ch;
    while (::poll(&p, 1, 15000) == 1 && ::read(fds[0], &ch, 1) == 1 && ch != '\n')
      number += ch;
    if (!number.empty()) display_ = ":" + number;
    ::close(fds[0]);
  }
  ~XServer() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  const std::string& display() const { return display_; }

  // A server that has just announced itself may still refuse for a moment.
  xcb_connection_t* Connect() const {
    for (int attempt = 0; attempt < 50; ++attempt) {
      xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
      if (!xcb_connection_has_error(c)) return c;
      xcb_disconnect(c);
      ::usleep(100 * 1000);
    }
    return nullptr;
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(r);
  return atom;
}

TEST(PosixWindowsTest, ClientWindowsOfTheWindowManagerList) {
  XServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb to start";
  xcb_connection_t* c = server.Connect();
  ASSERT_TRUE(c) << server.display();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto window = [&] {
    const xcb_window_t w = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, root, 0, 0, 10, 10, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    return w;
  };
  const std::string utf8Title = "Zuvo - Zasoby w /home/ola/Zażółć/";
  const std::string latin1Title =
      "Ma\xF1"
      "ana";  // WM_NAME of an old client, in Latin-1
  const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
  const xcb_window_t modern = window(), old = window(), unnamed = window();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, modern, Atom(c, "_NET_WM_NAME"), utf8, 8,
                      utf8Title.size(), utf8Title.data());
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, modern, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 3,
                      "old");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, old, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      latin1Title.size(), latin1Title.data());
  const xcb_window_t gone = 0x7fffff;  // listed, but no such window
  const xcb_window_t list[] = {modern, gone, old, unnamed};
  const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, clientList, XCB_ATOM_WINDOW, 32, 4, list);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // all requests done

  TempDir noProc;
  auto windows = platform::NewPosixWindows({noProc.path(), true, server.display()});
  EXPECT_EQ(windows->TopLevelTitles("/home/ola/Zuvo", "Zuvo"),
            (std::vector<std::string>{utf8Title,
                                      "Ma\xC3\xB1"
                                      "ana"}));

  // Without a window manager's list there are no client windows to report.
  xcb_delete_property(c, root, clientList);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_TRUE(windows->TopLevelTitles("/home/ola/Zuvo", "Zuvo").empty());
  xcb_disconnect(c);
}

TEST(PosixWindowsTest, NoDisplayAddsNothing) {
  TempDir noProc;
  for (const char* display : {":987", "nie-ma-takiego:0", "/nonexistent/socket:0"}) {
    auto windows = platform::NewPosixWindows({noProc.path(), true, display});
    EXPECT_TRUE(windows->TopLevelTitles("/home/ola/Zuvo", "Zuvo").empty()) << display;
    EXPECT_TRUE(windows->TopLevelTitles("/home/ola/Zuvo", "Zuvo").empty()) << display;
  }
}

}  // namespace
