#include "data/ItemPresentation.h"

#include "data/Cp1250.h"
#include "data/DateText.h"

int ItemImageIndex(const ItemData& item, double now) {
  int index = 0;
  switch (item.Kind) {
    case ikGroup:
      index = item.AltImage ? 11 : 1;
      break;
    case ikIngredient:
      index = 3;
      break;
    case ikStock:
      // A date that is not a number leaves the period over, never running.
      index = item.ShelfDays > now - item.Date ? 5 : 7;
      break;
    case ikLabel:
      index = 9;
      break;
    default:  // folders and unknown kinds
      index = 0;
      break;
  }
  if (item.Kind != ikFolder && !item.Marked) ++index;
  return index;
}

int ItemImageIndex(const ItemData& item) {
  // Only a stock item's picture depends on the time; reading the clock costs
  // more than the rest, and lists ask once per row.
  return ItemImageIndex(item, item.Kind == ikStock ? NowAsDateTime() : 0);
}

std::string ItemCaption(const ItemData& item, const std::string& shortDateFormat) {
  std::string caption = cp1250::ToUtf8(item.Name);
  if (item.Kind == ikStock) {
    const std::string date = FormatDate(item.Date, shortDateFormat);
    if (!date.empty()) caption += ", " + date;
  }
  return caption;
}
