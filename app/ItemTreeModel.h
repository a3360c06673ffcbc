// The viewer's tree as a Qt item model over the pantry and cookbook trees of a
// ViewerData: two headings, the pantry's three sections below the first, the
// cookbook's folders below the second, and every item below them with its
// caption and its list picture. Read-only.
//
// The model keeps the viewer's flat table of entries (ViewerTree.h), so a row
// is found in constant time and nothing recurses, however deep a tree is. The
// ViewerData must outlive the model.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <cstdint>
#include <string>
#include <vector>

#include "app/ItemRole.h"
#include "app/ViewerData.h"
#include "app/ViewerTree.h"

namespace viewer {

class ItemTreeModel : public QAbstractItemModel {
 public:
  // Extra data of an index: its item's picture number (ItemImageIndex) and
  // its part (ItemRole as int).
  static constexpr int kImageIndexRole = Qt::UserRole + 1;
  static constexpr int kItemRoleRole = Qt::UserRole + 2;

  // `now` judges the shelf periods of stock items, as ItemData::Date.
  ItemTreeModel(const ViewerData& data, std::string shortDateFormat, double now,
                QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // The item an index shows (a heading shows its tree's root); null for an
  // invalid index.
  const ItemData* ItemAt(const QModelIndex& index) const;
  ItemRole RoleAt(const QModelIndex& index) const;
  QModelIndex PantryIndex() const { return index(0, 0); }
  QModelIndex CookbookIndex() const { return index(1, 0); }

 private:
  using Entry = TreeEntry;

  const Entry* EntryOf(const QModelIndex& index) const;
  QString Caption(const Entry& e) const;

  std::vector<Entry> entries_;
  std::string shortDateFormat_;
  double now_;
  std::vector<QIcon> pictures_;
};

}  // namespace viewer
