/*
 * Binds a ui::Form to a top-level window and builds a binder for every control on it. The
 * constructor creates the window, then walks the control tree depth-first. Each control's window
 * becomes a child of the nearest ancestor that has a window. The constructor then restacks the
 * windows and mirrors all state, children first. OwnMessage turns the close box into the form's
 * close request, paints the client ground, and restores the focus the ui layer keeps. Mirror
 * copies bounds, visibility, close box, icon and colours onto the window. children_ owns the child
 * binders in parent-before-child order.
 */
#include "front/win32/FormBinder.h"

#include "front/win32/WinLook.h"
#include "ui/Application.h"

namespace front_win32 {

namespace {

// Kinds drawn on their parent's surface: they lie beneath every sibling,
// as on the desktop the windows were designed for.
bool IsGraphic(ui::ControlKind k) {
  // Used only once every binder exists, to push these kinds' windows to the bottom of their
  // siblings.
  return k == ui::ControlKind::Label || k == ui::ControlKind::Shape || k == ui::ControlKind::Image;
}

// No WS_SYSMENU here: Style() adds it only when the form has a close box. WS_CLIPCHILDREN keeps
// the form's background fill off its child windows.
constexpr DWORD kBaseStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;

}  // namespace

FormBinder::FormBinder(ui::Form& form, BindContext& ctx)
    : Binder(form, CreateOwnWindow(nullptr, kBaseStyle), ctx), form_(form) {
  // Explicit stack of (control, parent window) pairs, with children pushed in reverse so they pop
  // in declaration order. For children A and B this binds A, then A's whole subtree, then B,
  // giving a preorder walk.
  std::vector<std::pair<ui::Control*, HWND>> todo;
  for (auto it = form.Children().rbegin(); it != form.Children().rend(); ++it)
    todo.emplace_back(*it, window());
  while (!todo.empty()) {
    auto [control, parent] = todo.back();
    todo.pop_back();
    // A null binder skips the control and its whole subtree, because its children are never
    // pushed.
    std::unique_ptr<Binder> b = MakeBinder(*control, parent, ctx);
    if (b == nullptr) continue;
    // A binder without a window passes its parent's window down, so its children attach to the
    // nearest windowed ancestor.
    HWND w = b->hwnd() != nullptr ? b->hwnd() : parent;
    // Controls declared later lie above those declared earlier.
    if (b->hwnd() != nullptr)
      SetWindowPos(b->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    for (auto it = control->Children().rbegin(); it != control->Children().rend(); ++it)
      todo.emplace_back(*it, w);
    children_.push_back(std::move(b));
  }
  // Walks in reverse creation order, so the graphic made first is sent to the bottom last and ends
  // lowest. Graphics keep their declaration order among themselves, all beneath their windowed
  // siblings.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (IsGraphic((*it)->control().Kind()) && (*it)->hwnd() != nullptr)
      SetWindowPos((*it)->hwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The form's own state is mirrored last, after every child binder's.
  for (auto& b : children_)
    b->MirrorAll();
  MirrorAll();
}

// children_ is destroyed after this body, so the child binders outlive the DestroyWindow that also
// destroys their windows.
FormBinder::~FormBinder() {
  // Windows report their own going (focus moves); none of that is input.
  BindContext::Scope scope(ctx_);
  if (hwnd() != nullptr) DestroyWindow(hwnd());
}

// Linear search by address. It returns null for controls of other forms and for bound controls
// that have no window.
HWND FormBinder::WindowOf(const ui::Control& control) const {
  if (&control == &form_) return window();
  for (const auto& b : children_) {
    if (&b->control() == &control) return b->hwnd();
  }
  return nullptr;
}

// Calls Detach on this binder and each child's; nothing is destroyed or removed from children_.
void FormBinder::DetachAll() {
  Detach();
  for (auto& b : children_)
    b->Detach();
}

// Mirror sizes the frame from this, so after a Look change the live window style has to agree with
// it.
DWORD FormBinder::Style() const {
  return kBaseStyle | (form_.HasCloseBox() ? WS_SYSMENU : 0);
}

bool FormBinder::OwnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  switch (msg) {
    case WM_CLOSE:
      // The window is not destroyed here; the form decides what closing means.
      Forward([this] { form_.Close(); });
      result = 0;
      return true;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(window(), &r);
      // Fills the whole client area with the form's ground; result 1 tells Windows the background
      // is erased.
      FillRect(reinterpret_cast<HDC>(wp), &r, BrushOf(GroundOf(form_)));
      result = 1;
      return true;
    }
    case WM_SETFOCUS: {
      // A window coming to the front gets the focus the ui layer keeps for
      // it, not whatever Windows would pick: Enter must not reach a button
      // the user never chose.
      ui::Application* app = form_.App();
      ui::Control* kept = app != nullptr ? app->FocusedControl() : nullptr;
      // The kept focus is used only if it belongs to this same form; otherwise Windows' own choice
      // stands.
      Binder* b = kept != nullptr && kept->OwnerForm() == &form_ ? OfControl(*kept) : nullptr;
      if (b != nullptr && b->hwnd() != nullptr) {
        // The Scope keeps the focus notices this SetFocus produces from being taken as input.
        BindContext::Scope scope(ctx_);
        SetFocus(b->hwnd());
      }
      result = 0;
      return true;
    }
    default:
      return false;
  }
}

void FormBinder::Mirror(const ui::Change& c) {
  HWND w = window();
  switch (c.property) {
    case ui::Property::Bounds: {
      const ui::Rect& r = form_.Bounds();
      // A zero or negative size leaves the window untouched. For example, a 400 x 300 form gets a
      // window wider by both borders and taller by caption and borders.
      if (r.width > 0 && r.height > 0) {
        // The size is the client area's, the place the whole window's.
        RECT outer{0, 0, r.width, r.height};
        AdjustWindowRectEx(&outer, Style(), FALSE, 0);
        SetWindowPos(w, nullptr, r.left, r.top, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case ui::Property::Visible:
      if (form_.Visible()) {
        ShowWindow(w, SW_SHOW);
        // Showing also brings the window to the foreground and paints it at once instead of
        // waiting for WM_PAINT.
        SetForegroundWindow(w);
        UpdateWindow(w);
      } else {
        ShowWindow(w, SW_HIDE);
      }
      break;
    case ui::Property::Look: {
      // The close box comes with the system menu.
      const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
      const LONG_PTR want =
          form_.HasCloseBox() ? style | WS_SYSMENU : style & ~LONG_PTR(WS_SYSMENU);
      // The frame is touched only on an actual change. SWP_FRAMECHANGED redraws the non-client
      // area, and Bounds is mirrored again so the size is recomputed from the new Style().
      if (want != style) {
        SetWindowLongPtrW(w, GWL_STYLE, want);
        SetWindowPos(w, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        Mirror(ui::Change{ui::Property::Bounds});
      }
      // The form's own icon id wins; otherwise the application's is used.
      std::string id =
          form_.IconId().empty() && form_.App() != nullptr ? form_.App()->IconId() : form_.IconId();
      HICON big = nullptr;
      HICON small = nullptr;
      // An empty id, or a failed load, leaves the icons null, and sending null clears them.
      if (!id.empty()) {
        std::wstring name = Wide(id);
        HINSTANCE self = GetModuleHandleW(nullptr);
        big = static_cast<HICON>(LoadImageW(self, name.c_str(), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXICON),
                                            GetSystemMetrics(SM_CYICON), 0));
        small = static_cast<HICON>(LoadImageW(self, name.c_str(), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON),
                                              GetSystemMetrics(SM_CYSMICON), 0));
      }
      SendMessageW(w, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
      SendMessageW(w, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
      break;
    }
    case ui::Property::Colours:
      // Erasing makes WM_ERASEBKGND fill again with the new ground colour.
      InvalidateRect(w, nullptr, TRUE);
      break;
    // Neither has anything to show on the form window itself.
    case ui::Property::Focus:
    case ui::Property::Font:
      break;
    default:
      Binder::Mirror(c);
  }
}

}  // namespace front_win32
