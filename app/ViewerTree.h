// The viewer's tree without a toolkit: two headings (the pantry and the
// cookbook), the pantry's three sections below the first, the cookbook's
// folders below the second, and every item below them with its part. A flat
// table made by walking the trees breadth first, so the children of a node
// sit side by side and nothing recurses, however deep a tree is. The
// ViewerData must outlive it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ItemRole.h"
#include "app/ViewerData.h"

namespace viewer {

struct TreeEntry {
  PNode node;      // a heading stands for its tree's root
  int32_t parent;  // -1 for the headings
  int32_t row;     // among its parent's children
  int32_t firstChild;
  int32_t childCount;
  ItemRole role;
  uint8_t section;  // 4, 8, 16 in the pantry; 0 in the cookbook
};

// Entries 0 and 1 are the pantry and cookbook headings.
std::vector<TreeEntry> FlattenViewerTree(const ViewerData& data);

// Headings and sections: shown bold, with the folder picture.
bool IsStructural(ItemRole role);

// The entry's caption in the tree, UTF-8.
std::string EntryCaption(const TreeEntry& entry, const std::string& shortDateFormat);

}  // namespace viewer
