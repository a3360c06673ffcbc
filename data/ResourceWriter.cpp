#include "data/ResourceWriter.h"

#include "data/FileFormat.h"

namespace {

// A File that collects what is written into a string.
class StringFile final : public platform::File {
 public:
  explicit StringFile(std::string& out) : out_(out) {}
  int64_t Read(void*, size_t) override { return -1; }
  platform::Status Write(const void* data, size_t n) override {
    out_.append(static_cast<const char*>(data), n);
    return platform::Status::Ok();
  }
  int64_t Size() override { return static_cast<int64_t>(out_.size()); }
  int64_t Position() override { return static_cast<int64_t>(out_.size()); }
  platform::Status Close() override { return platform::Status::Ok(); }

 private:
  std::string& out_;
};

bool WriteByte(platform::File& file, uint8_t byte) {
  return file.Write(&byte, 1).ok();
}

void CutToFileLength(std::string& text) {
  if (text.size() <= kMaxTextLength) return;
  text.resize(kMaxTextLength);
  NoteTreeEdit();  // a name cut here is a name changed in its tree
}

// A 16-bit length and the bytes; the caller has cut the text.
void AppendCounted(std::string& out, const std::string& text) {
  uint8_t length[2];
  EncodeU16(length, static_cast<uint16_t>(text.size()));
  out.append(reinterpret_cast<const char*>(length), sizeof length);
  out += text;
}

// The record and name of item, then its text entry when it has a text.
void AppendItemRecord(std::string& out, ItemData& item) {
  CutToFileLength(item.Name);
  const Record record = EncodeRecord(item);
  out.append(reinterpret_cast<const char*>(record.data()), record.size());
  out += item.Name;
  if (item.Text.empty()) return;
  CutToFileLength(item.Text);
  out += static_cast<char>(tagText);
  AppendCounted(out, item.Text);
}

bool IsContainer(const ItemData& item) {
  return (item.Kind & (ikFolder | ikGroup)) != 0;
}

// Writes the opening entry of a folder or group, or the entry of a leaf, with
// one write per item; `buffer` is scratch space kept across calls.
bool WriteEntry(platform::File& file, ItemData& item, Progress* progress, std::string& buffer) {
  buffer.clear();
  if (item.Kind & ikFolder) {
    CutToFileLength(item.Name);
    buffer += static_cast<char>(tagFolder);
    AppendCounted(buffer, item.Name);
  } else {
    if ((item.Kind & ikGroup) && progress) progress->ProcessPendingEvents();
    buffer += static_cast<char>(TagOfItem(item));
    AppendItemRecord(buffer, item);
  }
  return file.Write(buffer.data(), buffer.size()).ok();
}

}  // namespace

bool WriteItemRecord(platform::File& file, ItemData& item) {
  std::string buffer;
  AppendItemRecord(buffer, item);
  return file.Write(buffer.data(), buffer.size()).ok();
}

bool WriteChildren(platform::File& file, PNode node, int& counter, Progress* progress) {
  if (!node) return true;
  // Pre-order walk below node. Entering a folder or group writes its opening
  // entry; leaving it writes tagUp. Leaves and unknown kinds are not entered.
  std::string buffer;
  PNode cur = node->FirstChild;
  while (cur) {
    ItemData& item = *cur->Item;
    const bool known = IsContainer(item) || IsLeaf(item);
    if (known) {
      ++counter;
      if (!WriteEntry(file, item, progress, buffer)) return false;
      if (IsContainer(item)) {
        if (cur->FirstChild) {
          cur = cur->FirstChild;
          continue;
        }
        if (!WriteByte(file, tagUp)) return false;
      }
    }
    // Move on: to the next sibling, or close the levels that are finished.
    while (!cur->Next) {
      cur = cur->Parent;
      if (cur == node) return true;
      if (!WriteByte(file, tagUp)) return false;
    }
    cur = cur->Next;
  }
  return true;
}

bool WriteResourceFile(ResourceState& state, const platform::Path& path, PNode node,
                       Progress* progress) {
  auto created = state.env.Create(path);
  if (!created.ok()) return false;
  platform::File& file = *created.value();
  uint8_t header[2];
  EncodeU16(header, kWrittenHeader);
  bool ok = file.Write(header, sizeof header).ok();
  if (ok) {
    int counter = 0;
    ok = WriteChildren(file, node, counter, progress);
    if (progress) progress->SetPosition(progress->Position() + counter);
  }
  // Closing flushes; a failing close means the file is not whole.
  if (!file.Close().ok()) ok = false;
  return ok;
}

std::string EncodeResource(PNode node) {
  std::string bytes;
  StringFile file(bytes);
  uint8_t header[2];
  EncodeU16(header, kWrittenHeader);
  (void)file.Write(header, sizeof header);
  int counter = 0;
  WriteChildren(file, node, counter);
  return bytes;
}
