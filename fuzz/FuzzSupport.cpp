/*
 * Gives the fuzz targets their round-trip checks: a subtree written out under a chosen header
 * word, the header word of input bytes, and the first place where two trees or two byte strings
 * part, as text or an index that a failed Require can report.
 */
#include "fuzz/FuzzSupport.h"

#include "data/FileFormat.h"
#include "data/ResourceWriter.h"

namespace fuzz {

std::string Written(PNode start, uint16_t header) {
  std::string bytes = EncodeResource(start);
  // Overwrites the encoding's first two bytes, so the written file carries the header the caller
  // passes, such as the input's own.
  EncodeU16(reinterpret_cast<uint8_t*>(bytes.data()), header);
  return bytes;
}

uint16_t HeaderOf(std::string_view bytes) {
  return DecodeU16(reinterpret_cast<const uint8_t*>(bytes.data()));
}

std::string ShapeDifference(PNode a, PNode b) {
  // Walks both subtrees in step, in pre-order, without recursion.
  PNode ra = a, rb = b;
  int64_t index = 0;
  while (a && b) {
    const ItemData& x = *a->Item;
    const ItemData& y = *b->Item;
    // The two start nodes themselves are never compared, and a folder's mark is skipped.
    if (a != ra && (x.Kind != y.Kind || (x.Marked != y.Marked && x.Kind != ikFolder) ||
                    x.Name != y.Name || x.Text != y.Text))
      return "node " + std::to_string(index) + " (\"" + x.Name + "\" / \"" + y.Name + "\")";
    if ((a->FirstChild == nullptr) != (b->FirstChild == nullptr))
      return "children of node " + std::to_string(index);
    if (a->FirstChild) {
      a = a->FirstChild;
      b = b->FirstChild;
    } else {
      // Climbs while both walks are on last children below their starts.
      while (a != ra && !a->Next && b != rb && !b->Next) {
        a = a->Parent;
        b = b->Parent;
      }
      // Back at the two starts (whose own siblings do not count), both walks end.
      if (a == ra && b == rb) return {};
      // One walk has a next sibling or is back at its start while the other is not, so the shapes
      // differ there.
      if (a == ra || b == rb || !a->Next || !b->Next)
        return "siblings after node " + std::to_string(index);
      a = a->Next;
      b = b->Next;
    }
    ++index;
  }
  return {};
}

size_t FirstDifference(std::string_view a, std::string_view b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i])
    ++i;
  return i;
}

}  // namespace fuzz
