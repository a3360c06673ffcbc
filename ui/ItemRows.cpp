#include "ui/ItemRows.h"

#include "data/ItemPresentation.h"

namespace ui {

ListItem& AddItemRow(ListView& list, ItemData& item, const std::string& shortDateFormat) {
  // A caption that is the name alone converts back to the name itself.
  ListItem& row = item.Kind == ikStock ? list.Add(ItemCaption(item, shortDateFormat))
                                       : list.Add(ItemCaption(item, shortDateFormat), item.Name);
  row.SetData(&item);
  row.SetImageIndex(ItemImageIndex(item));
  return row;
}

ListItem* FindItemRow(const ListView& list, const ItemData* item) {
  return item != nullptr ? list.FindData(item) : nullptr;
}

}  // namespace ui
