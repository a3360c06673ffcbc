// The JSON form of a data file, used by zuvo-data: the header word and the
// children of a start node in file order. Keys, their order and the number
// forms are fixed; other tools and tests read and write this form.
//
//   {"Header": 768,
//    "Version": {"HighNibble": 0, "LowNibble": 0, "Format": 3, "Revision": 0},
//    "Items": [NODE, ...]}
//   folder:        {"Kind": 1, "Marked": false, "Name": "...", "Children": [...]}
//   group or leaf: {"Kind": 2|4|8|16, "Marked": false, "Name": "...", "Amount": 100,
//                   "Carbohydrates": 4.8, ..., "Date": 40508.5, "ShelfDays": 65535,
//                   "Text": "..." (when not empty), "Children": [...] (groups only)}
//
// Names and texts are UTF-8 here and Windows-1250 in the tree. Neither
// direction recurses, so a tree or a document of any depth is safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/TTreeAO.h"
#include "platform/Status.h"

namespace tools {

// The document for the children of start, with header as "Header" and its
// fields as "Version". Nodes are written as the data file writer writes them:
// nodes of any other kind are left out, and so are the children of leaves.
// Fails only when a name or text cannot be given as JSON.
platform::Result<std::string> TreeToJson(uint16_t header, PNode start);

// Parses a document and appends its items below start, in order. Gives the
// "Header" word (768 when absent; one that readers refuse fails); "Version" is ignored. Keys that
// are missing keep the values of NewItem. Anything a data file could not carry as given fails,
// naming its place in the document, e.g. "Items[3].Children[0].Name"; the nodes appended before the
// failure stay in the tree.
platform::Result<uint16_t> JsonToTree(std::string_view json, TTreeAO& tree, PNode start);

}  // namespace tools
