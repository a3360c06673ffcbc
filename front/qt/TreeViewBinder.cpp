// The binder of a tree view: a QTreeWidget whose items follow the ui tree's
// nodes in listing order. Mouse presses are taken before the widget sees
// them and handed over as ui clicks, so the ui layer alone decides what a
// click selects; keys move the selection natively and the move is handed
// over as a selection.
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include "front/qt/EventHook.h"
#include "front/qt/KindBinders.h"
#include "front/qt/Pictures.h"
#include "front/qt/QtLook.h"
#include "ui/ChangeQueue.h"

namespace front_qt {

namespace {

class TreeViewBinder : public Binder {
 public:
  TreeViewBinder(ui::TreeView& t, QWidget* parent, BindContext& ctx)
      : Binder(t, new QTreeWidget(parent), ctx),
        tree_(t),
        mouse_([this](QObject*, QEvent* e) { return Mouse(e); }) {
    view()->setHeaderHidden(true);
    view()->setColumnCount(1);
    view()->setSelectionMode(QAbstractItemView::SingleSelection);
    view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view()->setExpandsOnDoubleClick(false);
    view()->setUniformRowHeights(true);
    view()->setFocusPolicy(Qt::StrongFocus);
    view()->viewport()->installEventFilter(&mouse_);
    QObject::connect(view(), &QTreeWidget::currentItemChanged, view(),
                     [this](QTreeWidgetItem* current) {
                       Forward([this, current] { tree_.Select(NodeOf(current)); });
                     });
    QObject::connect(view(), &QTreeWidget::itemExpanded, view(),
                     [this](QTreeWidgetItem* item) { UserExpand(item, true); });
    QObject::connect(view(), &QTreeWidget::itemCollapsed, view(),
                     [this](QTreeWidgetItem* item) { UserExpand(item, false); });
  }

 protected:
  void Mirror(const ui::Change& c) override {
    // Picture requests run the forms' handlers, which may change nodes while
    // a node is being drawn.
    changes_.Run(c, [this](const ui::Change& change) { Handle(change); });
  }
  void MirrorColours() override {
    QPalette palette = view()->palette();
    SetPaletteColour(palette, QPalette::Base, tree_.Background());
    SetPaletteColour(palette, QPalette::Window, tree_.Background());
    SetPaletteColour(palette, QPalette::Text, tree_.Foreground());
    view()->setPalette(palette);
  }

 private:
  QTreeWidget* view() const { return static_cast<QTreeWidget*>(widget()); }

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
      case ui::Property::Look:
        view()->setIndentation(tree_.Indent());
        view()->setRootIsDecorated(tree_.ShowButtons());
        view()->setIconSize(RowPictureSize(tree_.StateImagesId(), tree_.ImagesId()));
        for (int i = 0; i < int(items_.size()); ++i)
          UpdateNode(i);
        break;
      default:
        Binder::Mirror(c);
    }
  }

  // Items are made in listing order, each under the last item one level up;
  // the ui tree guarantees no level is skipped.
  void Rebuild() {
    view()->clear();
    items_.clear();
    std::vector<QTreeWidgetItem*> chain;
    for (int i = 0; i < tree_.Count(); ++i) {
      int level = tree_.Node(i).Level();
      chain.resize(size_t(std::min<int>(level, int(chain.size()))));
      auto* item = chain.empty() ? new QTreeWidgetItem(view()) : new QTreeWidgetItem(chain.back());
      item->setData(0, Qt::UserRole, i);
      chain.push_back(item);
      items_.push_back(item);
    }
    for (int i = 0; i < int(items_.size()); ++i)
      UpdateNode(i);
    MirrorSelection();
  }

  void UpdateNode(int i) {
    ui::TreeNode& node = tree_.Node(i);
    QTreeWidgetItem* item = items_[size_t(i)];
    item->setText(0, ToQt(node.Text()));
    int image = tree_.ShownImageIndex(node);
    QImage picture = RowPicture(tree_.StateImagesId(), node.StateIndex(), tree_.ImagesId(), image);
    item->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    QFont font = view()->font();
    font.setBold(node.Bold());
    item->setFont(0, font);
    if (node.DropHighlighted()) {
      item->setBackground(0, view()->palette().brush(QPalette::Active, QPalette::Highlight));
      item->setForeground(0, view()->palette().brush(QPalette::Active, QPalette::HighlightedText));
    } else {
      item->setData(0, Qt::BackgroundRole, QVariant());
      item->setData(0, Qt::ForegroundRole, QVariant());
    }
    item->setExpanded(node.Expanded());
  }

  void MirrorSelection() {
    ui::TreeNode* selected = tree_.Selected();
    QTreeWidgetItem* item = selected != nullptr && selected->AbsoluteIndex() < int(items_.size())
                                ? items_[size_t(selected->AbsoluteIndex())]
                                : nullptr;
    view()->setCurrentItem(item);
    if (item == nullptr) view()->clearSelection();
    // The selected node may show another picture; so may the one it left.
    if (lastSelected_ >= 0 && lastSelected_ < int(items_.size())) UpdateNode(lastSelected_);
    lastSelected_ = selected != nullptr ? selected->AbsoluteIndex() : -1;
    if (lastSelected_ >= 0 && lastSelected_ < int(items_.size())) UpdateNode(lastSelected_);
  }

  ui::TreeNode* NodeOf(QTreeWidgetItem* item) const {
    if (item == nullptr) return nullptr;
    int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < tree_.Count() ? &tree_.Node(i) : nullptr;
  }

  bool HasChildren(const ui::TreeNode& node) const {
    int next = node.AbsoluteIndex() + 1;
    return next < tree_.Count() && tree_.Node(next).Level() > node.Level();
  }

  // Expanding or collapsing natively (the keyboard) asks the ui tree, which
  // may refuse; the item then shows what the node really is.
  void UserExpand(QTreeWidgetItem* item, bool expand) {
    ui::TreeNode* node = NodeOf(item);
    if (node == nullptr) return;
    Forward([this, node, expand] { expand ? tree_.UserExpand(*node) : tree_.UserCollapse(*node); });
    BindContext::Scope scope(ctx_);
    QSignalBlocker block(view());
    int i = node->AbsoluteIndex();
    if (i < int(items_.size())) items_[size_t(i)]->setExpanded(node->Expanded());
  }

  ui::HitPart PartAt(QTreeWidgetItem* item, int x) const {
    int left = view()->visualItemRect(item).left();
    if (!tree_.StateImagesId().empty()) {
      if (x < left + 16) return ui::HitPart::StateImage;
      left += 16;
    }
    if (!tree_.ImagesId().empty() && x < left + 16) return ui::HitPart::Image;
    return ui::HitPart::Label;
  }

  bool Mouse(QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::LeftButton) return true;
    QPoint pos = m->position().toPoint();
    QTreeWidgetItem* item = view()->itemAt(pos);
    ui::TreeNode* node = NodeOf(item);
    if (node == nullptr) {
      Forward([this] { tree_.SetFocus(); });
      return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
      // The first press of a double click was a click already.
      Forward([this] {
        if (tree_.TakesInput() && tree_.OnDblClick) tree_.OnDblClick(tree_);
      });
      return true;
    }
    if (tree_.ShowButtons() && pos.x() < view()->visualItemRect(item).left() &&
        HasChildren(*node)) {
      UserExpand(item, !node->Expanded());
      return true;
    }
    ui::HitPart part = PartAt(item, pos.x());
    Forward([this, node, part] { tree_.UserClick(*node, part); });
    return true;
  }

  ui::TreeView& tree_;
  EventHook mouse_;
  std::vector<QTreeWidgetItem*> items_;  // by absolute index
  int lastSelected_ = -1;
  ui::ChangeQueue changes_;
};

}  // namespace

std::unique_ptr<Binder> BindTreeView(ui::TreeView& c, QWidget* parent, BindContext& ctx) {
  return std::make_unique<TreeViewBinder>(c, parent, ctx);
}

}  // namespace front_qt
