// Recipe totals: the per-100-gram values of composite items (recipes,
// sub-recipes, folders, the root) follow from their parts. Everything here
// walks without recursion, so a cookbook of any depth is safe.
#pragma once

#include "data/ItemData.h"
#include "data/TTreeAO.h"

// Folders and groups are composites; their values are sums of their parts.
inline bool IsComposite(const ItemData& item) {
  return item.Kind == ikFolder || item.Kind == ikGroup;
}

// Recomputes node's own values from its children as they are, without
// descending. A node without children is left unchanged; an Amount of 0 gives
// zero values and exact flags; otherwise a flag once inexact stays inexact.
void RecomputeNode(PNode node);

// The values of RecomputeNode without touching the exactness flags.
void RecomputeNodeValues(PNode node);

// Recomputes node and, children first, every composite reached from it through
// composite children. Parts under a leaf are not visited.
void RecomputeTotals(PNode node);
// The values of RecomputeTotals without touching the exactness flags.
void RecomputeValues(PNode node);
// Whether RecomputeNode(node) would leave every value and flag as it is, to
// the bit. When that holds for every composite a full recomputation reaches,
// recomputing only the composites above a changed part gives what a full
// recomputation gives.
bool NodeSettled(PNode node);
