#include "data/ResourceReader.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/PathText.h"

namespace {

std::string Hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", digits, value);
  return buf;
}

std::string At(size_t offset) {
  return " at byte " + std::to_string(offset);
}

int Scaled(int64_t value, int64_t scale) {
  return static_cast<int>(std::min<int64_t>((value + scale / 2) / scale, INT_MAX));
}

// Reads a 16-bit length and the bytes after it, at most kMaxTextLength of
// them; the bytes beyond that are left for the following entries.
bool ReadCountedBytes(ByteCursor& in, const char* what, std::string_view& out,
                      platform::Status* error) {
  const size_t at = in.Position();
  uint16_t length;
  if (!in.ReadU16(length)) {
    *error = platform::Status::Error(
        std::string("file cut inside the length of a ") + what + At(at), static_cast<int64_t>(at));
    return false;
  }
  const size_t start = in.Position();
  if (!in.ReadBytes(std::min<size_t>(length, kMaxTextLength), out)) {
    *error = platform::Status::Error(std::string("file cut inside a ") + what + At(start),
                                     static_cast<int64_t>(start));
    return false;
  }
  return true;
}

// The placement rule. C is the node that is open; S is 1 after a folder entry,
// 2 after a group entry, and the kind of C after a leaf or an up. Every target
// lies inside the start node's subtree: C is start or below it, so only a
// step from start to its parent could leave it, and that step is refused.
class Placement {
 public:
  explicit Placement(PNode start) : start_(start), c_(start) {}

  PNode Current() const { return c_; }
  uint8_t State() const { return s_; }

  // The parent of a new group, or null when it would lie outside.
  PNode GroupParent() const { return (s_ & (ikFolder | ikGroup)) ? c_ : Up(); }
  // The parent of a new leaf, or null when it would lie outside.
  PNode LeafParent() const {
    if (s_ & ikFolder) return c_->Parent ? Up() : c_;
    if (s_ & ikGroup) return c_;
    return Up();
  }
  // The item a text belongs to, or null when none within the subtree. The
  // start node is not in the file, so a text cannot belong to it either.
  PNode TextTarget() const {
    PNode target = (s_ & ikGroup) ? c_ : Up();
    return target == start_ ? nullptr : target;
  }
  bool CanClose() const { return c_ != start_; }

  void Opened(PNode node, uint8_t state) {
    c_ = node;
    s_ = state;
  }
  void PlacedLeafUnder(PNode parent) {
    c_ = parent;
    s_ = parent->Item->Kind;
  }
  void Close() { PlacedLeafUnder(c_->Parent); }

 private:
  PNode Up() const { return c_ == start_ ? nullptr : c_->Parent; }

  PNode start_;
  PNode c_;
  uint8_t s_ = ikFolder;
};

}  // namespace

int ProgressScale(int64_t size) {
  int64_t s = 1;
  // size / s / 1000 equals size / (s * 1000) in whole numbers and cannot overflow.
  while (size > 0 && size / s / 1000 > 0 && s < 1000000000)
    s *= 10;
  return static_cast<int>(s);
}

bool ReadItemRecord(uint16_t format, TItemKind kind, ByteCursor& in, ItemData& item,
                    platform::Status* error) {
  platform::Status ignored;
  if (!error) error = &ignored;
  const size_t at = in.Position();
  if (format != kRecordFormat) {
    *error = platform::Status::Error("record format " + std::to_string(format) + " not supported",
                                     static_cast<int64_t>(at));
    return false;
  }
  const uint8_t* record = in.Take(kRecordSize);
  if (!record) {
    *error = platform::Status::Error("file cut inside an item record" + At(at),
                                     static_cast<int64_t>(at));
    return false;
  }
  const size_t nameAt = in.Position();
  std::string_view name;
  if (!in.ReadBytes(std::min<size_t>(RecordNameLength(record), kMaxTextLength), name)) {
    *error = platform::Status::Error("file cut inside an item name" + At(nameAt),
                                     static_cast<int64_t>(nameAt));
    return false;
  }
  item.Kind = kind;
  item.Name = TrimName(name);
  DecodeRecord(record, item);
  return true;
}

ReadOutcome ReadResourceBytes(ResourceState& state, std::string_view bytes, TTreeAO& tree,
                              PNode start, Progress* progress) {
  ReadOutcome out;
  auto fail = [&out](ReadStatus status, std::string message, size_t offset) {
    out.count = -1;
    out.status = status;
    out.message = std::move(message);
    out.offset = static_cast<int64_t>(offset);
    return out;
  };
  if (!start) return fail(ReadStatus::Damaged, "no node to read the file into", 0);

  ByteCursor in(bytes);
  uint16_t word;
  if (!in.ReadU16(word)) {
    return fail(ReadStatus::Refused,
                "file of " + std::to_string(bytes.size()) + " bytes is shorter than its header", 0);
  }
  state.LastFileVersion = UnpackVersion(word);
  tree.SetVersion(word);
  if (!IsAcceptedVersion(state.LastFileVersion)) {
    return fail(ReadStatus::Refused,
                "header " + Hex(word, 4) + " not accepted (format " +
                    std::to_string(state.LastFileVersion.Format) + ")",
                0);
  }

  const int64_t size = static_cast<int64_t>(bytes.size());
  const int scale = ProgressScale(size);
  const int max = Scaled(size, scale);
  if (progress) {
    progress->SetPosition(0);
    progress->SetMax(max);
  }

  Placement place(start);
  int count = 0;
  platform::Status error;
  while (!in.AtEnd()) {
    const size_t at = in.Position();
    uint8_t tag;
    in.ReadU8(tag);
    const TItemKind kind = KindOfTag(tag);
    if (kind == ikFolder) {
      std::string_view raw;
      if (!ReadCountedBytes(in, "folder name", raw, &error))
        return fail(ReadStatus::Damaged, error.message(), error.offset());
      // Each node is built with its record in one block, in file order.
      ItemData item;
      item.Kind = ikFolder;
      item.Name = TrimName(raw);
      item.Marked = IsMarkedTag(tag);
      place.Opened(tree.AddChild(place.Current(), std::move(item)), ikFolder);
    } else if (kind != 0) {
      ItemData item;
      if (!ReadItemRecord(state.LastFileVersion.Format, kind, in, item, &error))
        return fail(ReadStatus::Damaged, error.message(), error.offset());
      item.Marked = IsMarkedTag(tag);
      if (kind == ikGroup) {
        PNode parent = place.GroupParent();
        if (!parent)
          return fail(ReadStatus::Damaged, "group" + At(at) + " would lie above the start node",
                      at);
        if (place.State() & ikFolder) ++count;
        place.Opened(tree.AddChild(parent, std::move(item)), ikGroup);
      } else {
        PNode parent = place.LeafParent();
        if (!parent)
          return fail(ReadStatus::Damaged, "item" + At(at) + " would lie above the start node", at);
        // A leaf right inside a folder (other than a top node) cannot be
        // written back: after that folder's entry or an end of level below
        // it, a leaf goes to the folder's parent. Reading it would let the
        // next save move it, or close the start node early.
        if ((parent->Item->Kind & ikFolder) && parent->Parent)
          return fail(ReadStatus::Damaged, "item" + At(at) + " would lie directly in a folder", at);
        tree.AddChild(parent, std::move(item));
        place.PlacedLeafUnder(parent);
      }
    } else if (IsTextTag(tag)) {
      std::string_view raw;
      if (!ReadCountedBytes(in, "text", raw, &error))
        return fail(ReadStatus::Damaged, error.message(), error.offset());
      PNode target = place.TextTarget();
      if (!target)
        return fail(ReadStatus::Damaged, "text" + At(at) + " has no item to belong to", at);
      // Folders carry no text in the file, so such a text would be lost on saving.
      if (target->Item->Kind & ikFolder)
        return fail(ReadStatus::Damaged, "text" + At(at) + " would belong to a folder", at);
      target->Item->Text = std::string(UpToZero(raw));
    } else if (IsUpTag(tag)) {
      if (!place.CanClose())
        return fail(ReadStatus::Damaged, "end of level" + At(at) + " closes the start node", at);
      place.Close();
    } else {
      return fail(ReadStatus::Damaged, "unknown tag " + Hex(tag, 2) + At(at), at);
    }
    if (progress) progress->SetPosition(Scaled(static_cast<int64_t>(in.Position()), scale));
  }

  if (progress) progress->SetPosition(max);
  out.count = count;
  out.status = ReadStatus::Whole;
  out.offset = -1;
  return out;
}

ReadOutcome ReadResourceFileOutcome(ResourceState& state, const platform::Path& path, TTreeAO& tree,
                                    PNode start, Progress* progress) {
  ReadOutcome out;
  auto opened = state.env.OpenRead(path);
  if (!opened.ok()) {
    out.message = opened.status().message();
    return out;
  }
  platform::File& file = *opened.value();
  std::string bytes;
  const int64_t hint = file.Size();
  if (hint > 0) bytes.reserve(static_cast<size_t>(hint));
  char buffer[64 * 1024];
  for (;;) {
    const int64_t n = file.Read(buffer, sizeof buffer);
    if (n < 0) {
      out.message = "cannot read " + platform::Utf8FromPath(path) + At(bytes.size());
      out.offset = static_cast<int64_t>(bytes.size());
      return out;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  // Everything is read; a failing close of a file opened for reading loses nothing.
  (void)file.Close();
  return ReadResourceBytes(state, bytes, tree, start, progress);
}

int ReadResourceFile(ResourceState& state, const platform::Path& path, TTreeAO& tree, PNode start,
                     Progress* progress) {
  return ReadResourceFileOutcome(state, path, tree, start, progress).count;
}
