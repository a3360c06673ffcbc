// The reading half of the JSON codec. nlohmann's SAX parser keeps its own
// nesting on a heap stack, and so does this builder, so a document of any
// depth is read without recursion. Nodes are appended to the tree as their
// objects open; their fields are filled as the keys arrive, in any order, and
// checked when the object closes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Cp1250.h"
#include "data/FileFormat.h"
#include "data/FileVersion.h"
#include "tools/JsonCodec.h"
#include "tools/JsonNumbers.h"

namespace tools {

namespace {

// Each key's value is its bit in Frame::seen, through Bit. The 23 values, None to Children at 22,
// fit in a uint32_t, so at most nine more keys can be added before the mask overflows.
enum class Key : uint8_t {
  None,
  Header,
  Version,
  Items,
  Kind,
  Marked,
  Name,
  Amount,
  Carbohydrates,
  Protein,
  Fat,
  Fibre,
  FibreExact,
  Cholesterol,
  CholesterolExact,
  Phe,
  Tyrosine,
  TyrosineExact,
  Energy,
  Date,
  ShelfDays,
  Text,
  Children,
};

// Pairs the JSON spelling of a key with its Key. key() searches kTopKeys for the document object
// and kNodeKeys for an item object, so the same spelling can mean something only at its own level.
struct KeyName {
  const char* name;
  Key key;
};

constexpr KeyName kTopKeys[] = {
    {"Header", Key::Header}, {"Version", Key::Version}, {"Items", Key::Items}};

constexpr KeyName kNodeKeys[] = {
    {"Kind", Key::Kind},
    {"Marked", Key::Marked},
    {"Name", Key::Name},
    {"Amount", Key::Amount},
    {"Carbohydrates", Key::Carbohydrates},
    {"Protein", Key::Protein},
    {"Fat", Key::Fat},
    {"Fibre", Key::Fibre},
    {"FibreExact", Key::FibreExact},
    {"Cholesterol", Key::Cholesterol},
    {"CholesterolExact", Key::CholesterolExact},
    {"Phe", Key::Phe},
    {"Tyrosine", Key::Tyrosine},
    {"TyrosineExact", Key::TyrosineExact},
    {"Energy", Key::Energy},
    {"Date", Key::Date},
    {"ShelfDays", Key::ShelfDays},
    {"Text", Key::Text},
    {"Children", Key::Children},
};

// The reverse lookup, used to build error paths by scanning both tables. Key::None is in neither
// table and gives "", which Path never appends, because it skips frames whose key is None.
const char* KeyText(Key key) {
  for (const KeyName& k : kTopKeys)
    if (k.key == key) return k.name;
  for (const KeyName& k : kNodeKeys)
    if (k.key == key) return k.name;
  return "";
}

constexpr uint32_t Bit(Key key) {
  return uint32_t{1} << static_cast<unsigned>(key);
}

// The keys a folder may carry; every other node key belongs to groups and leaves.
constexpr uint32_t kFolderKeys =
    Bit(Key::Kind) | Bit(Key::Marked) | Bit(Key::Name) | Bit(Key::Children);

// The phrase that completes "expected ..." for a value of the wrong shape under key. The default
// covers the eight nutrient fields and Date, which take numbers or the non-finite strings.
const char* Expected(Key key) {
  switch (key) {
    case Key::Header:
    case Key::Kind:
    case Key::Amount:
    case Key::ShelfDays:
      return "a whole number";
    case Key::Marked:
    case Key::FibreExact:
    case Key::CholesterolExact:
    case Key::TyrosineExact:
      return "true or false";
    case Key::Name:
    case Key::Text:
      return "a text";
    case Key::Items:
    case Key::Children:
      return "a list of items";
    default:
      return "a number, \"NaN\", \"Infinity\" or \"-Infinity\"";
  }
}

// One scalar JSON value as the SAX parser hands it over.
struct Scalar {
  // Integer and Unsigned are kept apart so that WholeNumber can range-check either without
  // converting between signed and unsigned.
  enum class Type { Null, Bool, Integer, Unsigned, Float, String };
  explicit Scalar(Type t) : type(t) {}
  Type type;
  bool boolean = false;
  int64_t integer = 0;
  uint64_t unsigned_ = 0;
  // A view into the parser's own string. It is valid only during the callback that built this
  // Scalar, so each field setter converts it before returning.
  std::string_view token;  // Float: the number as written; String: the text
};

// Top is the document object, List an "Items" or "Children" array, and Node an item object. Skip
// swallows the "Version" value and everything nested in it, counting its open levels.
enum class FrameKind : uint8_t { Top, List, Node, Skip };

// One frame per open JSON container, pushed by start_object/start_array and popped by the matching
// end call. List counters start at -1, so the first element raises them to 0; Skip counters start
// at 1 for the container that opened it.
struct Frame {
  FrameKind kind;
  Key key = Key::None;   // Top, Node: the key whose value comes next; List: its key
  uint32_t seen = 0;     // Top, Node: one bit per key given
  int64_t counter = -1;  // List: index of the current element; Skip: open levels
  PNode node = nullptr;  // List: the parent of its elements; Node: the node itself
};

// The SAX handler. It keeps nesting only in frames_, which lives on the heap, so depth costs no
// call stack. The first failure stops the parse and is left in status.
class TreeBuilder {
 public:
  TreeBuilder(TTreeAO& tree, PNode start) : tree_(tree), start_(start) {}

  // Fail keeps the first message and ignores later ones. parse_error sets it outright.
  platform::Status status;
  // Stays kWrittenHeader when the document has no "Header" key; SetTopField replaces it only after
  // the word passes IsAcceptedVersion.
  uint16_t header = kWrittenHeader;

  // The SAX interface of nlohmann::json; false stops the parse.
  bool null() { return Value(Scalar{Scalar::Type::Null}); }
  bool boolean(bool value) {
    Scalar s{Scalar::Type::Bool};
    s.boolean = value;
    return Value(s);
  }
  bool number_integer(int64_t value) {
    Scalar s{Scalar::Type::Integer};
    s.integer = value;
    return Value(s);
  }
  bool number_unsigned(uint64_t value) {
    Scalar s{Scalar::Type::Unsigned};
    s.unsigned_ = value;
    return Value(s);
  }
  // The parsed double is ignored: float fields reread the token, because rounding a decimal
  // through a double first can give a different float than reading it straight.
  bool number_float(double, const std::string& token) {
    Scalar s{Scalar::Type::Float};
    s.token = token;
    return Value(s);
  }
  bool string(std::string& text) {
    Scalar s{Scalar::Type::String};
    s.token = text;
    return Value(s);
  }
  // JSON text never produces binary values; failing here keeps the handler complete for nlohmann's
  // interface.
  bool binary(nlohmann::json::binary_t&) { return Fail("binary values are not JSON"); }
  bool start_object(size_t);
  bool end_object();
  bool start_array(size_t);
  bool end_array();
  bool key(std::string& name);
  bool parse_error(size_t position, const std::string&, const nlohmann::json::exception& e);

 private:
  bool Value(const Scalar& value);
  bool SetTopField(Frame& frame, const Scalar& value);
  bool SetNodeField(Frame& frame, const Scalar& value);
  bool CheckNode(Frame& frame);
  // Always returns false, so callbacks can return it directly and stop the parse. pathSuffix names
  // a key or index that is not on the frame stack yet, such as an unknown key or a child found bad
  // only when its parent closes.
  bool Fail(const std::string& message, const std::string& pathSuffix = "");
  std::string Path() const;
  // Done with the value of the innermost object's current key.
  void ValueDone() {
    // Clearing the key keeps Path from naming a field that is already done, and lets the next
    // key() start fresh.
    if (!frames_.empty()) frames_.back().key = Key::None;
  }

  // Accepts only Integer or Unsigned values from 0 to max. A number written with a fraction or
  // exponent, even 5.0, arrives as Float and fails.
  platform::Result<int64_t> WholeNumber(const Scalar& value, int64_t max) const;
  platform::Result<std::string> Cp1250Text(const Scalar& value, bool isName) const;

  // The tree owns every node AddChildOwned appends. Nodes added before a failure stay in it.
  TTreeAO& tree_;
  PNode start_;
  // Empty before the document object opens and again after it closes; Value and start_array treat
  // an empty stack as a document that is not an object.
  std::vector<Frame> frames_;
};

bool TreeBuilder::Fail(const std::string& message, const std::string& pathSuffix) {
  if (status.ok()) {
    // For a Name value at Items[3].Children[0], the frames are Top(Items), List(3),
    // Node(Children), List(0) and Node(Name), which give "Items[3].Children[0].Name".
    std::string path = Path() + pathSuffix;
    status = platform::Status::Error(path.empty() ? message : path + ": " + message);
  }
  return false;
}

// Builds the dotted path from frames alone: a List adds "[index]" and a Top or Node adds ".Key"
// for its pending key.
std::string TreeBuilder::Path() const {
  // A path through a very deep tree keeps its two ends.
  constexpr size_t kEnds = 12;
  std::string path;
  for (size_t i = 0; i < frames_.size(); ++i) {
    // With 30 frames, frames 0 to 11 are written, then "...(6 levels)...". The loop then jumps to
    // frame 18 and writes 18 to 29 in the same pass, so 12 to 17 are left out.
    if (frames_.size() > 2 * kEnds && i == kEnds) {
      path.append("...(").append(std::to_string(frames_.size() - 2 * kEnds)).append(" levels)...");
      i = frames_.size() - kEnds;
    }
    const Frame& f = frames_[i];
    if (f.kind == FrameKind::List) {
      // A counter of -1 means no element has opened yet, so the list adds nothing.
      if (f.counter >= 0) path.append("[").append(std::to_string(f.counter)).append("]");
    } else if (f.kind != FrameKind::Skip && f.key != Key::None) {
      if (!path.empty()) path += ".";
      path += KeyText(f.key);
    }
  }
  return path;
}

// Called by nlohmann on malformed text. It sets status even over an earlier Fail and records the
// byte position, which Fail's messages lack.
bool TreeBuilder::parse_error(size_t position, const std::string&,
                              const nlohmann::json::exception& e) {
  // nlohmann's text starts with its own error id in brackets; the rest is plain.
  std::string what = e.what();
  if (!what.empty() && what.front() == '[') {
    size_t close = what.find("] ");
    // Only the bracketed id and the space after it are cut; a text with no "] " stays whole.
    if (close != std::string::npos) what.erase(0, close + 2);
  }
  status = platform::Status::Error("not valid JSON: " + what, static_cast<int64_t>(position));
  return false;
}

// The first object becomes the Top frame. Anything else at that level fails, either in start_array
// or, for a scalar, in Value.
bool TreeBuilder::start_object(size_t) {
  if (frames_.empty()) {
    frames_.push_back({FrameKind::Top});
    return true;
  }
  Frame& top = frames_.back();
  switch (top.kind) {
    // An object inside the skipped Version value adds a level; end_object removes it.
    case FrameKind::Skip:
      ++top.counter;
      return true;
    // The node is appended as soon as its object opens, with NewItem defaults, so later keys fill
    // it and missing keys keep those defaults. The counter is raised first so Path already shows
    // the new index.
    case FrameKind::List: {
      ++top.counter;
      PNode node = tree_.AddChildOwned(top.node, NewItem("", 0));
      frames_.push_back({FrameKind::Node, Key::None, 0, -1, node});
      return true;
    }
    // Only "Version" may hold an object at the top level, and its contents are skipped without
    // checking.
    case FrameKind::Top:
      if (top.key == Key::Version) {
        frames_.push_back({FrameKind::Skip, Key::None, 0, 1});
        return true;
      }
      break;
    case FrameKind::Node:
      break;
  }
  // An object where a scalar or list belongs, for example "Name": {}, which gives "expected a
  // text".
  return Fail(std::string("expected ") + Expected(top.key));
}

// Arrays open lists only under "Items", whose elements go below start_, and under a node's
// "Children", whose elements go below that node. Children under a leaf are still appended and are
// refused when the leaf closes.
bool TreeBuilder::start_array(size_t) {
  if (frames_.empty()) return Fail("the document must be an object");
  Frame& top = frames_.back();
  switch (top.kind) {
    case FrameKind::Skip:
      ++top.counter;
      return true;
    case FrameKind::List:
      // The index is raised so the failure names the offending element, e.g. "Items[2]".
      ++top.counter;
      return Fail("expected an item object");
    case FrameKind::Top:
      if (top.key == Key::Version) {
        frames_.push_back({FrameKind::Skip, Key::None, 0, 1});
        return true;
      }
      if (top.key == Key::Items) {
        frames_.push_back({FrameKind::List, Key::Items, 0, -1, start_});
        return true;
      }
      break;
    case FrameKind::Node:
      if (top.key == Key::Children) {
        frames_.push_back({FrameKind::List, Key::Children, 0, -1, top.node});
        return true;
      }
      break;
  }
  return Fail(std::string("expected ") + Expected(top.key));
}

// A Skip frame that opened at a deeper level just counts down. Otherwise the frame this array
// opened is popped and the parent's key is cleared, since its value is finished.
bool TreeBuilder::end_array() {
  Frame& top = frames_.back();
  if (top.kind == FrameKind::Skip && --top.counter > 0) return true;
  frames_.pop_back();
  ValueDone();
  return true;
}

// Skip frames close like arrays. A Node is checked against its kind before it is popped. The Top
// object must have had "Items", though Header and Version are optional.
bool TreeBuilder::end_object() {
  Frame& top = frames_.back();
  if (top.kind == FrameKind::Skip) {
    if (--top.counter == 0) {
      frames_.pop_back();
      ValueDone();
    }
    return true;
  }
  if (top.kind == FrameKind::Node && !CheckNode(top)) return false;
  if (top.kind == FrameKind::Top && !(top.seen & Bit(Key::Items)))
    return Fail("the list \"Items\" is missing");
  frames_.pop_back();
  return true;
}

// Keys inside the skipped Version are not looked up. Unknown keys fail with the name as suffix:
// "Colour" in the first item gives "Items[0].Colour: unknown key", and at the top level just
// "Colour: unknown key".
bool TreeBuilder::key(std::string& name) {
  Frame& top = frames_.back();
  if (top.kind == FrameKind::Skip) return true;
  const bool isTop = top.kind == FrameKind::Top;
  Key found = Key::None;
  for (const KeyName& k :
       isTop ? std::span<const KeyName>(kTopKeys) : std::span<const KeyName>(kNodeKeys))
    if (name == k.name) found = k.key;
  if (found == Key::None) return Fail("unknown key", (Path().empty() ? "" : ".") + name);
  // The key is set before the duplicate test so that the "given twice" message names it in the
  // path.
  top.key = found;
  if (top.seen & Bit(found)) return Fail("given twice");
  top.seen |= Bit(found);
  return true;
}

// Scalars are routed by the innermost frame. A bare scalar document and a scalar inside a list
// fail, and the list's index is raised so the path names that element.
bool TreeBuilder::Value(const Scalar& value) {
  if (frames_.empty()) return Fail("the document must be an object");
  Frame& top = frames_.back();
  switch (top.kind) {
    case FrameKind::Skip:
      return true;
    case FrameKind::List:
      ++top.counter;
      return Fail("expected an item object");
    case FrameKind::Top:
      if (!SetTopField(top, value)) return false;
      break;
    case FrameKind::Node:
      if (!SetNodeField(top, value)) return false;
      break;
  }
  ValueDone();
  return true;
}

// Handles top-level scalars. "Version" is accepted and dropped whatever its type; "Items" as a
// scalar falls to the default and reads "expected a list of items".
bool TreeBuilder::SetTopField(Frame& frame, const Scalar& value) {
  switch (frame.key) {
    case Key::Version:
      return true;  // written for readers only
    case Key::Header: {
      auto word = WholeNumber(value, 65535);
      if (!word.ok()) return Fail(word.status().message());
      // A header every reader refuses would give a file that reads as nothing.
      if (!IsAcceptedVersion(UnpackVersion(static_cast<uint16_t>(word.value()))))
        return Fail(std::to_string(word.value()) +
                    " is a header readers refuse: Format must be 3 and both nibbles 0");
      // Narrowing is exact, since WholeNumber has already held the word to 0..65535.
      header = static_cast<uint16_t>(word.value());
      return true;
    }
    default:
      return Fail(std::string("expected ") + Expected(frame.key));
  }
}

// For example, ShelfDays 70000 and -1 both fail with "expected a whole number from 0 to 65535".
platform::Result<int64_t> TreeBuilder::WholeNumber(const Scalar& value, int64_t max) const {
  const std::string range = "expected a whole number from 0 to " + std::to_string(max);
  if (value.type == Scalar::Type::Integer) {
    if (value.integer < 0 || value.integer > max) return platform::Status::Error(range);
    return value.integer;
  }
  if (value.type == Scalar::Type::Unsigned) {
    if (value.unsigned_ > static_cast<uint64_t>(max)) return platform::Status::Error(range);
    return static_cast<int64_t>(value.unsigned_);
  }
  return platform::Status::Error(range);
}

// Converts UTF-8 to Windows-1250 first, so the length limit counts the converted bytes, one per
// character. FromUtf8's own failures are passed on unchanged.
platform::Result<std::string> TreeBuilder::Cp1250Text(const Scalar& value, bool isName) const {
  if (value.type != Scalar::Type::String) return platform::Status::Error("expected a text");
  auto text = cp1250::FromUtf8(value.token);
  if (!text.ok()) return text.status();
  const std::string& bytes = text.value();
  if (bytes.size() > kMaxTextLength)
    return platform::Status::Error("longer than the " + std::to_string(kMaxTextLength) +
                                   " characters a data file holds");
  // A zero byte would end the text in the file, so anything after it would be lost on reading.
  if (bytes.find('\0') != std::string::npos)
    return platform::Status::Error("holds U+0000, where a data file ends the text");
  // The reader trims names, so a name that TrimName would change could not come back as written.
  // Texts are not trimmed and skip this test.
  if (isName && TrimName(bytes) != bytes)
    return platform::Status::Error(
        "starts or ends with a blank or control character, which reading the file drops");
  return text;
}

// frame.node is the node start_object appended, so fields are written straight into the tree as
// their keys arrive.
bool TreeBuilder::SetNodeField(Frame& frame, const Scalar& value) {
  ItemData& item = *frame.node->Item;
  auto setBool = [&](bool& field) {
    if (value.type != Scalar::Type::Bool) return Fail("expected true or false");
    field = value.boolean;
    return true;
  };
  // single marks the 32-bit nutrient fields. Integers are rounded to float first so the stored
  // double equals what a float holds: 16777217 becomes 16777216. Date integers stay exact as
  // doubles.
  auto setFloat = [&](double& field, bool single) {
    double v = 0;
    switch (value.type) {
      case Scalar::Type::Integer:
        v = single ? static_cast<float>(value.integer) : static_cast<double>(value.integer);
        break;
      case Scalar::Type::Unsigned:
        v = single ? static_cast<float>(value.unsigned_) : static_cast<double>(value.unsigned_);
        break;
      case Scalar::Type::Float: {
        // Read from the digits themselves: going through a double first could
        // round a float differently.
        if (single) {
          auto parsed = ParseFloat32(value.token);
          if (!parsed.ok()) return Fail(parsed.status().message());
          v = parsed.value();
        } else {
          auto parsed = ParseFloat64(value.token);
          if (!parsed.ok()) return Fail(parsed.status().message());
          v = parsed.value();
        }
        break;
      }
      // A string that is not one of the non-finite forms falls through to the same failure as a
      // bool or null.
      case Scalar::Type::String:
        if (auto special = NonFiniteFromString(value.token, single)) {
          v = *special;
          break;
        }
        [[fallthrough]];
      default:
        return Fail(std::string("expected ") + Expected(frame.key));
    }
    field = v;
    return true;
  };

  switch (frame.key) {
    // Any failure, whether out of range or an unlisted value such as 3, lists the five valid
    // kinds.
    case Key::Kind: {
      constexpr const char* kKinds = "1 folder, 2 group, 4 ingredient, 8 stock, 16 label";
      auto kind = WholeNumber(value, 255);
      if (!kind.ok()) return Fail(std::string("expected one of ") + kKinds);
      if (kind.value() != ikFolder && kind.value() != ikGroup && kind.value() != ikIngredient &&
          kind.value() != ikStock && kind.value() != ikLabel)
        return Fail(std::string("unknown Kind; ") + kKinds);
      // Rules between Kind and the other keys wait for CheckNode, since keys may come in any
      // order.
      item.Kind = static_cast<TItemKind>(kind.value());
      return true;
    }
    case Key::Name:
    case Key::Text: {
      auto text = Cp1250Text(value, frame.key == Key::Name);
      if (!text.ok()) return Fail(text.status().message());
      (frame.key == Key::Name ? item.Name : item.Text) = std::move(text.value());
      return true;
    }
    // Both take whole numbers 0 to 65535; Amount is stored as a double.
    case Key::Amount:
    case Key::ShelfDays: {
      auto number = WholeNumber(value, 65535);
      if (!number.ok()) return Fail(number.status().message());
      if (frame.key == Key::Amount)
        item.Amount = static_cast<double>(number.value());
      else
        item.ShelfDays = static_cast<uint16_t>(number.value());
      return true;
    }
    case Key::Marked:
      return setBool(item.Marked);
    case Key::FibreExact:
      return setBool(item.FibreExact);
    case Key::CholesterolExact:
      return setBool(item.CholesterolExact);
    case Key::TyrosineExact:
      return setBool(item.TyrosineExact);
    case Key::Carbohydrates:
      return setFloat(item.Carbohydrates, true);
    case Key::Protein:
      return setFloat(item.Protein, true);
    case Key::Fat:
      return setFloat(item.Fat, true);
    case Key::Fibre:
      return setFloat(item.Fibre, true);
    case Key::Cholesterol:
      return setFloat(item.Cholesterol, true);
    case Key::Phe:
      return setFloat(item.Phe, true);
    case Key::Tyrosine:
      return setFloat(item.Tyrosine, true);
    case Key::Energy:
      return setFloat(item.Energy, true);
    case Key::Date:
      return setFloat(item.Date, false);
    // Reached for "Children" given as a scalar, which reads "expected a list of items".
    default:
      return Fail(std::string("expected ") + Expected(frame.key));
  }
}

// A node is complete: the keys given must suit its kind, and its children
// must be where a reader of the file will put them again.
bool TreeBuilder::CheckNode(Frame& frame) {
  // The key is cleared so failures name the node itself, plus the suffix given.
  frame.key = Key::None;
  const ItemData& item = *frame.node->Item;
  if (!(frame.seen & Bit(Key::Kind))) return Fail("\"Kind\" is missing");

  // A folder may carry only its four keys. Its children are all appended by now, because their
  // array closed before this object.
  if (item.Kind == ikFolder) {
    for (const KeyName& k : kNodeKeys)
      if ((frame.seen & Bit(k.key)) && !(kFolderKeys & Bit(k.key)))
        return Fail("a folder carries only Kind, Marked, Name and Children",
                    std::string(".") + k.name);
    int64_t index = 0;
    for (PNode child = frame.node->FirstChild; child; child = child->Next, ++index)
      if (IsLeaf(*child->Item))
        return Fail(
            "a leaf cannot stand directly in a folder; reading the file would put it "
            "outside the folder",
            ".Children[" + std::to_string(index) + "]");
  } else if (item.Kind != ikGroup) {
    if (frame.seen & Bit(Key::Children))
      return Fail("only folders and groups have Children", ".Children");
    if (!item.Text.empty())
      return Fail("only a group can carry a Text; reading the file would give it to the group",
                  ".Text");
  }
  return true;
}

}  // namespace

// A null start fails before any parsing. When the parse stops, the builder's status is preferred
// over the bare result, so the caller gets its path and message.
platform::Result<uint16_t> JsonToTree(std::string_view json, TTreeAO& tree, PNode start) {
  if (!start) return platform::Status::Error("no node to put the items below");
  TreeBuilder builder(tree, start);
  bool parsed = false;
  try {
    parsed = nlohmann::json::sax_parse(json.begin(), json.end(), &builder);
  } catch (const nlohmann::json::exception& e) {
    return platform::Status::Error(std::string("not valid JSON: ") + e.what());
  }
  if (!builder.status.ok()) return builder.status;
  if (!parsed) return platform::Status::Error("not valid JSON");
  return builder.header;
}

}  // namespace tools
