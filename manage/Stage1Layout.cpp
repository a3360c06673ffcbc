// Stage 1's panel as designed: places, sizes and colours of its controls, and
// the binding of its handlers. Texts are set at creation (SetStageTexts) and
// when the window is shown.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"
#include "manage/ManageTexts.h"

void TManageForm::LayoutStage1() {
  using namespace manage_look;
  using namespace manage_texts;
  LookOfTitle(OddSLOTitle, {90, 2, 690, 18}, kPendingColour);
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

void TManageForm::BindStage1() {}
