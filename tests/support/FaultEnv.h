// An Env that passes every call to another Env and fails the ones a test asks
// for: the Nth call of a kind, a write cut short, or a full disk. It counts
// calls per kind, so a test can run an operation once, learn how many calls it
// made, and then fail each of them in turn. The wrapped Env must outlive it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/Env.h"

namespace testenv {

enum class Op {
  Create,
  Open,
  Read,
  Write,
  Close,
  Rename,
  Copy,
  Delete,
  MakeDirs,
  MakeExecutable,
  SyncFolder
};
inline constexpr int kOpCount = 11;

class FaultEnv : public platform::Env {
 public:
  explicit FaultEnv(platform::Env& base) : base_(base) {}

  // The nth call (counting from 1, since construction or Reset) of op fails.
  // A failed write writes nothing; a failed close still closes the file.
  void FailNth(Op op, int n) { failAt_[Index(op)] = n; }
  // Every call of op from the nth on fails.
  void FailFrom(Op op, int n) { failFrom_[Index(op)] = n; }
  // The nth write stores at most its first `keep` bytes, then reports failure.
  void CutWrite(int n, size_t keep) {
    cutAt_ = n;
    cutKeep_ = keep;
  }
  // The disk holds `bytes` bytes more: a write (or copy) that would pass the
  // limit stores what still fits and fails, and so does every one after it.
  void DiskFull(int64_t bytes) { spaceLeft_ = bytes; }
  // The disk fills up at the nth write: it stores half of its bytes and
  // fails, and so does every later write or copy.
  void DiskFullAtWrite(int n) { fullAtWrite_ = n; }
  // The nth call of any kind and every one after it fail: the process, as
  // far as its files go, stopped dead there.
  void StopAt(int n) { stopAt_ = n; }

  // Calls of every kind so far.
  int AllCalls() const { return allCalls_; }

  // Calls of op so far, failed ones included.
  int Calls(Op op) const { return calls_[Index(op)]; }
  // Forgets counts and every planned failure.
  void Reset();

  bool FileExists(const platform::Path& path) override { return base_.FileExists(path); }
  bool DirectoryExists(const platform::Path& path) override { return base_.DirectoryExists(path); }
  platform::Status CreateDirectories(const platform::Path& path) override;
  platform::Result<std::unique_ptr<platform::File>> OpenRead(const platform::Path& path) override;
  platform::Result<std::unique_ptr<platform::File>> Create(const platform::Path& path) override;
  platform::Status CopyNoOverwrite(const platform::Path& from, const platform::Path& to) override;
  platform::Status Rename(const platform::Path& from, const platform::Path& to) override;
  platform::Status Delete(const platform::Path& path) override;
  int64_t FileSize(const platform::Path& path) override { return base_.FileSize(path); }
  platform::Status MakeExecutable(const platform::Path& path) override;
  bool IsSpecial(const platform::Path& path) override { return base_.IsSpecial(path); }
  platform::Status CopyMode(const platform::Path& from, const platform::Path& to) override {
    return base_.CopyMode(from, to);
  }
  platform::Status SyncFolder(const platform::Path& folder) override;

 private:
  friend class FaultFile;
  static int Index(Op op) { return static_cast<int>(op); }
  // Counts a call of op and tells whether it is to fail.
  bool Hit(Op op);
  platform::Status WriteThrough(platform::File& file, const void* data, size_t n);

  platform::Env& base_;
  std::array<int, kOpCount> calls_{};
  std::array<int, kOpCount> failAt_{};
  std::array<int, kOpCount> failFrom_{};
  int cutAt_ = 0;
  size_t cutKeep_ = 0;
  int64_t spaceLeft_ = -1;  // -1: no limit
  int fullAtWrite_ = 0;
  int allCalls_ = 0;
  int stopAt_ = 0;
};

}  // namespace testenv
