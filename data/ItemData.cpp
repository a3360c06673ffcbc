#include "data/ItemData.h"

#include <new>

#include "data/BlockPool.h"

namespace {

// Records made by NewItem: the reader makes one per node of a data file.
// Never destroyed, since a record may outlive static destruction.
BlockPool& Records() {
  static BlockPool* pool = new BlockPool(sizeof(ItemData));
  return *pool;
}

}  // namespace

ItemPtr NewItem(const std::string& name, TItemKind kind) {
  void* block = Records().Allocate();
  ItemPtr item(new (block) ItemData, ItemDeleter(ItemDeleter::kPooled));
  item->Kind = kind;
  item->Name = name;  // should this throw, the deleter gives the block back
  return item;
}

void DisposeItem(ItemPtr& item) {
  item.reset();
}

void ItemDeleter::operator()(ItemData* item) const {
  switch (where) {
    case kHeap:
      delete item;
      return;
    case kInNode:
      item->~ItemData();
      return;
    case kPooled:
      item->~ItemData();
      Records().Free(item);
      return;
  }
}
