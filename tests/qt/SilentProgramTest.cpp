// zuvo-setup run by a caller who does not watch: with --silent (no display
// and no Qt platform at all, so a window would fail the run) and on Qt's
// offscreen platform. Every run ends by itself with the exit code of its
// attempt; where the attempt fails, the user's files are as they were, and
// a question that needs a person is named in one line on standard error.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/PayloadFiles.h"
#include "support/FamilyInstallation.h"
#include "support/ScratchInMemory.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct Outcome {
  int code = -1;
  std::string out;                 // standard output
  std::vector<std::string> lines;  // our lines on standard error
};

class SilentProgramTest : public ::testing::Test {
 protected:
  // Runs zuvo-setup in the temporary folder with a home under it. platform:
  // the Qt platform; empty: none at all.
  // environment: more NAME=value words for the program's environment.
  Outcome Setup(const std::string& arguments, const std::string& platform = "",
                const std::string& environment = "") {
    const fs::path home = temp / "home";
    fs::create_directories(home);
    const fs::path err = temp / "stderr.txt";
    std::string command =
        "cd " + Quote(temp.path()) +
        " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" + Quote(home) +
        " XDG_CONFIG_HOME=" + Quote(home / ".config") +
        " XDG_DATA_HOME=" + Quote(home / ".local/share");
    if (!platform.empty()) command += " QT_QPA_PLATFORM=" + platform;
    if (!environment.empty()) command += " " + environment;
    command += " timeout 120 " + Quote(ZUVO_SETUP_PROGRAM) + " " + arguments + " 2>" + Quote(err);
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
      run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(testenv::ReadFileDirect(err));
    for (std::string line; std::getline(in, line);)
      if (line.rfind("zuvo-setup:", 0) == 0) run.lines.push_back(line);
    return run;
  }

  static std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file())
        files[entry.path().filename().string()] = testenv::ReadFileDirect(entry.path());
    return files;
  }
  // The files of `before`, each as it was.
  static void ExpectUnchanged(const fs::path& dir,
                              const std::map<std::string, std::string>& before) {
    for (const auto& [name, bytes] : before)
      EXPECT_EQ(testenv::ReadFileDirect(dir / name), bytes) << name;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
      EXPECT_NE(entry.path().extension(), ".bak") << entry.path();
    }
  }
  bool ProgramRuns(const fs::path& program) {
    bool runs = false;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      std::error_code ec;
      const std::string exe = fs::read_symlink(entry.path() / "exe", ec).string();
      if (!ec && exe.rfind(program.string(), 0) == 0) {
        runs = true;
        kill(pid_t(std::stoi(entry.path().filename().string())), SIGKILL);
      }
    }
    return runs;
  }

  testenv::TempDir temp;
  const fs::path defaultFolder = temp / "home/.local/share/Zuvo";
};

constexpr const char* kFreshLines =
    "Przygotowanie katalogu docelowego - wykonane\n"
    "Rozpakowanie plików ......... zakończone\n"
    "Wczytywanie zastanych zasobów - zakończone\n"
    "Migracja składników - zakończone\n"
    "Migracja Książki kucharskiej - zakończone\n"
    "Weryfikowanie receptur - zakończone\n"
    "Zapisywanie wprowadzonych zmian - zakończone\n"
    "Tworzenie skrótu na pulpicie - zakończone\n"
    "Tworzenie skrótu w menu Start - zakończone\n"
    "Zuvo zainstalowana i gotowa do pracy\n";

TEST_F(SilentProgramTest, InstallsWithoutAWindowAndAgainWithNothingToDecide) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  // No display and no Qt platform: any window would end the run with an error.
  const Outcome first = Setup("--silent Moje programy");
  EXPECT_EQ(first.code, 0) << first.out;
  EXPECT_EQ(first.out, kFreshLines);
  EXPECT_EQ(first.lines, std::vector<std::string>{});
  const fs::path dest = temp / "Moje programy";
  EXPECT_TRUE(fs::exists(dest / "Zuvo"));
  EXPECT_TRUE(fs::exists(dest / "Skladniki.dat"));
  EXPECT_FALSE(ProgramRuns(dest / "Zuvo"));
  // Nothing was made where the caller did not ask.
  EXPECT_FALSE(fs::exists(defaultFolder));

  // Over the installation just made: every stage completes by itself.
  const Outcome again = Setup("--silent Moje programy");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(again.lines, std::vector<std::string>{});
  EXPECT_NE(again.out.find("Zuvo zainstalowana i gotowa do pracy"), std::string::npos);

  // Without a folder: the proposed one (the last), without the licence.
  const Outcome proposed = Setup("--silent");
  EXPECT_EQ(proposed.code, 0) << proposed.out;
  EXPECT_NE(proposed.out.find("Zuvo zainstalowana i gotowa do pracy"), std::string::npos);
  EXPECT_FALSE(fs::exists(defaultFolder));
#endif
}

TEST_F(SilentProgramTest, AQuestionEndsTheAttemptUnfinishedWithTheFilesAsTheyWere) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  const fs::path dest = temp / "Rodzina";
  ASSERT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", dest));
  const auto family = Files(dest);
  struct Case {
    const char* name;
    const char* arguments;
    const char* platform;
    const char* line;
  } cases[] = {
      {"silent", "--silent Rodzina", "",
       "zuvo-setup: needs a person: merge stage 1 (the user's own pantry items): 2 pending"},
      {"offscreen", "Rodzina", "offscreen",
       "zuvo-setup: needs a person: merge stage 1 (the user's own pantry items): 2 pending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Setup(c.arguments, c.platform);
    EXPECT_EQ(run.code, 1) << run.out;
    ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.lines[0].rfind(c.line, 0), 0u) << run.lines[0];
    ExpectUnchanged(dest, family);
    EXPECT_FALSE(ProgramRuns(dest / "Zuvo"));
  }

  // Found data that cannot be read: the question about them is not answered.
  const fs::path broken = temp / "Zepsute";
  fs::create_directories(broken);
  testenv::WriteFileDirect(broken / "Skladniki.dat", "not a pantry");
  const auto files = Files(broken);
  for (const char* platform : {"", "offscreen"}) {
    SCOPED_TRACE(platform);
    const Outcome run = Setup(std::string(*platform ? "" : "--silent ") + "Zepsute", platform);
    EXPECT_EQ(run.code, 1) << run.out;
    ASSERT_EQ(run.lines.size(), 1u) << ::testing::PrintToString(run.lines);
    EXPECT_EQ(run.lines[0].rfind("zuvo-setup: needs a person: found data ", 0), 0u) << run.lines[0];
    ExpectUnchanged(broken, files);
  }
#endif
}

TEST_F(SilentProgramTest, AScriptAnswersTheStagesOfASilentRun) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  const fs::path dest = temp / "Rodzina";
  ASSERT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", dest));
  const auto family = Files(dest);
  // The script aborts the first stage: the user's answer, exit code 2.
  testenv::WriteFileDirect(temp / "abort.json", R"({"steps": [
    {"window": "ManageForm", "expect": {"caption": "Etap 1/3 - migracja składników Spiżarni"}},
    {"window": "ManageForm", "key": "Esc"},
    {"window": "ManageForm", "click": "SpizarniaExitTool"},
    {"window": "MsgForm", "answer": "yes"}]})");
  const Outcome aborted = Setup("--silent --script abort.json Rodzina");
  EXPECT_EQ(aborted.code, 2) << aborted.out;
  EXPECT_EQ(aborted.lines, std::vector<std::string>{});
  EXPECT_NE(aborted.out.find("Migracja składników - przerwane\n"), std::string::npos)
      << aborted.out;
  ExpectUnchanged(dest, family);

  // The script keeps the family's label: merged and installed.
  testenv::WriteFileDirect(temp / "keep.json", R"({"steps": [
    {"window": "ManageForm", "expect": {"caption": "Etap 1/3 - migracja składników Spiżarni"}},
    {"window": "ManageForm", "key": "Esc"},
    {"window": "ManageForm", "select": {"list": "OddSLOList", "rows": ["Baton domowy"]}},
    {"window": "ManageForm", "click": "SpizarniaOddMoveTool"},
    {"window": "ManageForm", "click": "SpizarniaSaveTool"},
    {"window": "MsgForm", "answer": "yes"},
    {"window": "ManageForm", "expect": {"caption": "Etap 2/3 - migracja Książki kucharskiej"}},
    {"window": "ManageForm", "key": "Esc"},
    {"window": "ManageForm", "select": {"list": "BookOddList", "rows": ["Zupa ogórkowa"]}},
    {"window": "ManageForm", "click": "BookOddRenTool"},
    {"window": "ManageForm", "edit": "Zupa ogórkowa babci"},
    {"window": "ManageForm", "select": {"list": "BookOddList", "rows": ["Zupa ogórkowa babci"]}},
    {"window": "ManageForm", "click": "BookOddMoveTool"},
    {"window": "ManageForm", "click": "BookSaveTool"},
    {"window": "ManageForm", "expect": {"caption": "Etap 3/3 - weryfikacja składników Książki kucharskiej"}},
    {"window": "ManageForm", "key": "Esc"},
    {"window": "ManageForm", "select": {"list": "oddSLOBookList", "rows": ["Kasza jaglana domowa"]}},
    {"window": "ManageForm", "click": "oddSLOBookAdd"},
    {"window": "ManageForm", "click": "SLOBookSave"}]})");
  const fs::path other = temp / "Druga";
  ASSERT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", other));
  const Outcome kept = Setup("--silent --script keep.json Druga");
  EXPECT_EQ(kept.code, 0) << kept.out;
  EXPECT_EQ(kept.lines, std::vector<std::string>{});
  // The family's label was kept (the data tool prints the file).
  FILE* dump = popen(
      (Quote(ZUVO_DATA_TOOL) + " dump " + Quote((other / "Etykiety.dat").string())).c_str(), "r");
  ASSERT_NE(dump, nullptr);
  std::string labels;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, dump))
    labels.append(buffer, n);
  pclose(dump);
  EXPECT_NE(labels.find("Baton domowy"), std::string::npos);
  EXPECT_FALSE(ProgramRuns(other / "Zuvo"));
#endif
}

TEST_F(SilentProgramTest, ACopyThatKeepsRunningEndsTheWaitUnfinished) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  // A copy of the program working on the folder: any program run from there.
  const fs::path dest = temp / "Kopia";
  fs::create_directories(dest);
  fs::copy_file("/bin/sleep", dest / "Zuvo");
  testenv::WriteFileDirect(dest / "Skladniki.dat", "the user's pantry");
  const std::string program = (dest / "Zuvo").string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
  pid_t copy = 0;
  ASSERT_EQ(posix_spawn(&copy, program.c_str(), nullptr, nullptr, argv, nullptr), 0);
  const auto start = std::chrono::steady_clock::now();
  const Outcome run = Setup("--silent Kopia");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kill(copy, SIGKILL);
  waitpid(copy, nullptr, 0);
  EXPECT_EQ(run.code, 1) << run.out;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.lines, std::vector<std::string>{"zuvo-setup: needs a person: Zuvo is running on " +
                                                dest.string() +
                                                " and did not end; nothing of the user's was "
                                                "replaced"});
  EXPECT_GE(seconds, 9.5);
  EXPECT_LT(seconds, 60);
  EXPECT_EQ(testenv::ReadFileDirect(dest / "Skladniki.dat"), "the user's pantry");
#endif
}

TEST_F(SilentProgramTest, ACommandLineFolderThatCannotBeMadeFailsTheStart) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  testenv::WriteFileDirect(temp / "plik", "a file");
  fs::create_directories(temp / "tylko-odczyt");
  fs::permissions(temp / "tylko-odczyt", fs::perms::owner_read | fs::perms::owner_exec);
  const bool asRoot = geteuid() == 0;  // root writes into a read-only folder
  struct Case {
    const char* name;
    const char* arguments;
  } cases[] = {
      {"a file in its place", "plik"},
      {"under a file", "plik/Zuvo"},
      {"blank", "'  '"},
      {"read-only parent", "tylko-odczyt/Zuvo"},
  };
  for (const char* platform : {"", "offscreen"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + platform);
      if (asRoot && std::string(c.name) == "read-only parent") continue;
      const Outcome run = Setup(std::string(*platform ? "" : "--silent ") + c.arguments, platform);
      EXPECT_EQ(run.code, 1) << run.out;
      if (!*platform) {
        EXPECT_EQ(run.out,
                  "Przygotowanie katalogu docelowego - niepowodzenie\n"
                  "Instalacja Zuvo nieukończona\n");
      }
      EXPECT_FALSE(fs::exists(defaultFolder));
      EXPECT_FALSE(fs::exists(temp / "tylko-odczyt/Zuvo"));
      EXPECT_EQ(testenv::ReadFileDirect(temp / "plik"), "a file");
      EXPECT_FALSE(fs::exists(temp / "home/.config/Welnor"));
    }
  }
  fs::permissions(temp / "tylko-odczyt", fs::perms::owner_all);
#endif
}

// The program stopped dead (as at a power cut) after each file operation of
// its placement, through its test hook: the placement's journal stays, and
// the next start settles it before it installs again, which then ends as
// an installation that was never stopped.
// Its folders in memory: each run syncs its files.
class StoppedProgramTest : private testenv::ScratchInMemory, public SilentProgramTest {
 protected:
  StoppedProgramTest() { Restore(); }
};

TEST_F(StoppedProgramTest, AStopAtEveryPlacementStepIsSettledByTheNextStart) {
#ifndef ZUVO_SETUP_PROGRAM
  GTEST_SKIP() << "zuvo-setup is not built";
#else
  // An earlier installation, whose diary the family has filled.
  const fs::path first = temp / "Pierwsza";
  ASSERT_EQ(Setup("--silent Pierwsza").code, 0);
  testenv::WriteFileDirect(first / "Dziennik1.dat", std::string("\x00\x03 family diary", 15));
  const auto earlier = Files(first);
  auto lay = [&](const std::string& name) {
    const fs::path dest = temp / name;
    fs::remove_all(dest);
    fs::create_directories(dest);
    for (const auto& [file, bytes] : earlier)
      testenv::WriteFileDirect(dest / file, bytes);
    fs::permissions(dest / "Zuvo", fs::perms::owner_exec, fs::perm_options::add);
    return dest;
  };
  // The stopped run finished by the next start, then that start's own
  // installation: as two runs that were never stopped.
  lay("Wzor");
  ASSERT_EQ(Setup("--silent Wzor").code, 0);
  ASSERT_EQ(Setup("--silent Wzor").code, 0);
  const auto reference = Files(temp / "Wzor");
  auto differences = [&](const fs::path& dest) {
    std::string names;
    const auto now = Files(dest);
    for (const auto& [name, bytes] : reference)
      if (!now.count(name) || now.at(name) != bytes) names += " " + name;
    for (const auto& [name, bytes] : now)
      if (!reference.count(name)) names += " +" + name;
    return names;
  };

  int stops = 0;
  for (int k = 1; k < 100; ++k) {
    SCOPED_TRACE("stopped after placement step " + std::to_string(k));
    const fs::path dest = lay("Zuvo");
    const Outcome stopped =
        Setup("--silent Zuvo", "",
              std::string(kStopAfterPlacementStepVariable) + "=" + std::to_string(k));
    if (stopped.code == 0) break;  // past the last step
    ASSERT_EQ(stopped.code, kStoppedDeadExit) << stopped.out;
    ++stops;
    EXPECT_TRUE(fs::exists(dest / kPlacementJournal));
    const Outcome next = Setup("--silent Zuvo");
    EXPECT_EQ(next.code, 0) << next.out;
    EXPECT_FALSE(fs::exists(dest / kPlacementJournal));
    EXPECT_EQ(differences(dest), "");
  }
  EXPECT_GT(stops, 10);
  std::printf("[ sweep    ] zuvo-setup stopped at %d placement steps\n", stops);
#endif
}

}  // namespace
