// The real file system on POSIX: platform::Env over file descriptors. Writes
// are buffered in the File and reach the disk on Close, which also syncs, so a
// file that closed successfully survives a crash before the later renames.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Env.h"

namespace platform {
namespace {

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

Status ErrnoStatus(const std::string& what, const Path& path, int err) {
  return Status::Error(what + " " + path.string() + ": " + std::strerror(err));
}

// Retries a call that a signal interrupted.
template <typename F>
auto NoIntr(F f) {
  decltype(f()) r;
  do {
    r = f();
  } while (r < 0 && errno == EINTR);
  return r;
}

// Writes all of n bytes to fd, or fails with errno set.
bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = NoIntr([&] { return ::write(fd, data, n); });
    if (w < 0) return false;
    if (w == 0) {
      errno = EIO;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

class PosixFile final : public File {
 public:
  PosixFile(int fd, Path path, bool writable)
      : fd_(fd), path_(std::move(path)), writable_(writable) {}
  ~PosixFile() override {
    if (fd_ >= 0) (void)Close();
  }

  int64_t Read(void* buffer, size_t n) override {
    if (fd_ < 0 || writable_) return -1;
    char* out = static_cast<char*>(buffer);
    size_t got = 0;
    while (got < n) {
      ssize_t r = NoIntr([&] { return ::read(fd_, out + got, n - got); });
      if (r < 0) return -1;
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    position_ += static_cast<int64_t>(got);
    return static_cast<int64_t>(got);
  }

  Status Write(const void* data, size_t n) override {
    if (fd_ < 0) return Status::Error("write to closed file " + path_.string());
    if (!writable_) return Status::Error("write to " + path_.string() + ": opened for reading");
    if (!error_.ok()) return error_;
    const char* p = static_cast<const char*>(data);
    if (buffer_.size() + n > kBufferSize) {
      Status s = Flush();
      if (!s.ok()) return s;
    }
    if (n >= kBufferSize) {
      if (!WriteAll(fd_, p, n)) return Fail(errno);
    } else {
      buffer_.insert(buffer_.end(), p, p + n);
    }
    position_ += static_cast<int64_t>(n);
    return Status::Ok();
  }

  int64_t Size() override {
    if (fd_ < 0) return -1;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return -1;
    return std::max<int64_t>(st.st_size, position_);
  }

  int64_t Position() override { return fd_ < 0 ? -1 : position_; }

  Status Close() override {
    if (fd_ < 0) return Status::Error("close of closed file " + path_.string());
    Status s = error_;
    if (writable_) {
      if (s.ok()) s = Flush();
      if (s.ok() && ::fsync(fd_) != 0 && errno != EINVAL)
        s = ErrnoStatus("cannot sync", path_, errno);
    }
    // The descriptor is gone after close() whatever it returns; never retry it.
    if (::close(fd_) != 0 && s.ok() && errno != EINTR)
      s = ErrnoStatus("cannot close", path_, errno);
    fd_ = -1;
    return s;
  }

 private:
  static constexpr size_t kBufferSize = 64 * 1024;

  Status Flush() {
    if (buffer_.empty()) return Status::Ok();
    bool ok = WriteAll(fd_, buffer_.data(), buffer_.size());
    int err = errno;
    buffer_.clear();
    return ok ? Status::Ok() : Fail(err);
  }

  // A failed write leaves the file in an unknown state; every later write and
  // the close report the same failure.
  Status Fail(int err) {
    error_ = ErrnoStatus("cannot write", path_, err);
    return error_;
  }

  int fd_;
  Path path_;
  bool writable_;
  int64_t position_ = 0;
  std::vector<char> buffer_;
  Status error_;
};

bool StatPath(const Path& path, struct stat* st) {
  return ::stat(path.c_str(), st) == 0;
}

int RenameNoReplace(const Path& from, const Path& to) {
#ifdef SYS_renameat2
  return static_cast<int>(
      ::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
#else
  errno = ENOSYS;
  return -1;
#endif
}

class PosixEnv final : public Env {
 public:
  bool FileExists(const Path& path) override {
    struct stat st;
    if (StatPath(path, &st)) return !S_ISDIR(st.st_mode);
    // A loop of symbolic links is there all the same; it only cannot be opened.
    return errno == ELOOP;
  }

  bool DirectoryExists(const Path& path) override {
    struct stat st;
    return StatPath(path, &st) && S_ISDIR(st.st_mode);
  }

  Status CreateDirectories(const Path& path) override {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) return Status::Error("cannot create folder " + path.string() + ": " + ec.message());
    if (!DirectoryExists(path))
      return Status::Error("cannot create folder " + path.string() + ": a file is in the way");
    return Status::Ok();
  }

  Result<std::unique_ptr<File>> OpenRead(const Path& path) override {
    // Opened without blocking: opening a FIFO without a writer, or some
    // devices, would otherwise wait forever before the checks below run.
    int fd = NoIntr([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0 && errno == ELOOP)
      return Status::Error("cannot open " + path.string() + ": not a regular file");
    if (fd < 0) return ErrnoStatus("cannot open", path, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      return ErrnoStatus("cannot open", path, err);
    }
    // Only regular files: a device or a pipe could feed a reader without end.
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      return Status::Error("cannot open " + path.string() + ": not a regular file");
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      const int err = errno;
      ::close(fd);
      return ErrnoStatus("cannot open", path, err);
    }
    return std::unique_ptr<File>(new PosixFile(fd, path, false));
  }

  Result<std::unique_ptr<File>> Create(const Path& path) override {
    int fd = NoIntr(
        [&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
    if (fd < 0) return ErrnoStatus("cannot create", path, errno);
    return std::unique_ptr<File>(new PosixFile(fd, path, true));
  }

  Status CopyNoOverwrite(const Path& from, const Path& to) override {
    auto in = OpenRead(from);
    if (!in.ok()) return in.status();
    int fd =
        NoIntr([&] { return ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    if (fd < 0) return ErrnoStatus("cannot create copy", to, errno);
    // From here on a failure removes the copy: a partial copy must never be
    // mistaken for the real file.
    PosixFile out(fd, to, true);
    std::vector<char> buf(64 * 1024);
    Status s;
    for (;;) {
      int64_t n = in.value()->Read(buf.data(), buf.size());
      if (n < 0) {
        s = Status::Error("cannot read " + from.string());
        break;
      }
      if (n == 0) break;
      s = out.Write(buf.data(), static_cast<size_t>(n));
      if (!s.ok()) break;
    }
    Status closed = out.Close();
    if (s.ok()) s = closed;
    if (!s.ok()) ::unlink(to.c_str());
    return s;
  }

  Status Rename(const Path& from, const Path& to) override {
    if (RenameNoReplace(from, to) == 0) return Status::Ok();
    int err = errno;
    if (err != EINVAL && err != ENOSYS) return RenameError(from, to, err);
    // The file system cannot rename without replacing: a hard link fails on an
    // existing target just as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) == 0) return Status::Ok();
      err = errno;
      ::unlink(to.c_str());
      return RenameError(from, to, err);
    }
    err = errno;
    if (err != EPERM && err != EOPNOTSUPP && err != ENOSYS) return RenameError(from, to, err);
    // Neither works (no hard links here): check, then rename.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return RenameError(from, to, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) return RenameError(from, to, errno);
    return Status::Ok();
  }

  Status Delete(const Path& path) override {
    if (::unlink(path.c_str()) == 0) return Status::Ok();
    int err = errno;
    if (err == EISDIR || err == EPERM) {
      if (::rmdir(path.c_str()) == 0) return Status::Ok();
      if (errno != ENOTDIR) err = errno;
    }
    return ErrnoStatus("cannot delete", path, err);
  }

  int64_t FileSize(const Path& path) override {
    struct stat st;
    if (!StatPath(path, &st) || S_ISDIR(st.st_mode)) return -1;
    return st.st_size;
  }

  bool IsSpecial(const Path& path) override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  }

  Status CopyMode(const Path& from, const Path& to) override {
    struct stat st;
    if (!StatPath(from, &st)) return ErrnoStatus("cannot read the mode of", from, errno);
    if (::chmod(to.c_str(), st.st_mode & 07777) != 0)
      return ErrnoStatus("cannot set the mode of", to, errno);
    return Status::Ok();
  }

  Status SyncFolder(const Path& folder) override {
    const int fd =
        NoIntr([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return ErrnoStatus("cannot open folder", folder, errno);
    // Some file systems cannot sync a folder; they keep its entries anyway.
    Status s;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP)
      s = ErrnoStatus("cannot sync folder", folder, errno);
    ::close(fd);
    return s;
  }

  Status MakeExecutable(const Path& path) override {
    if (::chmod(path.c_str(), 0755) != 0) return ErrnoStatus("cannot make executable", path, errno);
    return Status::Ok();
  }

 private:
  static Status RenameError(const Path& from, const Path& to, int err) {
    return Status::Error("cannot rename " + from.string() + " to " + to.string() + ": " +
                         std::strerror(err));
  }
};

}  // namespace

Env& DefaultEnv() {
  static PosixEnv env;
  return env;
}

}  // namespace platform
