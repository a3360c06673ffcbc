// An automatic fresh installation by ZuvoSetup.exe, as a separate
// process under Windows (Wine here), into a folder with Polish letters and
// spaces: it ends with 0, the folder holds the nine files as the payload
// carries them, the registry holds the folder, and the shortcuts on the
// desktop and in the Start menu lead to the program. Everything is read back
// through Windows itself: the file system, the registry and the shell's link
// object.
#include <windows.h>
// windows.h first: the shell headers build on it.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>

#include <filesystem>

#include "WinInstall.h"
#include "support/ShellLink.h"

namespace wininstall {
namespace {

namespace fs = std::filesystem;

std::wstring SpecialFolder(int csidl) {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, 0, path))) return {};
  return path;
}

std::wstring RegistryPath() {
  wchar_t stored[1024] = {};
  DWORD size = sizeof stored;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Welnor\\Zuvo", L"Path", RRF_RT_REG_SZ, nullptr,
                   stored, &size) != ERROR_SUCCESS)
    return L"(none)";
  return stored;
}

class FreshInstallTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  // Nothing of an earlier run: no folder, no registry value, no shortcuts.
  void Clean() {
    std::error_code ec;
    fs::remove_all(L"C:\\Moje programy", ec);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Welnor");
    for (const std::wstring& link : Links())
      fs::remove(link, ec);
  }
  static std::vector<std::wstring> Links() {
    return {SpecialFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Zuvo.LNK",
            SpecialFolder(CSIDL_PROGRAMS) + L"\\Zuvo.LNK"};
  }
};

TEST_F(FreshInstallTest, SilentInstallIntoPolishFolderPlacesFilesRegistryAndShortcuts) {
  HANDLE setup = Start(Wide(ZUVO_SETUP_PROGRAM), {L"--silent", kDest});
  ASSERT_NE(setup, nullptr) << "cannot start " << ZUVO_SETUP_PROGRAM;
  const long exit = WaitForExit(setup, 120000);
  CloseHandle(setup);
  ASSERT_EQ(exit, 0);

  // The nine files and nothing else, each as the payload carries it.
  std::vector<std::wstring> expected;
  for (const InstalledFile& f : NineFiles())
    expected.push_back(f.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FileNames(kDest), expected);
  for (const InstalledFile& f : NineFiles()) {
    const std::string payload = ReadAll(f.payloadCopy);
    ASSERT_FALSE(payload.empty()) << fs::path(f.payloadCopy).string();
    EXPECT_TRUE(ReadAll(kDest + L"\\" + f.name) == payload) << fs::path(f.name).string();
  }

  EXPECT_EQ(RegistryPath(), kDest);

  for (const std::wstring& link : Links()) {
    ASSERT_TRUE(fs::exists(link)) << fs::path(link).string();
    const testenv::LinkTarget target = testenv::ResolveLink(link);
    EXPECT_EQ(target.path, kDest + L"\\Zuvo.exe");
    EXPECT_EQ(target.folder, kDest);
  }
}

}  // namespace
}  // namespace wininstall
