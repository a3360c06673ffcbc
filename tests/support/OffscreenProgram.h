// Starts a Qt program of ours as a separate process, without a display and
// with its output thrown away, for tests that need it running beside them.
#pragma once

#include <sys/types.h>

#include <string>

namespace testenv {

// The process id, or 0 when the program could not be started. The caller
// ends and reaps the process.
pid_t SpawnOffscreen(const std::string& program);

}  // namespace testenv
