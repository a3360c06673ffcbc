// Stage 3's panel as designed: places, sizes and colours of its controls, and
// the binding of its handlers. Its captions, hints and column headers are set
// with every other text of the window when the window is created.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"

void TManageForm::LayoutStage3() {
  using namespace manage_look;
  // The upper half: the missing ingredients and the recipes that use them.
  LookOfTitle(oddSLOBookTitle, {90, 4, 690, 16}, kPendingColour);
  LookOfList(oddSLOBookList, {84, 22, 250, 230}, "", 229);
  oddSLOBookList.SetSorted(true);
  oddSLOBookToggle.SetBounds(350, 24, 216, 25);
  LookOfDetailList(oddSLOBookSkladnikiList, {334, 54, 248, 198}, "");
  // Shares its place with the detail list; the toggle shows one or the other.
  LookOfList(oddSLOBookBookList, {334, 54, 248, 198}, "", 226);
  oddSLOBookBookList.SetSorted(true);
  oddSLOBookBookList.Hide();
  LookOfList(oddSLOBookPotrawyList, {582, 26, 202, 226}, "", 182);
  oddSLOBookPotrawyList.SetSorted(true);
  LookOfToolPanel(oddSLOBookToolPanel, oddSLOBookToolBar, {2, 72, 82, 178}, kPendingColour);
  LookOfHelpButton(HelpBtnSLOBook, 3);

  // The lower half: the new pantry.
  LookOfTitle(SLOBookTitle, {90, 256, 690, 16}, kResultColour);
  LookOfList(SLOBookList, {84, 276, 250, 281}, "", 229);
  SLOBookList.SetSorted(true);
  LookOfDetailList(SLOBookSkladnikiList, {334, 276, 248, 198}, "");
  LookOfList(SLOBookPositionList, {582, 276, 201, 281}, "", 180, false);
  LookOfToolPanel(SLOBookToolPanel, SLOBookToolBar, {2, 275, 82, 278}, kResultColour);
}

void TManageForm::BindStage3() {
  oddSLOBookList.OnClick = [this](ui::Control&) { oddSLOBookListClick(); };
  oddSLOBookList.OnEditing = [this](ui::ListView&, ui::ListItem& row, bool& allowEdit) {
    oddSLOBookListEditing(row, allowEdit);
  };
  oddSLOBookList.OnEdited = [this](ui::ListView&, ui::ListItem& row, std::string& text) {
    oddSLOBookListEdited(row, text);
  };
  oddSLOBookList.OnEnter = [this](ui::Control&) { oddSLOBookListEnter(); };
  oddSLOBookList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    oddSLOBookListSelectItem(row, selected);
  };
  oddSLOBookSkladnikiList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    oddSLOBookSkladnikiListSelectItem(row, selected);
  };
  oddSLOBookBookList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    oddSLOBookBookListSelectItem(row, selected);
  };
  oddSLOBookPotrawyList.OnClick = [this](ui::Control&) { oddSLOBookPotrawyListClick(); };
  oddSLOBookToggle.OnClick = [this](ui::Control&) { oddSLOBookToggleClick(); };
  SLOBookList.OnClick = [this](ui::Control&) { SLOBookListClick(); };
  SLOBookList.OnDblClick = [this](ui::Control&) { SLOBookListClick(); };
  SLOBookList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    SLOBookListSelectItem(row, selected);
  };
  SLOBookSkladnikiList.OnSelectItem = [this](ui::ListView&, ui::ListItem& row, bool selected) {
    SLOBookSkladnikiListSelectItem(row, selected);
  };
  SLOBookPositionList.OnClick = [this](ui::Control&) { SLOBookPositionListClick(); };

  oddSLOBookBackTool.OnClick = [this](ui::Control&) { oddSLOBookBackToolClick(); };
  oddSLOBookRen.OnClick = [this](ui::Control&) { oddSLOBookRenClick(); };
  oddSLOBookAdd.OnClick = [this](ui::Control&) { oddSLOBookAddClick(); };
  SLOBookReplace.OnClick = [this](ui::Control&) { SLOBookReplaceClick(); };
  SLOBookShow.OnClick = [this](ui::Control&) { SLOBookShowClick(); };
  SLOBookBack.OnClick = [this](ui::Control&) { SLOBookBackClick(); };
  SLOBookCancel.OnClick = [this](ui::Control&) { SLOBookCancelClick(); };
  SLOBookSave.OnClick = [this](ui::Control&) { SLOBookSaveClick(); };
}
