// A home folder inside a test's own folder and the POSIX services over it,
// without X11 (the Qt tests run offscreen): for the tests that run the
// installer's windows.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/Services.h"

namespace testenv {

struct TempHome {
  explicit TempHome(const std::filesystem::path& home) {
    folders.Home = home;
    folders.ConfigHome = home / ".config";
    folders.DataHome = home / ".local" / "share";
    platform::PosixServicesOptions options;
    options.folders = folders;
    options.windows.useX11 = false;
    posix = std::make_unique<platform::PosixServices>(options);
    services = std::make_unique<platform::Services>(posix->Get());
  }

  platform::UserFolders folders;
  std::unique_ptr<platform::PosixServices> posix;
  std::unique_ptr<platform::Services> services;
};

}  // namespace testenv
