// zuvo-setup run with --script, as an administrator or a test runs it: Qt's
// offscreen platform, a temporary home. Scripts that install (from the
// licence, or into the folder the command line names) end with the
// installation's exit code; scripts that cannot be played end with exit
// code 3 and one line on standard error that names the step, and a script
// that cannot be read or is not one stops before any window does anything.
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

[[maybe_unused]] std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct ProgramRun {
  int code = -1;
  std::vector<std::string> lines;  // our lines on standard error, without Qt's own notes
  double seconds = 0;
};

// Runs zuvo-setup in `folder` with the arguments given, a home under it.
[[maybe_unused]] ProgramRun RunSetup(const fs::path& folder, const std::string& arguments) {
  const fs::path home = folder / "home";
  fs::create_directories(home);
  const std::string command = "cd " + Quote(folder.string()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quote(home.string()) +
                              " XDG_CONFIG_HOME=" + Quote((home / ".config").string()) +
                              " XDG_DATA_HOME=" + Quote((home / ".local/share").string()) +
                              " QT_QPA_PLATFORM=offscreen timeout 120 " +
                              Quote(ZUVO_SETUP_PROGRAM) + " " + arguments + " 2>&1 >/dev/null";
  ProgramRun run;
  const auto start = std::chrono::steady_clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  const int status = pclose(pipe);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("zuvo-setup:", 0) == 0) run.lines.push_back(line);
  }
  return run;
}

[[maybe_unused]] void WriteScript(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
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

const char* const kInstalledFiles[] = {"Zuvo",          "Zuvo_Pomocnik.chm", "LCDDigits.TTF",
                                       "Skladniki.dat", "Etykiety.dat",      "Zapasy.dat",
                                       "Przepisy.dat",  "Naczynia.dat"};

TEST(ScriptProgramTest, ScriptsThatCannotBePlayedEndWithCode3AndOneLine) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  struct Case {
    const char* name;
    const char* script;     // null: no script file is written
    const char* arguments;  // after the program's name
    int code;
    const char* line;  // the one line expected on standard error; null: none
    bool waits;        // the step waited its five seconds before failing
  } cases[] = {
      {"unknown control", R"({"steps": [{"window": "MainForm", "click": "NoSuchButton"}]})",
       "--script s.json", 3, "zuvo-setup: script step 1: MainForm has no control NoSuchButton",
       false},
      {"disabled button",
       R"({"steps": [{"window": "MainForm", "click": "ActionButton"},
                     {"window": "MainForm", "click": "destButton"},
                     {"window": "MainForm", "click": "ActionButton"}]})",
       "--script s.json", 3, "zuvo-setup: script step 3: ActionButton is disabled", true},
      {"wrong window", R"({"steps": [{"window": "MsgForm", "answer": "yes"}]})", "--script s.json",
       3, "zuvo-setup: script step 1: MsgForm is not the active window; MainForm is", true},
      {"expectation", R"({"steps": [{"window": "MainForm", "expect": {"caption": "Zuvo"}}]})",
       "--script s.json", 3,
       "zuvo-setup: script step 1: expected caption \"Zuvo\", found \"Zuvo_Instalacja 1.10r01 "
       "[PKU]\"",
       true},
      {"used up", R"({"steps": [{"window": "MainForm", "click": "ActionButton"}]})",
       "--script s.json", 3,
       "zuvo-setup: script used up after step 1: MainForm still waits for the user", false},
      {"steps left at the end",
       R"({"steps": [{"window": "MainForm", "click": "exitButton"},
                     {"window": "MainForm", "click": "ActionButton"}]})",
       "--script s.json", 3, "zuvo-setup: script step 2: not played; the program ended before it",
       false},
      {"exit at the licence", R"({"steps": [{"window": "MainForm", "click": "exitButton"}]})",
       "--script s.json", 2, nullptr, false},
      {"bad JSON", R"({"steps": [{"window": "MainForm", "click": "ActionButton"})",
       "--script s.json", 3, "zuvo-setup: script s.json: not valid JSON: ", false},
      {"format mistake", R"({"steps": [{"window": "MainForm", "clik": "ActionButton"}]})",
       "--script s.json", 3, "zuvo-setup: script s.json: step 1: has an unknown key \"clik\"",
       false},
      {"unreadable file", nullptr, "--script missing.json", 3,
       "zuvo-setup: script missing.json: cannot open ", false},
      {"no file named", nullptr, "--script", 3,
       "zuvo-setup: --script needs the name of a script file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::TempDir temp;
    if (c.script != nullptr) WriteScript(temp / "s.json", c.script);
    const ProgramRun run = RunSetup(temp.path(), c.arguments);
    EXPECT_EQ(run.code, c.code);
    if (c.line == nullptr) {
      EXPECT_EQ(run.lines, std::vector<std::string>{});
    } else {
      ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
      EXPECT_EQ(run.lines[0].rfind(c.line, 0), 0u) << run.lines[0];
    }
    if (c.waits) {
      EXPECT_GE(run.seconds, 4.5);
    }
    // Nothing is made before an installation is asked for; opening the
    // folder view makes the folder it shows.
    EXPECT_EQ(fs::exists(temp / "home/.local/share/Zuvo"),
              std::string(c.name) == "disabled button");
  }
#endif
}

TEST(ScriptProgramTest, ScriptInstallsFromTheLicenceWithOptionsClicked) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  testenv::TempDir temp;
  // No shortcuts (node 4 switches both), no start of the program (node 7).
  WriteScript(temp / "s.json", R"({"steps": [
    {"window": "MainForm", "expect": {"caption": "Zuvo_Instalacja 1.10r01 [PKU]"}},
    {"window": "MainForm", "click": "ActionButton"},
    {"window": "MainForm", "node": 7},
    {"window": "MainForm", "node": 4},
    {"window": "MainForm", "click": "ActionButton"},
    {"window": "MainForm", "expect": {"progress": "Przygotowanie katalogu docelowego - wykonane\r\nRozpakowanie plików ......... zakończone\r\nWczytywanie zastanych zasobów - zakończone\r\nMigracja składników - zakończone\r\nMigracja Książki kucharskiej - zakończone\r\nWeryfikowanie receptur - zakończone\r\nZapisywanie wprowadzonych zmian - zakończone\r\n"}},
    {"window": "MainForm", "expect": {"enabled": {"control": "ActionButton", "is": false}}},
    {"window": "MainForm", "click": "exitButton"}
  ]})");
  const ProgramRun run = RunSetup(temp.path(), "--script s.json");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.lines, std::vector<std::string>{});

  const fs::path dest = temp / "home/.local/share/Zuvo";
  for (const char* name : kInstalledFiles)
    EXPECT_TRUE(fs::exists(dest / name)) << name;
  EXPECT_FALSE(fs::exists(dest / "Zuvo.tmp"));
  EXPECT_FALSE(fs::exists(temp / "home/.local/share/applications/Zuvo.desktop"));
  EXPECT_TRUE(ProcessesOf(dest / "Zuvo").empty());
#endif
}

TEST(ScriptProgramTest, ScriptWithAFolderInstallsByItself) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  testenv::TempDir temp;
  WriteScript(temp / "s.json", R"({"steps": []})");
  // The folder after the script, unquoted, relative to the current folder.
  const ProgramRun run = RunSetup(temp.path(), "--script s.json Moje programy");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.lines, std::vector<std::string>{});

  const fs::path dest = temp / "Moje programy";
  for (const char* name : kInstalledFiles)
    EXPECT_TRUE(fs::exists(dest / name)) << name;
  EXPECT_FALSE(fs::exists(temp / "home/.local/share/Zuvo/Zuvo"));
  // The installation started the installed program, which ended the
  // installer; without the installer's offscreen platform and with no
  // display the program does not stay.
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
