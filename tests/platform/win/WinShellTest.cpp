// The registry value and the shortcuts of the Windows services under Wine,
// for a destination folder with Polish letters and spaces.
#include <windows.h>
// windows.h first: the shell headers build on it.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <fstream>

#include "platform/PathText.h"
#include "platform/win/WinServices.h"
#include "support/ShellLink.h"
#include "support/TempDir.h"

namespace {

using platform::Path;

const std::string kFolder = "C:\\Moje programy\\Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";
const std::wstring kWideFolder = L"C:\\Moje programy\\Zuvo \u017C\u00F3\u0142\u0107";

// WriteString must report kWritten. The value is then read back through the service and directly
// with RegGetValueW under HKEY_CURRENT_USER.
TEST(WinRegistryTest, PathValueIsStoredAsUtf16AndReadBack) {
  auto settings = platform::win::NewRegistrySettings();
  ASSERT_EQ(settings->WriteString("Software\\Welnor\\Zuvo", "Path", kFolder),
            platform::SettingsWrite::kWritten);
  EXPECT_EQ(settings->ReadString("Software\\Welnor\\Zuvo", "Path"), kFolder);

  // What any other Windows program sees: a REG_SZ with the right letters.
  wchar_t stored[MAX_PATH] = {};
  // RegGetValueW takes the buffer size in bytes, not characters. The zeroed buffer keeps the text
  // terminated.
  DWORD size = sizeof stored;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Welnor\\Zuvo", L"Path", RRF_RT_REG_SZ,
                         nullptr, stored, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(stored), kWideFolder);

  // A missing value and a missing key both read as an empty string rather than an error.
  EXPECT_EQ(settings->ReadString("Software\\Welnor\\Zuvo", "Brak"), "");
  EXPECT_EQ(settings->ReadString("Software\\Welnor\\Nikt", "Path"), "");
  // Removes the whole test tree so the next run starts without it; the result is not checked.
  RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Welnor");
}

TEST(WinShellTest, ShortcutsOnTheDesktopAndInTheMenuPointAtTheProgram) {
  // Creates the destination folder on C: and a small file with the program's name, so the shortcut
  // has an existing target.
  std::filesystem::create_directories(kWideFolder);
  { std::ofstream(Path(kWideFolder) / L"Zuvo.exe") << "MZ"; }
  auto shell = platform::win::NewWinShell();
  for (auto where : {platform::SpecialFolder::kDesktop, platform::SpecialFolder::kPrograms}) {
    auto place = shell->SpecialFolderPath(where);
    ASSERT_TRUE(place.ok()) << place.status().message();
    // Windows file names ignore case, so this finds the link whatever case the service gives the
    // extension. Removing it first means exists() afterwards proves this call made it.
    const Path link = place.value() / L"Zuvo.LNK";
    std::filesystem::remove(link);
    ASSERT_TRUE(
        shell->CreateShortcut("Zuvo", platform::PathFromUtf8(kFolder), where, "Zuvo.exe").ok());
    ASSERT_TRUE(std::filesystem::exists(link));
    // The resolved target must be the folder plus the program name, and the working folder must be
    // the destination folder itself.
    const testenv::LinkTarget target = testenv::ResolveLink(link);
    EXPECT_EQ(target.path, kWideFolder + L"\\Zuvo.exe");
    EXPECT_EQ(target.folder, kWideFolder);
    // Made again over the old one.
    EXPECT_TRUE(
        shell->CreateShortcut("Zuvo", platform::PathFromUtf8(kFolder), where, "Zuvo.exe").ok());
    std::filesystem::remove(link);
  }
  // Removes the top folder created on C: at the start, along with the program file.
  std::filesystem::remove_all(L"C:\\Moje programy");
}

// LaunchProgram returns without waiting. The loop polls up to 100 times at 100 ms, ten seconds in
// all, for mkdir's result. Finding the folder inside folder shows the working directory was set.
TEST(WinShellTest, LaunchStartsTheProgramInItsFolderAndReturns) {
  testenv::TempDir temp;
  const Path folder = temp.path() / L"Zuvo \u017C\u00F3\u0142\u0107";
  std::filesystem::create_directory(folder);
  wchar_t system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  auto shell = platform::win::NewWinShell();
  // The command makes a folder relative to its working folder.
  ASSERT_TRUE(
      shell->LaunchProgram(Path(system) / L"cmd.exe", {"/c", "mkdir", "zrobione"}, folder).ok());
  for (int i = 0; i < 100 && !std::filesystem::exists(folder / L"zrobione"); ++i)
    Sleep(100);
  EXPECT_TRUE(std::filesystem::is_directory(folder / L"zrobione"));
}

// A missing executable must make LaunchProgram fail rather than report success.
TEST(WinShellTest, LaunchReportsAProgramThatCannotStart) {
  auto shell = platform::win::NewWinShell();
  testenv::TempDir temp;
  EXPECT_FALSE(shell->LaunchProgram(temp.path() / L"Brak.exe", {}, temp.path()).ok());
}

}  // namespace
