// A whole upgrade through the real program: zuvo-setup on Qt's offscreen
// platform, driven by a script as a user would drive it, over a folder that
// holds a family's earlier installation. The placed files are read back with
// zuvo-data; an abort in any stage leaves every data file as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "support/FamilyInstallation.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const fs::path& p) {
  std::string quoted = "'";
  for (char c : p.string())
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::pair<std::string, int> RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"popen failed", -1};
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  int status = pclose(pipe);
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// From the licence to the merge window: accept, switch off the launch
// (option 7), install into the default folder.
const char* const kToTheMergeWindow = R"(
  {"window": "MainForm", "click": "ActionButton"},
  {"window": "MainForm", "node": 7},
  {"window": "MainForm", "click": "ActionButton"},
  {"window": "ManageForm", "expect": {"caption": "Etap 1/3 - migracja składników Spiżarni"}},
  {"window": "ManageForm", "key": "Esc"},
)";

const char* const kStage1 = R"(
  {"window": "ManageForm", "select": {"list": "OddSLOList", "rows": ["Baton domowy"]}},
  {"window": "ManageForm", "click": "SpizarniaOddMoveTool"},
  {"window": "ManageForm", "expect": {"selected": {"list": "OddSLOList", "rows": ["Jogurt naturalny, 09.12.2025"]}}},
  {"window": "ManageForm", "expect": {"enabled": {"control": "SpizarniaOddMoveTool", "is": false}}},
  {"window": "ManageForm", "click": "SpizarniaSaveTool"},
  {"window": "MsgForm", "answer": "yes"},
  {"window": "ManageForm", "expect": {"caption": "Etap 2/3 - migracja Książki kucharskiej"}},
  {"window": "ManageForm", "key": "Esc"},
)";

const char* const kStage2 = R"(
  {"window": "ManageForm", "select": {"list": "BookOddList", "rows": ["Zupa ogórkowa"]}},
  {"window": "ManageForm", "expect": {"enabled": {"control": "BookOddMoveTool", "is": false}}},
  {"window": "ManageForm", "click": "BookOddRenTool"},
  {"window": "ManageForm", "edit": "Zupa ogórkowa babci"},
  {"window": "ManageForm", "select": {"list": "BookOddList", "rows": ["Zupa ogórkowa babci"]}},
  {"window": "ManageForm", "click": "BookOddMoveTool"},
  {"window": "ManageForm", "click": "BookSaveTool"},
  {"window": "ManageForm", "expect": {"caption": "Etap 3/3 - weryfikacja składników Książki kucharskiej"}},
  {"window": "ManageForm", "key": "Esc"},
)";

const char* const kStage3 = R"(
  {"window": "ManageForm", "expect": {"list": "oddSLOBookList", "rows": ["Kasza jaglana domowa"]}},
  {"window": "ManageForm", "select": {"list": "oddSLOBookList", "rows": ["Kasza jaglana domowa"]}},
  {"window": "ManageForm", "click": "oddSLOBookAdd"},
  {"window": "ManageForm", "click": "SLOBookSave"},
)";

const char* const kEnd = R"(
  {"window": "MainForm", "expect": {"progress": "Przygotowanie katalogu docelowego - wykonane\r\nRozpakowanie plików ......... zakończone\r\nWczytywanie zastanych zasobów - zakończone\r\nMigracja składników - zakończone\r\nMigracja Książki kucharskiej - zakończone\r\nWeryfikowanie receptur - zakończone\r\nZapisywanie wprowadzonych zmian - zakończone\r\nTworzenie skrótu na pulpicie - zakończone\r\nTworzenie skrótu w menu Start - zakończone\r\n"}},
  {"window": "MainForm", "click": "exitButton"}
)";

// Aborting in a stage: its cancel button, the question accepted, the end.
std::string AbortIn(const char* button) {
  return std::string(R"({"window": "ManageForm", "click": ")") + button + R"("},
  {"window": "MsgForm", "answer": "yes"},
  {"window": "MainForm", "click": "exitButton"})";
}

class UpgradeScriptTest : public ::testing::Test {
 protected:
  UpgradeScriptTest() {
    dest = home / ".local/share/Zuvo";
    EXPECT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", dest));
    for (const auto& entry : fs::directory_iterator(dest))
      before[entry.path().filename().string()] = testenv::ReadFileDirect(entry.path());
  }

  std::pair<std::string, int> Run(const std::string& steps) {
    const fs::path script = temp / "script.json";
    testenv::WriteFileDirect(script, "{\"steps\": [" + steps + "]}");
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C HOME=" + Quote(home) +
                      " XDG_CONFIG_HOME=" + Quote(home / ".config") + " XDG_DATA_HOME=" +
                      Quote(home / ".local/share") + " QT_QPA_PLATFORM=offscreen timeout 120 " +
                      Quote(ZUVO_SETUP_PROGRAM) + " --script " + Quote(script) + " 2>&1");
  }

  // The data file as zuvo-data prints it.
  static std::string Dump(const fs::path& file) {
    return RunCommand(Quote(ZUVO_DATA_TOOL) + " dump " + Quote(file) + " 2>&1").first;
  }

  testenv::TempDir temp;
  fs::path home = temp / "home";
  fs::path dest;
  std::map<std::string, std::string> before;
};

TEST_F(UpgradeScriptTest, ThreeStagesWithChoicesInEach) {
  auto [output, code] = Run(std::string(kToTheMergeWindow) + kStage1 + kStage2 + kStage3 + kEnd);
  ASSERT_EQ(code, 0) << output;

  const std::string labels = Dump(dest / "Etykiety.dat");
  EXPECT_NE(labels.find("Baton domowy"), std::string::npos);
  const std::string book = Dump(dest / "Przepisy.dat");
  for (const char* recipe : {"\"Zupa ogórkowa\"", "\"Zupa ogórkowa babci\"",
                             "\"Kasza z warzywami\"", "\"Moje przepisy\""})
    EXPECT_NE(book.find(recipe), std::string::npos) << recipe;
  const std::string pantry = Dump(dest / "Skladniki.dat");
  EXPECT_NE(pantry.find("\"Stare składniki\""), std::string::npos);
  EXPECT_NE(pantry.find("\"Kasza jaglana domowa\""), std::string::npos);
  // The stock named like a shipped ingredient was left out; the other was
  // carried over.
  const std::string stocks = Dump(dest / "Zapasy.dat");
  EXPECT_NE(stocks.find("Dżem truskawkowy"), std::string::npos);
  EXPECT_EQ(stocks.find("Jogurt naturalny"), std::string::npos);
  // Every replaced data file is kept as it was, as a backup.
  for (const char* name : {"Skladniki", "Zapasy", "Etykiety", "Przepisy", "Kuchnia", "Jadalnia"}) {
    const std::string dat = std::string(name) + ".dat";
    EXPECT_EQ(testenv::ReadFileDirect(dest / (std::string(name) + ".bak")), before[dat]) << name;
    EXPECT_NE(Dump(dest / dat).find("\"Items\""), std::string::npos) << name;
  }
}

TEST_F(UpgradeScriptTest, AnAbortInAnyStageLeavesEveryDataFileAsItWas) {
  struct Case {
    const char* name;
    std::string steps;
  } cases[] = {
      {"stage 1", std::string(kToTheMergeWindow) + AbortIn("SpizarniaExitTool")},
      {"stage 2", std::string(kToTheMergeWindow) + kStage1 + AbortIn("BookExitTool")},
      {"stage 3", std::string(kToTheMergeWindow) + kStage1 + kStage2 + AbortIn("SLOBookCancel")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto [output, code] = Run(c.steps);
    EXPECT_EQ(code, 2) << output;
    for (const auto& [name, bytes] : before)
      EXPECT_EQ(testenv::ReadFileDirect(dest / name), bytes) << name;
    for (const auto& entry : fs::directory_iterator(dest)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(before.count(name) == 1 || entry.path().extension() == ".tmp" || name == "Zuvo" ||
                  name == "Naczynia.dat")
          << name;
      EXPECT_NE(entry.path().extension(), ".bak") << name;
    }
  }
}

}  // namespace
