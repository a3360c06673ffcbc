// Stage 1's panel as designed: places, sizes and colours of its controls, and
// the binding of its handlers. Texts are set at creation (SetStageTexts) and
// when the window is shown.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"
#include "manage/ManageTexts.h"

// The panel has two halves: the pending half (y 2 to 250) and the result half (from y 254). Each
// half has a title, an item list, a detail list, a category list and a tool panel, and the title
// and panel take the half's colour.
void TManageForm::LayoutStage1() {
  using namespace manage_look;
  using namespace manage_texts;
  LookOfTitle(OddSLOTitle, {90, 2, 690, 18}, kPendingColour);
  // The columns sit edge to edge: the item list starts at x 83 and is 270 wide, ending at 353,
  // where the detail list starts. That is 248 wide, ending at 601, where the category list starts.
  LookOfList(OddSLOList, {83, 19, 270, 230}, kIngredientName, 248);
  LookOfDetailList(oddSLOSkladniki, {353, 19, 248, 200}, "");
  LookOfList(oddSLOPosition, {601, 19, 184, 231}, kCategory, 166, false);
  LookOfToolPanel(SpizarniaOddToolPanel, SpizarniaOddToolBar, {2, 72, 80, 178}, kPendingColour);
  LookOfHelpButton(HelpBtnSLO, 1);
  LookOfTitle(SpizarniaTitle, {90, 254, 690, 18}, kResultColour);
  LookOfList(SLOList, {84, 274, 269, 282}, kIngredientName, 248);
  LookOfDetailList(SLOSkladniki, {353, 274, 248, 200}, "");
  LookOfList(SLOPosition, {601, 274, 189, 282}, kCategory, 166, false);
  LookOfToolPanel(SLOToolPanel, SLOToolBar, {2, 275, 80, 280}, kResultColour);
}

void TManageForm::BindStage1() {
  // PrepareStage1 moves both item lists' OnClick and OnSelectItem aside while it fills the lists
  // and restores them afterwards, so adding rows fires none of these.
  OddSLOList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    OddSLOListSelectItem(row, selected);
  };
  OddSLOList.OnClick = [this](ui::Control&) { OddSLOListClick(); };
  // Only the pending list can be edited. OddSLOListClick makes it read-only again.
  OddSLOList.OnEditing = [this](ui::ListView&, ui::ListItem& row, bool& allowEdit) {
    ListOnEditing(row, allowEdit);
  };
  OddSLOList.OnEdited = [this](ui::ListView&, ui::ListItem& row, std::string& text) {
    oddListOnEdited(row, text);
  };
  SLOList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    SLOListSelectItem(row, selected);
  };
  SLOList.OnClick = [this](ui::Control&) { SLOListClick(); };
  oddSLOPosition.OnClick = [this](ui::Control&) { oddSLOPositionClick(); };
  SLOPosition.OnClick = [this](ui::Control&) { SLOPositionClick(); };
  // These handlers undo any selection of a detail row and move the focus back to the item list
  // above.
  oddSLOSkladniki.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    oddSLOSkladnikiSelectItem(row, selected);
  };
  SLOSkladniki.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    SLOSkladnikiSelectItem(row, selected);
  };

  // RefreshStage1Buttons enables the rename, move, delete and set-aside tools from the current
  // selections.
  SpizarniaBackTool.OnClick = [this](ui::Control&) { SpizarniaBackToolClick(); };
  SpizarniaOddRenTool.OnClick = [this](ui::Control&) { OddSLORenClick(); };
  SpizarniaOddMoveTool.OnClick = [this](ui::Control&) { OddSLOMoveClick(); };
  SLOShowTool.OnClick = [this](ui::Control&) { SLOShowToolClick(); };
  SLODelTool.OnClick = [this](ui::Control&) { SLODelClick(); };
  SLOMoveTool.OnClick = [this](ui::Control&) { SLOMoveToolClick(); };
  SpizarniaExitTool.OnClick = [this](ui::Control&) { SpizarniaExitToolClick(); };
  SpizarniaSaveTool.OnClick = [this](ui::Control&) { SpizarniaSaveToolClick(); };
}
