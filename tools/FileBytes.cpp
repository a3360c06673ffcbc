#include "tools/FileBytes.h"

namespace tools {

namespace {

// A name next to target that no file has yet: target + suffix, then with a
// number after the suffix.
platform::Result<platform::Path> FreeSibling(platform::Env& env, const platform::Path& target,
                                             const std::string& suffix) {
  for (int i = 0; i < 1000; ++i) {
    platform::Path candidate = target;
    candidate += suffix + (i == 0 ? std::string() : std::to_string(i));
    // A dangling symbolic link is no free name: creating there writes elsewhere.
    if (!env.FileExists(candidate) && !env.IsSpecial(candidate)) return candidate;
  }
  return platform::Status::Error("no free name for a temporary file next to " + target.string());
}

platform::Status WriteNewFile(platform::Env& env, const platform::Path& path,
                              std::string_view bytes) {
  auto created = env.Create(path);
  if (!created.ok()) return created.status();
  platform::File& file = *created.value();
  platform::Status written = file.Write(bytes.data(), bytes.size());
  platform::Status closed = file.Close();
  return written.ok() ? closed : written;
}

}  // namespace

platform::Result<std::string> ReadFileBytes(platform::Env& env, const platform::Path& path) {
  auto opened = env.OpenRead(path);
  if (!opened.ok()) return opened.status();
  platform::File& file = *opened.value();
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    const int64_t n = file.Read(buffer, sizeof buffer);
    if (n < 0)
      return platform::Status::Error("cannot read " + path.string(),
                                     static_cast<int64_t>(bytes.size()));
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  (void)file.Close();  // opened for reading only: nothing to lose
  return bytes;
}

platform::Status WriteFileReplacing(platform::Env& env, const platform::Path& target,
                                    std::string_view bytes) {
  // A device, a FIFO, a folder or a symbolic link at target is never replaced
  // by a plain file (as root that could take /dev/null away).
  if (env.IsSpecial(target))
    return platform::Status::Error("cannot replace " + target.string() + ": not a regular file");
  auto temporary = FreeSibling(env, target, ".part");
  if (!temporary.ok()) return temporary.status();
  const platform::Path& part = temporary.value();

  platform::Status status = WriteNewFile(env, part, bytes);
  if (!status.ok()) {
    (void)env.Delete(part);
    return platform::Status::Error("cannot write " + part.string() + ": " + status.message());
  }

  // Rename never replaces a file, so an existing target steps aside first.
  const bool replacing = env.FileExists(target);
  platform::Path old;
  if (replacing) {
    status = env.CopyMode(target, part);
    if (!status.ok()) {
      (void)env.Delete(part);
      return status;
    }
    auto aside = FreeSibling(env, target, ".old");
    if (!aside.ok()) {
      (void)env.Delete(part);
      return aside.status();
    }
    old = aside.value();
    status = env.Rename(target, old);
    if (!status.ok()) {
      (void)env.Delete(part);
      return platform::Status::Error("cannot move " + target.string() +
                                     " aside: " + status.message());
    }
  }

  status = env.Rename(part, target);
  if (!status.ok()) {
    (void)env.Delete(part);
    std::string message = "cannot put " + target.string() + " in place: " + status.message();
    if (replacing && !env.Rename(old, target).ok())
      message += "; its earlier content is kept as " + old.string();
    return platform::Status::Error(message);
  }
  if (replacing)
    (void)env.Delete(old);  // the new file is in place; a leftover old copy loses nothing
  return platform::Status::Ok();
}

}  // namespace tools
