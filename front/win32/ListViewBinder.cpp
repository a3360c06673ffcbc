// The binder of a report-style list view: the native list view, one item per
// row, one column per ui column, the row pictures and state pictures from
// the picture lists. Mouse presses are taken before the native list sees
// them and handed over as ui clicks, so that the ui layer alone decides the
// selection (and the order of its events); keys move the selection natively
// and the difference is handed over once the native list has finished.
// The in-place editor is the native one (LVS_EDITLABELS), opened and closed
// as the ui list's editor is. Enter and Esc reach the list through the
// form's keys; when the native editor ends by itself (it lost the focus),
// the ui list hears of it only after the editor has gone.
#include <windows.h>

#include <commctrl.h>

#include "front/win32/KindBinders.h"
#include "front/win32/Pictures.h"
#include "front/win32/WinLook.h"
#include "ui/ChangeQueue.h"

namespace front_win32 {

namespace {

// Posted to the list itself: hand the native selection over; end the edit.
constexpr UINT kHandOver = WM_APP + 1;
constexpr UINT kEditEnded = WM_APP + 2;

int Format(ui::Alignment a) {
  switch (a) {
    case ui::Alignment::Left:
      return LVCFMT_LEFT;
    case ui::Alignment::Centre:
      return LVCFMT_CENTER;
    case ui::Alignment::Right:
      return LVCFMT_RIGHT;
  }
  return LVCFMT_LEFT;
}

class ListViewBinder : public Binder {
 public:
  ListViewBinder(ui::ListView& l, HWND parent, BindContext& ctx)
      : Binder(l,
               CreateNative(WC_LISTVIEWW, parent,
                            LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_TABSTOP,
                            WS_EX_CLIENTEDGE),
               ctx),
        list_(l) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg != WM_NOTIFY) return Binder::ParentMessage(msg, wp, lp, result);
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    result = 0;
    switch (hdr->code) {
      case LVN_ITEMCHANGED: {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(lp);
        if (!ctx_.Mirroring() && (nm->uChanged & LVIF_STATE) != 0 &&
            ((nm->uOldState ^ nm->uNewState) & (LVIS_SELECTED | LVIS_FOCUSED)) != 0 &&
            !handOverPosted_) {
          handOverPosted_ = true;
          PostMessageW(hwnd(), kHandOver, 0, 0);
        }
        return true;
      }
      case LVN_BEGINLABELEDITW:
        // Only the ui list opens the editor.
        result = ctx_.Mirroring() ? FALSE : TRUE;
        return true;
      case LVN_ENDLABELEDITW: {
        if (!ctx_.Mirroring()) {
          auto* nm = reinterpret_cast<NMLVDISPINFOW*>(lp);
          ended_ = nm->item.pszText != nullptr ? Narrow(nm->item.pszText) : std::string();
          PostMessageW(hwnd(), kEditEnded, nm->item.pszText != nullptr, 0);
        }
        result = FALSE;  // the caption comes from the ui row
        return true;
      }
      default:
        return false;
    }
  }

 protected:
  bool TakesFocus() const override { return true; }

  bool OwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    switch (msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        Click(msg == WM_LBUTTONDBLCLK, lp);
        result = 0;
        return true;
      case WM_COMMAND:
        if (HIWORD(wp) == EN_CHANGE &&
            reinterpret_cast<HWND>(lp) == ListView_GetEditControl(hwnd())) {
          HWND editor = reinterpret_cast<HWND>(lp);
          Forward([this, editor] { list_.SetEditorText(TextOf(editor)); });
        }
        return false;
      case kHandOver:
        handOverPosted_ = false;
        Forward([this] { HandOverSelection(); });
        result = 0;
        return true;
      case kEditEnded: {
        bool confirmed = wp != 0;
        std::string text = ended_;
        Forward([this, confirmed, &text] {
          if (!list_.IsEditing()) return;
          if (confirmed) {
            list_.SetEditorText(text);
            list_.ConfirmEdit();
          } else {
            list_.CancelEdit();
          }
        });
        result = 0;
        return true;
      }
      default:
        return false;
    }
  }

  void Mirror(const ui::Change& c) override {
    // Picture requests run the forms' handlers, which may change rows while
    // a row is being made.
    changes_.Run(c, [this](const ui::Change& change) { Handle(change); });
  }

 private:
  void Handle(const ui::Change& c) {
    switch (c.property) {
      case ui::Property::Columns:
        MirrorColumns();
        Rebuild();
        break;
      case ui::Property::RowInserted:
        if (c.index >= 0 && c.index < list_.Count()) {
          LVITEMW item{};
          item.mask = LVIF_TEXT;
          item.iItem = c.index;
          item.pszText = const_cast<wchar_t*>(L"");
          ListView_InsertItem(hwnd(), &item);
          UpdateRow(c.index);
        }
        break;
      case ui::Property::RowRemoved:
        ListView_DeleteItem(hwnd(), c.index);
        break;
      case ui::Property::RowChanged:
        if (c.index >= 0 && c.index < list_.Count()) UpdateRow(c.index);
        break;
      case ui::Property::RowsReset:
        Rebuild();
        break;
      case ui::Property::Selection:
        if (c.index >= 0 && c.index < list_.Count()) {
          MirrorSelected(c.index);
        } else {
          for (int i = 0; i < list_.Count(); ++i)
            MirrorSelected(i);
        }
        break;
      case ui::Property::FocusedRow:
        MirrorFocusedRow();
        break;
      case ui::Property::ScrollTo:
        if (c.index >= 0 && c.index < list_.Count()) ListView_EnsureVisible(hwnd(), c.index, FALSE);
        break;
      case ui::Property::Editor:
        MirrorEditor();
        break;
      case ui::Property::Look: {
        LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
        style = list_.MultiSelect() ? style & ~LONG_PTR(LVS_SINGLESEL) : style | LVS_SINGLESEL;
        style = list_.ShowColumnHeaders() ? style & ~LONG_PTR(LVS_NOCOLUMNHEADER)
                                          : style | LVS_NOCOLUMNHEADER;
        style = list_.HideSelection() ? style & ~LONG_PTR(LVS_SHOWSELALWAYS)
                                      : style | LVS_SHOWSELALWAYS;
        SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
        ListView_SetExtendedListViewStyleEx(hwnd(), LVS_EX_FULLROWSELECT,
                                            list_.RowSelect() ? LVS_EX_FULLROWSELECT : 0);
        ListView_SetImageList(hwnd(), PictureList(list_.ImagesId()), LVSIL_SMALL);
        ListView_SetImageList(hwnd(), PictureList(list_.StateImagesId(), true), LVSIL_STATE);
        for (int i = 0; i < list_.Count(); ++i)
          UpdateRow(i);
        break;
      }
      case ui::Property::Focus: {
        // An open editor keeps the keys: the focus of the list is its.
        HWND editor = ListView_GetEditControl(hwnd());
        if (editor != nullptr && list_.Focused()) {
          if (GetFocus() != editor) SetFocus(editor);
        } else {
          Binder::Mirror(c);
        }
        break;
      }
      case ui::Property::Colours: {
        COLORREF ground = ToColorRef(list_.Background(), GetSysColor(COLOR_WINDOW));
        ListView_SetBkColor(hwnd(), ground);
        ListView_SetTextBkColor(hwnd(), ground);
        ListView_SetTextColor(hwnd(),
                              ToColorRef(list_.Foreground(), GetSysColor(COLOR_WINDOWTEXT)));
        InvalidateRect(hwnd(), nullptr, TRUE);
        break;
      }
      default:
        Binder::Mirror(c);
    }
  }

  void MirrorColumns() {
    while (ListView_DeleteColumn(hwnd(), 0)) {
    }
    const auto& columns = list_.Columns();
    for (int i = 0; i < int(columns.size()); ++i) {
      const ui::ListColumn& col = columns[size_t(i)];
      std::wstring text = Wide(col.caption);
      LVCOLUMNW lc{};
      lc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
      lc.fmt = Format(col.alignment);
      lc.cx = std::max(col.width, 0);
      lc.pszText = text.data();
      lc.iSubItem = i;
      ListView_InsertColumn(hwnd(), i, &lc);
    }
  }

  void Rebuild() {
    SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(hwnd());
    ListView_SetItemCount(hwnd(), list_.Count());
    for (int i = 0; i < list_.Count(); ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<wchar_t*>(L"");
      ListView_InsertItem(hwnd(), &item);
    }
    for (int i = 0; i < list_.Count() && i < ListView_GetItemCount(hwnd()); ++i)
      UpdateRow(i);
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
    MirrorFocusedRow();
    MirrorEditor();
  }

  void UpdateRow(int i) {
    if (i >= list_.Count() || i >= ListView_GetItemCount(hwnd())) return;
    ui::ListItem& row = list_.Row(i);
    int image = list_.ShownImageIndex(row);
    // The picture request may have replaced the rows; draw only a row that
    // is still there.
    if (i >= list_.Count() || &list_.Row(i) != &row) return;
    std::wstring caption = Wide(row.Caption());
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = i;
    item.pszText = caption.data();
    item.iImage = image >= 0 ? image : I_IMAGENONE;
    item.stateMask = LVIS_SELECTED | LVIS_STATEIMAGEMASK;
    item.state = (row.Selected() ? LVIS_SELECTED : 0) |
                 (row.StateIndex() >= 0 && !list_.StateImagesId().empty()
                      ? INDEXTOSTATEIMAGEMASK(row.StateIndex() + 1)
                      : 0);
    ListView_SetItem(hwnd(), &item);
    for (size_t col = 1; col < list_.Columns().size(); ++col) {
      std::wstring text = Wide(row.SubItem(col - 1));
      ListView_SetItemText(hwnd(), i, int(col), text.data());
    }
  }

  void MirrorSelected(int i) {
    ListView_SetItemState(hwnd(), i, list_.Row(i).Selected() ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }

  void MirrorFocusedRow() {
    ui::ListItem* focused = list_.FocusedRow();
    int now = ListView_GetNextItem(hwnd(), -1, LVNI_FOCUSED);
    int want = focused != nullptr ? focused->Index() : -1;
    if (now == want) return;
    if (now >= 0) ListView_SetItemState(hwnd(), now, 0, LVIS_FOCUSED);
    if (want >= 0) ListView_SetItemState(hwnd(), want, LVIS_FOCUSED, LVIS_FOCUSED);
  }

  void MirrorEditor() {
    ui::ListItem* row = list_.EditingRow();
    HWND editor = ListView_GetEditControl(hwnd());
    if (row == nullptr) {
      if (editor != nullptr) {
        SendMessageW(hwnd(), LVM_CANCELEDITLABEL, 0, 0);
        // The focus stays with the list, as in the ui layer.
        if (list_.Focused()) SetFocus(hwnd());
      }
      return;
    }
    if (editor == nullptr) {
      SetFocus(hwnd());
      editor = ListView_EditLabel(hwnd(), row->Index());
    }
    if (editor != nullptr && TextOf(editor) != list_.EditorText()) {
      SetWindowTextW(editor, Wide(list_.EditorText()).c_str());
      SendMessageW(editor, EM_SETSEL, 0, -1);
    }
  }

  // A move of the selection made natively (the keyboard): the rows that
  // lost it are handed over first, then those that gained it.
  void HandOverSelection() {
    std::vector<ui::ListItem*> lost;
    std::vector<ui::ListItem*> gained;
    int n = std::min(list_.Count(), ListView_GetItemCount(hwnd()));
    for (int i = 0; i < n; ++i) {
      bool shown = ListView_GetItemState(hwnd(), i, LVIS_SELECTED) != 0;
      ui::ListItem& row = list_.Row(i);
      if (row.Selected() && !shown) lost.push_back(&row);
      if (!row.Selected() && shown) gained.push_back(&row);
    }
    for (auto* group : {&lost, &gained}) {
      for (ui::ListItem* row : *group) {
        // Handlers may have removed rows meanwhile.
        if (Holds(row)) list_.SetSelected(*row, group == &gained);
      }
    }
    int focused = ListView_GetNextItem(hwnd(), -1, LVNI_FOCUSED);
    if (focused >= 0 && focused < list_.Count()) list_.SetFocusedRow(&list_.Row(focused));
  }

  bool Holds(const ui::ListItem* row) const {
    for (int i = 0; i < list_.Count(); ++i) {
      if (&list_.Row(i) == row) return true;
    }
    return false;
  }

  void Click(bool twice, LPARAM lp) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{short(LOWORD(lp)), short(HIWORD(lp))};
    int i = int(SendMessageW(hwnd(), LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (hit.iItem >= 0) i = hit.iItem;
    ui::ListItem* row = i >= 0 && i < list_.Count() ? &list_.Row(i) : nullptr;
    if (twice) {
      // The first press of a double click was a click already.
      Forward([this] {
        if (list_.TakesInput() && list_.OnDblClick) list_.OnDblClick(list_);
      });
      return;
    }
    ui::Shift shift = CurrentShift();
    Forward([this, row, shift] {
      // A click beside the open editor ends the edit, as the editor's
      // losing the focus does.
      if (list_.IsEditing()) list_.ConfirmEdit();
      if (row == nullptr || Holds(row)) list_.UserClick(row, shift);
    });
  }

  ui::ListView& list_;
  bool handOverPosted_ = false;
  std::string ended_;  // the native editor's last text
  ui::ChangeQueue changes_;
};

}  // namespace

std::unique_ptr<Binder> BindListView(ui::ListView& c, HWND parent, BindContext& ctx) {
  return std::make_unique<ListViewBinder>(c, parent, ctx);
}

}  // namespace front_win32
