// The cookbook panel as designed: places, sizes and colours of its controls,
// and the binding of its handlers. Captions, hints and column headers are
// the frame's (SetStageTexts), and so are the lists' picture requests.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"
#include "ui/PictureIds.h"

namespace {

using manage_look::kDarkGrey;

// A recipe-line list: a wide name column and a right-aligned amount column,
// kind pictures in both picture slots (the header row shows its bowl as the
// state picture, the lines their kind as the row picture).
void LookOfLineList(ui::ListView& list, const ui::Rect& bounds) {
  manage_look::LookOfList(list, bounds, "", 238);
  list.AddColumn("", 55, ui::Alignment::Right);
  list.SetStateImagesId(ui::pictures::kKinds);
}

// A recipe's description: read only, white on grey, scrolling down.
void LookOfDescription(ui::Memo& memo, const ui::Rect& bounds) {
  memo.SetBounds(bounds);
  memo.SetReadOnly(true);
  memo.SetBackground(kDarkGrey);
  memo.SetForeground(ui::kColourWhite);
  memo.SetVerticalScrollBar(true);
}

}  // namespace

void TManageForm::LayoutStage2() {
  using namespace manage_look;

  // The pending half: the installer's recipes still outside the cookbook.
  LookOfTitle(OddBookTitle, {90, 3, 690, 19}, kPendingColour);
  LookOfList(BookOddList, {80, 22, 245, 230}, "", 224);
  BookOddList.SetSorted(true);
  LookOfList(BookOddListPosition, {324, 22, 148, 230}, "", 126, false);
  LookOfLineList(BookOddListSkladniki, {471, 22, 315, 160});
  LookOfDescription(bookOddListRecipe, {471, 182, 313, 70});
  LookOfToolPanel(BookOddPanel, BookOddToolBar, {1, 72, 80, 178}, kPendingColour);
  LookOfHelpButton(HelpBtnBook, 2);

  // The result half: the cookbook that will be saved.
  LookOfTitle(BookTitle, {90, 255, 690, 20}, kResultColour);
  LookOfList(bookList, {80, 274, 245, 281}, "", 224);
  bookList.SetSorted(true);
  LookOfList(bookListPosition, {324, 274, 148, 281}, "", 126, false);
  LookOfLineList(bookListSkladniki, {471, 274, 315, 211});
  LookOfDescription(bookListRecipe, {471, 484, 313, 70});
  LookOfToolPanel(BookNewPanel, BookToolBar, {2, 275, 80, 277}, kResultColour);
}

void TManageForm::BindStage2() {
  BookOddList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    BookOddListSelectItem(row, selected);
  };
  bookList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    bookListSelectItem(row, selected);
  };
  BookOddList.OnClick = [this](ui::Control&) { BookOddListClick(); };
  bookList.OnClick = [this](ui::Control&) { bookListClick(); };
  BookOddListPosition.OnClick = [this](ui::Control&) { BookOddListPositionClick(); };
  bookListPosition.OnClick = [this](ui::Control&) { bookListPositionClick(); };
  BookOddListSkladniki.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    BookOddListSkladnikiSelectItem(row, selected);
  };
  bookListSkladniki.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    bookListSkladnikiSelectItem(row, selected);
  };
  BookOddList.OnEditing = [this](ui::ListView&, ui::ListItem& row, bool& allowEdit) {
    BookOddListEditing(row, allowEdit);
  };
  BookOddList.OnEdited = [this](ui::ListView&, ui::ListItem& row, std::string& text) {
    BookOddListEdited(row, text);
  };

  BookOddBackTool.OnClick = [this](ui::Control&) { BookOddBackToolClick(); };
  BookOddRenTool.OnClick = [this](ui::Control&) { BookOddRenToolClick(); };
  BookOddMoveTool.OnClick = [this](ui::Control&) { BookOddMoveToolClick(); };
  BookDelTool.OnClick = [this](ui::Control&) { BookDelToolClick(); };
  BookShowAllTool.OnClick = [this](ui::Control&) { BookShowAllToolClick(); };
  BookMoveTool.OnClick = [this](ui::Control&) { BookMoveToolClick(); };
  BookExitTool.OnClick = [this](ui::Control&) { BookExitToolClick(); };
  BookSaveTool.OnClick = [this](ui::Control&) { BookSaveToolClick(); };
}
