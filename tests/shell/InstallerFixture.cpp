/*
 * Builds the fixture's parts: a payload of deflated resources, platform services chosen per
 * system, drives that add or fail mount points, and resource steps that count calls and take
 * forced outcomes. The InstallerTest constructor joins these into one Services bundle. Start then
 * builds the windows over it and must come before Main, Msg, ToOptions or Install, since they
 * reach through windows_. Start also sets steps.real, and ScriptedSteps delegates only after that.
 */
#include "InstallerFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/ResourceWriter.h"
#include "platform/PathText.h"
#include "shell/MainFormTexts.h"
#include "support/TreeText.h"

#ifdef _WIN32
#include "platform/win/WinServices.h"
#endif

namespace shell_test {

// Each of the nine lines ends in CR LF, so it matches only a progress text that uses those
// endings.
const char* const kFreshInstallLines =
    "Przygotowanie katalogu docelowego - wykonane\r\n"
    "Rozpakowanie plików ......... zakończone\r\n"
    "Wczytywanie zastanych zasobów - zakończone\r\n"
    "Migracja składników - zakończone\r\n"
    "Migracja Książki kucharskiej - zakończone\r\n"
    "Weryfikowanie receptur - zakończone\r\n"
    "Zapisywanie wprowadzonych zmian - zakończone\r\n"
    "Tworzenie skrótu na pulpicie - zakończone\r\n"
    "Tworzenie skrótu w menu Start - zakończone\r\n";

// Two groups holding three items; the last item, Woda, has no values after a bar.
const char* const kNewSkladniki =
    "G Warzywa\n"
    "  I Marchew | c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "  I Ziemniaki | c=17.5 p=2 f=0.1 phe=89 e=77\n"
    "G Napoje\n"
    "  I Woda\n";
const char* const kNewEtykiety =
    "G Batony\n"
    "  L Baton owsiany | c=60 p=8 f=15 phe=400 e=400\n";
const char* const kNewPrzepisy =
    "F Zupy\n"
    "  G Zupa marchewkowa | a=300\n"
    "    I Marchew | a=200 c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "    I Woda | a=100\n";

// Each payload item with a resource name gets distinct filler: BaseName, then " new ", then 2000 +
// 7·i copies of the letter 'a' + i. For example, i = 3 gives 2021 'd' characters. Items whose
// Resource is null are skipped. The data resources below are assigned afterwards, so they replace
// any entry of the same name.
std::map<std::string, std::string> PayloadContent() {
  std::map<std::string, std::string> content;
  for (int i = 1; i <= 12; ++i) {
    if (!PayloadItems[i].Resource) continue;
    content[PayloadItems[i].Resource] =
        std::string(PayloadItems[i].BaseName) + " new " + std::string(2000 + 7 * i, char('a' + i));
  }
  // The data files are real, small ones: the resource steps read them.
  const auto pantry = treetext::Pantry(kNewSkladniki, "", kNewEtykiety);
  // The pantry is built with an empty second tree, so ZAPASY holds whatever an empty input encodes
  // to.
  content["SKLADNIKI"] = EncodeResource(pantry->GetSkladniki());
  content["ZAPASY"] = EncodeResource(pantry->GetZapasy());
  content["ETYKIETY"] = EncodeResource(pantry->GetEtykiety());
  content["PRZEPISY"] = EncodeResource(treetext::Book(kNewPrzepisy)->GetRoot());
  content["ZUVO"] = "#!/bin/sh\nexit 0\n";
  // Uses the length-taking constructor because the bytes start with a NUL; without it the string
  // would be empty.
  content["NACZYNIA"] = std::string("\x00\x03\x02\x02", 4);
  content["EULA"] = "{\\rtf1\\ansi Umowa licencyjna\\par}";
  return content;
}

// Uses two passes because entries_ keeps c_str() and data() pointers into names_ and streams_. A
// push_back during the first loop could reallocate and leave earlier pointers dangling.
TestPayload::TestPayload(const std::map<std::string, std::string>& content) {
  for (const auto& [name, bytes] : content) {
    names_.push_back(name);
    streams_.push_back(platform::DeflateBest(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())));
  }
  for (size_t i = 0; i < names_.size(); ++i)
    entries_.push_back({names_[i].c_str(), streams_[i].data(), streams_[i].size()});
  table_ = platform::Resources(entries_);
}

platform::Status RecordingShell::LaunchProgram(const platform::Path& program,
                                               const std::vector<std::string>& args,
                                               const platform::Path& workingFolder) {
  // Stores paths as UTF-8 text so tests can compare plain strings. It returns launchResult, which
  // is a default Status unless the test sets it.
  launches.push_back(
      {platform::Utf8FromPath(program), args, platform::Utf8FromPath(workingFolder)});
  return launchResult;
}

#ifdef _WIN32
namespace {

// Sends the desktop to Home/Desktop and every other special folder to DataHome/applications.
class TestShell final : public platform::Shell {
 public:
  explicit TestShell(const platform::UserFolders& folders) : folders_(folders) {}
  // Where the XDG shell has them, so that the tests put things in their way
  // alike on both systems.
  platform::Result<platform::Path> SpecialFolderPath(platform::SpecialFolder which) override {
    return which == platform::SpecialFolder::kDesktop ? folders_.Home / "Desktop"
                                                      : folders_.DataHome / "applications";
  }
  platform::Status CreateShortcut(std::string_view linkName, const platform::Path& folder,
                                  platform::SpecialFolder where,
                                  std::string_view programFileName) override {
    // value() cannot fail here, because SpecialFolderPath above always returns a path.
    const platform::Path place = SpecialFolderPath(where).value();
    std::error_code ec;
    std::filesystem::create_directories(place, ec);
    if (ec) return platform::Status::Error("cannot make " + platform::Utf8FromPath(place));
    // The shortcut is a file named linkName + ".LNK" whose content is the program's full path.
    // trunc makes a second shortcut of the same name replace the first.
    std::ofstream link(place / platform::PathFromUtf8(std::string(linkName) + ".LNK"),
                       std::ios::binary | std::ios::trunc);
    link << platform::Utf8FromPath(folder / platform::PathFromUtf8(programFileName));
    link.close();
    // Checks the stream after close so a failed write or flush reports an error.
    return link ? platform::Status() : platform::Status::Error("cannot write the shortcut");
  }
  platform::Status LaunchProgram(const platform::Path&, const std::vector<std::string>&,
                                 const platform::Path&) override {
    return platform::Status::Error("the test shell starts nothing");
  }

 private:
  platform::UserFolders folders_;
};

// Joins key and name with a backslash into one map key. An unknown name reads as the empty string,
// and every write succeeds.
class MemorySettings final : public platform::Settings {
 public:
  std::string ReadString(std::string_view key, std::string_view name) override {
    auto found = values_.find(std::string(key) + '\\' + std::string(name));
    return found == values_.end() ? std::string() : found->second;
  }
  platform::SettingsWrite WriteString(std::string_view key, std::string_view name,
                                      std::string_view value) override {
    values_[std::string(key) + '\\' + std::string(name)] = value;
    return platform::SettingsWrite::kWritten;
  }

 private:
  std::map<std::string, std::string> values_;
};

class TestSystemInfo final : public platform::SystemInfo {
 public:
  explicit TestSystemInfo(platform::Path programs) : programs_(std::move(programs)) {}
  platform::Path ProgramFilesFolder() override { return programs_; }
  int WindowsFamily() override { return platform::kWindowsFamilyNewest; }

 private:
  platform::Path programs_;
};

}  // namespace

std::unique_ptr<platform::Shell> NewTestShell(const platform::UserFolders& folders) {
  return std::make_unique<TestShell>(folders);
}
std::unique_ptr<platform::Settings> NewTestSettings(const platform::UserFolders&) {
  return std::make_unique<MemorySettings>();
}
std::unique_ptr<platform::SystemInfo> NewTestSystemInfo(const platform::UserFolders& folders) {
  // The programs folder is the temporary DataHome.
  return std::make_unique<TestSystemInfo>(folders.DataHome);
}
std::unique_ptr<platform::Security> NewTestSecurity() {
  return platform::win::NewWinSecurity();
}
std::unique_ptr<platform::Drives> TestDrives::NewMachineDrives() {
  return platform::win::NewWinDrives();
}
#else
std::unique_ptr<platform::Shell> NewTestShell(const platform::UserFolders& folders) {
  return platform::NewXdgShell(folders);
}
std::unique_ptr<platform::Settings> NewTestSettings(const platform::UserFolders& folders) {
  return platform::NewIniSettings(folders.ConfigHome);
}
std::unique_ptr<platform::SystemInfo> NewTestSystemInfo(const platform::UserFolders& folders) {
  return platform::NewPosixSystemInfo(folders);
}
std::unique_ptr<platform::Security> NewTestSecurity() {
  return platform::NewPosixSecurity();
}
std::unique_ptr<platform::Drives> TestDrives::NewMachineDrives() {
  // Points the machine's drives at a mount root that does not exist.
  return platform::NewPosixDrives("/nonexistent/mounts");
}
#endif

// Test-added mount points come after the machine's own.
std::vector<std::string> TestDrives::List() {
  std::vector<std::string> all = real_->List();
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// Matches by text prefix, so marking "/media/x" unreadable also fails "/media/x2" and
// "/media/x/sub".
platform::Result<std::vector<std::string>> TestDrives::Subfolders(const platform::Path& folder) {
  for (const std::string& u : unreadable)
    if (platform::Utf8FromPath(folder).starts_with(u))
      return platform::Status::Error("no medium in " + u);
  return real_->Subfolders(folder);
}

// Counts every call, including forced ones. If onRead returns nullopt, the real step runs.
ResourceOutcome ScriptedSteps::ReadAndMigrate(TMainForm& form) {
  ++readCalls;
  if (onRead) {
    if (std::optional<ResourceOutcome> forced = onRead(form)) return *forced;
  }
  return real->ReadAndMigrate(form);
}

// The real save always runs first, even when the hook will report failure. The result is true only
// if both succeed.
bool ScriptedSteps::Save(TMainForm& form) {
  ++saveCalls;
  const bool saved = real->Save(form);
  return onSave ? onSave(form) && saved : saved;
}

namespace {

// Builds the folders from a fake environment that answers only HOME. The static string keeps the
// returned pointer valid after the lambda returns. Each HOME lookup overwrites it.
platform::UserFolders FoldersUnder(const platform::Path& home) {
  return platform::UserFoldersFrom([home](const char* name) -> const char* {
    static std::string value;
    if (std::string(name) == "HOME") return (value = platform::Utf8FromPath(home)).c_str();
    return nullptr;
  });
}

}  // namespace

// Members initialise in declaration order, so temp exists before folders uses its path. Everything
// services refers to is built before services.
InstallerTest::InstallerTest()
    : folders(FoldersUnder(temp.path() / "home")),
      settings(NewTestSettings(folders)),
      shell(folders),
      security(NewTestSecurity()),
      system(NewTestSystemInfo(folders)),
      services{env, *settings, shell, titles, *security, *system, drives} {
  std::filesystem::create_directories(folders.Home);
  // Driver failures become non-fatal gtest failures, so the test keeps running and reports them.
  driver.OnFailure = [](const std::string& message) { ADD_FAILURE() << message; };
}

InstallerTest::~InstallerTest() = default;

void InstallerTest::Start(std::vector<std::string> args) {
  // A test that sets resources replaces the generated payload table.
  windows_ = std::make_unique<InstallerWindows>(
      app, services, resources ? *resources : payload.Table(), std::move(args),
      platform::Utf8FromPath(temp.path()), &steps);
  // Set after construction: ScriptedSteps cannot delegate until this points at the windows' own
  // steps.
  steps.real = &windows_->Steps;
  Main().Show();
}

// One tick of the instance watch comes before the click, so the button reflects a checked state.
void InstallerTest::ToOptions() {
  Tick();
  ASSERT_TRUE(Main().ActionButton.Click());
  ASSERT_FALSE(Main().LicencePanel.Visible());
}

std::string InstallerTest::Install() {
  // Uses EXPECT, not ASSERT: gtest's ASSERT returns void, which a function returning a string
  // cannot do.
  EXPECT_TRUE(Main().ActionButton.Click());
  return Main().msgLabel.Caption();
}

std::string InstallerTest::DefaultFolder() const {
  return platform::Utf8FromPath(folders.DataHome / "Zuvo");
}

std::string InstallerTest::SettingsValue() {
  return settings->ReadString(main_texts::kSettingsKey, main_texts::kSettingsValue);
}

// A missing folder yields an empty list because the error-code overload reports no error. Folders
// are skipped, and sorting makes comparisons independent of directory order.
std::vector<std::string> InstallerTest::FileNames(const platform::Path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (!entry.is_directory()) names.push_back(platform::Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace shell_test
