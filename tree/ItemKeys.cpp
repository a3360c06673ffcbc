#include "tree/ItemKeys.h"

#include <array>
#include <bit>
#include <cstring>

#include "data/Cp1250.h"
#include "tree/ItemMatching.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
  // splitmix64 finaliser over the running hash.
  uint64_t z = h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t MixValue(uint64_t h, double v) {
  return Mix(h, std::bit_cast<uint64_t>(Rounded4(v)));
}

// cp1250::ToUpper of every byte, looked up once; and whether it upper-cases
// the ASCII letters and leaves the other ASCII bytes alone, as AsciiUpper does.
struct UpperCase {
  std::array<unsigned char, 256> table{};
  bool asciiPlain = true;
};
const UpperCase& Upper() {
  static const UpperCase upper = [] {
    UpperCase u;
    for (int c = 0; c < 256; ++c) {
      u.table[c] = cp1250::ToUpper(static_cast<unsigned char>(c));
      if (c < 0x80 && u.table[c] != (c >= 'a' && c <= 'z' ? c - 32 : c)) u.asciiPlain = false;
    }
    return u;
  }();
  return upper;
}

// Eight ASCII bytes upper-cased at once: the bytes from 'a' to 'z' lose 0x20.
uint64_t AsciiUpper(uint64_t word) {
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t fromA = word + 0x1f1f1f1f1f1f1f1fULL;  // high bit: the byte is at least 'a'
  const uint64_t pastZ = word + 0x0505050505050505ULL;  // high bit: the byte is past 'z'
  return word ^ ((fromA & ~pastZ & kHigh) >> 2);
}

// Up to eight bytes of a name (word, len of them, the rest zero),
// upper-cased, as one word; the same word for every spelling that name
// equality takes as equal.
uint64_t UpperWord(uint64_t word, size_t len, const UpperCase& upper) {
  if (!upper.asciiPlain) {
    unsigned char bytes[8];
    std::memcpy(bytes, &word, 8);
    for (size_t b = 0; b < len; ++b)
      bytes[b] = upper.table[bytes[b]];
    std::memcpy(&word, bytes, 8);
    return word;
  }
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t high = word & kHigh;
  if (high == 0) return AsciiUpper(word);
  // Most names mix a few other letters into ASCII: the ASCII bytes are
  // upper-cased at once, on their low seven bits, where adding cannot carry
  // into the next byte; the others are looked up one by one.
  const uint64_t low = word & ~kHigh;
  const uint64_t fromA = low + 0x1f1f1f1f1f1f1f1fULL;
  const uint64_t pastZ = low + 0x0505050505050505ULL;
  uint64_t out = word ^ ((fromA & ~pastZ & kHigh & ~high) >> 2);
  for (uint64_t rest = high; rest; rest &= rest - 1) {
    const int shift = std::countr_zero(rest) - 7;  // the byte's lowest bit
    const uint64_t byte = (word >> shift) & 0xff;
    out = (out & ~(uint64_t{0xff} << shift)) | (uint64_t{upper.table[byte]} << shift);
  }
  return out;
}

uint64_t HashValues(uint64_t h, const ItemData& item) {
  for (double v :
       {item.Carbohydrates, item.Protein, item.Fat, item.Phe, item.ExtraValue, item.Energy})
    h = MixValue(h, v);
  // The text eight bytes at a time: a description may be long, and a byte at
  // a time would cost one multiplication per byte, each waiting for the last.
  const std::string& text = item.Text;
  const size_t n = text.size();
  uint64_t t = n * 0x9e3779b97f4a7c15ULL;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    t = (t ^ word) * 0xbf58476d1ce4e5b9ULL;
    t ^= t >> 31;
  }
  if (i < n) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, n - i);
    t = (t ^ word) * 0x94d049bb133111ebULL;
  }
  return Mix(h, t);
}

}  // namespace

uint64_t ValueHash(const ItemData& item) {
  return HashValues(Mix(0, item.Kind), item);
}

uint64_t KindlessValueHash(const ItemData& item) {
  return HashValues(Mix(0, 0), item);
}

uint64_t NameHash(std::string_view name, TItemKind kind) {
  // A word of eight bytes at a time: one multiplication per word instead of
  // one per byte, for the hundreds of thousands of names a large migration
  // hashes.
  const UpperCase& upper = Upper();
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  uint64_t h = Mix(kind, n);
  auto add = [&](uint64_t word, size_t len) {
    h = (h ^ UpperWord(word, len, upper)) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {  // whole words are read in one load
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    add(word, 8);
  }
  if (i < n) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, n - i);
    add(word, n - i);
  }
  return Mix(h, 0);
}

void AppendUpperCase(std::string& out, std::string_view text) {
  const UpperCase& upper = Upper();
  const size_t at = out.size(), n = text.size();
  out.resize(at + n);
  char* to = out.data() + at;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    word = UpperWord(word, 8, upper);
    std::memcpy(to + i, &word, 8);
  }
  if (i < n) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + i, n - i);
    word = UpperWord(word, n - i, upper);
    std::memcpy(to + i, &word, n - i);
  }
}

uint64_t RecipeHash(const ItemData& item) {
  return MixValue(NameHash(item.Name, item.Kind), item.Amount);
}

uint64_t CopyHash(uint64_t valueHash, uint64_t nameHash) {
  return Mix(valueHash, nameHash);
}

uint64_t CopyHash(const ItemData& item) {
  return CopyHash(ValueHash(item), NameHash(item.Name, item.Kind));
}
