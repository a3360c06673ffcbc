// The Windows implementations of the platform services, and the set that owns
// one of each. Every call to Windows goes through the W functions; text is
// UTF-8 on our side and converted explicitly (WideText.h).
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/Services.h"

namespace platform::win {

// HKEY_CURRENT_USER\<key>, REG_SZ values.
std::unique_ptr<Settings> NewRegistrySettings();

// The user's desktop and Start-menu programs folders (CSIDL 16 and 2), .LNK
// shortcuts made with the shell's link object, and the launch through the
// shell's execute.
std::unique_ptr<Shell> NewWinShell();

// The titles of the top-level windows (EnumWindows).
std::unique_ptr<Windows> NewWinWindows();

// The Modify grant for the built-in Users group, named by its well-known SID
// S-1-5-32-545, so that it works on Windows in every language.
std::unique_ptr<Security> NewWinSecurity();

// The access list current (which may be null) with the Modify grant for the
// Users group merged in; the caller frees it with LocalFree. Null on failure.
PACL WithUsersModify(PACL current);

// The programs folder on the system drive and the Windows family.
std::unique_ptr<SystemInfo> NewWinSystemInfo();

// The drive letters of the fixed, removable and network drives, and folders.
std::unique_ptr<Drives> NewWinDrives();

// "Program Files (x86)" for a 32-bit process on 64-bit Windows, else
// "Program Files".
std::string ProgramFilesName(bool wow64);

// True when this is a 32-bit process on 64-bit Windows; false when the
// system cannot tell (IsWow64Process is looked up at run time).
bool RunsUnderWow64();

// The family code of SystemInfo.h from a version record: platformId is
// VER_PLATFORM_WIN32_WINDOWS (1) or VER_PLATFORM_WIN32_NT (2), csdVersion the
// service-pack text.
int WindowsFamilyOf(unsigned platformId, unsigned major, unsigned minor,
                    std::string_view csdVersion);

// Owns the Windows implementations; env must outlive it.
class WinServices {
 public:
  explicit WinServices(Env& env = DefaultEnv());
  WinServices(const WinServices&) = delete;
  WinServices& operator=(const WinServices&) = delete;

  // Valid while this object lives.
  Services Get();

 private:
  Env& env_;
  std::unique_ptr<Settings> settings_;
  std::unique_ptr<Shell> shell_;
  std::unique_ptr<Windows> windows_;
  std::unique_ptr<Security> security_;
  std::unique_ptr<SystemInfo> system_;
  std::unique_ptr<Drives> drives_;
};

}  // namespace platform::win
