// The Driver of an unattended run: no window is ever shown and nobody gives
// input. Its event loops (the main one and each modal one) are idle moments
// every few milliseconds: the timers of every form fire, then the idle hook
// runs, which is where the program (or a script) answers and ends the run.
// A modal showing with no idle hook to answer it ends at once with the
// cancel result, the safe answer: nothing is decided for the user.
#pragma once

#include <chrono>
#include <functional>

#include "ui/Driver.h"

namespace ui {

class SilentDriver : public Driver {
 public:
  explicit SilentDriver(std::chrono::milliseconds moment = std::chrono::milliseconds(10))
      : moment_(moment) {}

  platform::Status RunModal(Form& form) override;
  // Long work lets nothing through: there is no input to let through.
  void ProcessPendingEvents() override {}
  void Run(Application& app) override;
  bool SetIdleHook(std::function<void()> hook) override;

 private:
  // One idle moment: the timers, the hook, then a pause.
  void Moment(Application& app);

  std::chrono::milliseconds moment_;
  std::function<void()> hook_;
};

}  // namespace ui
