// A whole upgrade through ZuvoSetup.exe under Windows (Wine here), driven by
// the same script as the Linux program's test, over a folder with Polish
// letters that holds a family's earlier installation (named in the registry,
// as that installation left it). The placed files must hold what they hold
// on Linux; an abort in any stage leaves every data file as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "WinInstall.h"
#include "platform/win/WinServices.h"
#include "support/FamilyInstallation.h"
#include "support/TempDir.h"
#include "support/UpgradeScript.h"
#include "tools/DataCommands.h"

namespace wininstall {
namespace {

namespace fs = std::filesystem;
using namespace testenv;

std::string Dump(const fs::path& file) {
  std::ostringstream out, err;
  tools::RunDump(file, out, err);
  return out.str() + err.str();
}

// The user's short date format, as Windows keeps it among the user's
// settings; the family's is the Polish one, as on the Linux side.
class ShortDateFormat {
 public:
  explicit ShortDateFormat(const wchar_t* format) {
    DWORD size = sizeof saved_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"sShortDate", RRF_RT_REG_SZ, nullptr, saved_,
                        &size) == ERROR_SUCCESS;
    Set(format);
  }
  ~ShortDateFormat() {
    if (had_)
      Set(saved_);
    else
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"sShortDate");
  }
  ShortDateFormat(const ShortDateFormat&) = delete;
  ShortDateFormat& operator=(const ShortDateFormat&) = delete;

 private:
  static constexpr const wchar_t* kKey = L"Control Panel\\International";
  static void Set(const wchar_t* format) {
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"sShortDate", REG_SZ, format,
                    static_cast<DWORD>((wcslen(format) + 1) * sizeof(wchar_t)));
  }
  wchar_t saved_[80] = {};
  bool had_ = false;
};

class UpgradeScriptTest : public ::testing::Test {
 protected:
  UpgradeScriptTest() { Clean(); }
  ~UpgradeScriptTest() override { Clean(); }
  ShortDateFormat polishDates{L"dd.MM.yyyy"};
  static void Clean() {
    std::error_code ec;
    fs::remove_all(L"C:\\Moje programy", ec);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Welnor");
  }
  // The family's installation, as the last one left it.
  void WriteFamily() {
    Clean();
    ASSERT_TRUE(WriteFamilyInstallation(fs::path(Wide(ZUVO_HOST_PAYLOAD)), dest));
    ASSERT_EQ(platform::win::NewRegistrySettings()->WriteString("Software\\Welnor\\Zuvo", "Path",
                                                                kDestUtf8),
              platform::SettingsWrite::kWritten);
    before = FilesOf(dest);
  }

  // The program's exit code after the steps, -1 when it did not end.
  long Run(const std::string& steps) {
    const fs::path script = temp.path() / "script.json";
    WriteFileDirect(script, "{\"steps\": [" + steps + "]}");
    HANDLE setup = Start(Wide(ZUVO_SETUP_PROGRAM), {L"--script", script.wstring()});
    if (!setup) return -1;
    const long code = WaitForExit(setup, 120000);
    if (code < 0) TerminateProcess(setup, 1);
    CloseHandle(setup);
    return code;
  }

  TempDir temp;
  fs::path dest = kDest;
  std::map<std::string, std::string> before;
};

TEST_F(UpgradeScriptTest, ThreeStagesWithChoicesInEach) {
  WriteFamily();
  ASSERT_EQ(Run(std::string(kToTheMergeWindow) + kStage1 + kStage2 + kStage3 + kEnd), 0);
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
    WriteFamily();
    EXPECT_EQ(Run(c.steps), 2);
    ExpectLeftAsItWas(dest, before, "Zuvo.exe");
  }
}

}  // namespace
}  // namespace wininstall
