/*
 * Supplies the look that each stage's layout file applies to its controls. Each helper except
 * SansSerif takes an existing control and sets its bounds, colours and font, and none of them
 * keeps state. Every font comes from SansSerif. Panels, titles and lists share the dark grey
 * background.
 */
#include "manage/ManageLook.h"

#include "manage/ManageTexts.h"
#include "ui/PictureIds.h"

namespace manage_look {

ui::Font SansSerif(int height, bool bold) {
  ui::Font f;
  f.name = "MS Sans Serif";
  f.height = height;
  f.bold = bold;
  return f;
}

void LookOfStagePanel(ui::Panel& panel, const ui::Rect& bounds) {
  panel.SetBounds(bounds);
  panel.SetBackground(kDarkGrey);
  panel.SetOuterBevel(ui::Bevel::None);
}

void LookOfTitle(ui::Label& title, const ui::Rect& bounds, ui::Colour colour) {
  title.SetAutoSize(false);
  title.SetBounds(bounds);
  title.SetForeground(colour);
  title.SetBackground(kDarkGrey);
  title.SetFont(SansSerif(13, true));
}

void LookOfList(ui::ListView& list, const ui::Rect& bounds, const std::string& header,
                int columnWidth, bool withPictures) {
  list.SetBounds(bounds);
  // Each call appends a column, so a list should get LookOfList only once; a second call would
  // leave it with two columns.
  list.AddColumn(header, columnWidth);
  list.SetReadOnly(true);
  list.SetRowSelect(true);
  list.SetMultiSelect(false);
  list.SetHideSelection(false);
  list.SetBackground(kDarkGrey);
  list.SetForeground(ui::kColourWhite);
  list.SetFont(SansSerif(13));
  if (withPictures) list.SetImagesId(ui::pictures::kKinds);
}

void LookOfDetailList(ui::ListView& list, const ui::Rect& bounds, const std::string& header) {
  list.SetBounds(bounds);
  // The width-0 first column carries the header but shows nothing. ShowItemDetails writes the
  // header texts of columns 1 to 3 and fills the sub-items with values and units.
  list.AddColumn(header, 0);
  list.AddColumn("", 56, ui::Alignment::Right);
  list.AddColumn("", 56);
  list.AddColumn("", 132);
  list.SetReadOnly(true);
  list.SetRowSelect(true);
  list.SetBackground(kDarkGrey);
  list.SetForeground(ui::kColourWindowText);
  list.SetFont(SansSerif(13, true));
}

void LookOfToolPanel(ui::Panel& panel, ui::ToolBar& bar, const ui::Rect& bounds,
                     ui::Colour colour) {
  panel.SetBounds(bounds);
  panel.SetBackground(colour);
  panel.SetOuterBevel(ui::Bevel::None);
  // The bar sits 6 in from the left and 4 from the top, and leaves 4 at the bottom: a panel 300
  // high gets a bar 292 high.
  bar.SetBounds(6, 4, 67, bounds.height - 8);
  bar.SetButtonSize(67, 52);
  bar.SetShowCaptions(true);
  bar.SetBackground(colour);
  bar.SetFont(SansSerif(11));
  bar.SetShowHint(true);
}

void LookOfToolButton(ui::ToolButton& button, const char* caption, const char* hint) {
  button.SetCaption(caption);
  // A null hint becomes an empty text with hints turned off for the button, so null never reaches
  // SetHint.
  button.SetHint(hint != nullptr ? hint : "");
  button.SetShowHint(hint != nullptr);
}

void LookOfHelpButton(ui::Button& button, int tag) {
  button.SetBounds(8, 252, 65, 22);
  button.SetTag(tag);
  button.SetCaption(manage_texts::kHelpButton);
  button.SetFont(SansSerif(11));
}

}  // namespace manage_look
