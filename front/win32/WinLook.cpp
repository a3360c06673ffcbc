#include "front/win32/WinLook.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/win/WideText.h"
#include "ui/Control.h"

namespace front_win32 {

std::wstring Wide(const std::string& utf8) {
  return platform::win::WideFromUtf8(utf8);
}

std::string Narrow(const std::wstring& wide) {
  return platform::win::Utf8FromWide(wide);
}

std::string TextOf(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  std::wstring text(size_t(n) + 1, L'\0');
  n = GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(size_t(n > 0 ? n : 0));
  return Narrow(text);
}

std::wstring LabelText(const std::string& utf8) {
  std::wstring in = Wide(utf8);
  std::wstring out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == L'\r') {
      out += L"\r\n";
      if (i + 1 < in.size() && in[i + 1] == L'\n') ++i;
    } else if (in[i] == L'\n') {
      out += L"\r\n";
    } else {
      out += in[i];
    }
  }
  return out;
}

COLORREF ToColorRef(ui::Colour c, COLORREF fallback) {
  if (c == ui::kColourDefault) return fallback;
  if (c == ui::kColourButtonFace) return GetSysColor(COLOR_BTNFACE);
  if (c == ui::kColourWindowText) return GetSysColor(COLOR_WINDOWTEXT);
  if (c == ui::kColourWindow) return GetSysColor(COLOR_WINDOW);
  if (ui::IsSystemColour(c)) return fallback;
  return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
}

COLORREF GroundOf(const ui::Control& control) {
  for (const ui::Control* c = &control; c != nullptr; c = c->Parent()) {
    if (c->Background() != ui::kColourDefault) return ToColorRef(c->Background(), 0);
  }
  return GetSysColor(COLOR_BTNFACE);
}

HBRUSH BrushOf(COLORREF colour) {
  static std::map<COLORREF, HBRUSH> brushes;
  auto it = brushes.find(colour);
  if (it == brushes.end()) it = brushes.emplace(colour, CreateSolidBrush(colour)).first;
  return it->second;
}

HFONT FontOf(const ui::Font& f) {
  using Key = std::tuple<std::string, int, bool, bool, bool>;
  static std::map<Key, HFONT> fonts;
  Key key{f.name, f.height, f.bold, f.italic, f.underline};
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  LOGFONTW lf{};
  // The character height, not the cell's, a pixel less: the TrueType faces
  // that stand in for the bitmap font the windows were fitted to are wider
  // at the same height.
  lf.lfHeight = -std::max(6, f.height - 1);
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic;
  lf.lfUnderline = f.underline;
  // Text is UTF-16 and the font must hold the Polish letters: ask for the
  // Central European set rather than the ANSI code page's.
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  std::wstring face = Wide(f.name);
  // The bitmap "MS Sans Serif" has no Polish letters on many systems; its
  // TrueType successor draws the same captions with them.
  if (face == L"MS Sans Serif") face = L"Microsoft Sans Serif";
  wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirectW(&lf);
  fonts.emplace(key, font);
  return font;
}

bool IsModifierKey(WPARAM vk) {
  switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_CAPITAL:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
      return true;
    default:
      return false;
  }
}

int ToUiKey(WPARAM vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return int(vk);
  if (vk >= VK_F1 && vk <= VK_F24) return int(vk);
  switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
      return int(vk);
    default:
      return ui::keys::None;
  }
}

ui::Shift CurrentShift() {
  ui::Shift s = ui::kNoShift;
  if (GetKeyState(VK_SHIFT) < 0) s = s | ui::kShift;
  if (GetKeyState(VK_MENU) < 0) s = s | ui::kAlt;
  if (GetKeyState(VK_CONTROL) < 0) s = s | ui::kCtrl;
  return s;
}

}  // namespace front_win32
