// The look shared by the merge window's three stage panels: title labels,
// item lists, detail lists, tool panels with their bars, help buttons. Each
// stage's layout file places its controls with these.
#pragma once

#include <string>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/Panel.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

namespace manage_look {

inline constexpr ui::Colour kDarkGrey = 0x494949;  // RGB(73, 73, 73)
inline constexpr ui::Colour kPendingColour = ui::kColourYellow;
inline constexpr ui::Colour kResultColour = ui::kColourAqua;

ui::Font SansSerif(int height, bool bold = false);

// A stage panel: grey, at its place.
void LookOfStagePanel(ui::Panel& panel, const ui::Rect& bounds);
// A half's title: bold text 13 pixels high in the half's colour.
void LookOfTitle(ui::Label& title, const ui::Rect& bounds, ui::Colour colour);
// An item, recipe or category list: report style with one column of the
// given header and width, read-only, whole-row selection, single selection,
// grey with white text 13 pixels high; item pictures from the merge window's
// picture list unless withPictures is false.
void LookOfList(ui::ListView& list, const ui::Rect& bounds, const std::string& header,
                int columnWidth, bool withPictures = true);
// A nutrient detail list: four columns (hidden, 56 right-aligned value, 56
// unit, 132 label), system window text in bold.
void LookOfDetailList(ui::ListView& list, const ui::Rect& bounds, const std::string& header);
// A tool panel in the half's colour at the left edge and its bar of buttons
// 67 x 52 showing their captions, one per row; each button gets its caption
// and hint (none when hint is null).
void LookOfToolPanel(ui::Panel& panel, ui::ToolBar& bar, const ui::Rect& bounds, ui::Colour colour);
void LookOfToolButton(ui::ToolButton& button, const char* caption, const char* hint);
// The stage's help button between the halves, at (8, 252), 65 x 22.
void LookOfHelpButton(ui::Button& button, int tag);

}  // namespace manage_look
