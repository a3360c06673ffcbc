// Paths to and from the UTF-8 text the forms and the settings hold. On POSIX
// a path is its bytes; on Windows it is UTF-16, and the conversion is done
// here, never by the C library's idea of the current code page (which would
// garble Polish letters, or throw, on a machine set to another language).
#pragma once

#include <string>
#include <string_view>

#include "platform/Env.h"

namespace platform {

// The path named by UTF-8 text. On Windows a malformed sequence becomes
// U+FFFD, so the result names no file the text did not mean.
Path PathFromUtf8(std::string_view text);

// The path as UTF-8 text. On Windows an unpaired surrogate becomes U+FFFD.
std::string Utf8FromPath(const Path& path);

}  // namespace platform
