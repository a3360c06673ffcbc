// Runs code that must refuse a FIFO without waiting on it. Should the code
// wait in open after all, the guard becomes the FIFO's writer so that the
// open returns and the test can fail instead of hanging.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <utility>

#include "platform/Env.h"

namespace testenv {

// Runs fn on a thread and returns its result; *waited tells whether it was
// still running after five seconds. fifo must exist for as long as fn runs.
template <class Fn>
auto WithoutWaitingOn(const platform::Path& fifo, Fn fn, bool* waited) {
  auto running = std::async(std::launch::async, std::move(fn));
  *waited = running.wait_for(std::chrono::seconds(5)) != std::future_status::ready;
  if (*waited) {
    // Open and close as a writer until fn has got past its open.
    while (running.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
      const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    }
  }
  return running.get();
}

}  // namespace testenv
