// Window titles on POSIX: the installed program's processes, found in /proc,
// each under the title it shows, together with the X11 client windows.
//
// The watch asks many times a second. Reading every process's program link
// each time costs a tenth of a core, more with thousands of processes, so
// the process list is kept between calls: the kernel's count of tasks and
// the last task id it gave out (/proc/loadavg) tell in one small read
// whether any process began or ended. Only then is /proc listed again, and
// only new processes have their link read. A process that has just begun
// may not have loaded its program yet, so its link is read again for a
// short while; and once a second every link is read again, for a process
// that loads another program in place.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/PathRules.h"
#include "platform/Windows.h"
#include "platform/X11Titles.h"

namespace platform {
namespace {

constexpr std::string_view kDeletedMark = " (deleted)";

bool IsProcessId(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string ReadLink(const Path& link) {
  std::string buffer(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (n <= 0 || static_cast<size_t>(n) == buffer.size()) return {};
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

class PosixWindows final : public Windows {
 public:
  explicit PosixWindows(PosixWindowsOptions options) : procRoot_(std::move(options.procRoot)) {
    if (options.useX11) x11_ = std::make_unique<X11Titles>(std::move(options.display));
  }

  std::vector<std::string> TopLevelTitles(const Path& folder,
                                          std::string_view programFileName) override {
    std::vector<std::string> titles;
    if (!folder.empty() && !programFileName.empty()) {
      const std::string title = RecognisedTitle(folder.string(), PathStyle::kPosix);
      for (int i = CountProgramProcesses(folder, programFileName); i > 0; --i)
        titles.push_back(title);
    }
    if (x11_) {
      std::vector<std::string> windows = x11_->Titles();
      titles.insert(titles.end(), std::make_move_iterator(windows.begin()),
                    std::make_move_iterator(windows.end()));
    }
    return titles;
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Process {
    std::string exe;  // the program link, without " (deleted)"
    Clock::time_point seen;
  };

  // The processes whose executable is the program in folder. The kernel shows
  // the program's current name: it is the replaced ".bak" once an
  // installation has put a new program in place, with " (deleted)" after it
  // once that file is gone; both still run from folder.
  int CountProgramProcesses(const Path& folder, std::string_view programFileName) {
    std::error_code ec;
    const Path given = (folder / programFileName).lexically_normal();
    const Path real = std::filesystem::weakly_canonical(given, ec);
    std::vector<std::string> targets = {given.string()};
    if (!ec && real != given) targets.push_back(real.string());
    for (size_t i = 0, n = targets.size(); i < n; ++i)
      targets.push_back(targets[i] + ".bak");

    if (Update() || targets != lastTargets_) {
      lastTargets_ = std::move(targets);
      count_ = 0;
      for (const auto& [pid, process] : processes_) {
        for (const std::string& t : lastTargets_) {
          if (process.exe == t) {
            ++count_;
            break;
          }
        }
      }
    }
    return count_;
  }

  // Brings the process list up to date, at a cost that grows with what
  // changed since the last call; whether anything did.
  bool Update() {
    const Clock::time_point now = Clock::now();
    const std::string tasks = ReadTaskCounter();
    const bool fullRead = tasks.empty() || now - lastFullRead_ >= kFullReadEvery;
    bool changed = false;
    if (fullRead || tasks != lastTasks_) {
      List(now, fullRead);
      changed = true;
    }
    lastTasks_ = tasks;
    // Processes that have just begun may load their program any moment now.
    std::erase_if(young_, [&](long pid) {
      auto it = processes_.find(pid);
      if (it == processes_.end() || now - it->second.seen >= kYoung) return true;
      std::string exe = ExeOf(pid);
      if (exe != it->second.exe) {
        it->second.exe = std::move(exe);
        changed = true;
      }
      return false;
    });
    return changed;
  }

  // Lists /proc: ended processes go, new ones have their link read; every
  // link when `all`.
  void List(Clock::time_point now, bool all) {
    if (all) lastFullRead_ = now;
    std::map<long, Process> listed;
    std::error_code ec;
    std::filesystem::directory_iterator it(procRoot_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!IsProcessId(name)) continue;
      const long pid = std::strtol(name.c_str(), nullptr, 10);
      auto known = processes_.find(pid);
      if (known != processes_.end()) {
        Process p = std::move(known->second);
        if (all) p.exe = ExeOf(pid);
        listed.emplace(pid, std::move(p));
      } else {
        listed.emplace(pid, Process{ExeOf(pid), now});
        if (!processes_.empty() || !lastTasks_.empty()) young_.push_back(pid);
      }
    }
    processes_ = std::move(listed);
  }

  std::string ExeOf(long pid) const {
    std::string exe = ReadLink(procRoot_ / std::to_string(pid) / "exe");
    if (exe.size() > kDeletedMark.size() && exe.ends_with(kDeletedMark))
      exe.resize(exe.size() - kDeletedMark.size());
    return exe;
  }

  // The task count and the last task id of /proc/loadavg ("12/198 7381"),
  // which change whenever a task begins or ends; empty when unreadable.
  std::string ReadTaskCounter() const {
    const int fd = ::open((procRoot_ / "loadavg").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[128];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return {};
    std::string text(buffer, size_t(n));
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return {};
    return text.substr(slash);
  }

  static constexpr std::chrono::milliseconds kYoung{100};
  static constexpr std::chrono::milliseconds kFullReadEvery{1000};

  std::map<long, Process> processes_;
  std::vector<long> young_;  // processes seen for the first time a moment ago
  std::vector<std::string> lastTargets_;
  int count_ = 0;
  std::string lastTasks_;
  Clock::time_point lastFullRead_{};
  Path procRoot_;
  std::unique_ptr<X11Titles> x11_;
};

}  // namespace

std::unique_ptr<Windows> NewPosixWindows(PosixWindowsOptions options) {
  return std::make_unique<PosixWindows>(std::move(options));
}

}  // namespace platform
