// The POSIX shell: XDG special folders, .desktop launchers and a detached
// start of the installed program. See NewXdgShell in Shell.h.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/DesktopEntry.h"
#include "platform/ReplaceFile.h"
#include "platform/Shell.h"

extern char** environ;

namespace platform {
namespace {

// The desktop folder as XDG_DESKTOP_DIR of user-dirs.dirs gives it: a quoted
// "$HOME/..." or absolute path, with \ escaping the next character. Empty
// when the file does not say, or says something else.
Path DesktopFromUserDirs(const Path& userDirs, const Path& home) {
  std::ifstream in(userDirs);
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  Path found;
  for (std::string line; std::getline(in, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value;
    bool closed = false;
    for (size_t i = start + kKey.size(); i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    // As the shell that sources the file would, the last assignment wins.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      const std::string rest = value.substr(5);
      found = rest.find_first_not_of('/') == std::string::npos ? home : home / rest.substr(1);
    } else if (!value.empty() && value[0] == '/') {
      found = value;
    }
  }
  return found;
}

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

// Everything below runs in the forked children, where only async-signal-safe
// calls are allowed; all memory was prepared before the fork.
[[noreturn]] void ReportAndExit(int pipeFd, int err) {
  (void)!::write(pipeFd, &err, sizeof err);
  ::_exit(127);
}

// Variables that choose the installer's own Qt platform (a test or an
// unattended run starts it offscreen): a program started with them would
// run where nobody sees it, working on its folder and keeping the next
// installation there waiting. It takes the platform of the session.
bool ChoosesQtPlatform(std::string_view entry) {
  for (std::string_view name : {"QT_QPA_PLATFORM=", "QT_QPA_PLATFORM_PLUGIN_PATH="})
    if (entry.starts_with(name)) return true;
  return entry.starts_with("QT_QPA_OFFSCREEN_");
}

[[noreturn]] void StartInGrandchild(const char* program, char* const* argv, char* const* envp,
                                    const char* folder, int pipeFd) {
  if (::chdir(folder) != 0) ReportAndExit(pipeFd, errno);
  const int null = ::open("/dev/null", O_RDWR);
  if (null < 0) ReportAndExit(pipeFd, errno);
  for (int fd = 0; fd < 3; ++fd)
    if (::dup2(null, fd) < 0) ReportAndExit(pipeFd, errno);
  if (null > 2) ::close(null);
#ifdef SYS_close_range
  // Descriptors the installer holds are none of the program's business.
  (void)::syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */);
#endif
  // Ignored signals and the signal mask survive exec; the program gets defaults.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig)
    (void)::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execve(program, argv, envp);
  ReportAndExit(pipeFd, errno);
}

class XdgShell final : public Shell {
 public:
  explicit XdgShell(UserFolders folders) : folders_(std::move(folders)) {}

  Result<Path> SpecialFolderPath(SpecialFolder which) override {
    switch (which) {
      case SpecialFolder::kDesktop: {
        if (folders_.Home.empty()) return Status::Error("no home folder for the desktop");
        Path desktop = DesktopFromUserDirs(folders_.ConfigHome / "user-dirs.dirs", folders_.Home);
        return desktop.empty() ? folders_.Home / "Desktop" : desktop;
      }
      case SpecialFolder::kPrograms:
        if (folders_.DataHome.empty()) return Status::Error("no data folder for the programs menu");
        return folders_.DataHome / "applications";
    }
    return Status::Error("unknown special folder");
  }

  Status CreateShortcut(std::string_view linkName, const Path& folder, SpecialFolder where,
                        std::string_view programFileName) override {
    if (!IsPlainFileName(linkName))
      return Status::Error("not a launcher name: " + std::string(linkName));
    Result<Path> special = SpecialFolderPath(where);
    if (!special.ok()) return special.status();
    std::error_code ec;
    std::filesystem::create_directories(special.value(), ec);
    if (ec) return Status::Error("cannot create " + special.value().string() + ": " + ec.message());
    Result<std::string> text = DesktopEntryText(linkName, folder / programFileName, folder);
    if (!text.ok()) return text.status();
    // A launcher on the desktop runs only once it is executable.
    const unsigned mode = where == SpecialFolder::kDesktop ? 0755 : 0644;
    return ReplaceFile(special.value() / (std::string(linkName) + ".desktop"), text.value(), mode);
  }

  Status LaunchProgram(const Path& program, const std::vector<std::string>& args,
                       const Path& workingFolder) override {
    std::vector<std::string> strings;
    strings.push_back(program.string());
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
      argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e)
      if (!ChoosesQtPlatform(*e)) envp.push_back(*e);
    envp.push_back(nullptr);
    const std::string folder = workingFolder.string();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return Failure(program, errno);
    const pid_t child = ::fork();
    if (child < 0) {
      const int err = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      return Failure(program, err);
    }
    if (child == 0) {
      // The middle child leads a new session and leaves at once, so the
      // program is nobody's child here and no terminal can reach it.
      ::close(fds[0]);
      if (::setsid() < 0) ReportAndExit(fds[1], errno);
      const pid_t grandchild = ::fork();
      if (grandchild < 0) ReportAndExit(fds[1], errno);
      if (grandchild == 0)
        StartInGrandchild(argv[0], argv.data(), envp.data(), folder.c_str(), fds[1]);
      ::_exit(0);
    }
    ::close(fds[1]);
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Where children are reaped elsewhere the wait finds nothing; the pipe
    // still tells.
    const bool middleFailed = waited == child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The pipe closes without a word when exec succeeds.
    int err = 0;
    ssize_t got;
    do {
      got = ::read(fds[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(fds[0]);
    if (got == static_cast<ssize_t>(sizeof err)) return Failure(program, err);
    if (got != 0 || middleFailed) return Failure(program, ECHILD);
    return Status::Ok();
  }

 private:
  static Status Failure(const Path& program, int err) {
    return Status::Error("cannot start " + program.string() + ": " + std::strerror(err));
  }

  UserFolders folders_;
};

}  // namespace

std::unique_ptr<Shell> NewXdgShell(UserFolders folders) {
  return std::make_unique<XdgShell>(std::move(folders));
}

}  // namespace platform
