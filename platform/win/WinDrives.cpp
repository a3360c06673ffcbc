// The drives and folders of the folder selection on Windows: the drive roots
// ("C:\") of GetLogicalDriveStringsW, and folder names read with the W
// functions and handed on as UTF-8.
#include <windows.h>

#include <algorithm>

#include "platform/PathText.h"
#include "platform/win/WideText.h"
#include "platform/win/WinServices.h"

namespace platform::win {
namespace {

class WinDrives final : public Drives {
 public:
  std::vector<std::string> List() override {
    wchar_t buf[512] = {};
    const DWORD n = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(buf) - 1), buf);
    std::vector<std::string> drives;
    if (n == 0 || n >= std::size(buf)) return {"C:\\"};
    for (const wchar_t* p = buf; *p; p += wcslen(p) + 1)
      drives.push_back(Utf8FromWide(p));
    return drives;
  }

  Result<std::vector<std::string>> Subfolders(const Path& folder) override {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &found,
                                FindExSearchLimitToDirectories, nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<std::string>();
      return Status::Error("cannot read the folder " + Utf8FromPath(folder));
    }
    std::vector<std::string> names;
    do {
      const std::wstring_view name(found.cFileName);
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name == L"." || name == L"..")
        continue;
      names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }
};

}  // namespace

std::unique_ptr<Drives> NewWinDrives() {
  return std::make_unique<WinDrives>();
}

}  // namespace platform::win
