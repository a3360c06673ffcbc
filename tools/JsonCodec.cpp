// The writing half of the JSON codec: a tree walked in pre-order without
// recursion, one node per line, indented by depth.
#include "tools/JsonCodec.h"

#include <algorithm>
#include <bit>

#include <nlohmann/json.hpp>

#include "data/Cp1250.h"
#include "data/FileFormat.h"
#include "tools/JsonNumbers.h"

namespace tools {

namespace {

// Indentation stops growing here, so that a very deep tree still gives a
// document of a size in proportion to the tree.
constexpr int kMaxIndentDepth = 40;

bool IsWrittenKind(TItemKind kind) {
  return kind == ikFolder || kind == ikGroup || kind == ikIngredient || kind == ikStock ||
         kind == ikLabel;
}

bool HasChildrenKey(TItemKind kind) {
  return kind == ikFolder || kind == ikGroup;
}

// The first node from node on, along its siblings, that the writer writes.
PNode SkipUnwritten(PNode node) {
  while (node && !IsWrittenKind(node->Item->Kind))
    node = node->Next;
  return node;
}

void Indent(std::string& out, int depth) {
  out.append(2 * static_cast<size_t>(std::min(depth, kMaxIndentDepth)), ' ');
}

// A CP1250 string as a JSON string literal.
platform::Result<std::string> Quote(const std::string& cp1250Text) {
  try {
    return nlohmann::json(cp1250::ToUtf8(cp1250Text)).dump();
  } catch (const nlohmann::json::exception& e) {
    return platform::Status::Error(std::string("cannot write a text as JSON: ") + e.what());
  }
}

void AppendValue(std::string& out, const char* key, const std::string& value) {
  out += ", \"";
  out += key;
  out += "\": ";
  out += value;
}

// Narrowed as the writer narrows it, so that a NaN keeps its sign and payload.
std::string Float32(double value) {
  return JsonFloat32(std::bit_cast<float>(DoubleToFloatBits(value)));
}
std::string Bool(bool value) {
  return value ? "true" : "false";
}

// Everything of the node up to, but without, its children and closing brace.
platform::Status AppendNodeFields(std::string& out, const ItemData& item) {
  auto name = Quote(item.Name);
  if (!name.ok()) return name.status();
  out += "{\"Kind\": ";
  out += std::to_string(item.Kind);
  AppendValue(out, "Marked", Bool(item.Marked));
  AppendValue(out, "Name", name.value());
  if (item.Kind == ikFolder) return platform::Status::Ok();

  AppendValue(out, "Amount", std::to_string(EncodeAmount(item.Amount)));
  AppendValue(out, "Carbohydrates", Float32(item.Carbohydrates));
  AppendValue(out, "Protein", Float32(item.Protein));
  AppendValue(out, "Fat", Float32(item.Fat));
  AppendValue(out, "Fibre", Float32(item.Fibre));
  AppendValue(out, "FibreExact", Bool(item.FibreExact));
  AppendValue(out, "Cholesterol", Float32(item.Cholesterol));
  AppendValue(out, "CholesterolExact", Bool(item.CholesterolExact));
  AppendValue(out, "Phe", Float32(item.Phe));
  AppendValue(out, "Tyrosine", Float32(item.Tyrosine));
  AppendValue(out, "TyrosineExact", Bool(item.TyrosineExact));
  AppendValue(out, "Energy", Float32(item.Energy));
  AppendValue(out, "Date", JsonFloat64(item.Date));
  AppendValue(out, "ShelfDays", std::to_string(item.ShelfDays));
  if (!item.Text.empty()) {
    auto text = Quote(item.Text);
    if (!text.ok()) return text.status();
    AppendValue(out, "Text", text.value());
  }
  return platform::Status::Ok();
}

}  // namespace

platform::Result<std::string> TreeToJson(uint16_t header, PNode start) {
  const TFileVersion version = UnpackVersion(header);
  std::string out = "{\"Header\": " + std::to_string(header) +
                    ",\n \"Version\": {\"HighNibble\": " + std::to_string(version.HighNibble) +
                    ", \"LowNibble\": " + std::to_string(version.LowNibble) +
                    ", \"Format\": " + std::to_string(version.Format) +
                    ", \"Revision\": " + std::to_string(version.Revision) + "},\n \"Items\": [";

  PNode node = start ? SkipUnwritten(start->FirstChild) : nullptr;
  bool anyItem = node != nullptr;
  bool firstInList = true;
  int depth = 1;
  while (node) {
    out += firstInList ? "\n" : ",\n";
    Indent(out, depth);
    platform::Status status = AppendNodeFields(out, *node->Item);
    if (!status.ok()) return status;

    if (HasChildrenKey(node->Item->Kind)) {
      out += ", \"Children\": [";
      if (PNode child = SkipUnwritten(node->FirstChild)) {
        node = child;
        ++depth;
        firstInList = true;
        continue;
      }
      out += "]";
    }
    out += "}";

    // Climb until a node has a next sibling that is written, closing the
    // lists of the nodes left behind.
    firstInList = false;
    for (;;) {
      if (PNode next = SkipUnwritten(node->Next)) {
        node = next;
        break;
      }
      node = node->Parent;
      --depth;
      if (node == start) {
        node = nullptr;
        break;
      }
      out += "\n";
      Indent(out, depth);
      out += "]}";
    }
  }
  out += anyItem ? "\n ]}\n" : "]}\n";
  return out;
}

}  // namespace tools
