#include "ui/ItemRows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "data/Cp1250.h"
#include "data/ItemPresentation.h"

namespace ui {

namespace {

// Every Windows-1250 byte's UTF-8 form (as cp1250::ToUtf8 gives it), at most
// three bytes, with its length.
struct Utf8Forms {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<unsigned char, 256> size{};
};

const Utf8Forms& Forms() {
  static const Utf8Forms forms = [] {
    Utf8Forms f;
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      const std::string utf8 = cp1250::ToUtf8(std::string_view(&ch, 1));
      f.size[size_t(c)] = static_cast<unsigned char>(std::min<size_t>(utf8.size(), 3));
      std::memcpy(f.bytes[size_t(c)].data(), utf8.data(), f.size[size_t(c)]);
    }
    return f;
  }();
  return forms;
}

// A name's caption, written into `caption` at its final length: a list
// fills with thousands of them, and growing each byte by byte cost more than
// the rest of the row.
void NameCaption(const std::string& name, std::string& caption) {
  const Utf8Forms& f = Forms();
  size_t length = 0;
  for (char ch : name)
    length += f.size[static_cast<unsigned char>(ch)];
  caption.resize(length);
  if (length == name.size()) {
    // Only single-byte characters: the bytes are the same.
    std::memcpy(caption.data(), name.data(), length);
    return;
  }
  char* out = caption.data();
  for (char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    for (unsigned char k = 0; k < f.size[c]; ++k)
      *out++ = f.bytes[c][k];
  }
}

}  // namespace

ListItem& AddItemRow(ListView& list, ItemData& item, const std::string& shortDateFormat) {
  ListItem* row;
  if (item.Kind == ikStock) {
    row = &list.Add(ItemCaption(item, shortDateFormat));
  } else {
    // A caption that is the name alone converts back to the name itself. It
    // is made in a buffer kept for the next row and copied into the row's
    // room.
    thread_local std::string caption;
    NameCaption(item.Name, caption);
    row = &list.AddCopy(caption, item.Name);
  }
  row->SetData(&item);
  row->SetImageIndex(ItemImageIndex(item));
  return *row;
}

ListItem* FindItemRow(const ListView& list, const ItemData* item) {
  return item != nullptr ? list.FindData(item) : nullptr;
}

}  // namespace ui
