// The Win32 driver of the ui layer: a top-level window per form, made of the
// native controls, and the message loops that run them. Forms are shown
// through binders (front/win32/Binder.h), made when a form is first needed:
// every form of the application when Run starts, and any other form when it
// is first shown modally or found by Run later.
//
// Loops: Run and every modal loop take the messages of the thread, route
// the keys, dispatch the rest, and call the idle hook every few milliseconds
// while they wait. A modal loop disables the windows of the other forms
// (the owner among them) while it runs and enables them again before the
// modal window goes, so that Windows hands the activation back to them.
//
// Keys: every key press and release in a window of a form goes to its form
// first (Form::KeyDown/KeyUp: key preview, the list editor, default and
// cancel buttons, Alt+letter, Tab); Enter, Esc, Tab and Alt combinations
// stop there, any other key then reaches its window as well (typing,
// arrows). Focus: where Windows moves the focus, the ui layer is told, and
// where the ui layer moves it, Windows follows.
//
// Forms must stay alive while they are bound and any loop runs; UnbindAll
// lets them go earlier. The driver may outlive its forms: its destructor
// never touches a control.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>

#include "front/win32/Binder.h"
#include "ui/Driver.h"

namespace front_win32 {

class FormBinder;

class Win32Driver : public ui::Driver, private BindContext {
 public:
  Win32Driver();
  ~Win32Driver() override;
  Win32Driver(const Win32Driver&) = delete;
  Win32Driver& operator=(const Win32Driver&) = delete;

  // ui::Driver
  platform::Status RunModal(ui::Form& form) override;
  void ProcessPendingEvents() override;
  void Run(ui::Application& app) override;
  bool SetIdleHook(std::function<void()> hook) override;

  // Binds a form now (when it is not yet) and returns its window.
  HWND Bind(ui::Form& form);
  // The window showing a control of a bound form; null when there is none.
  HWND WindowOf(const ui::Control& control) const;
  // The binder of a bound form, or null.
  FormBinder* BinderOf(const ui::Form& form) const;
  // Drops the binders of every form; the windows close, the forms stay.
  void UnbindAll();

  // Hands one message to the forms as the loops do: keys to the form first,
  // then, unless the form kept it, to the window. Tests post and deliver
  // input through it.
  void Deliver(MSG& msg);

 private:
  void AfterInput() override;
  // Runs messages until `done` answers true or the thread is told to quit.
  void Loop(const std::function<bool()>& done);
  // Whether the form kept the key (it then goes to no window).
  bool RouteKey(const MSG& msg);
  FormBinder* BinderOfWindow(HWND window) const;

  std::map<const ui::Form*, std::unique_ptr<FormBinder>> forms_;
  ui::Application* app_ = nullptr;  // while Run runs
  std::function<void()> idleHook_;
  int pendingDepth_ = 0;  // > 0 while ProcessPendingEvents runs
  bool quit_ = false;     // WM_QUIT seen
};

}  // namespace front_win32
