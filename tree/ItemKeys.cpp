#include "tree/ItemKeys.h"

#include <array>
#include <bit>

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

// cp1250::ToUpper of every byte, looked up once.
const unsigned char* UpperTable() {
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[c] = cp1250::ToUpper(static_cast<unsigned char>(c));
    return t;
  }();
  return table.data();
}

uint64_t HashValues(uint64_t h, const ItemData& item) {
  for (double v :
       {item.Carbohydrates, item.Protein, item.Fat, item.Phe, item.ExtraValue, item.Energy})
    h = MixValue(h, v);
  uint64_t t = 1469598103934665603ULL;  // FNV-1a over the text bytes
  for (char c : item.Text)
    t = (t ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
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
  // Eight upper-cased bytes at a time: one multiplication per word instead of
  // one per byte, for the hundreds of thousands of names a large migration
  // hashes.
  const unsigned char* upper = UpperTable();
  const auto* p = reinterpret_cast<const unsigned char*>(name.data());
  const size_t n = name.size();
  uint64_t h = Mix(kind, n);
  auto step = [&h](uint64_t word) {
    h = (h ^ word) * 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
  };
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word = 0;
    for (int b = 0; b < 8; ++b)
      word |= static_cast<uint64_t>(upper[p[i + b]]) << (8 * b);
    step(word);
  }
  if (i < n) {
    uint64_t word = 0;
    for (int b = 0; i + b < n; ++b)
      word |= static_cast<uint64_t>(upper[p[i + b]]) << (8 * b);
    step(word);
  }
  return Mix(h, 0);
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
