// The seam between the ui layer and a real (or scripted) event loop. The
// application holds one Driver by reference; the Qt driver runs nested
// event loops, the Win32 driver message loops, and HeadlessDriver a script.
#pragma once

#include <functional>

#include "platform/Status.h"

namespace ui {

class Application;
class Form;

class Driver {
 public:
  virtual ~Driver() = default;

  // Runs the events of a modally shown form until its modal result is not 0
  // or it was hidden. Other forms take no input meanwhile. An error means the
  // loop could not go on; Form::ShowModal then answers 2 (cancel).
  virtual platform::Status RunModal(Form& form) = 0;

  // Lets pending input and timers run, then returns (long work calls this).
  virtual void ProcessPendingEvents() = 0;

  // Runs the main event loop until Application::Terminate.
  virtual void Run(Application& app) = 0;

  // A function to call again and again, every few milliseconds, while an
  // event loop (the main one or a modal one) waits for input; never while
  // ProcessPendingEvents lets events through for long work. The hook may
  // show a form modally: the modal loop then calls it in turn. An empty
  // function removes it. Returns false when this driver has no such loop
  // (the headless one), and then never calls it.
  virtual bool SetIdleHook(std::function<void()> hook) {
    (void)hook;
    return false;
  }
};

}  // namespace ui
