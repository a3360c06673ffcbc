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
#include "support/UpgradeScript.h"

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

using namespace testenv;

class UpgradeScriptTest : public ::testing::Test {
 protected:
  UpgradeScriptTest() {
    dest = home / ".local/share/Zuvo";
    EXPECT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", dest));
    before = FilesOf(dest);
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

  ExpectUpgradedAsScripted(dest, before, Dump);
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
    ExpectLeftAsItWas(dest, before, "Zuvo");
  }
}

}  // namespace
