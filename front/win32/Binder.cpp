/*
 * Implements the machinery every binder shares. A process-wide map from ui control to binder, and
 * a window property from window to binder, let messages and focus move between the two sides. The
 * constructor registers the binder in both, subclasses native windows (windows of the own class
 * keep DefWindowProcW behind Procedure) and subscribes to the control's changes; the destructor
 * undoes each step. Procedure gives each message to the window's binder, which takes its own
 * messages, passes child notices to the child's binder, paints own windows and otherwise calls the
 * procedure behind it. MakeBinder picks the binder class by control kind.
 */
#include "front/win32/Binder.h"

#include <commctrl.h>

#include <map>

#include "front/win32/KindBinders.h"
#include "front/win32/WinLook.h"
#include "ui/Application.h"

namespace front_win32 {

namespace {

// Window property holding the binder pointer, read by Of and removed by the destructor or at
// WM_NCDESTROY.
constexpr const wchar_t* kBinderProperty = L"ZuvoBinder";

// A function-local static exists on first use, whatever the order of static initialization; it is
// keyed by control, so each control has at most one entry.
std::map<const ui::Control*, Binder*>& Bound() {
  static std::map<const ui::Control*, Binder*> bound;
  return bound;
}

}  // namespace

Binder::Binder(ui::Control& control, HWND hwnd, BindContext& ctx)
    : ctx_(ctx), control_(control), hwnd_(hwnd) {
  // Overwrites any earlier entry for the same control; the destructor erases the entry only while
  // it still points at this binder.
  Bound()[&control] = this;
  if (hwnd_ != nullptr) {
    SetPropW(hwnd_, kBinderProperty, this);
    // The class name is read into 64 characters, enough for "ZuvoWindow" to compare equal.
    wchar_t cls[64] = {};
    GetClassNameW(hwnd_, cls, 64);
    // A window of the own class already runs Procedure through its class, so DefWindowProcW stands
    // behind it; a native window is subclassed and its old procedure kept in next_.
    if (wcscmp(cls, OwnClass()) == 0) {
      next_ = DefWindowProcW;
    } else {
      next_ = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
    }
  }
  // The lambda captures this, so the subscription must end before the binder dies; the destructor
  // ends it only while attached.
  subscription_ = control.Subscribe([this](ui::Control&, const ui::Change& c) { Notice(c); });
}

Binder::~Binder() {
  auto it = Bound().find(&control_);
  // A newer binder of the same control may have taken the entry over; that entry is left in place.
  if (it != Bound().end() && it->second == this) Bound().erase(it);
  // A detached control may already be destroyed, so it is not touched at all.
  if (attached_) control_.Unsubscribe(subscription_);
  // After WM_NCDESTROY hwnd_ is null and this is skipped; otherwise only a window that still
  // exists gets its property removed and its old procedure put back.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    RemovePropW(hwnd_, kBinderProperty);
    if (next_ != DefWindowProcW)
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
  }
}

// A null window gives null without asking Windows.
Binder* Binder::Of(HWND hwnd) {
  return hwnd != nullptr ? static_cast<Binder*>(GetPropW(hwnd, kBinderProperty)) : nullptr;
}

Binder* Binder::OfControl(const ui::Control& control) {
  auto it = Bound().find(&control);
  return it == Bound().end() ? nullptr : it->second;
}

// The lambda runs once, registering the class before the first window of it is made by
// CreateOwnWindow.
const wchar_t* Binder::OwnClass() {
  static const wchar_t* name = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Binder::Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"ZuvoWindow";
    RegisterClassExW(&wc);
    return L"ZuvoWindow";
  }();
  return name;
}

// Made with zero position and size; the Bounds mirror places it later.
HWND CreateOwnWindow(HWND parent, DWORD style, DWORD exStyle) {
  return CreateWindowExW(exStyle, Binder::OwnClass(), L"", style, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// WS_CHILD and WS_CLIPSIBLINGS are always added, so `parent` must be a window.
HWND CreateNative(const wchar_t* className, HWND parent, DWORD style, DWORD exStyle) {
  return CreateWindowExW(exStyle, className, L"", style | WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                         parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK Binder::Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Binder* b = Of(hwnd);
  // A window without a binder, or whose binder no longer names it, gets default handling.
  if (b == nullptr || b->hwnd_ != hwnd) return DefWindowProcW(hwnd, msg, wp, lp);
  return b->Handle(msg, wp, lp);
}

LRESULT Binder::CallNext(UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(next_, hwnd_, msg, wp, lp);
}

LRESULT Binder::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  // A detached binder's control may be gone: the window goes on alone.
  if (!attached_ && msg != WM_NCDESTROY) return CallNext(msg, wp, lp);
  // A subclass sees its own window's messages first, and only while attached, since a detached
  // control may be gone.
  if (attached_ && OwnMessage(msg, wp, lp, result)) return result;
  // For notices about a child, the child window comes from lParam, from NMHDR or from
  // DRAWITEMSTRUCT.
  HWND child = nullptr;
  switch (msg) {
    case WM_COMMAND:
      child = reinterpret_cast<HWND>(lp);
      break;
    case WM_NOTIFY:
      child = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
      child = reinterpret_cast<HWND>(lp);
      break;
    case WM_DRAWITEM:
      child = reinterpret_cast<DRAWITEMSTRUCT*>(lp)->hwndItem;
      break;
    // The native procedure runs first; only then is the ui layer told about the focus.
    case WM_SETFOCUS: {
      LRESULT r = CallNext(msg, wp, lp);
      FocusArrived();
      return r;
    }
    // The last message a window gets: after the native procedure runs, the property and old
    // procedure are restored and hwnd_ is cleared, so Mirror, RepaintNow and the destructor leave
    // the dead handle alone.
    case WM_NCDESTROY: {
      HWND h = hwnd_;
      LRESULT r = CallNext(msg, wp, lp);
      RemovePropW(h, kBinderProperty);
      if (next_ != DefWindowProcW)
        SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_));
      hwnd_ = nullptr;
      return r;
    }
    default:
      break;
  }
  // A notice about the window itself is not sent back to it; a detached child, or one that
  // declines, falls through to the parent's own handling.
  if (child != nullptr && child != hwnd_) {
    if (Binder* c = Of(child);
        c != nullptr && c->attached_ && c->ParentMessage(msg, wp, lp, result))
      return result;
  }
  // Only windows of the own class paint through Paint; native windows keep their own painting.
  if (next_ == DefWindowProcW) {
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      RECT client;
      GetClientRect(hwnd_, &client);
      Paint(dc, client);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    if (msg == WM_PRINTCLIENT) {
      RECT client;
      GetClientRect(hwnd_, &client);
      // WM_PRINTCLIENT draws into the device context passed in wParam instead of the window's own.
      Paint(reinterpret_cast<HDC>(wp), client);
      return 0;
    }
    if (msg == WM_ERASEBKGND) return 1;  // Paint draws the whole window
  }
  return CallNext(msg, wp, lp);
}

bool Binder::OwnMessage(UINT, WPARAM, LPARAM, LRESULT&) {
  return false;
}

// Handles the colours of edit, static and list box children only; WM_CTLCOLORBTN reaches this base
// but falls through. The brush returned is for the same colour set as the text background, so both
// grounds match.
bool Binder::ParentMessage(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLORLISTBOX) {
    HDC dc = reinterpret_cast<HDC>(wp);
    COLORREF ground = ToColorRef(control_.Background(), GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, ToColorRef(control_.Foreground(), GetSysColor(COLOR_WINDOWTEXT)));
    SetBkColor(dc, ground);
    result = reinterpret_cast<LRESULT>(BrushOf(ground));
    return true;
  }
  return false;
}

void Binder::FocusArrived() {
  // Focus that came from mirroring, reached a detached binder or a kind that takes no focus, or
  // that the ui layer already has, is not offered to the ui layer.
  if (ctx_.Mirroring() || !attached_ || !TakesFocus()) return;
  if (control_.Focused()) return;
  bool taken = control_.SetFocus();
  ctx_.AfterInput();
  if (taken) return;
  // The ui layer refused: the focus goes back where the ui layer has it.
  ui::Application* app = control_.App();
  ui::Control* focused = app != nullptr ? app->FocusedControl() : nullptr;
  Binder* b = focused != nullptr ? OfControl(*focused) : nullptr;
  // The refocus runs in a mirroring scope, so the WM_SETFOCUS it causes on that window is not
  // offered back to the ui layer.
  if (b != nullptr && b->hwnd_ != nullptr) {
    BindContext::Scope scope(ctx_);
    SetFocus(b->hwnd_);
  }
}

// Called through the subscription for each change; the scope makes what the window reports
// meanwhile count as an echo, not input.
void Binder::Notice(const ui::Change& change) {
  if (!attached_) return;
  BindContext::Scope scope(ctx_);
  Mirror(change);
}

void Binder::MirrorAll() {
  using P = ui::Property;
  // Looks before content, content before selection, visibility last.
  static constexpr P kAll[] = {P::Font,      P::Colours,    P::Look,    P::Columns, P::Content,
                               P::RowsReset, P::Nodes,      P::Caption, P::Hint,    P::Value,
                               P::Selection, P::FocusedRow, P::Editor,  P::Enabled, P::Bounds,
                               P::Modal,     P::Visible,    P::Focus};
  // Goes through Notice, so a detached binder mirrors nothing and each step runs in a mirroring
  // scope.
  for (P p : kAll)
    Notice(ui::Change{p, -1});
}

// UpdateWindow paints at once instead of waiting for the message loop; a hidden window is only
// invalidated.
void Binder::RepaintNow() {
  if (hwnd_ == nullptr) return;
  InvalidateRect(hwnd_, nullptr, TRUE);
  if (IsWindowVisible(hwnd_)) UpdateWindow(hwnd_);
}

// The tooltip window of a top-level window, made when first needed.
HWND TipsOf(HWND root) {
  constexpr const wchar_t* kTips = L"ZuvoTips";
  // The tooltip window is a property of the top-level window, so every binder under one root
  // shares it.
  auto tips = static_cast<HWND>(GetPropW(root, kTips));
  if (tips == nullptr) {
    tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    // Hints wider than 400 pixels wrap into several lines.
    SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, 400);
    SetPropW(root, kTips, tips);
  }
  return tips;
}

void Binder::MirrorHint() {
  HWND parent = GetParent(hwnd_);
  // Only child windows get a tool; a top-level window shows no hint.
  if (parent == nullptr || (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) == 0) return;
  HWND tips = TipsOf(GetAncestor(hwnd_, GA_ROOT));
  // The kinds that let the mouse through to their parent (labels, shapes,
  // pictures) have their tool on the parent, over their place; the others
  // are their own tool.
  const ui::ControlKind kind = control_.Kind();
  const bool onParent = kind == ui::ControlKind::Label || kind == ui::ControlKind::Shape ||
                        kind == ui::ControlKind::Image;
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = parent;
  // The tool is keyed by the window handle in both cases, so TTM_DELTOOLW removes this control's
  // earlier tool and repeated calls replace it instead of adding more.
  ti.uId = reinterpret_cast<UINT_PTR>(hwnd_);
  ti.uFlags = onParent ? 0 : TTF_IDISHWND;
  SendMessageW(tips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  // An empty hint or a hidden control leaves the tool removed.
  if (control_.Hint().empty() || !control_.Visible()) return;
  std::wstring text = LabelText(control_.Hint());
  const ui::Rect& r = control_.Bounds();
  ti.uFlags |= TTF_SUBCLASS;
  // The rectangle is the bounds in the parent's coordinates: left 10, top 20, width 80, height 24
  // give {10, 20, 90, 44}.
  ti.rect = RECT{r.left, r.top, r.left + r.width, r.top + r.height};
  ti.lpszText = text.data();
  SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Binder::Mirror(const ui::Change& change) {
  // Changes are ignored without a window: a timer, or a window already past WM_NCDESTROY.
  if (hwnd_ == nullptr) return;
  switch (change.property) {
    case ui::Property::Bounds: {
      const ui::Rect& r = control_.Bounds();
      SetWindowPos(hwnd_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
      // The tool's rectangle follows the bounds, so a control with a hint re-adds its tool when it
      // moves.
      if (!control_.Hint().empty()) MirrorHint();
      break;
    }
    case ui::Property::Visible:
      // SW_SHOWNA shows the window without activating it.
      ShowWindow(hwnd_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
      if (!control_.Hint().empty()) MirrorHint();
      break;
    case ui::Property::Hint:
      MirrorHint();
      break;
    case ui::Property::Enabled:
      EnableWindow(hwnd_, control_.Enabled());
      break;
    case ui::Property::Caption:
      SetWindowTextW(hwnd_, Wide(control_.Caption()).c_str());
      break;
    case ui::Property::Colours:
      InvalidateRect(hwnd_, nullptr, TRUE);
      break;
    case ui::Property::Font:
      SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(control_.Font())), TRUE);
      break;
    case ui::Property::Focus:
      // Only focus gained in the ui layer is pushed to the window; focus lost there is not
      // mirrored here.
      if (control_.Focused() && GetFocus() != hwnd_) SetFocus(hwnd_);
      break;
    default:
      break;
  }
}

// Each cast relies on Kind() naming the control's real class; a timer gets no parent because it
// shows no window.
std::unique_ptr<Binder> MakeBinder(ui::Control& c, HWND parent, BindContext& ctx) {
  switch (c.Kind()) {
    case ui::ControlKind::Button:
      return BindButton(static_cast<ui::Button&>(c), parent, ctx);
    case ui::ControlKind::Label:
      return BindLabel(static_cast<ui::Label&>(c), parent, ctx);
    case ui::ControlKind::Panel:
      return BindPanel(static_cast<ui::Panel&>(c), parent, ctx);
    case ui::ControlKind::Shape:
      return BindShape(static_cast<ui::Shape&>(c), parent, ctx);
    case ui::ControlKind::ProgressBar:
      return BindProgressBar(static_cast<ui::ProgressBar&>(c), parent, ctx);
    case ui::ControlKind::Timer:
      return BindTimer(static_cast<ui::Timer&>(c), ctx);
    case ui::ControlKind::Image:
      return BindImage(static_cast<ui::Image&>(c), parent, ctx);
    case ui::ControlKind::TreeView:
      return BindTreeView(static_cast<ui::TreeView&>(c), parent, ctx);
    case ui::ControlKind::ListView:
      return BindListView(static_cast<ui::ListView&>(c), parent, ctx);
    case ui::ControlKind::Memo:
      return BindMemo(static_cast<ui::Memo&>(c), parent, ctx);
    case ui::ControlKind::RichEdit:
      return BindRichEdit(static_cast<ui::RichEdit&>(c), parent, ctx);
    case ui::ControlKind::Edit:
      return BindEdit(static_cast<ui::Edit&>(c), parent, ctx);
    case ui::ControlKind::DriveList:
      return BindDriveList(static_cast<ui::DriveList&>(c), parent, ctx);
    case ui::ControlKind::FolderList:
      return BindFolderList(static_cast<ui::FolderList&>(c), parent, ctx);
    case ui::ControlKind::ToolBar:
      return BindToolBar(static_cast<ui::ToolBar&>(c), parent, ctx);
    case ui::ControlKind::ToolButton:
      return BindToolButton(static_cast<ui::ToolButton&>(c), parent, ctx);
    case ui::ControlKind::Form:
      // A form falls through to the null result.
      break;  // forms have their own binder, made by the driver
  }
  return nullptr;
}

}  // namespace front_win32
