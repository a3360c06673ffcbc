// The folder grant on Windows: the built-in Users group gets the Modify rights
// on the destination folder, inherited by its subfolders and files. The group
// is named by its well-known SID (S-1-5-32-545), never by its display name,
// which differs with the language of Windows.
#include <windows.h>
// windows.h first: the security headers build on it.
#include <aclapi.h>

#include <string>

#include "platform/win/WinServices.h"

namespace platform::win {
namespace {

// Read, write and append data, read and write extended attributes, execute,
// read and write attributes, delete, read control, synchronize.
constexpr DWORD kModifyRights = 0x1301BF;

class WinSecurity final : public Security {
 public:
  bool GrantUsersModify(const Path& folder) override {
    std::wstring path = folder.native();
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &current, nullptr, &descriptor) != ERROR_SUCCESS)
      return false;
    bool granted = false;
    if (PACL merged = WithUsersModify(current)) {
      granted = SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                      nullptr, nullptr, merged, nullptr) == ERROR_SUCCESS;
      LocalFree(merged);
    }
    LocalFree(descriptor);
    return granted;
  }
};

}  // namespace

PACL WithUsersModify(PACL current) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID users = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0,
                                0, 0, 0, 0, &users))
    return nullptr;
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = kModifyRights;
  access.grfAccessMode = GRANT_ACCESS;
  access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  access.Trustee.ptstrName = static_cast<LPWSTR>(users);
  PACL merged = nullptr;
  if (SetEntriesInAclW(1, &access, current, &merged) != ERROR_SUCCESS) merged = nullptr;
  FreeSid(users);
  return merged;
}

std::unique_ptr<Security> NewWinSecurity() {
  return std::make_unique<WinSecurity>();
}

}  // namespace platform::win
