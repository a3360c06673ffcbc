// The runner's flow: each idle moment of the driver's loops plays or waits for the
// next step, gives a used-up script its grace period, and winds the windows
// down after a failure.
#include "shell/ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A longer pause between two idle moments means the program was working;
// it does not count as waiting.
constexpr std::chrono::milliseconds kMaxTickGap{100};

}  // namespace

ScriptRunner::ScriptRunner(ui::Application& app, ui::Form& mainForm, std::vector<ScriptStep> steps,
                           std::function<void(const std::string&)> report, ScriptTimings timings)
    : app_(app),
      mainForm_(mainForm),
      steps_(std::move(steps)),
      report_(std::move(report)),
      timings_(timings) {
  OnStuck = [] {
    std::fflush(stderr);
    std::_Exit(3);
  };
}

ScriptRunner::~ScriptRunner() {
  if (started_) app_.driver().SetIdleHook(nullptr);
}

bool ScriptRunner::Start() {
  lastTick_ = Clock::now();
  started_ = app_.driver().SetIdleHook([this] { Idle(); });
  return started_;
}

ui::Form& ScriptRunner::Active() const {
  ui::Form* top = app_.TopModalForm();
  return top != nullptr ? *top : mainForm_;
}

void ScriptRunner::Idle() {
  if (OnIdle && !failed_) OnIdle();
  const Clock::time_point now = Clock::now();
  const Clock::duration gap = std::min<Clock::duration>(now - lastTick_, kMaxTickGap);
  lastTick_ = now;
  if (failed_) {
    waited_ += gap;
    if (waited_ > timings_.windDown && OnStuck) OnStuck();
    WindDown();
    return;
  }
  if (app_.Terminated()) return;
  if (!acting_.empty() && app_.ModalStack().size() <= acting_.back()) return;

  if (next_ == steps_.size()) {
    waited_ += gap;
    if (waited_ < timings_.grace) return;
    Fail("script used up " +
         (steps_.empty() ? std::string("(it has no steps)")
                         : "after step " + std::to_string(steps_.size())) +
         ": " + Active().Name() + " still waits for the user");
    return;
  }

  const ScriptStep& step = steps_[next_];
  const std::string number = "script step " + std::to_string(next_ + 1) + ": ";
  std::string why;
  switch (Check(step, why)) {
    case Readiness::kImpossible:
      Fail(number + why);
      return;
    case Readiness::kWait:
      waited_ += gap;
      if (waited_ >= timings_.stepWait) Fail(number + why);
      return;
    case Readiness::kReady:
      break;
  }
  waited_ = {};
  ++next_;
  if (step.action == ScriptAction::kExpect) return;  // it held
  acting_.push_back(app_.ModalStack().size());
  const bool taken = Act(step, Active(), why);
  acting_.pop_back();
  if (!taken) Fail(number + why);
}

void ScriptRunner::Finish() {
  if (failed_ || next_ == steps_.size()) return;
  failed_ = true;
  if (report_)
    report_("script step " + std::to_string(next_ + 1) +
            ": not played; the program ended before it");
}

void ScriptRunner::Fail(const std::string& line) {
  if (failed_) return;
  failed_ = true;
  waited_ = {};
  if (report_) report_(line);
  WindDown();
}

void ScriptRunner::WindDown() {
  // The innermost modal form first, one per idle moment: its cancel result
  // lets the code that showed it go its way before the next one closes.
  std::vector<ui::Form*> modal = app_.ModalStack();
  if (!modal.empty()) {
    if (modal.back()->ModalResult() == ui::kModalNone) modal.back()->Close();
    return;
  }
  if (!windowsClosed_) {
    windowsClosed_ = true;
    for (ui::Form* form : app_.Forms()) {
      if (form->Visible()) form->Close();
    }
  }
  app_.Terminate();
}
