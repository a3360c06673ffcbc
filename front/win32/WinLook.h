// Conversions between the ui layer's values and Win32's: text (UTF-8 to
// UTF-16 for the W functions), colours, fonts and key codes. Fonts and
// brushes are made once per look and kept for the whole run.
#pragma once

#include <windows.h>

#include <string>

#include "ui/Types.h"

namespace ui {
class Control;
}

namespace front_win32 {

std::wstring Wide(const std::string& utf8);
std::string Narrow(const std::wstring& wide);

// A window's text, as UTF-8.
std::string TextOf(HWND hwnd);

// Line breaks of labels and dialogs: "\r\n" and a bare "\r" both break.
std::wstring LabelText(const std::string& utf8);

// A plain colour or the desktop scheme's for a system colour; `fallback`
// for kColourDefault.
COLORREF ToColorRef(ui::Colour c, COLORREF fallback);
// The colour a control shows as its ground: its own, or else the nearest
// parent's, or else the face of dialogs.
COLORREF GroundOf(const ui::Control& control);
// A solid brush of the colour, kept for the run.
HBRUSH BrushOf(COLORREF colour);

// The font of a control: "MS Sans Serif" at the character height of the
// design, kept for the run.
HFONT FontOf(const ui::Font& font);

// The ui key code of a virtual key (the same numbers for the keys the ui
// layer names; 0 for the others), and the modifiers held now.
int ToUiKey(WPARAM vk);
bool IsModifierKey(WPARAM vk);
ui::Shift CurrentShift();

}  // namespace front_win32
