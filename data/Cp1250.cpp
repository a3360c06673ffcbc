#include "data/Cp1250.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

namespace cp1250 {
namespace {

// Unicode of the bytes 0x80..0xFF. The five bytes the code page leaves
// unassigned stand for the C1 control of the same number, so that any byte
// string survives a round trip through UTF-8.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Case pairs outside the regular blocks A-Z/a-z and 0xC0-0xDE/0xE0-0xFE.
constexpr std::array<std::array<unsigned char, 2>, 10> kOddPairs = {{
    {0x8A, 0x9A},  // Š š
    {0x8C, 0x9C},  // Ś ś
    {0x8D, 0x9D},  // Ť ť
    {0x8E, 0x9E},  // Ž ž
    {0x8F, 0x9F},  // Ź ź
    {0xA3, 0xB3},  // Ł ł
    {0xA5, 0xB9},  // Ą ą
    {0xAA, 0xBA},  // Ş ş
    {0xAF, 0xBF},  // Ż ż
    {0xBC, 0xBE},  // Ľ ľ
}};

struct CaseTables {
  std::array<unsigned char, 256> lower{};
  std::array<unsigned char, 256> upper{};
  std::array<bool, 256> letter{};
};

constexpr CaseTables MakeCaseTables() {
  CaseTables t;
  for (int c = 0; c < 256; ++c)
    t.lower[c] = t.upper[c] = static_cast<unsigned char>(c);
  auto pair = [&t](int up, int low) {
    t.lower[up] = static_cast<unsigned char>(low);
    t.upper[low] = static_cast<unsigned char>(up);
    t.letter[up] = t.letter[low] = true;
  };
  for (int c = 'A'; c <= 'Z'; ++c)
    pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 32);  // 0xD7 is ×, 0xF7 is ÷
  for (const auto& p : kOddPairs)
    pair(p[0], p[1]);
  t.letter[0xDF] = true;  // ß: no capital in the code page
  t.letter[0xB5] = true;  // µ: no capital in the code page
  return t;
}

constexpr CaseTables kCase = MakeCaseTables();

// The alphabet, small letters, in sorting order: each base letter, then its
// foreign accented forms in code-page order, then the Polish letter that
// follows it in the Polish alphabet.
constexpr unsigned char kAlphabet[] = {
    'a',  0xE1, 0xE2, 0xE3, 0xE4, 0xB9,  // a á â ă ä ą
    'b',  'c',  0xE7, 0xE8, 0xE6,        // b c ç č ć
    'd',  0xEF, 0xF0,                    // d ď đ
    'e',  0xE9, 0xEB, 0xEC, 0xEA,        // e é ë ě ę
    'f',  'g',  'h',  'i',  0xED, 0xEE,  // f g h i í î
    'j',  'k',  'l',  0xE5, 0xBE, 0xB3,  // j k l ĺ ľ ł
    'm',  'n',  0xF2, 0xF1,              // m n ň ń
    'o',  0xF4, 0xF5, 0xF6, 0xF3,        // o ô ő ö ó
    'p',  'q',  'r',  0xE0, 0xF8,        // p q r ŕ ř
    's',  0x9A, 0xBA, 0xDF, 0x9C,        // s š ş ß ś
    't',  0x9D, 0xFE,                    // t ť ţ
    'u',  0xF9, 0xFA, 0xFB, 0xFC,        // u ů ú ű ü
    'v',  'w',  'x',  'y',  0xFD,        // v w x y ý
    'z',  0x9E, 0x9F, 0xBF,              // z ž ź ż
    0xB5,                                // µ
};

// Primary weights: blanks, punctuation and symbols (in byte order) before
// digits, digits before letters; a capital weighs as its small letter.
constexpr std::array<uint16_t, 256> MakeWeights() {
  std::array<uint16_t, 256> w{};
  for (int c = 0; c < 256; ++c)
    w[c] = static_cast<uint16_t>(c);
  for (int c = '0'; c <= '9'; ++c)
    w[c] = static_cast<uint16_t>(0x100 + c);
  int rank = 0x200;
  for (unsigned char c : kAlphabet) {
    w[c] = static_cast<uint16_t>(rank);
    w[kCase.upper[c]] = static_cast<uint16_t>(rank);
    ++rank;
  }
  return w;
}

constexpr std::array<uint16_t, 256> kWeight = MakeWeights();

constexpr bool EveryLetterRanked() {
  for (int c = 0; c < 256; ++c)
    if (kCase.letter[c] != (kWeight[c] >= 0x200)) return false;
  return true;
}
static_assert(EveryLetterRanked(), "every letter needs a place in the alphabet");

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one character at pos. Returns its length in bytes, or 0 when the
// bytes there are not well-formed UTF-8 (overlong forms, surrogates and code
// points above U+10FFFF included).
size_t DecodeUtf8(std::string_view s, size_t pos, char32_t* cp) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    *cp = b0;
    return 1;
  }
  size_t len;
  char32_t value;
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, value = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, value = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, value = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() - pos < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return len;
}

// The bytes 0x80..0xFF in the order of their code points, made once, so that
// converting text to the code page looks a character up rather than reading
// the whole table for it.
struct HighByte {
  char16_t cp;
  unsigned char byte;
};
const std::array<HighByte, 128>& HighBytes() {
  static const std::array<HighByte, 128> table = [] {
    std::array<HighByte, 128> t{};
    for (size_t i = 0; i < kHigh.size(); ++i)
      t[i] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(t.begin(), t.end(), [](const HighByte& a, const HighByte& b) {
      return a.cp != b.cp ? a.cp < b.cp : a.byte < b.byte;
    });
    return t;
  }();
  return table;
}

// The byte of a code point (the lowest, should two bytes share one), or -1
// when the code page has none.
int ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  const auto& table = HighBytes();
  const auto it = std::lower_bound(table.begin(), table.end(), cp,
                                   [](const HighByte& h, char32_t c) { return h.cp < c; });
  return it != table.end() && it->cp == cp ? it->byte : -1;
}

std::string CodePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    AppendUtf8(out, c < 0x80 ? char32_t{c} : char32_t{kHigh[c - 0x80]});
  }
  return out;
}

platform::Result<std::string> FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(utf8, pos, &cp);
    if (len == 0) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "invalid UTF-8 (byte 0x%02X) at byte offset %zu",
                    static_cast<unsigned char>(utf8[pos]), pos);
      return platform::Status::Error(buf, static_cast<int64_t>(pos));
    }
    const int b = ByteOf(cp);
    if (b < 0) {
      return platform::Status::Error(CodePointName(cp) +
                                         " has no Windows-1250 form (at byte offset " +
                                         std::to_string(pos) + ")",
                                     static_cast<int64_t>(pos));
    }
    out += static_cast<char>(b);
    pos += len;
  }
  return out;
}

std::string FromUtf8Replacing(std::string_view utf8, bool* replaced) {
  std::string out;
  out.reserve(utf8.size());
  bool any = false;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const size_t len = DecodeUtf8(utf8, pos, &cp);
    const int b = len ? ByteOf(cp) : -1;
    if (b < 0) {
      out += '?';
      any = true;
    } else {
      out += static_cast<char>(b);
    }
    pos += len ? len : 1;
  }
  if (replaced) *replaced = any;
  return out;
}

unsigned char ToLower(unsigned char c) {
  return kCase.lower[c];
}
unsigned char ToUpper(unsigned char c) {
  return kCase.upper[c];
}
bool IsLetter(unsigned char c) {
  return kCase.letter[c];
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    ch = static_cast<char>(ToLower(static_cast<unsigned char>(ch)));
  return out;
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    ch = static_cast<char>(ToUpper(static_cast<unsigned char>(ch)));
  return out;
}

bool NamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLower(static_cast<unsigned char>(a[i])) != ToLower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

int Collate(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  int caseTie = 0;  // first difference in letter case, small letters first
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (kWeight[ca] != kWeight[cb]) return kWeight[ca] < kWeight[cb] ? -1 : 1;
    if (caseTie == 0 && ca != cb) caseTie = ca == ToLower(ca) ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return caseTie;
}

void AppendCollationKey(std::string_view text, std::string& key) {
  for (char c : text) {
    const uint16_t w = kWeight[static_cast<unsigned char>(c)];
    key += static_cast<char>(w >> 8);
    key += static_cast<char>(w & 0xFF);
  }
}

}  // namespace cp1250
