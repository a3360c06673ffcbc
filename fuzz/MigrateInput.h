// The layout of the migration fuzz target's input, shared with the program
// that makes its seeds: one byte of options, then the found files, each
// ending at kSeparator. Parts beyond the six files are ignored.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace fuzz {

inline constexpr std::string_view kSeparator = "#ZV#";
inline constexpr std::array<const char*, 6> kFoundFiles = {
    "Skladniki.dat", "Etykiety.dat", "Zapasy.dat", "Przepisy.dat", "Kuchnia.dat", "Jadalnia.dat"};

struct MigrateInput {
  bool keepPantry = true;
  bool addRecipes = false;
  std::array<std::string_view, kFoundFiles.size()> found{};
};

inline MigrateInput SplitMigrateInput(std::string_view bytes) {
  MigrateInput input;
  if (bytes.empty()) return input;
  input.keepPantry = (bytes[0] & 1) != 0;
  // Adding the new recipes keeps the found pantry; the command refuses the other mix.
  input.addRecipes = input.keepPantry && (bytes[0] & 2) != 0;
  bytes.remove_prefix(1);
  for (std::string_view& part : input.found) {
    const size_t end = bytes.find(kSeparator);
    part = bytes.substr(0, end);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + kSeparator.size());
  }
  return input;
}

inline std::string JoinMigrateInput(bool keepPantry, bool addRecipes,
                                    const std::array<std::string, kFoundFiles.size()>& found) {
  std::string bytes(1, static_cast<char>((keepPantry ? 1 : 0) | (addRecipes ? 2 : 0)));
  for (size_t k = 0; k < found.size(); ++k) {
    if (k > 0) bytes += kSeparator;
    bytes += found[k];
  }
  return bytes;
}

}  // namespace fuzz
