// A binder ties one ui control to one native window: it mirrors every change
// the control reports into the window while the context is mirroring, so
// that whatever the window reports meanwhile is not taken as input, and it
// hands what the user does with the window to the control as ui input.
// Binders have no behaviour of their own; there is one binder class per
// control kind (never per form), and MakeBinder picks it.
//
// Every bound window runs through one window procedure (Binder::Procedure):
// the window's own messages go to its binder first, and the notices a
// container receives about a child (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*)
// go to the child's binder. Native controls keep their own procedure behind
// it (subclassing); our own window classes have DefWindowProcW behind it.
//
// Lifetime: the control must outlive its binder, or the binder must be
// detached first (Detach). The form's binder destroys the form's window,
// and with it every child window.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/Control.h"

namespace front_win32 {

// What binders share with the driver that made them.
class BindContext {
 public:
  // True while a binder mirrors a change made by code.
  bool Mirroring() const { return mirroring_ > 0; }
  // Called after user input or a timer tick was handed to the ui layer.
  virtual void AfterInput() = 0;

  class Scope {
   public:
    explicit Scope(BindContext& ctx) : ctx_(ctx) { ++ctx_.mirroring_; }
    ~Scope() { --ctx_.mirroring_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    BindContext& ctx_;
  };

 protected:
  ~BindContext() = default;

 private:
  int mirroring_ = 0;
};

class Binder {
 public:
  // `hwnd` may be null for a control that shows nothing (a timer). A window
  // of a native class is subclassed; one of our classes (made by
  // CreateOwnWindow) is already ours.
  Binder(ui::Control& control, HWND hwnd, BindContext& ctx);
  virtual ~Binder();
  Binder(const Binder&) = delete;
  Binder& operator=(const Binder&) = delete;

  ui::Control& control() const { return control_; }
  HWND hwnd() const { return hwnd_; }

  // Mirrors the whole state of the control, once every window exists.
  void MirrorAll();
  // Forgets the control without touching it (it is being destroyed).
  void Detach() { attached_ = false; }
  bool Attached() const { return attached_; }

  // The binder of a window, or null.
  static Binder* Of(HWND hwnd);
  // The binder showing a control, or null.
  static Binder* OfControl(const ui::Control& control);
  // The window class of our own windows, registered once.
  static const wchar_t* OwnClass();

  // A notice the parent window received about this control's window.
  // Returns true when handled, with the result in `result`.
  virtual bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

 protected:
  // Mirrors one change made by code, with the context mirroring. This base
  // handles bounds, visibility, enabled state, hint, colours, font and focus.
  virtual void Mirror(const ui::Change& change);
  // A message of the control's own window, before the window's procedure.
  // Returns true when handled.
  virtual bool OwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // Whether the kind's window takes the keyboard focus.
  virtual bool TakesFocus() const { return false; }
  // Paints our own windows (never called for native ones).
  virtual void Paint(HDC dc, const RECT& client) {
    (void)dc;
    (void)client;
  }
  // The window's procedure behind ours.
  LRESULT CallNext(UINT msg, WPARAM wp, LPARAM lp);

  // Hands user input to the ui layer, unless it is an echo of mirroring.
  template <typename F>
  void Forward(F&& input) {
    if (ctx_.Mirroring() || !attached_) return;
    input();
    ctx_.AfterInput();
  }
  // Repaints now: long work does not return to the message loop between
  // its steps.
  void RepaintNow();
  // Shows the control's hint over its place (or none when it has none).
  void MirrorHint();

  BindContext& ctx_;

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void Notice(const ui::Change& change);
  void FocusArrived();

  ui::Control& control_;
  HWND hwnd_;
  WNDPROC next_ = nullptr;
  int subscription_ = 0;
  bool attached_ = true;
};

// A window of our own class, child of `parent` (or top-level when null).
HWND CreateOwnWindow(HWND parent, DWORD style, DWORD exStyle = 0);
// A child window of a native class.
HWND CreateNative(const wchar_t* className, HWND parent, DWORD style, DWORD exStyle = 0);

// The binder of a control of any kind but a form, its window a child of
// `parent`; null for a kind this front-end does not show.
std::unique_ptr<Binder> MakeBinder(ui::Control& control, HWND parent, BindContext& ctx);

}  // namespace front_win32
