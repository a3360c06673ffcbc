// A base for fixtures whose scratch folder is best kept in memory: a test
// that syncs files hundreds of times takes seconds there, not minutes on a
// disk. Listed before the fixture that makes the TempDir, it points TMPDIR
// at /dev/shm (where there is one); the fixture restores it with Restore()
// once its folder is made. Windows has no such folder: there it does nothing.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace testenv {

#ifdef _WIN32
class ScratchInMemory {
 protected:
  void Restore() {}
};
#else
class ScratchInMemory {
 protected:
  ScratchInMemory() {
    if (const char* was = std::getenv("TMPDIR")) saved_ = was;
    if (std::filesystem::is_directory("/dev/shm")) ::setenv("TMPDIR", "/dev/shm", 1);
  }
  void Restore() {
    if (saved_) {
      ::setenv("TMPDIR", saved_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

 private:
  std::optional<std::string> saved_;
};
#endif

}  // namespace testenv
