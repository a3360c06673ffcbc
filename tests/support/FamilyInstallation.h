// An earlier installation as a family leaves it: the shipped pantry and
// cookbook with the family's own additions, which an upgrade cannot settle by
// itself. Stage 1 gets their own label and a stock named like a shipped
// ingredient; stage 2 their own version of the shipped "Zupa ogórkowa", which
// the new one clashes with; stage 3 their own ingredient, dropped from the pantry but used
// by their recipe. Their kitchen and dining files hold copies of shipped items.
#pragma once

#include <filesystem>
#include <string>

namespace testenv {

// The names the family gave, UTF-8.
inline constexpr const char* kFamilyLabel = "Baton domowy";
inline constexpr const char* kFamilyStock = "Jogurt naturalny";
inline constexpr const char* kFamilyClash = "Zupa ogórkowa";
inline constexpr const char* kFamilyIngredient = "Kasza jaglana domowa";
inline constexpr const char* kFamilyRecipe = "Kasza z warzywami";

// Writes Skladniki, Zapasy, Etykiety, Przepisy, Kuchnia and Jadalnia ".dat"
// into dest, from the shipped data files in payloadDir. False when a shipped
// file cannot be read or a file cannot be written.
bool WriteFamilyInstallation(const std::filesystem::path& payloadDir,
                             const std::filesystem::path& dest);

}  // namespace testenv
