// Plays a script (shell/ScriptFormat.h) through the windows as a user would:
// each time an event loop of the driver waits for input, the next step runs
// if its window is the active one (the innermost modally shown form, else
// the main window) and its control is showing and enabled. It acts only
// through the ui layer's input calls (clicks, keys, the close request), so
// handlers run exactly as they do for a user. A click that shows a form
// modally makes the following steps run inside that form's loop.
//
// A step that waits longer than the step wait (counted in idle time, not
// while the program works) fails, and so does one that cannot be done at
// all: the runner reports one line, closes the modal forms innermost first
// (each gets the cancel result, so nothing of the user's is replaced), asks
// the remaining windows to close and ends the application. A script that is
// used up while the program still waits for the user fails after a grace
// period, in which an installation that starts the installed program ends
// the installer by itself.
//
// The application, its driver and the forms must outlive the runner.
//
// Files: ScriptRunner.cpp (the idle moments, waiting and the way out after a
// failure), ScriptSteps.cpp (what each kind of step looks for and does).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shell/ScriptFormat.h"
#include "ui/Application.h"
#include "ui/Form.h"

struct ScriptTimings {
  std::chrono::milliseconds stepWait{5000};  // for a window, a control or an expectation
  std::chrono::milliseconds grace{3000};     // for the program to end once the script is used up
  std::chrono::milliseconds windDown{5000};  // for the windows to close after a failure
};

class ScriptRunner {
 public:
  // `report` takes the failure line ("script step 3: ..."), without an end of line.
  ScriptRunner(ui::Application& app, ui::Form& mainForm, std::vector<ScriptStep> steps,
               std::function<void(const std::string& line)> report, ScriptTimings timings = {});
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Hooks into the driver's event loops; false when the driver has none.
  bool Start();
  // After the application's loop has ended: steps left unplayed (the
  // program ended before their window came) fail the run as well.
  void Finish();
  bool Failed() const { return failed_; }
  // Steps done so far.
  size_t StepsDone() const { return next_; }
  // Every step has been played.
  bool UsedUp() const { return next_ == steps_.size(); }

  // Runs first at each idle moment, for what else watches the run.
  std::function<void()> OnIdle;

  // Runs when the windows still have not closed a while after a failure
  // (a close request that is refused again and again). By default it ends
  // the process with exit code 3.
  std::function<void()> OnStuck;

 private:
  using Clock = std::chrono::steady_clock;
  enum class Readiness { kReady, kWait, kImpossible };

  void Idle();
  ui::Form& Active() const;
  // Whether the step can run now; otherwise why not.
  Readiness Check(const ScriptStep& step, std::string& why) const;
  Readiness CheckExpect(const ScriptStep& step, ui::Form& form, std::string& why) const;
  // Does what the step says; false with the reason when the window did not take it.
  bool Act(const ScriptStep& step, ui::Form& form, std::string& why);
  void Fail(const std::string& line);
  // One move towards the end after a failure.
  void WindDown();

  ui::Application& app_;
  ui::Form& mainForm_;
  std::vector<ScriptStep> steps_;
  std::function<void(const std::string&)> report_;
  ScriptTimings timings_;
  bool started_ = false;
  size_t next_ = 0;
  // The modal depth at which each step now acting began, the innermost last:
  // a step runs inside another only in a form shown modally on top of it.
  std::vector<size_t> acting_;
  Clock::time_point lastTick_;
  Clock::duration waited_{};
  bool failed_ = false;
  bool windowsClosed_ = false;
};
