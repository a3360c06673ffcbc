// Binders of the folder browser: the drop-down list of drives (a native
// combo box) and the list of folders (a native list box drawn here: the
// open chain down to the current folder, then its subfolders, each
// indented by its level, with the folder picture).
#include <windows.h>

#include <commctrl.h>

#include "front/win32/KindBinders.h"
#include "front/win32/Pictures.h"
#include "front/win32/WinLook.h"
#include "ui/PictureIds.h"

namespace front_win32 {

namespace {

// Drop-down-only combo box whose rows are the drive entries in order, so a row index is an entry
// index.
class DriveListBinder : public Binder {
 public:
  DriveListBinder(ui::DriveList& d, HWND parent, BindContext& ctx)
      : Binder(d, CreateNative(WC_COMBOBOXW, parent, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
               ctx),
        drives_(d) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // CBN_SELENDOK arrives when the user confirms a choice, not while browsing the open list.
    if (msg == WM_COMMAND && HIWORD(wp) == CBN_SELENDOK) {
      int index = int(SendMessageW(hwnd(), CB_GETCURSEL, 0, 0));
      // The ui layer may refuse or change the choice; the combo is then set to the ui layer's
      // index, in a mirroring scope so the reset is not taken as input.
      Forward([this, index] { drives_.UserSelect(index); });
      // A choice the list did not take (or took back) shows as it is.
      BindContext::Scope scope(ctx_);
      SendMessageW(hwnd(), CB_SETCURSEL, WPARAM(drives_.ItemIndex()), 0);
      result = 0;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool TakesFocus() const override { return true; }
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Content) {
      // Rebuilds every row from Entries, then selects ItemIndex.
      SendMessageW(hwnd(), CB_RESETCONTENT, 0, 0);
      for (const ui::DriveEntry& e : drives_.Entries())
        SendMessageW(hwnd(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(e.text).c_str()));
      SendMessageW(hwnd(), CB_SETCURSEL, WPARAM(drives_.ItemIndex()), 0);
    } else if (c.property == ui::Property::Value) {
      SendMessageW(hwnd(), CB_SETCURSEL, WPARAM(drives_.ItemIndex()), 0);
    } else if (c.property == ui::Property::Bounds) {
      // The height of a combo box is its dropped list's.
      const ui::Rect& r = drives_.Bounds();
      // The height passed is that of the box with its list dropped: bounds of height 23 give 200,
      // a height of 300 stays 300.
      SetWindowPos(hwnd(), nullptr, r.left, r.top, r.width, std::max(r.height, 200),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (c.property != ui::Property::Caption) {
      Binder::Mirror(c);
    }
  }

 private:
  ui::DriveList& drives_;
};

// Owner-drawn list box with fixed 16-pixel rows, one per folder entry in order, drawn by Draw.
class FolderListBinder : public Binder {
 public:
  FolderListBinder(ui::FolderList& f, HWND parent, BindContext& ctx)
      : Binder(f,
               CreateNative(WC_LISTBOXW, parent,
                            LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS |
                                LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                            WS_EX_CLIENTEDGE),
               ctx),
        folders_(f) {
    SendMessageW(hwnd(), LB_SETITEMHEIGHT, 0, 16);
  }

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg == WM_COMMAND && HIWORD(wp) == LBN_DBLCLK) {
      // LB_GETCURSEL gives -1 when no row is selected; that value is passed on as it is.
      int row = int(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
      Forward([this, row] { folders_.UserOpen(row); });
      result = 0;
      return true;
    }
    if (msg == WM_COMMAND && HIWORD(wp) == LBN_SELCHANGE) {
      // The arrow keys move the highlight that Enter opens.
      int row = int(SendMessageW(hwnd(), LB_GETCURSEL, 0, 0));
      Forward([this, row] { folders_.SetHighlighted(row); });
      result = 0;
      return true;
    }
    // LBS_OWNERDRAWFIXED makes the parent receive WM_DRAWITEM for each row to paint; it is routed
    // here as a child notice.
    if (msg == WM_DRAWITEM) {
      Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
      result = TRUE;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool TakesFocus() const override { return true; }
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Content) {
      // Redraw is off while the rows are rebuilt, so the box does not repaint after each one; the
      // invalidate after turning it back on paints once.
      SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
      SendMessageW(hwnd(), LB_RESETCONTENT, 0, 0);
      for (const ui::FolderEntry& e : folders_.Entries())
        SendMessageW(hwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(e.name).c_str()));
      SendMessageW(hwnd(), LB_SETCURSEL, WPARAM(folders_.ItemIndex()), 0);
      SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
      InvalidateRect(hwnd(), nullptr, TRUE);
    } else if (c.property == ui::Property::Value) {
      SendMessageW(hwnd(), LB_SETCURSEL, WPARAM(folders_.ItemIndex()), 0);
    } else if (c.property != ui::Property::Caption) {
      Binder::Mirror(c);
    }
  }

 private:
  void Draw(const DRAWITEMSTRUCT& d) {
    // An itemID of -1 comes when the list is empty; rows past the entries are skipped, as the list
    // and the entries may be out of step.
    if (d.itemID == UINT(-1)) return;
    const auto& entries = folders_.Entries();
    if (d.itemID >= entries.size()) return;
    const ui::FolderEntry& e = entries[d.itemID];
    bool selected = (d.itemState & ODS_SELECTED) != 0;
    COLORREF ground = selected ? GetSysColor(COLOR_HIGHLIGHT)
                               : ToColorRef(folders_.Background(), GetSysColor(COLOR_WINDOW));
    FillRect(d.hDC, &d.rcItem, BrushOf(ground));
    // Indent: level 3 puts the picture at left + 32 and the text 20 pixels further, at left + 52.
    int x = d.rcItem.left + 2 + e.level * 10;
    // Draws picture 0 of the list; without a list only the text is drawn.
    if (HIMAGELIST pictures = PictureList(ui::pictures::kItems))
      ImageList_Draw(pictures, 0, d.hDC, x, d.rcItem.top, ILD_TRANSPARENT);
    x += 20;
    HGDIOBJ old = SelectObject(d.hDC, FontOf(folders_.Font()));
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, selected
                            ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                            : ToColorRef(folders_.Foreground(), GetSysColor(COLOR_WINDOWTEXT)));
    RECT r = d.rcItem;
    r.left = x;
    std::wstring text = Wide(e.name);
    DrawTextW(d.hDC, text.c_str(), int(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The old font is put back so the device context is returned as the list box gave it.
    SelectObject(d.hDC, old);
    // The focus rectangle spans the whole row that has the keyboard focus.
    if ((d.itemState & ODS_FOCUS) != 0) DrawFocusRect(d.hDC, &d.rcItem);
  }

  ui::FolderList& folders_;
};

}  // namespace

std::unique_ptr<Binder> BindDriveList(ui::DriveList& c, HWND parent, BindContext& ctx) {
  return std::make_unique<DriveListBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindFolderList(ui::FolderList& c, HWND parent, BindContext& ctx) {
  return std::make_unique<FolderListBinder>(c, parent, ctx);
}

}  // namespace front_win32
