// Binders of the clickable kinds: push buttons, toolbars and their buttons.
// Captions keep "&" for the underlined letter; Alt+letter is the ui layer's
// to dispatch (its rules pick among buttons), so the driver gives it to the
// form and never to the window.
#include "front/win32/KindBinders.h"
#include "front/win32/WinLook.h"

namespace front_win32 {

namespace {

class ButtonBinder : public Binder {
 public:
  ButtonBinder(ui::Button& b, HWND parent, BindContext& ctx)
      : Binder(b, CreateNative(L"BUTTON", parent, BS_PUSHBUTTON | WS_TABSTOP), ctx), button_(b) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
      Forward([this] { button_.Click(); });
      result = 0;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool TakesFocus() const override { return true; }
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Look) {
      SendMessageW(hwnd(), BM_SETSTYLE, button_.IsDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
    } else {
      Binder::Mirror(c);
    }
  }

 private:
  ui::Button& button_;
};

// The bar is a plain window of ours holding its buttons; the ui layer
// places them.
class ToolBarBinder : public Binder {
 public:
  ToolBarBinder(ui::ToolBar& bar, HWND parent, BindContext& ctx)
      : Binder(bar, CreateOwnWindow(parent, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), ctx) {}

 protected:
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, BrushOf(GroundOf(control())));
  }
};

// Tool buttons never take the focus: their handlers ask which control the
// user was in. The window is a flat push button that refuses the focus on
// a click.
class ToolButtonBinder : public Binder {
 public:
  ToolButtonBinder(ui::ToolButton& b, HWND parent, BindContext& ctx)
      : Binder(b, CreateNative(L"BUTTON", parent, BS_PUSHBUTTON | BS_FLAT | BS_MULTILINE), ctx),
        button_(b) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED) {
      Forward([this] { button_.Click(); });
      result = 0;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool OwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
      // The button's own click handling would take the focus: press it by
      // hand and let the release click it.
      SendMessageW(hwnd(), BM_SETSTATE, TRUE, 0);
      SetCapture(hwnd());
      result = 0;
      return true;
    }
    if (msg == WM_LBUTTONUP && GetCapture() == hwnd()) {
      ReleaseCapture();
      SendMessageW(hwnd(), BM_SETSTATE, FALSE, 0);
      POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
      RECT r;
      GetClientRect(hwnd(), &r);
      if (PtInRect(&r, p)) Forward([this] { button_.Click(); });
      result = 0;
      return true;
    }
    (void)wp;
    return false;
  }

 private:
  ui::ToolButton& button_;
};

}  // namespace

std::unique_ptr<Binder> BindButton(ui::Button& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ButtonBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindToolBar(ui::ToolBar& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ToolBarBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindToolButton(ui::ToolButton& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ToolButtonBinder>(c, parent, ctx);
}

}  // namespace front_win32
