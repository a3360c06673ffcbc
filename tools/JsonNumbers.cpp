#include "tools/JsonNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <system_error>
#include <type_traits>

#include "data/FileFormat.h"

namespace tools {

namespace {

// "NaN" for the usual quiet NaN of the type, else its bits.
template <typename Bits, typename T>
std::string NaNText(T value) {
  const Bits bits = std::bit_cast<Bits>(value);
  if (bits == std::bit_cast<Bits>(std::numeric_limits<T>::quiet_NaN())) return "\"NaN\"";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\"NaN:0x%0*llX\"", static_cast<int>(2 * sizeof(Bits)),
                static_cast<unsigned long long>(bits));
  return buffer;
}

// The bits of "NaN:0x" followed by exactly 2 * sizeof(Bits) hex digits.
template <typename Bits>
std::optional<Bits> NaNBits(std::string_view text) {
  constexpr std::string_view kPrefix = "NaN:0x";
  if (!text.starts_with(kPrefix) || text.size() != kPrefix.size() + 2 * sizeof(Bits))
    return std::nullopt;
  text.remove_prefix(kPrefix.size());
  Bits bits = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return bits;
}

template <typename T>
std::string Shortest(T value) {
  if (std::isnan(value))
    return NaNText<std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>(value);
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  // "-0" would be read back as the integer 0, losing the sign.
  if (value == 0 && std::signbit(value)) return "-0.0";
  char buffer[64];
  // Without a format, to_chars gives the shortest text that reads back exactly.
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// The power of ten of the first non-zero digit of a well-formed number token
// (2 for "123.4", -3 for "0.00123e0"); saturates instead of overflowing.
int64_t DecimalExponent(std::string_view token) {
  size_t i = 0;
  if (i < token.size() && token[i] == '-') ++i;
  int64_t firstDigit = 0;  // exponent of the first non-zero digit, before "e"
  bool found = false;
  int64_t integerDigits = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    if (!found && token[i] != '0') {
      found = true;
      firstDigit = -integerDigits;
    }
    ++integerDigits;
  }
  if (found) firstDigit += integerDigits - 1;
  if (i < token.size() && token[i] == '.') {
    ++i;
    for (int64_t place = -1; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i, --place) {
      if (!found && token[i] != '0') {
        found = true;
        firstDigit = place;
      }
    }
  }
  int64_t exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
      exponent = std::min<int64_t>(exponent * 10 + (token[i] - '0'), int64_t{1} << 40);
    if (negative) exponent = -exponent;
  }
  return found ? firstDigit + exponent : std::numeric_limits<int64_t>::min();
}

template <typename T>
platform::Result<T> Parse(std::string_view token, const char* typeName) {
  T value{};
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (end != token.data() + token.size() ||
      (ec != std::errc() && ec != std::errc::result_out_of_range))
    return platform::Status::Error("not a number: " + std::string(token));
  if (ec == std::errc()) return value;
  // Out of range: either too large, or too small to be told from zero.
  if (DecimalExponent(token) >= 0)
    return platform::Status::Error(std::string(token) + " is too large for a " + typeName);
  return token.front() == '-' ? -T(0) : T(0);
}

}  // namespace

std::string JsonFloat32(float value) {
  return Shortest(value);
}
std::string JsonFloat64(double value) {
  return Shortest(value);
}

platform::Result<float> ParseFloat32(std::string_view token) {
  return Parse<float>(token, "32-bit float");
}

platform::Result<double> ParseFloat64(std::string_view token) {
  return Parse<double>(token, "64-bit float");
}

std::optional<double> NonFiniteFromString(std::string_view text, bool single) {
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (single) {
    const auto bits = NaNBits<uint32_t>(text);
    if (!bits || (*bits & 0x7F800000u) != 0x7F800000u || (*bits & 0x7FFFFFu) == 0)
      return std::nullopt;
    return FloatBitsToDouble(*bits);
  }
  const auto bits = NaNBits<uint64_t>(text);
  if (!bits || !std::isnan(std::bit_cast<double>(*bits))) return std::nullopt;
  return std::bit_cast<double>(*bits);
}

}  // namespace tools
