// The merge window as designed: its size, colours and font, the logo and the
// help panel, the stage panels' own places, and the binding of the frame's
// handlers. Each stage panel's controls are laid out and bound in its own
// stage's layout file.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"

TManageForm::TManageForm(ui::Application& app, ManageContext context)
    : ui::Form(app, "ManageForm"), context_(std::move(context)) {
  LayoutFrame();
  LayoutStage1();
  LayoutStage2();
  LayoutStage3();
  BindFrame();
  BindStage1();
  BindStage2();
  BindStage3();
  OnCreate = [this](ui::Control&) { FormCreate(); };
  Create();
}

void TManageForm::LayoutFrame() {
  using namespace manage_look;
  SetBounds(0, 0, 786, 556);
  SetBackground(kDarkGrey);
  SetHasCloseBox(true);
  SetKeyPreview(true);
  SetFont(SansSerif(11));

  LookOfStagePanel(SpizarniaPanel, {1, 0, 786, 556});
  LookOfStagePanel(BookPanel, {1, 0, 786, 556});
  LookOfStagePanel(SLOBookPanel, {1, 0, 785, 556});
  SLOBookPanel.Hide();

  SLOLogo.SetBounds(5, 10, 73, 47);
  SLOLogo.LogoImage.SetBounds(0, 0, 73, 47);
  SLOLogo.LogoImage.SetProportional(true);

  // The tag of a stage's help button picks the help title and document.
  HelpBtnSLO.SetTag(1);
  HelpBtnBook.SetTag(2);
  HelpBtnSLOBook.SetTag(3);

  HelpPanel.SetBounds(156, 72, 540, 368);
  HelpPanel.SetBackground(ui::kColourAqua);
  HelpPanel.SetOuterBevel(ui::Bevel::Lowered);
  HelpPanel.Hide();
  HelpLabel.SetAutoSize(false);
  HelpLabel.SetBounds(7, 10, 422, 18);
  HelpLabel.SetForeground(ui::kColourBlack);
  HelpLabel.SetBackground(ui::kColourAqua);
  HelpLabel.SetFont(SansSerif(13, true));
  HelpExit.SetBounds(450, 6, 85, 24);
  HelpMemo.SetBounds(6, 35, 528, 326);
  HelpMemo.SetReadOnly(true);
  HelpMemo.SetVerticalScrollBar(true);
}

void TManageForm::BindFrame() {
  for (ui::Button* help : {&HelpBtnSLO, &HelpBtnBook, &HelpBtnSLOBook}) {
    help->OnClick = [this](ui::Control& sender) { HelpBtnClick(static_cast<ui::Button&>(sender)); };
  }
  HelpExit.OnClick = [this](ui::Control&) { HelpExitClick(); };
  OnShow = [this](ui::Control&) { FormShow(); };
  OnKeyUp = [this](ui::Form&, int& key, ui::Shift shift) { FormKeyUp(key, shift); };
  // Every list that shows items draws the picture of its row's item kind,
  // whatever picture the row was made with. The recipes of a missing
  // ingredient are among them: the row's own picture number would show a
  // recipe as a label card.
  for (ui::ListView* list : {&SLOList, &OddSLOList, &oddSLOSkladniki, &SLOSkladniki, &bookList,
                             &BookOddList, &SLOBookList, &oddSLOBookList, &oddSLOBookSkladnikiList,
                             &oddSLOBookBookList, &oddSLOBookPotrawyList, &SLOBookSkladnikiList}) {
    list->OnGetImageIndex = [this](ui::ListView& sender, ui::ListItem& row) {
      GetImageIndex(sender, row);
    };
  }
}
