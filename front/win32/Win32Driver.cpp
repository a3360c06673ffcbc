#include "front/win32/Win32Driver.h"

#include <commctrl.h>

#include <vector>

#include "front/win32/FormBinder.h"
#include "front/win32/WinLook.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace front_win32 {

namespace {

// How often the idle hook runs while a loop waits.
constexpr DWORD kIdleMs = 15;

bool IsKeyMessage(UINT m) {
  return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP ||
         m == WM_CHAR || m == WM_SYSCHAR;
}

}  // namespace

Win32Driver::Win32Driver() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS |
                                           ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                           ICC_BAR_CLASSES | ICC_USEREX_CLASSES};
  InitCommonControlsEx(&icc);
}

Win32Driver::~Win32Driver() {
  for (auto& [form, binder] : forms_)
    binder->DetachAll();
  forms_.clear();
}

HWND Win32Driver::Bind(ui::Form& form) {
  auto it = forms_.find(&form);
  if (it == forms_.end()) {
    BindContext& ctx = *this;
    auto binder = std::make_unique<FormBinder>(form, ctx);
    it = forms_.emplace(&form, std::move(binder)).first;
  }
  return it->second->window();
}

HWND Win32Driver::WindowOf(const ui::Control& control) const {
  auto it = forms_.find(control.OwnerForm());
  return it == forms_.end() ? nullptr : it->second->WindowOf(control);
}

FormBinder* Win32Driver::BinderOf(const ui::Form& form) const {
  auto it = forms_.find(&form);
  return it == forms_.end() ? nullptr : it->second.get();
}

void Win32Driver::UnbindAll() {
  forms_.clear();
}

FormBinder* Win32Driver::BinderOfWindow(HWND window) const {
  for (const auto& [form, binder] : forms_) {
    if (binder->window() == window) return binder.get();
  }
  return nullptr;
}

platform::Status Win32Driver::RunModal(ui::Form& form) {
  HWND window = Bind(form);
  auto done = [&form] { return form.ModalResult() != ui::kModalNone || !form.Visible(); };
  if (done()) return platform::Status::Ok();
  // The other windows take no input meanwhile; the active one owns the
  // modal window, which then stays above it.
  HWND owner = GetActiveWindow();
  if (owner == window || BinderOfWindow(owner) == nullptr) owner = nullptr;
  std::vector<HWND> disabled;
  for (auto& [f, binder] : forms_) {
    HWND w = binder->window();
    if (w != window && IsWindowEnabled(w)) {
      EnableWindow(w, FALSE);
      disabled.push_back(w);
    }
  }
  if (owner != nullptr) SetWindowLongPtrW(window, GWLP_HWNDPARENT, LONG_PTR(owner));
  if (IsWindowVisible(window)) SetForegroundWindow(window);
  // A modal loop waits for the user even when long work showed it.
  const int outerDepth = pendingDepth_;
  pendingDepth_ = 0;
  Loop(done);
  pendingDepth_ = outerDepth;
  for (HWND w : disabled) {
    if (IsWindow(w)) EnableWindow(w, TRUE);
  }
  if (owner != nullptr && IsWindow(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  return platform::Status::Ok();
}

void Win32Driver::ProcessPendingEvents() {
  ++pendingDepth_;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit_ = true;
      break;
    }
    Deliver(msg);
  }
  --pendingDepth_;
}

bool Win32Driver::SetIdleHook(std::function<void()> hook) {
  idleHook_ = std::move(hook);
  return true;
}

void Win32Driver::Loop(const std::function<bool()>& done) {
  while (!done() && !quit_) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit_ = true;
        return;
      }
      Deliver(msg);
      if (done()) return;
    }
    if (idleHook_ && pendingDepth_ == 0) {
      // A copy: the hook may replace itself while it runs.
      std::function<void()> hook = idleHook_;
      hook();
      if (done()) return;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, idleHook_ ? kIdleMs : 50, QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void Win32Driver::Run(ui::Application& app) {
  app_ = &app;
  AfterInput();
  Loop([&app, this] {
    AfterInput();
    return app.Terminated();
  });
  app_ = nullptr;
}

void Win32Driver::AfterInput() {
  if (app_ == nullptr) return;
  for (ui::Form* form : app_->Forms()) {
    if (forms_.find(form) == forms_.end()) Bind(*form);
  }
}

void Win32Driver::Deliver(MSG& msg) {
  if (IsKeyMessage(msg.message) && RouteKey(msg)) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

bool Win32Driver::RouteKey(const MSG& msg) {
  FormBinder* binder = BinderOfWindow(GetAncestor(msg.hwnd, GA_ROOT));
  if (binder == nullptr) return false;
  // Characters: Alt+letter, Enter, Esc and Tab were the form's as keys, and
  // would only beep or type into the window.
  if (msg.message == WM_SYSCHAR) return true;
  if (msg.message == WM_CHAR) return msg.wParam == L'\r' || msg.wParam == 27 || msg.wParam == L'\t';
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool system = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP;
  if (IsModifierKey(msg.wParam)) return system;
  int key = ToUiKey(msg.wParam);
  ui::Shift shift = CurrentShift();
  // The context bit says Alt was held (F10 comes as a system key without it).
  if (system && (msg.lParam & (LPARAM(1) << 29)) != 0) shift = shift | ui::kAlt;
  if (!Mirroring()) {
    ui::Form& form = binder->form();
    if (down) {
      form.KeyDown(key, shift);
    } else {
      form.KeyUp(key, shift);
    }
    AfterInput();
  }
  // Dialog keys are the form's alone; the rest also do what they do in
  // their window (typing, moving in lists). F2 is the list editor's key,
  // and the ui list opens its editor itself: the native list must not
  // start (and so end) one of its own.
  return key == ui::keys::Enter || key == ui::keys::Escape || key == ui::keys::Tab ||
         key == ui::keys::F2 || (shift & ui::kAlt) != 0 || system;
}

}  // namespace front_win32
