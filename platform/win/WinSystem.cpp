// What the installer asks about Windows: the Windows family from the version
// record, and the programs folder, which for a 32-bit process on 64-bit
// Windows is "Program Files (x86)". IsWow64Process is looked up at run time,
// as systems without it have no 64-bit side.
#include <windows.h>

#include "platform/win/WideText.h"
#include "platform/win/WinServices.h"

namespace platform::win {

std::string ProgramFilesName(bool wow64) {
  return wow64 ? "Program Files (x86)" : "Program Files";
}

bool RunsUnderWow64() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return false;
  auto query = reinterpret_cast<IsWow64ProcessFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")));
  BOOL wow64 = FALSE;
  return query && query(GetCurrentProcess(), &wow64) && wow64;
}

int WindowsFamilyOf(unsigned platformId, unsigned major, unsigned minor,
                    std::string_view csdVersion) {
  if (platformId == VER_PLATFORM_WIN32_WINDOWS) {
    if (major != 4) return 0;
    if (minor == 0) return 1;
    if (minor == 10) return csdVersion.size() > 1 && csdVersion[1] == 'A' ? 3 : 2;
    if (minor == 90) return 5;
    return 0;
  }
  if (platformId != VER_PLATFORM_WIN32_NT) return 0;
  if (major <= 4) return 4;
  if (major == 5) return minor == 0 ? 6 : minor == 1 ? 7 : minor == 2 ? 8 : 10;
  if (major == 6 && minor == 0) return 9;
  return 10;
}

namespace {

class WinSystemInfo final : public SystemInfo {
 public:
  Path ProgramFilesFolder() override {
    wchar_t drive[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"SystemDrive", drive, MAX_PATH);
    std::wstring root = n > 0 && n < MAX_PATH ? std::wstring(drive, n) : L"C:";
    return Path(root + L"\\" + WideFromUtf8(ProgramFilesName(RunsUnderWow64())));
  }

  int WindowsFamily() override {
    OSVERSIONINFOW v{};
    v.dwOSVersionInfoSize = sizeof v;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&v)) return kWindowsFamilyUnknown;
#pragma GCC diagnostic pop
    return WindowsFamilyOf(v.dwPlatformId, v.dwMajorVersion, v.dwMinorVersion,
                           Utf8FromWide(v.szCSDVersion));
  }
};

}  // namespace

std::unique_ptr<SystemInfo> NewWinSystemInfo() {
  return std::make_unique<WinSystemInfo>();
}

}  // namespace platform::win
