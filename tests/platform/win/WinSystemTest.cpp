// The Windows answers about the system, the folder grant, the window titles,
// the date format and the embedded RCDATA resources.
#include <windows.h>
// windows.h first: the security headers build on it.
#include <aclapi.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/Locale.h"
#include "platform/PathText.h"
#include "platform/Resources.h"
#include "platform/win/WinServices.h"
#include "support/TempDir.h"

namespace {

using platform::win::WindowsFamilyOf;

// Each case passes platform id, major and minor version and the service-pack text to
// WindowsFamilyOf. The two 4.10 cases differ only in that text and expect different families, so
// the text is consulted. Platform id 0 gives 0, as does platform 1 with version 4.3.
TEST(WinSystemTest, WindowsFamilyFromTheVersionRecord) {
  struct Case {
    unsigned platformId, major, minor;
    const char* csd;
    int family;
  } cases[] = {
      {1, 4, 0, "", 1},    {1, 4, 10, " A ", 3}, {1, 4, 10, " B", 2}, {1, 4, 90, "", 5},
      {1, 4, 3, "", 0},    {2, 4, 0, "", 4},     {2, 3, 51, "", 4},   {2, 5, 0, "", 6},
      {2, 5, 1, "SP3", 7}, {2, 5, 2, "", 8},     {2, 6, 0, "", 9},    {2, 6, 1, "", 10},
      {2, 10, 0, "", 10},  {0, 5, 1, "", 0},
  };
  // The streamed values name the failing case in the test output.
  for (const Case& c : cases)
    EXPECT_EQ(WindowsFamilyOf(c.platformId, c.major, c.minor, c.csd), c.family)
        << c.platformId << " " << c.major << "." << c.minor;
  // The live system must count as modern under IsModernWindows.
  auto system = platform::win::NewWinSystemInfo();
  EXPECT_TRUE(platform::IsModernWindows(system->WindowsFamily()));
}

TEST(WinSystemTest, ProgramsFolderIsOnTheSystemDrive) {
  EXPECT_EQ(platform::win::ProgramFilesName(true), "Program Files (x86)");
  EXPECT_EQ(platform::win::ProgramFilesName(false), "Program Files");
  // This test program is 64-bit, so it never runs under WOW64.
  EXPECT_FALSE(platform::win::RunsUnderWow64());
  // On the live system, this 64-bit test expects the plain folder name on drive C.
  EXPECT_EQ(platform::Utf8FromPath(platform::win::NewWinSystemInfo()->ProgramFilesFolder()),
            "C:\\Program Files");
}

// True when acl allows the Users group (by its SID) the Modify rights,
// inherited by subfolders and files.
bool GrantsUsersModify(PACL acl) {
  // Builds the Users group SID from the NT authority with two subauthorities; FreeSid below
  // releases it.
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID users = nullptr;
  AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0,
                           0, 0, &users);
  bool found = false;
  // A null list has no entries, so it yields false.
  for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    // Entries that cannot be read, or that are not allow entries, are skipped, so deny entries
    // never count.
    if (!GetAce(acl, i, reinterpret_cast<void**>(&ace)) ||
        ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE)
      continue;
    const BYTE inherit = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    // Every bit of 0x1301BF must be set in the mask, with extra bits allowed, and both inherit
    // flags must be present.
    if (EqualSid(reinterpret_cast<PSID>(&ace->SidStart), users) &&
        (ace->Mask & 0x1301BF) == 0x1301BF && (ace->Header.AceFlags & inherit) == inherit)
      found = true;
  }
  FreeSid(users);
  return found;
}

TEST(WinSystemTest, UsersGroupGetsInheritedModifyRightsByItsSid) {
  testenv::TempDir temp;
  const platform::Path folder = temp.path() / L"Zuvo \u017C\u00F3\u0142\u0107";
  std::filesystem::create_directory(folder);
  PACL current = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ASSERT_EQ(GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, &current, nullptr, &descriptor),
            ERROR_SUCCESS);
  // The fresh folder must lack such an entry, so the true result below comes from the merge.
  EXPECT_FALSE(GrantsUsersModify(current));
  // WithUsersModify returns a new list that the caller frees with LocalFree.
  PACL merged = platform::win::WithUsersModify(current);
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(GrantsUsersModify(merged));
  EXPECT_GT(merged->AceCount, current ? current->AceCount : 0);  // the old entries stay
  LocalFree(merged);
  LocalFree(descriptor);
  // Wine accepts the new list but reads the folder's list back from its
  // Unix mode, so only the outcome is checked on the folder itself.
  EXPECT_TRUE(platform::win::NewWinSecurity()->GrantUsersModify(folder));
}

// A path that does not exist must not be granted.
TEST(WinSystemTest, MissingFolderIsNotGranted) {
  testenv::TempDir temp;
  EXPECT_FALSE(platform::win::NewWinSecurity()->GrantUsersModify(temp.path() / L"Brak"));
}

// Creates a top-level STATIC window in this process and destroys it right after reading titles,
// before the checks, so it never outlives a failure. The title must come back as UTF-8.
TEST(WinSystemTest, WindowTitlesComeBackWithTheirPolishLetters) {
  const std::wstring title = L"Zuvo - Zasoby w C:\\Moje programy\\Zuvo \u017C\u00F3\u0142\u0107\\";
  HWND window = CreateWindowExW(0, L"STATIC", title.c_str(), WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  const auto titles = platform::win::NewWinWindows()->TopLevelTitles({}, "Zuvo.exe");
  DestroyWindow(window);
  const std::string expected =
      "Zuvo - Zasoby w C:\\Moje programy\\Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\\";
  EXPECT_NE(std::find(titles.begin(), titles.end(), expected), titles.end());
}

// Formats that DatePatternFromWindows accepts come back unchanged. The rejected ones give an empty
// pattern: an abbreviated month, a day name and a month name, three y's, an era, a missing day,
// and a quoted literal.
TEST(WinSystemTest, WindowsShortDateFormats) {
  struct Case {
    const char* format;
    const char* pattern;
  } cases[] = {
      {"dd.MM.yyyy", "dd.MM.yyyy"},
      {"M/d/yyyy", "M/d/yyyy"},
      {"yyyy-MM-dd", "yyyy-MM-dd"},
      {"d.M.yy", "d.M.yy"},
      {"dd-MMM-yy", ""},
      {"dddd, d MMMM", ""},
      {"yyy/MM/dd", ""},
      {"gg yyyy/MM/dd", ""},
      {"MM/yyyy", ""},
      {"'Day' dd.MM.yyyy", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::DatePatternFromWindows(c.format), c.pattern) << c.format;
  // The live short-date format must map to a non-empty pattern.
  EXPECT_FALSE(platform::DatePatternFromWindows(platform::ShortDateFormat()).empty());
}

// Find ignores case, so all three spellings return the same bytes. The name with one extra
// character fails, so the match is not by prefix.
TEST(WinSystemTest, RcdataResourcesAreFoundByNameInAnyCase) {
  const platform::Resources& table = platform::EmbeddedResources();
  for (const char* name : {"HELPSLO", "HelpSLO", "helpslo"}) {
    auto found = table.Find(name);
    ASSERT_TRUE(found.ok()) << name;
    EXPECT_EQ(
        std::string(reinterpret_cast<const char*>(found.value().data()), found.value().size()),
        "{\\rtf1 Pomoc}\n");
  }
  EXPECT_FALSE(table.Find("HELPSLOX").ok());
}

// The helpbook resource is compressed. Inflate fills bytes with the same text the plain resource
// holds.
TEST(WinSystemTest, PackedResourcesInflateToTheirFiles) {
  auto found = platform::EmbeddedResources().Find("helpbook");
  ASSERT_TRUE(found.ok());
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(platform::Inflate(found.value(), bytes).ok());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "{\\rtf1 Pomoc}\n");
}

}  // namespace
