// Numbers of the zuvo-data JSON. Every number is the shortest decimal that
// reads back to the stored value: a 32-bit float for nutrient values, a 64-bit
// double for Date. Values that are not finite are the strings "NaN",
// "Infinity" and "-Infinity"; a NaN other than the usual quiet one keeps its
// sign and payload as "NaN:0x" and its bits in hex (8 digits for a float, 16
// for a double), so that a file goes through JSON and back unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace tools {

// JSON text of the value: a number, or a quoted string when not finite.
std::string JsonFloat32(float value);
std::string JsonFloat64(double value);

// Reads a JSON number token. A token too large for the type fails; one too
// small to be told from zero gives zero of its sign, as a float would hold it.
platform::Result<float> ParseFloat32(std::string_view token);
platform::Result<double> ParseFloat64(std::string_view token);

// The value of "NaN", "Infinity", "-Infinity" or a NaN with its bits, for a
// field that holds a 32-bit float (single) or a double; the float's bits are
// widened as the data files' reader widens them. Nothing for any other text,
// nor for bits of the wrong width or bits that are no NaN.
std::optional<double> NonFiniteFromString(std::string_view text, bool single);

}  // namespace tools
