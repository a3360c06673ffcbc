#include "front/win32/RtfText.h"

#include <windows.h>

#include <cstdlib>

#include "data/Cp1250.h"
#include "front/win32/WinLook.h"

namespace front_win32 {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

unsigned CodePageOf(std::string_view rtf) {
  size_t at = rtf.find("\\ansicpg");
  if (at == std::string_view::npos) return 1252;
  return unsigned(std::strtoul(std::string(rtf.substr(at + 8, 6)).c_str(), nullptr, 10));
}

// One byte of the code page as UTF-16; our own table for Windows-1250 (the
// one our documents use), the system's for any other single-byte page.
std::wstring Decode(unsigned codePage, unsigned char byte) {
  if (codePage == 1250) return Wide(cp1250::ToUtf8(std::string(1, char(byte))));
  wchar_t out[4] = {};
  char in = char(byte);
  int n = MultiByteToWideChar(codePage, 0, &in, 1, out, 4);
  return std::wstring(out, size_t(n > 0 ? n : 0));
}

}  // namespace

std::string WithUnicodeEscapes(std::string_view rtf) {
  const unsigned codePage = CodePageOf(rtf);
  CPINFO info{};
  if (codePage != 1250 && (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1))
    return std::string(rtf);
  std::string out;
  out.reserve(rtf.size());
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c != '\\' || i + 1 >= rtf.size()) {
      out += c;
      continue;
    }
    char next = rtf[i + 1];
    if (next != '\'') {
      // A control word or an escaped symbol: both characters as they are,
      // so that "\\'" is a backslash and a quote, not a byte.
      out += c;
      out += next;
      ++i;
      continue;
    }
    int hi = i + 2 < rtf.size() ? HexValue(rtf[i + 2]) : -1;
    int lo = i + 3 < rtf.size() ? HexValue(rtf[i + 3]) : -1;
    std::wstring wide =
        hi >= 0 && lo >= 0 ? Decode(codePage, (unsigned char)(hi * 16 + lo)) : std::wstring();
    if (wide.empty()) {
      out += c;  // not a byte we can read: left for the control
      continue;
    }
    for (wchar_t w : wide)
      out += "\\u" + std::to_string(int(int16_t(w))) + "?";
    i += 3;
  }
  return out;
}

}  // namespace front_win32
