// Text to and from the W functions of Windows: UTF-8 (the forms' text) and
// Windows-1250 bytes (the data files' text) against UTF-16. The conversions
// are explicit and independent of the process's ANSI code page.
#pragma once

#include <string>
#include <string_view>

namespace platform::win {

// Malformed input becomes U+FFFD; nothing is dropped silently.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace platform::win
