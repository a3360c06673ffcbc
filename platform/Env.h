// File access of the whole system goes through Env, so that every layer sees
// the same semantics on every platform and tests can inject failures.
//
// Contracts that callers rely on:
//  - Rename fails when the target exists (it never replaces a file).
//  - CopyNoOverwrite fails when the copy exists, and never leaves a partial
//    copy behind when it fails.
//  - OpenRead opens for reading only, so read-only files can be read.
//  - Every File is closed when it is destroyed; Close reports the outcome.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/Status.h"

namespace platform {

using Path = std::filesystem::path;

// An open file. Owned by the caller; closed on destruction at the latest.
class File {
 public:
  virtual ~File() = default;
  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to n bytes; returns the count read (0 at end of file), or -1 on error.
  virtual int64_t Read(void* buffer, size_t n) = 0;
  // Writes all n bytes or fails; a short write is a failure.
  virtual Status Write(const void* data, size_t n) = 0;
  virtual int64_t Size() = 0;      // -1 on error
  virtual int64_t Position() = 0;  // -1 on error
  // Flushes and closes; further calls fail. Safe to call once.
  virtual Status Close() = 0;
};

class Env {
 public:
  virtual ~Env() = default;

  virtual bool FileExists(const Path& path) = 0;
  virtual bool DirectoryExists(const Path& path) = 0;
  // Creates the folder and any missing parents; success when it already exists.
  virtual Status CreateDirectories(const Path& path) = 0;
  // Opens an existing file for reading only.
  virtual Result<std::unique_ptr<File>> OpenRead(const Path& path) = 0;
  // Creates or truncates a file for writing.
  virtual Result<std::unique_ptr<File>> Create(const Path& path) = 0;
  // Copies from to to; fails when to exists, and removes a partial copy on failure.
  virtual Status CopyNoOverwrite(const Path& from, const Path& to) = 0;
  // Renames from to to; fails when to exists.
  virtual Status Rename(const Path& from, const Path& to) = 0;
  virtual Status Delete(const Path& path) = 0;
  virtual int64_t FileSize(const Path& path) = 0;  // -1 when missing
  // Makes a file executable by everybody (mode 0755 on POSIX).
  virtual Status MakeExecutable(const Path& path) = 0;
  // True when something other than a regular file stands at path: a folder,
  // a device, a FIFO or a symbolic link (which is not followed). Where only
  // files and folders exist, that is a folder.
  virtual bool IsSpecial(const Path& path) { return DirectoryExists(path); }
  // Gives file `to` the permission bits of file `from`, so that a file put in
  // place of another is no more open than the one it replaces. Where files
  // have no modes there is nothing to do.
  virtual Status CopyMode(const Path& from, const Path& to) {
    (void)from;
    (void)to;
    return Status::Ok();
  }
  // Makes the folder's entries (files made, renamed or deleted in it) survive
  // a crash. Where the system keeps them durable by itself, nothing to do.
  virtual Status SyncFolder(const Path& folder) {
    (void)folder;
    return Status::Ok();
  }
};

// The process-wide real file system of this platform.
Env& DefaultEnv();

}  // namespace platform
