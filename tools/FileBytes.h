// Whole-file reading and all-or-nothing writing through platform::Env, for
// the zuvo-data commands.
#pragma once

#include <string>
#include <string_view>

#include "platform/Env.h"
#include "platform/Status.h"

namespace tools {

platform::Result<std::string> ReadFileBytes(platform::Env& env, const platform::Path& path);

// Puts bytes at target so that target holds either its old content or all of
// bytes, never a part. The bytes go to a temporary file next to target first;
// an existing target is moved aside, the temporary renamed into its place, and
// only then the old file deleted. The new file takes the mode of the one it
// replaces. Anything at target that is not a regular file is refused. On
// failure nothing new is left behind and an existing target is back in place.
platform::Status WriteFileReplacing(platform::Env& env, const platform::Path& target,
                                    std::string_view bytes);

}  // namespace tools
