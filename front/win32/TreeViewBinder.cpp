// The binder of a tree view: the native tree view, its items following the
// ui tree's nodes in listing order, pictures from the picture lists (the
// state pictures as the native state list). Mouse presses are taken before
// the native tree sees them and handed over as ui clicks, so the ui layer
// alone decides what a click selects; keys move the selection natively and
// the move is handed over as a selection.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "front/win32/KindBinders.h"
#include "front/win32/Pictures.h"
#include "front/win32/WinLook.h"
#include "ui/ChangeQueue.h"

namespace front_win32 {

namespace {

class TreeViewBinder : public Binder {
 public:
  TreeViewBinder(ui::TreeView& t, HWND parent, BindContext& ctx)
      : Binder(t,
               CreateNative(WC_TREEVIEWW, parent,
                            TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | WS_TABSTOP,
                            WS_EX_CLIENTEDGE),
               ctx),
        tree_(t) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    if (msg != WM_NOTIFY) return Binder::ParentMessage(msg, wp, lp, result);
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    result = 0;
    switch (hdr->code) {
      case TVN_SELCHANGEDW: {
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(lp);
        ui::TreeNode* node = NodeOf(nm->itemNew.hItem);
        Forward([this, node] { tree_.Select(node); });
        return true;
      }
      case TVN_ITEMEXPANDINGW: {
        if (ctx_.Mirroring()) return true;
        // The ui tree decides (it may refuse a collapse); the item then
        // shows what the node is.
        auto* nm = reinterpret_cast<NMTREEVIEWW*>(lp);
        ui::TreeNode* node = NodeOf(nm->itemNew.hItem);
        if (node != nullptr) {
          bool expand = (nm->action & TVE_EXPAND) != 0;
          Forward([this, node, expand] {
            expand ? tree_.UserExpand(*node) : tree_.UserCollapse(*node);
          });
        }
        result = TRUE;
        return true;
      }
      default:
        return false;
    }
  }

 protected:
  bool TakesFocus() const override { return true; }

  bool OwnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT& result) override {
    if (msg != WM_LBUTTONDOWN && msg != WM_LBUTTONDBLCLK) return false;
    result = 0;
    TVHITTESTINFO hit{};
    hit.pt = POINT{short(LOWORD(lp)), short(HIWORD(lp))};
    SendMessageW(hwnd(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    ui::TreeNode* node = NodeOf(hit.hItem);
    if (node == nullptr) {
      Forward([this] { tree_.SetFocus(); });
      return true;
    }
    if (msg == WM_LBUTTONDBLCLK) {
      // The first press of a double click was a click already.
      Forward([this] {
        if (tree_.TakesInput() && tree_.OnDblClick) tree_.OnDblClick(tree_);
      });
      return true;
    }
    if ((hit.flags & TVHT_ONITEMBUTTON) != 0) {
      Forward(
          [this, node] { node->Expanded() ? tree_.UserCollapse(*node) : tree_.UserExpand(*node); });
      return true;
    }
    ui::HitPart part = ui::HitPart::Label;
    if ((hit.flags & TVHT_ONITEMSTATEICON) != 0) part = ui::HitPart::StateImage;
    if ((hit.flags & TVHT_ONITEMICON) != 0) part = ui::HitPart::Image;
    Forward([this, node, part] { tree_.UserClick(*node, part); });
    return true;
  }

  void Mirror(const ui::Change& c) override {
    // Picture requests run the forms' handlers, which may change nodes while
    // a node is being drawn.
    changes_.Run(c, [this](const ui::Change& change) { Handle(change); });
  }

 private:
  void Handle(const ui::Change& c) {
    switch (c.property) {
      case ui::Property::Nodes:
        Rebuild();
        break;
      case ui::Property::NodeChanged:
        if (c.index >= 0 && c.index < int(items_.size())) UpdateNode(c.index);
        break;
      case ui::Property::Selection:
        MirrorSelection();
        break;
      case ui::Property::Look: {
        SendMessageW(hwnd(), TVM_SETINDENT, WPARAM(tree_.Indent()), 0);
        LONG_PTR style = GetWindowLongPtrW(hwnd(), GWL_STYLE);
        style = tree_.ShowButtons() ? style | TVS_HASBUTTONS : style & ~LONG_PTR(TVS_HASBUTTONS);
        style = tree_.HideSelection() ? style & ~LONG_PTR(TVS_SHOWSELALWAYS)
                                      : style | TVS_SHOWSELALWAYS;
        SetWindowLongPtrW(hwnd(), GWL_STYLE, style);
        TreeView_SetImageList(hwnd(), PictureList(tree_.ImagesId()), TVSIL_NORMAL);
        TreeView_SetImageList(hwnd(), PictureList(tree_.StateImagesId(), true), TVSIL_STATE);
        for (int i = 0; i < int(items_.size()); ++i)
          UpdateNode(i);
        break;
      }
      case ui::Property::Colours:
        TreeView_SetBkColor(hwnd(), tree_.Background() == ui::kColourDefault
                                        ? COLORREF(-1)
                                        : ToColorRef(tree_.Background(), 0));
        TreeView_SetTextColor(hwnd(), tree_.Foreground() == ui::kColourDefault
                                          ? COLORREF(-1)
                                          : ToColorRef(tree_.Foreground(), 0));
        break;
      default:
        Binder::Mirror(c);
    }
  }

  // Items are made in listing order, each under the last item one level up;
  // the ui tree guarantees no level is skipped.
  void Rebuild() {
    SendMessageW(hwnd(), WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(hwnd());
    items_.clear();
    std::vector<HTREEITEM> chain;
    for (int i = 0; i < tree_.Count(); ++i) {
      int level = tree_.Node(i).Level();
      chain.resize(size_t(std::min<int>(level, int(chain.size()))));
      TVINSERTSTRUCTW ins{};
      ins.hParent = chain.empty() ? TVI_ROOT : chain.back();
      ins.hInsertAfter = TVI_LAST;
      ins.item.mask = TVIF_PARAM | TVIF_TEXT;
      ins.item.lParam = i;
      ins.item.pszText = const_cast<wchar_t*>(L"");
      HTREEITEM item = TreeView_InsertItem(hwnd(), &ins);
      chain.push_back(item);
      items_.push_back(item);
    }
    // Children exist before their parents are expanded.
    for (int i = 0; i < int(items_.size()); ++i)
      UpdateNode(i);
    SendMessageW(hwnd(), WM_SETREDRAW, TRUE, 0);
    InvalidateRect(hwnd(), nullptr, TRUE);
    MirrorSelection();
  }

  void UpdateNode(int i) {
    ui::TreeNode& node = tree_.Node(i);
    std::wstring text = Wide(node.Text());
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = items_[size_t(i)];
    item.pszText = text.data();
    int image = tree_.ShownImageIndex(node);
    item.iImage = image;
    item.iSelectedImage = image;
    item.stateMask = TVIS_BOLD | TVIS_DROPHILITED | TVIS_STATEIMAGEMASK;
    item.state = (node.Bold() ? TVIS_BOLD : 0) | (node.DropHighlighted() ? TVIS_DROPHILITED : 0) |
                 (node.StateIndex() >= 0 && !tree_.StateImagesId().empty()
                      ? INDEXTOSTATEIMAGEMASK(node.StateIndex() + 1)
                      : 0);
    TreeView_SetItem(hwnd(), &item);
    TreeView_Expand(hwnd(), items_[size_t(i)], node.Expanded() ? TVE_EXPAND : TVE_COLLAPSE);
  }

  void MirrorSelection() {
    ui::TreeNode* selected = tree_.Selected();
    HTREEITEM item = selected != nullptr && selected->AbsoluteIndex() < int(items_.size())
                         ? items_[size_t(selected->AbsoluteIndex())]
                         : nullptr;
    TreeView_SelectItem(hwnd(), item);
    // The selected node may show another picture; so may the one it left.
    if (lastSelected_ >= 0 && lastSelected_ < int(items_.size())) UpdateNode(lastSelected_);
    lastSelected_ = selected != nullptr ? selected->AbsoluteIndex() : -1;
    if (lastSelected_ >= 0 && lastSelected_ < int(items_.size())) UpdateNode(lastSelected_);
  }

  ui::TreeNode* NodeOf(HTREEITEM item) const {
    if (item == nullptr) return nullptr;
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!TreeView_GetItem(hwnd(), &tv)) return nullptr;
    int i = int(tv.lParam);
    return i >= 0 && i < tree_.Count() ? &tree_.Node(i) : nullptr;
  }

  ui::TreeView& tree_;
  std::vector<HTREEITEM> items_;  // by absolute index
  int lastSelected_ = -1;
  ui::ChangeQueue changes_;
};

}  // namespace

std::unique_ptr<Binder> BindTreeView(ui::TreeView& c, HWND parent, BindContext& ctx) {
  return std::make_unique<TreeViewBinder>(c, parent, ctx);
}

}  // namespace front_win32
