#include "front/qt/QtDriver.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

#include "front/qt/EventHook.h"
#include "front/qt/FormBinder.h"
#include "front/qt/Pictures.h"
#include "front/qt/QtLook.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace front_qt {

QtDriver::QtDriver() {
  RegisterFontSubstitutes();
  QApplication::setWindowIcon(AppIcon());
  keys_ = std::make_unique<EventHook>([this](QObject* receiver, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
      // Qt announces the focus event before its focusChanged signal.
      activationFocus_ = static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason;
      return false;
    }
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
    return RouteKey(receiver, static_cast<QKeyEvent*>(e));
  });
  qApp->installEventFilter(keys_.get());
  QObject::connect(qApp, &QApplication::focusChanged, keys_.get(),
                   [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

QtDriver::~QtDriver() {
  if (qApp != nullptr) qApp->removeEventFilter(keys_.get());
  for (auto& [form, binder] : forms_)
    binder->DetachAll();
  forms_.clear();
}

QWidget* QtDriver::Bind(ui::Form& form) {
  auto it = forms_.find(&form);
  if (it == forms_.end()) {
    BindContext& ctx = *this;
    auto binder = std::make_unique<FormBinder>(form, ctx);
    it = forms_.emplace(&form, std::move(binder)).first;
  }
  return it->second->window();
}

QWidget* QtDriver::WidgetOf(const ui::Control& control) const {
  auto it = forms_.find(control.OwnerForm());
  return it == forms_.end() ? nullptr : it->second->WidgetOf(control);
}

void QtDriver::UnbindAll() {
  forms_.clear();
}

platform::Status QtDriver::RunModal(ui::Form& form) {
  Bind(form);
  auto done = [&form] { return form.ModalResult() != ui::kModalNone || !form.Visible(); };
  if (done()) return platform::Status::Ok();
  QEventLoop loop;
  int id = form.Subscribe([&](ui::Control&, const ui::Change& c) {
    if ((c.property == ui::Property::Modal || c.property == ui::Property::Visible) && done())
      loop.quit();
  });
  // A modal loop waits for the user even when long work showed it.
  const int outerDepth = pendingDepth_;
  pendingDepth_ = 0;
  ExecWithIdleClock(loop);
  pendingDepth_ = outerDepth;
  form.Unsubscribe(id);
  return platform::Status::Ok();
}

void QtDriver::ProcessPendingEvents() {
  ++pendingDepth_;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --pendingDepth_;
}

bool QtDriver::SetIdleHook(std::function<void()> hook) {
  idleHook_ = std::move(hook);
  return true;
}

void QtDriver::ExecWithIdleClock(QEventLoop& loop) {
  QTimer clock;
  clock.setInterval(15);
  QObject::connect(&clock, &QTimer::timeout, &loop, [this] {
    if (pendingDepth_ > 0 || !idleHook_) return;
    // A copy: the hook may replace itself while it runs.
    std::function<void()> hook = idleHook_;
    hook();
  });
  if (idleHook_) clock.start();
  loop.exec();
}

void QtDriver::Run(ui::Application& app) {
  app_ = &app;
  QApplication::setQuitOnLastWindowClosed(false);  // only Terminate ends the run
  AfterInput();
  if (!app.Terminated()) {
    QEventLoop loop;
    mainLoop_ = &loop;
    // Terminate is noticed after each input; the clock catches the rest.
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &loop, [this] { AfterInput(); });
    watch.start();
    ExecWithIdleClock(loop);
  }
  mainLoop_ = nullptr;
  app_ = nullptr;
}

void QtDriver::AfterInput() {
  if (app_ == nullptr) return;
  for (ui::Form* form : app_->Forms()) {
    if (forms_.find(form) == forms_.end()) Bind(*form);
  }
  if (app_->Terminated() && mainLoop_) mainLoop_->quit();
}

void QtDriver::TabOrderChanged(ui::Control& control) {
  auto it = forms_.find(control.OwnerForm());
  if (it != forms_.end()) it->second->ChainTabOrder();
}

FormBinder* QtDriver::BinderOfWindow(const QWidget* window) const {
  for (const auto& [form, binder] : forms_) {
    if (binder->window() == window) return binder.get();
  }
  return nullptr;
}

bool QtDriver::RouteKey(QObject* receiver, QKeyEvent* e) {
  if (e == passing_) return false;
  auto* widget = qobject_cast<QWidget*>(receiver);
  FormBinder* binder = widget != nullptr ? BinderOfWindow(widget->window()) : nullptr;
  if (binder == nullptr) return false;
  int key = ToUiKey(e->key());
  ui::Shift shift = ToUiShift(e->modifiers());
  QPointer<QWidget> target(widget);
  // A letter without a key code of its own (ą, ż, ...) still reaches the
  // form, as key 0, the way the ui layer types it.
  bool typed = !e->text().isEmpty() && e->text().at(0).isPrint();
  if ((key != ui::keys::None || typed) && !Mirroring()) {
    ui::Form& form = binder->form();
    if (e->type() == QEvent::KeyPress) {
      form.KeyDown(key, shift);
    } else {
      form.KeyUp(key, shift);
    }
    AfterInput();
  }
  // Dialog keys are the form's alone; the rest also do what they do in
  // their widget (typing, moving in lists, Tab).
  bool dialogKey = key == ui::keys::Enter || key == ui::keys::Escape || (shift & ui::kAlt) != 0;
  if (!dialogKey && target) {
    const QKeyEvent* outer = passing_;
    passing_ = e;
    QCoreApplication::sendEvent(target, e);
    passing_ = outer;
  }
  return true;
}

void QtDriver::FocusMoved(QWidget* now) {
  const bool activation = activationFocus_;
  activationFocus_ = false;
  if (Mirroring() || now == nullptr) return;
  ui::Control* control = Binder::ControlOf(now);
  if (control == nullptr || forms_.find(control->OwnerForm()) == forms_.end()) return;
  if (control->Focused()) return;
  if (activation) {
    // A window coming back to the front gets the focus the ui layer keeps
    // for it, not the first widget Qt finds: Enter must not reach a button
    // the user never chose (the exit button while the action button waits
    // disabled).
    ui::Control* kept = control->App() != nullptr ? control->App()->FocusedControl() : nullptr;
    QWidget* keptWidget = kept != nullptr ? WidgetOf(*kept) : nullptr;
    BindContext::Scope scope(*this);
    if (keptWidget != nullptr && keptWidget->window() == now->window()) {
      keptWidget->setFocus(Qt::OtherFocusReason);
    } else {
      now->clearFocus();
    }
    return;
  }
  bool taken = control->SetFocus();
  AfterInput();
  if (taken) return;
  // The ui layer refused: the focus goes back where the ui layer has it.
  if (ui::Application* app = control->App()) {
    if (ui::Control* focused = app->FocusedControl()) {
      if (QWidget* w = WidgetOf(*focused)) {
        BindContext::Scope scope(*this);
        w->setFocus(Qt::OtherFocusReason);
      }
    }
  }
}

}  // namespace front_qt
