// Binders of the kinds that only show something: labels, panels, shapes,
// progress bars and pictures. Labels, panels, shapes and pictures are
// windows of our own class, drawn here from the control's state; the
// progress bar is the native one with its bar colour.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "front/win32/KindBinders.h"
#include "front/win32/Pictures.h"
#include "front/win32/WinLook.h"

namespace front_win32 {

namespace {

// Our windows of the kinds that take no input let clicks through to what
// lies beneath.
bool PassClicks(UINT msg, LRESULT& result) {
  // HTTRANSPARENT sends the mouse to the window beneath in the same thread. Every other message
  // returns false and is left to the binder.
  if (msg != WM_NCHITTEST) return false;
  result = HTTRANSPARENT;
  return true;
}

// ---- label

class LabelBinder : public Binder {
 public:
  // WS_CLIPSIBLINGS keeps this window from painting over siblings stacked above it.
  LabelBinder(ui::Label& l, HWND parent, BindContext& ctx)
      : Binder(l, CreateOwnWindow(parent, WS_CHILD | WS_CLIPSIBLINGS), ctx), label_(l) {}

 protected:
  void Mirror(const ui::Change& c) override {
    switch (c.property) {
      case ui::Property::Caption:
        SetWindowTextW(hwnd(), Wide(label_.Caption()).c_str());
        // The label is refitted before the repaint, so an auto-sized label paints at its new size.
        FitSize();
        RepaintNow();
        break;
      case ui::Property::Look:
      case ui::Property::Font:
        Binder::Mirror(c);
        FitSize();
        RepaintNow();
        break;
      case ui::Property::Bounds:
        Binder::Mirror(c);
        // An auto-sized label is refitted after any move or resize from the ui side, so it keeps
        // the size of its text.
        FitSize();
        break;
      default:
        Binder::Mirror(c);
    }
  }
  bool OwnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    return PassClicks(msg, result);
  }
  void Paint(HDC dc, const RECT& client) override {
    // A transparent label, or one without its own background colour, fills with the ground it sits
    // on.
    COLORREF ground = label_.Transparent() || label_.Background() == ui::kColourDefault
                          ? GroundOf(label_)
                          : ToColorRef(label_.Background(), 0);
    FillRect(dc, &client, BrushOf(ground));
    HGDIOBJ old = SelectObject(dc, FontOf(label_.Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(label_.Foreground(), GetSysColor(COLOR_WINDOWTEXT)));
    RECT r = client;
    std::wstring text = LabelText(label_.Caption());
    UINT format = Format();
    // For example, in a client area 100 tall with a text block 30 tall, free is 70. Centre moves
    // the text down 35, and the remaining layout moves it down 70.
    if (label_.Layout() != ui::VerticalAlignment::Top) {
      // DrawText centres one line only: measure the block and place it.
      RECT m = client;
      DrawTextW(dc, text.c_str(), int(text.size()), &m, format | DT_CALCRECT);
      int h = m.bottom - m.top;
      int free = (client.bottom - client.top) - h;
      r.top += label_.Layout() == ui::VerticalAlignment::Centre ? free / 2 : free;
    }
    DrawTextW(dc, text.c_str(), int(text.size()), &r, format);
    SelectObject(dc, old);
  }

 private:
  UINT Format() const {
    // DT_NOPREFIX draws & literally instead of as an underline marker; DT_EXPANDTABS expands tab
    // characters.
    UINT f = DT_NOPREFIX | DT_EXPANDTABS;
    if (label_.WordWrap()) f |= DT_WORDBREAK;
    switch (label_.TextAlignment()) {
      case ui::Alignment::Left:
        f |= DT_LEFT;
        break;
      case ui::Alignment::Centre:
        f |= DT_CENTER;
        break;
      case ui::Alignment::Right:
        f |= DT_RIGHT;
        break;
    }
    return f;
  }

  // An auto-sized label takes the size of its text and reports it back; a
  // word-wrapped one keeps its width and grows downwards.
  void FitSize() {
    if (!label_.AutoSize()) return;
    HDC dc = GetDC(hwnd());
    HGDIOBJ old = SelectObject(dc, FontOf(label_.Font()));
    std::wstring text = LabelText(label_.Caption());
    ui::Rect r = label_.Bounds();
    // A width of 0 with DT_CALCRECT measures the text unwrapped. A word-wrapped label with a width
    // is measured within it, so a wrapped label 120 wide keeps 120 and takes the height of its
    // lines.
    RECT m{0, 0, label_.WordWrap() && r.width > 0 ? r.width : 0, 0};
    // An empty caption is measured as one space, so the label keeps one line's height instead of
    // collapsing to zero.
    if (text.empty()) text = L" ";
    DrawTextW(dc, text.c_str(), int(text.size()), &m, Format() | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd(), dc);
    if (!(label_.WordWrap() && r.width > 0)) r.width = m.right - m.left;
    r.height = m.bottom - m.top;
    // Only width and height are replaced; left and top stay as the ui control had them.
    label_.SetBounds(r);
  }

  ui::Label& label_;
};

// ---- panel

class PanelBinder : public Binder {
 public:
  PanelBinder(ui::Panel& p, HWND parent, BindContext& ctx)
      : Binder(p, CreateOwnWindow(parent, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN), ctx),
        panel_(p) {}

 protected:
  void Mirror(const ui::Change& c) override {
    // Look and Caption changes repaint at once after the base handling.
    if (c.property == ui::Property::Look || c.property == ui::Property::Caption) {
      Binder::Mirror(c);
      RepaintNow();
    } else {
      Binder::Mirror(c);
    }
  }
  bool OwnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    // Only a left-button press counts as a click, and it reaches the handler only while the panel
    // takes input and has OnClick set.
    if (msg != WM_LBUTTONDOWN) return false;
    Forward([this] {
      if (panel_.TakesInput() && panel_.OnClick) panel_.OnClick(panel_);
    });
    result = 0;
    return true;
  }
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, BrushOf(GroundOf(panel_)));
    ui::Bevel bevel =
        panel_.OuterBevel() != ui::Bevel::None ? panel_.OuterBevel() : panel_.InnerBevel();
    RECT r = client;
    if (bevel == ui::Bevel::Raised) DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    if (bevel == ui::Bevel::Lowered) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    if (panel_.Caption().empty()) return;
    HGDIOBJ old = SelectObject(dc, FontOf(panel_.Font()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ToColorRef(panel_.Foreground(), GetSysColor(COLOR_WINDOWTEXT)));
    std::wstring text = Wide(panel_.Caption());
    // DrawEdge is given no BF_ADJUST, so r is still the whole client area and the caption is
    // centred on one line over all of it.
    DrawTextW(dc, text.c_str(), int(text.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
  }

 private:
  ui::Panel& panel_;
};

// ---- shape

class ShapeBinder : public Binder {
 public:
  ShapeBinder(ui::Shape& s, HWND parent, BindContext& ctx)
      : Binder(s, CreateOwnWindow(parent, WS_CHILD | WS_CLIPSIBLINGS), ctx), shape_(s) {}

 protected:
  void Mirror(const ui::Change& c) override {
    // These changes only repaint; they skip the base handling.
    if (c.property == ui::Property::Look || c.property == ui::Property::Colours) {
      RepaintNow();
    } else {
      Binder::Mirror(c);
    }
  }
  bool OwnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    return PassClicks(msg, result);
  }
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, BrushOf(GroundOf(shape_)));
    // White is the fallback given to ToColorRef for the fill.
    COLORREF fill = ToColorRef(shape_.BrushColour(), RGB(255, 255, 255));
    // A default pen colour means no outline: NULL_PEN is selected instead.
    HPEN pen = shape_.PenColour() == ui::kColourDefault
                   ? nullptr
                   : CreatePen(PS_SOLID, 1, ToColorRef(shape_.PenColour(), 0));
    HBRUSH brush = nullptr;
    switch (shape_.Brush()) {
      case ui::BrushStyle::Solid:
        brush = CreateSolidBrush(fill);
        break;
      case ui::BrushStyle::DiagonalCross:
        // Hatch lines in the brush colour; the ground between them shows
        // through (transparent background mode).
        brush = CreateHatchBrush(HS_DIAGCROSS, fill);
        break;
      // Clear leaves the brush null, so NULL_BRUSH draws the outline only.
      case ui::BrushStyle::Clear:
        break;
    }
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldPen = SelectObject(dc, pen != nullptr ? HGDIOBJ(pen) : GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush =
        SelectObject(dc, brush != nullptr ? HGDIOBJ(brush) : GetStockObject(NULL_BRUSH));
    int w = client.right - client.left;
    int h = client.bottom - client.top;
    if (shape_.Figure() == ui::ShapeType::Circle) {
      // The largest circle centred in the client area; for example, 100 x 60 gives side 60 at x
      // 20, y 0.
      int side = std::min(w, h);
      int x = (w - side) / 2;
      int y = (h - side) / 2;
      Ellipse(dc, x, y, x + side, y + side);
    } else {
      // The rectangle covers the whole client area, outline included.
      Rectangle(dc, 0, 0, w, h);
    }
    // The old objects are restored before the created pen and brush are deleted, since GDI objects
    // must not be deleted while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen != nullptr) DeleteObject(pen);
    if (brush != nullptr) DeleteObject(brush);
  }

 private:
  ui::Shape& shape_;
};

// ---- progress bar

class ProgressBinder : public Binder {
 public:
  ProgressBinder(ui::ProgressBar& b, HWND parent, BindContext& ctx)
      : Binder(b, CreateNative(PROGRESS_CLASSW, parent, PBS_SMOOTH), ctx), bar_(b) {
    // A themed bar draws in the theme's colours: the bar colour needs the
    // classic look. Windows without themes have no uxtheme.dll at all.
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    // Theme strings of a single space turn visual styles off for this window. Without the DLL or
    // the function, the bar keeps its default look.
    if (HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll")) {
      if (auto set = reinterpret_cast<SetTheme>(
              reinterpret_cast<void*>(GetProcAddress(uxtheme, "SetWindowTheme"))))
        set(hwnd(), L" ", L" ");
    }
  }

 protected:
  void Mirror(const ui::Change& c) override {
    switch (c.property) {
      case ui::Property::Value:
        // The range is resent before every position, so the position always falls within the
        // current 0 to Max; with Max 200 and Position 50 the bar is a quarter full.
        SendMessageW(hwnd(), PBM_SETRANGE32, 0, bar_.Max());
        SendMessageW(hwnd(), PBM_SETPOS, WPARAM(bar_.Position()), 0);
        // Drawn at once: the bar moves during long work that does not
        // return to the message loop.
        if (IsWindowVisible(hwnd())) UpdateWindow(hwnd());
        break;
      case ui::Property::Look:
      case ui::Property::Colours:
        // Default colours map to CLR_DEFAULT, returning the bar and ground to the system colours.
        SendMessageW(hwnd(), PBM_SETBARCOLOR, 0,
                     bar_.BarColour() == ui::kColourDefault
                         ? LPARAM(CLR_DEFAULT)
                         : LPARAM(ToColorRef(bar_.BarColour(), 0)));
        SendMessageW(hwnd(), PBM_SETBKCOLOR, 0,
                     bar_.Background() == ui::kColourDefault
                         ? LPARAM(CLR_DEFAULT)
                         : LPARAM(ToColorRef(bar_.Background(), 0)));
        RepaintNow();
        break;
      default:
        Binder::Mirror(c);
    }
  }

 private:
  ui::ProgressBar& bar_;
};

// ---- image

class ImageBinder : public Binder {
 public:
  ImageBinder(ui::Image& i, HWND parent, BindContext& ctx)
      : Binder(i, CreateOwnWindow(parent, WS_CHILD | WS_CLIPSIBLINGS), ctx), image_(i) {}

 protected:
  void Mirror(const ui::Change& c) override {
    // A new picture or look only needs a repaint, since Paint reads the id and flags each time.
    if (c.property == ui::Property::Look || c.property == ui::Property::Value) {
      RepaintNow();
    } else {
      Binder::Mirror(c);
    }
  }
  bool OwnMessage(UINT msg, WPARAM, LPARAM, LRESULT& result) override {
    return PassClicks(msg, result);
  }
  void Paint(HDC dc, const RECT& client) override {
    FillRect(dc, &client, BrushOf(GroundOf(image_)));
    // The picture comes from the shared cache; with no picture, only the ground is drawn.
    HBITMAP picture = NamedPicture(image_.PictureId());
    if (picture == nullptr) return;
    BITMAP bm{};
    GetObjectW(picture, sizeof bm, &bm);
    int w = bm.bmWidth;
    int h = bm.bmHeight;
    int cw = client.right - client.left;
    int ch = client.bottom - client.top;
    bool tooBig = w > cw || h > ch;
    // For example, a 200 x 100 picture in a 100 x 100 client scales by 0.5 to 100 x 50. A
    // proportional picture that fits and is not stretched keeps its own size. Stretch alone fills
    // the client exactly.
    if (image_.Proportional() && (tooBig || image_.Stretch())) {
      double scale = std::min(double(cw) / w, double(ch) / h);
      w = int(w * scale);
      h = int(h * scale);
    } else if (image_.Stretch()) {
      w = cw;
      h = ch;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    // HALFTONE gives smoother results when StretchBlt shrinks a picture.
    SetStretchBltMode(dc, HALFTONE);
    if (bm.bmBitsPixel == 32) {
      // Premultiplied alpha: the ground shows through the transparent parts.
      BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      // The picture is always placed at the top-left corner, scaled from its full source size to w
      // x h.
      AlphaBlend(dc, 0, 0, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, blend);
    } else {
      StretchBlt(dc, 0, 0, w, h, mem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    SelectObject(mem, old);
    DeleteDC(mem);
  }

 private:
  ui::Image& image_;
};

}  // namespace

// Each binder creates its window in its constructor, so the window exists by the time the factory
// returns.
std::unique_ptr<Binder> BindLabel(ui::Label& c, HWND parent, BindContext& ctx) {
  return std::make_unique<LabelBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindPanel(ui::Panel& c, HWND parent, BindContext& ctx) {
  return std::make_unique<PanelBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindShape(ui::Shape& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ShapeBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindProgressBar(ui::ProgressBar& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ProgressBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindImage(ui::Image& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ImageBinder>(c, parent, ctx);
}

}  // namespace front_win32
