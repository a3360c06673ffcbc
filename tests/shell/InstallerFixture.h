// A whole installer on a temporary home: the real settings file, launchers
// and folders under it, a fault-injecting file system, a small payload, a
// shell that records launches instead of starting programs, a window-title
// source the test controls, and a headless driver. Tests act through the
// windows as a user does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PathRules.h"
#include "platform/Services.h"
#include "shell/InstallerMain.h"
#include "support/FaultEnv.h"
#include "support/TempDir.h"
#include "ui/HeadlessDriver.h"

namespace shell_test {

// The folder separator of this system, as the forms write folders.
inline const std::string kSep(1, platform::Separator(platform::NativePathStyle()));

// The payload items' content, by resource name, and the licence.
std::map<std::string, std::string> PayloadContent();

// Deflated resources in a table, as the installer's own are.
class TestPayload {
 public:
  explicit TestPayload(const std::map<std::string, std::string>& content);
  const platform::Resources& Table() const { return table_; }

 private:
  std::vector<std::string> names_;
  std::vector<std::vector<unsigned char>> streams_;
  std::vector<platform::ResourceEntry> entries_;
  platform::Resources table_{{}};
};

// The shell the tests start from: on POSIX the XDG shell, writing its
// launchers for real under the temporary home; on Windows a shell over two
// folders of that home that writes each shortcut as a small file naming its
// program (the real .LNK files are the Windows suites' own business).
std::unique_ptr<platform::Shell> NewTestShell(const platform::UserFolders& folders);

// The settings of one test: the INI file under the temporary home on POSIX,
// in memory on Windows (the registry would carry values from test to test).
std::unique_ptr<platform::Settings> NewTestSettings(const platform::UserFolders& folders);

// The folder grant: nothing on POSIX, the real grant on Windows.
std::unique_ptr<platform::Security> NewTestSecurity();

// The programs folder of one test: under the temporary home on both systems.
std::unique_ptr<platform::SystemInfo> NewTestSystemInfo(const platform::UserFolders& folders);

// The shell of NewTestShell with its shortcuts written for real, but a launch
// recorded.
class RecordingShell final : public platform::Shell {
 public:
  explicit RecordingShell(platform::UserFolders folders) : real_(NewTestShell(folders)) {}
  platform::Result<platform::Path> SpecialFolderPath(platform::SpecialFolder which) override {
    return real_->SpecialFolderPath(which);
  }
  platform::Status CreateShortcut(std::string_view linkName, const platform::Path& folder,
                                  platform::SpecialFolder where,
                                  std::string_view programFileName) override {
    return real_->CreateShortcut(linkName, folder, where, programFileName);
  }
  platform::Status LaunchProgram(const platform::Path& program,
                                 const std::vector<std::string>& args,
                                 const platform::Path& workingFolder) override;

  struct Launch {
    std::string program;
    std::vector<std::string> args;
    std::string folder;
  };
  std::vector<Launch> launches;
  platform::Status launchResult;

 private:
  std::unique_ptr<platform::Shell> real_;
};

// Window titles the test sets, or those of a real source once one is given.
class FakeWindows final : public platform::Windows {
 public:
  std::vector<std::string> TopLevelTitles(const platform::Path& folder,
                                          std::string_view programFileName) override {
    return real ? real->TopLevelTitles(folder, programFileName) : titles;
  }
  std::vector<std::string> titles;
  std::unique_ptr<platform::Windows> real;
};

// The machine's drives, with extra mount points a test adds; those it marks
// unreadable act as a drive without a medium.
class TestDrives final : public platform::Drives {
 public:
  std::vector<std::string> List() override;
  platform::Result<std::vector<std::string>> Subfolders(const platform::Path& folder) override;

  std::vector<std::string> extra;
  std::vector<std::string> unreadable;

 private:
  std::unique_ptr<platform::Drives> real_ = NewMachineDrives();
  static std::unique_ptr<platform::Drives> NewMachineDrives();
};

// The installer's own resource steps, with hooks: what else happens while the
// save lets events through, and outcomes forced instead of the real ones.
class ScriptedSteps final : public ResourceSteps {
 public:
  ResourceOutcome ReadAndMigrate(TMainForm& form) override;
  bool Save(TMainForm& form) override;

  int readCalls = 0;
  int saveCalls = 0;
  std::function<std::optional<ResourceOutcome>(TMainForm&)> onRead;
  std::function<bool(TMainForm&)> onSave;
  ResourceSteps* real = nullptr;  // the windows' own steps, set by Start
};

class InstallerTest : public ::testing::Test {
 protected:
  InstallerTest();
  ~InstallerTest() override;

  // Makes the windows as the program entry does.
  void Start(std::vector<std::string> args = {});
  TMainForm& Main() { return windows_->MainForm; }
  TMsgForm& Msg() { return windows_->MsgForm; }
  TManageForm& Manage() { return windows_->ManageForm; }
  ResourceState& State() { return windows_->State; }
  // One tick of the running-instance watch.
  void Tick() { ui::HeadlessDriver::FireTimers(app); }
  // From the licence view to the options view, under a green light.
  void ToOptions();
  // Clicks the action button in the options view and returns the progress text.
  std::string Install();

  // The folder the installer proposes without settings or arguments.
  std::string DefaultFolder() const;
  std::string SettingsValue();
  // Names of the files (not folders) in folder, sorted.
  static std::vector<std::string> FileNames(const platform::Path& folder);

  testenv::TempDir temp;
  platform::UserFolders folders;
  testenv::FaultEnv env{platform::DefaultEnv()};
  std::unique_ptr<platform::Settings> settings;
  RecordingShell shell;
  FakeWindows titles;
  std::unique_ptr<platform::Security> security;
  std::unique_ptr<platform::SystemInfo> system;
  TestDrives drives;
  platform::Services services;
  std::map<std::string, std::string> content = PayloadContent();
  TestPayload payload{content};
  const platform::Resources* resources = nullptr;  // set: Start uses these instead
  ScriptedSteps steps;
  ui::HeadlessDriver driver;
  ui::Application app{driver};
  std::unique_ptr<InstallerWindows> windows_;
};

// The new data of the test payload, in the notation of support/TreeText.h.
extern const char* const kNewSkladniki;
extern const char* const kNewEtykiety;
extern const char* const kNewPrzepisy;

// The progress text of a fresh installation with every option on.
extern const char* const kFreshInstallLines;

}  // namespace shell_test
