// The POSIX answers to the installer's questions about the system, and its
// folder rights, which need nothing done.
#include "platform/Security.h"
#include "platform/SystemInfo.h"

namespace platform {

namespace {

class PosixSystemInfo final : public SystemInfo {
 public:
  explicit PosixSystemInfo(UserFolders folders) : folders_(std::move(folders)) {}
  Path ProgramFilesFolder() override { return folders_.DataHome; }
  int WindowsFamily() override { return kWindowsFamilyNewest; }

 private:
  UserFolders folders_;
};

class PosixSecurity final : public Security {
 public:
  bool GrantUsersModify(const Path&) override { return true; }
};

}  // namespace

std::unique_ptr<SystemInfo> NewPosixSystemInfo(UserFolders folders) {
  return std::make_unique<PosixSystemInfo>(std::move(folders));
}

std::unique_ptr<Security> NewPosixSecurity() {
  return std::make_unique<PosixSecurity>();
}

}  // namespace platform
