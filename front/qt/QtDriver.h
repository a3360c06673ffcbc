// The Qt driver of the ui layer: the windows of Qt 6 Widgets for the forms,
// their event loop, nested modal loops, timers and pending events. Forms are
// shown through binders (front/qt/Binder.h), one per control, made when a
// form is first needed: every form of the application when Run starts, and
// any other form when it is first shown modally or found by Run later.
//
// Keys: every key press and release in a window of the program goes to its
// form first (Form::KeyDown/KeyUp: key preview, the list editor, default and
// cancel buttons, Alt+letter); Enter, Esc and Alt combinations stop there,
// any other key then reaches its widget as well (typing, arrows, Tab).
// Focus: where Qt moves the focus, the ui layer is told, and where the ui
// layer moves it, Qt follows.
// Idle hook: each event loop (the main one and every modal one) has its own
// clock that calls the hook, because a Qt timer never fires again inside its
// own handler: a modal loop opened from the hook needs a clock of its own.
//
// A QApplication must exist for as long as the driver does. Forms must stay
// alive while they are bound and any event loop runs; UnbindAll lets forms
// go earlier. The driver may outlive its forms: its destructor never touches
// a control.
#pragma once

#include <QPointer>
#include <functional>
#include <map>
#include <memory>

#include "front/qt/Binder.h"
#include "ui/Driver.h"

class QEventLoop;
class QKeyEvent;

namespace front_qt {

class EventHook;
class FormBinder;

class QtDriver : public ui::Driver, private BindContext {
 public:
  QtDriver();
  ~QtDriver() override;
  QtDriver(const QtDriver&) = delete;
  QtDriver& operator=(const QtDriver&) = delete;

  // ui::Driver
  platform::Status RunModal(ui::Form& form) override;
  void ProcessPendingEvents() override;
  void Run(ui::Application& app) override;
  bool SetIdleHook(std::function<void()> hook) override;

  // Binds a form now (when it is not yet) and returns its window.
  QWidget* Bind(ui::Form& form);
  // The widget showing a control of a bound form; null when there is none.
  QWidget* WidgetOf(const ui::Control& control) const;
  // Drops the binders of every form; the windows close, the forms stay.
  void UnbindAll();

 private:
  void AfterInput() override;
  void TabOrderChanged(ui::Control& control) override;
  bool RouteKey(QObject* receiver, QKeyEvent* event);
  void FocusMoved(QWidget* now);
  FormBinder* BinderOfWindow(const QWidget* window) const;
  // Runs `loop` with the idle hook's clock going while it runs.
  void ExecWithIdleClock(QEventLoop& loop);

  std::map<const ui::Form*, std::unique_ptr<FormBinder>> forms_;
  std::unique_ptr<EventHook> keys_;
  const QKeyEvent* passing_ = nullptr;  // a key delivered to its widget on purpose
  ui::Application* app_ = nullptr;      // while Run runs
  QPointer<QEventLoop> mainLoop_;
  std::function<void()> idleHook_;
  int pendingDepth_ = 0;
  bool activationFocus_ = false;  // the focus now arriving comes with a window's activation  // > 0
                                  // while ProcessPendingEvents runs (outside modal loops)
};

}  // namespace front_qt
