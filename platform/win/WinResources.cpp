// The embedded payload on Windows: the raw-data (RCDATA) resources of the
// executable, each named by its base name in capitals. They are listed once;
// the look-up by name then ignores letter case, as Windows's own does.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/win/WideText.h"

namespace platform {
namespace {

struct Table {
  std::vector<std::string> names;  // owns the text the entries point at
  std::vector<ResourceEntry> entries;
};

BOOL CALLBACK AddResource(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  if (IS_INTRESOURCE(name)) return TRUE;  // numbered resources have no name to find
  HRSRC found = FindResourceW(module, name, type);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return TRUE;
  auto* table = reinterpret_cast<Table*>(param);
  table->names.push_back(win::Utf8FromWide(name));
  table->entries.push_back(
      {nullptr, static_cast<const unsigned char*>(data), SizeofResource(module, found)});
  return TRUE;
}

Table ListResources() {
  Table table;
  EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(10), AddResource,
                     reinterpret_cast<LONG_PTR>(&table));
  for (size_t i = 0; i < table.entries.size(); ++i)
    table.entries[i].name = table.names[i].c_str();
  return table;
}

}  // namespace

const Resources& EmbeddedResources() {
  static const Table table = ListResources();
  static const Resources resources{std::span<const ResourceEntry>(table.entries)};
  return resources;
}

}  // namespace platform
