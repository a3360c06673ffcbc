// The binder of a report-style list view: a QTreeWidget without branches,
// one top-level item per row, one column per ui column. Mouse presses are
// taken before the widget sees them and handed over as ui clicks, so that
// the ui layer alone decides the selection (and the order of its events);
// keys move the selection natively and the difference is handed over. The
// in-place editor is a line edit over the caption cell, shown while the ui
// list is editing; Enter and Esc reach the list through the form's keys.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include "front/qt/EventHook.h"
#include "front/qt/KindBinders.h"
#include "front/qt/Pictures.h"
#include "front/qt/QtLook.h"
#include "ui/ChangeQueue.h"

namespace front_qt {

namespace {

// The in-place editor. A key it has no use for (Up, Down, Page Down...)
// would go on to the list beneath, which would move its selection under the
// open editor; the editor keeps every key it is given.
class CaptionEditor : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    QLineEdit::keyPressEvent(e);
    e->accept();
  }
};

class ListViewBinder : public Binder {
 public:
  ListViewBinder(ui::ListView& l, QWidget* parent, BindContext& ctx)
      : Binder(l, new QTreeWidget(parent), ctx),
        list_(l),
        mouse_([this](QObject*, QEvent* e) { return Mouse(e); }) {
    view()->setRootIsDecorated(false);
    view()->setItemsExpandable(false);
    view()->setUniformRowHeights(true);
    view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view()->setFocusPolicy(Qt::StrongFocus);
    view()->header()->setSectionsMovable(false);
    view()->header()->setStretchLastSection(false);
    view()->viewport()->installEventFilter(&mouse_);
    QObject::connect(view(), &QTreeWidget::itemSelectionChanged, view(),
                     [this] { Forward([this] { HandOverSelection(); }); });
    QObject::connect(view(), &QTreeWidget::currentItemChanged, view(),
                     [this](QTreeWidgetItem* current) {
                       Forward([this, current] {
                         int i = view()->indexOfTopLevelItem(current);
                         list_.SetFocusedRow(i >= 0 && i < list_.Count() ? &list_.Row(i) : nullptr);
                       });
                     });
  }

 protected:
  void Mirror(const ui::Change& c) override {
    // Picture requests run the forms' handlers, which may change rows while
    // a row is being made.
    changes_.Run(c, [this](const ui::Change& change) { Handle(change); });
  }
  void MirrorColours() override {
    QPalette palette = view()->palette();
    SetPaletteColour(palette, QPalette::Base, list_.Background());
    SetPaletteColour(palette, QPalette::Text, list_.Foreground());
    view()->setPalette(palette);
  }

 private:
  QTreeWidget* view() const { return static_cast<QTreeWidget*>(widget()); }
  QTreeWidgetItem* ItemAt(int i) const { return view()->topLevelItem(i); }

  void Handle(const ui::Change& c) {
    switch (c.property) {
      case ui::Property::Columns:
        MirrorColumns();
        Rebuild();
        break;
      case ui::Property::RowInserted:
        if (c.index >= 0 && c.index < list_.Count()) {
          auto* item = new QTreeWidgetItem();
          view()->insertTopLevelItem(c.index, item);
          UpdateRow(c.index);
        }
        break;
      case ui::Property::RowRemoved:
        delete view()->takeTopLevelItem(c.index);
        break;
      case ui::Property::RowChanged:
        if (c.index >= 0 && c.index < list_.Count() && ItemAt(c.index)) UpdateRow(c.index);
        break;
      case ui::Property::RowsReset:
        Rebuild();
        break;
      case ui::Property::Selection:
        if (c.index >= 0 && c.index < list_.Count() && ItemAt(c.index)) {
          ItemAt(c.index)->setSelected(list_.Row(c.index).Selected());
        } else {
          for (int i = 0; i < list_.Count() && ItemAt(i); ++i)
            ItemAt(i)->setSelected(list_.Row(i).Selected());
        }
        break;
      case ui::Property::FocusedRow:
        MirrorFocusedRow();
        break;
      case ui::Property::ScrollTo:
        if (QTreeWidgetItem* item = ItemAt(c.index)) view()->scrollToItem(item);
        break;
      case ui::Property::Editor:
        MirrorEditor();
        break;
      case ui::Property::Look:
        view()->setSelectionMode(list_.MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                     : QAbstractItemView::SingleSelection);
        view()->setSelectionBehavior(list_.RowSelect() ? QAbstractItemView::SelectRows
                                                       : QAbstractItemView::SelectItems);
        view()->setAllColumnsShowFocus(list_.RowSelect());
        view()->setHeaderHidden(!list_.ShowColumnHeaders());
        view()->setIconSize(RowPictureSize(list_.StateImagesId(), list_.ImagesId()));
        for (int i = 0; i < list_.Count() && ItemAt(i); ++i)
          UpdateRow(i);
        break;
      case ui::Property::Focus:
        Binder::Mirror(c);
        if (editor_ != nullptr && editor_->isVisible() && list_.Focused()) editor_->setFocus();
        break;
      default:
        Binder::Mirror(c);
    }
  }

  void MirrorColumns() {
    const auto& columns = list_.Columns();
    view()->setColumnCount(std::max<int>(1, int(columns.size())));
    QStringList headers;
    for (const ui::ListColumn& col : columns)
      headers << ToQt(col.caption);
    view()->setHeaderLabels(headers);
    for (int i = 0; i < int(columns.size()); ++i) {
      const ui::ListColumn& col = columns[size_t(i)];
      view()->setColumnHidden(i, col.width <= 0);
      if (col.width > 0) view()->setColumnWidth(i, col.width);
      view()->headerItem()->setTextAlignment(i, ToQtAlignment(col.alignment) | Qt::AlignVCenter);
    }
  }

  void Rebuild() {
    view()->clear();
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < list_.Count(); ++i)
      items << new QTreeWidgetItem();
    view()->addTopLevelItems(items);
    for (int i = 0; i < list_.Count(); ++i)
      UpdateRow(i);
    MirrorFocusedRow();
    MirrorEditor();
  }

  void UpdateRow(int i) {
    QTreeWidgetItem* item = ItemAt(i);
    if (item == nullptr || i >= list_.Count()) return;
    ui::ListItem& row = list_.Row(i);
    const auto& columns = list_.Columns();
    item->setText(0, ToQt(row.Caption()));
    for (int col = 1; col < int(columns.size()); ++col)
      item->setText(col, ToQt(row.SubItem(size_t(col - 1))));
    for (int col = 0; col < int(columns.size()); ++col) {
      item->setTextAlignment(col, ToQtAlignment(columns[size_t(col)].alignment) | Qt::AlignVCenter);
    }
    int image = list_.ShownImageIndex(row);
    // The picture request may have replaced the rows; draw only a row that is still there.
    if (i >= list_.Count() || &list_.Row(i) != &row) return;
    QImage picture = RowPicture(list_.StateImagesId(), row.StateIndex(), list_.ImagesId(), image);
    item->setIcon(0, picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
    item->setSelected(row.Selected());
  }

  void MirrorFocusedRow() {
    ui::ListItem* focused = list_.FocusedRow();
    QTreeWidgetItem* item = focused != nullptr ? ItemAt(focused->Index()) : nullptr;
    if (item != nullptr) {
      view()->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    } else {
      view()->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
  }

  void MirrorEditor() {
    ui::ListItem* row = list_.EditingRow();
    QTreeWidgetItem* item = row != nullptr ? ItemAt(row->Index()) : nullptr;
    if (item == nullptr) {
      if (editor_ != nullptr && editor_->isVisible()) {
        // The focus stays with the list, as in the ui layer.
        if (editor_->hasFocus()) view()->setFocus();
        editor_->hide();
      }
      return;
    }
    if (editor_ == nullptr) {
      editor_ = new CaptionEditor(view()->viewport());
      editor_->hide();
      QObject::connect(editor_, &QLineEdit::textEdited, editor_, [this](const QString& text) {
        Forward([this, &text] { list_.SetEditorText(FromQt(text)); });
      });
    }
    QSignalBlocker block(editor_);
    view()->scrollToItem(item);
    QRect cell = view()->visualItemRect(item);
    int left = view()->header()->sectionViewportPosition(0);
    int width = view()->header()->sectionSize(0);
    int pictures = view()->iconSize().width();
    if (pictures > 0) pictures += 4;
    editor_->setFont(view()->font());
    editor_->setGeometry(left + pictures, cell.top(), std::max(width - pictures, 20),
                         cell.height());
    QString text = ToQt(list_.EditorText());
    if (editor_->text() != text) editor_->setText(text);
    if (!editor_->isVisible()) {
      editor_->show();
      editor_->selectAll();
    }
    editor_->setFocus();
  }

  // A move of the selection made natively (the keyboard): the rows that lost
  // it are handed over first, then those that gained it.
  void HandOverSelection() {
    std::vector<ui::ListItem*> lost;
    std::vector<ui::ListItem*> gained;
    for (int i = 0; i < list_.Count() && ItemAt(i); ++i) {
      bool shown = ItemAt(i)->isSelected();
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
  }

  bool Holds(const ui::ListItem* row) const {
    for (int i = 0; i < list_.Count(); ++i) {
      if (&list_.Row(i) == row) return true;
    }
    return false;
  }

  bool Mouse(QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
      return false;
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() != Qt::LeftButton) return true;
    int i = view()->indexOfTopLevelItem(view()->itemAt(m->position().toPoint()));
    ui::ListItem* row = i >= 0 && i < list_.Count() ? &list_.Row(i) : nullptr;
    if (e->type() == QEvent::MouseButtonDblClick) {
      // The first press of a double click was a click already.
      Forward([this] {
        if (list_.TakesInput() && list_.OnDblClick) list_.OnDblClick(list_);
      });
      return true;
    }
    ui::Shift shift = ToUiShift(m->modifiers());
    Forward([this, row, shift] {
      // A click beside the open editor ends the edit, as the editor's losing
      // the focus does.
      if (list_.IsEditing()) list_.ConfirmEdit();
      if (row == nullptr || Holds(row)) list_.UserClick(row, shift);
    });
    return true;
  }

  ui::ListView& list_;
  EventHook mouse_;
  QLineEdit* editor_ = nullptr;  // a child of the viewport, made on first use
  ui::ChangeQueue changes_;
};

}  // namespace

std::unique_ptr<Binder> BindListView(ui::ListView& c, QWidget* parent, BindContext& ctx) {
  return std::make_unique<ListViewBinder>(c, parent, ctx);
}

}  // namespace front_qt
