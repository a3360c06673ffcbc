// The merge window's frame: creation (texts, help documents), showing, the
// selection of a stage panel, the stage caption, the help panel and the keys
// that work it.
#include <string>

#include "data/NutrientValues.h"
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"
#include "manage/ManageTexts.h"

namespace {

// Sets the header of a list's first column; a list laid out without columns
// gets one.
void SetHeader(ui::ListView& list, const char* header) {
  if (list.Columns().empty()) {
    list.AddColumn(header, 50);
    return;
  }
  ui::ListColumn column = list.Columns()[0];
  column.caption = header;
  list.SetColumn(0, column);
}

}  // namespace

void TManageForm::FormCreate() {
  SetStageTexts();
  FirstShowStage1 = true;
  FirstShowStage2 = true;
  FirstShowStage3 = true;
  oddSLOBookToggle.SetCaption(manage_texts::kToggleShowRecipes);
  // Stage 3's detail list of the missing ingredient keeps ten rows for the
  // window's life; showing the window writes their labels.
  for (int i = 0; i < 10; ++i)
    oddSLOBookSkladnikiList.Add().SetSubItems({"", "", ""});
}

void TManageForm::SetStageTexts() {
  using namespace manage_texts;
  using manage_look::LookOfToolButton;
  SetCaption(kWindowCaption);
  for (ui::Button* help : {&HelpBtnSLO, &HelpBtnBook, &HelpBtnSLOBook})
    help->SetCaption(kHelpButton);
  HelpExit.SetCaption(kHelpExit);

  SetHeader(SLOList, kIngredientName);
  SetHeader(OddSLOList, kIngredientName);
  SetHeader(SLOPosition, kCategory);
  SetHeader(oddSLOPosition, kCategory);
  LookOfToolButton(SpizarniaBackTool, kBack, nullptr);
  LookOfToolButton(SpizarniaOddRenTool, kRename, kSpizarniaRenHint);
  LookOfToolButton(SpizarniaOddMoveTool, kAdd, kSpizarniaMoveHint);
  LookOfToolButton(SLOShowTool, kShowAdded, kSLOShowHint);
  LookOfToolButton(SLODelTool, kDelete, kSLODelHint);
  LookOfToolButton(SLOMoveTool, kSetAside, kSLOMoveHint);
  LookOfToolButton(SpizarniaExitTool, kCancel, kCancelHint);
  LookOfToolButton(SpizarniaSaveTool, kSave, kSpizarniaSaveHint);

  OddBookTitle.SetCaption(kOddBookTitle);
  BookTitle.SetCaption(kBookTitle);
  SetHeader(BookOddList, kBookOddListHeader);
  SetHeader(bookList, kBookListHeader);
  SetHeader(BookOddListPosition, kCategory);
  SetHeader(bookListPosition, kCategory);
  LookOfToolButton(BookOddBackTool, kBack, nullptr);
  LookOfToolButton(BookOddRenTool, kRename, kBookRenHint);
  LookOfToolButton(BookOddMoveTool, kAdd, kBookOddMoveHint);
  LookOfToolButton(BookDelTool, kDelete, kBookDelHint);
  LookOfToolButton(BookShowAllTool, kShowAdded, kBookShowAllHint);
  LookOfToolButton(BookMoveTool, kSetAside, kBookMoveHint);
  LookOfToolButton(BookExitTool, kCancel, kCancelHint);
  LookOfToolButton(BookSaveTool, kSave, kBookSaveHint);

  oddSLOBookTitle.SetCaption(kOddSLOBookTitle);
  SLOBookTitle.SetCaption(kSLOBookTitle);
  SetHeader(SLOBookList, kIngredientName);
  SetHeader(SLOBookSkladnikiList, kIngredientName);
  SetHeader(oddSLOBookSkladnikiList, kIngredientName);
  SetHeader(oddSLOBookList, kOddSLOBookListHeader);
  SetHeader(oddSLOBookBookList, kOddSLOBookBookListHeader);
  SetHeader(oddSLOBookPotrawyList, kOddSLOBookPotrawyListHeader);
  SetHeader(SLOBookPositionList, kCategory);
  LookOfToolButton(oddSLOBookBackTool, kBack, nullptr);
  LookOfToolButton(oddSLOBookRen, kRename, kOddSLOBookRenHint);
  LookOfToolButton(oddSLOBookAdd, kAdd, kOddSLOBookAddHint);
  LookOfToolButton(SLOBookReplace, kReplace, kReplaceHint);
  LookOfToolButton(SLOBookShow, kShowAdded, kSLOBookShowHint);
  LookOfToolButton(SLOBookBack, kSetAside, kSLOBookBackHint);
  LookOfToolButton(SLOBookCancel, kCancel, kCancelHint);
  LookOfToolButton(SLOBookSave, kSave, kSLOBookSaveHint);

  // The help documents are plain RTF among the installer's resources; one
  // that is missing leaves its help empty.
  for (int i = 0; i < 3; ++i) {
    auto found = context_.resources.Find(kHelpDocuments[i]);
    if (found.ok()) {
      const auto& bytes = found.value();
      helpDocuments_[i].assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
}

void TManageForm::FormShow() {
  OddSLOTitle.SetCaption(manage_texts::kOddSLOTitle);
  SpizarniaTitle.SetCaption(manage_texts::kSpizarniaTitle);

  const int format = State().LastFileVersion.Format;
  for (int i = 0; i < oddSLOBookSkladnikiList.Count() && i < 10; ++i) {
    if (format == 1 || format == 2) {
      oddSLOBookSkladnikiList.Row(i).SetSubItem(2, std::string(ExchangeLabels[size_t(i)]));
    } else if (format == 3) {
      oddSLOBookSkladnikiList.Row(i).SetSubItem(2, std::string(PkuLabels[size_t(i)]));
    }
  }

  // The help opens by itself the first time each stage is shown.
  struct StageShow {
    ui::Panel& panel;
    bool& firstShow;
    ui::ListView& pending;
    ui::Button& help;
  };
  for (StageShow s : {StageShow{SpizarniaPanel, FirstShowStage1, OddSLOList, HelpBtnSLO},
                      StageShow{BookPanel, FirstShowStage2, BookOddList, HelpBtnBook},
                      StageShow{SLOBookPanel, FirstShowStage3, oddSLOBookList, HelpBtnSLOBook}}) {
    if (!s.panel.Visible()) continue;
    if (s.firstShow) {
      if (s.pending.Selected() != nullptr) s.pending.SetFocus();
      // A help panel left open by an earlier showing must not be toggled
      // shut: the stage's own help opens in its place.
      HelpPanel.Hide();
      HelpBtnClick(s.help);
      s.firstShow = false;
    }
    break;
  }
}

void TManageForm::SelectStage(bool pantry) {
  SpizarniaPanel.SetVisible(pantry);
  SLOToolBar.SetEnabled(pantry);
  SpizarniaOddToolBar.SetEnabled(pantry);
  BookPanel.SetVisible(!pantry);
  BookOddToolBar.SetEnabled(!pantry);
  BookToolBar.SetEnabled(!pantry);
  SLOBookPanel.Hide();
  SLOBookToolBar.SetEnabled(false);
  oddSLOBookToolBar.SetEnabled(false);
}

void TManageForm::SetStageCaption(int stage) {
  switch (stage) {
    case 1:
      SetCaption(manage_texts::kStage1Caption);
      break;
    case 2:
      SetCaption(manage_texts::kStage2Caption);
      break;
    case 3:
      SetCaption(manage_texts::kStage3Caption);
      break;
  }
}

void TManageForm::HelpBtnClick(ui::Button& button) {
  HelpPanel.SetVisible(!HelpPanel.Visible());
  if (!HelpPanel.Visible()) return;
  static constexpr const char* kTitles[3] = {manage_texts::kHelpTitle1, manage_texts::kHelpTitle2,
                                             manage_texts::kHelpTitle3};
  const int tag = button.Tag();
  // Any other button leaves the panel as it was last filled.
  if (tag >= 1 && tag <= 3) {
    HelpLabel.SetCaption(kTitles[tag - 1]);
    HelpMemo.Clear();
    HelpMemo.LoadRtf(helpDocuments_[tag - 1]);
  }
  if (Visible()) HelpExit.SetFocus();
}

void TManageForm::HelpExitClick() {
  HelpPanel.Hide();
}

void TManageForm::FormKeyUp(int& key, ui::Shift shift) {
  ui::Button* help = nullptr;
  if (SpizarniaPanel.Visible()) {
    help = &HelpBtnSLO;
  } else if (BookPanel.Visible()) {
    help = &HelpBtnBook;
  } else if (SLOBookPanel.Visible()) {
    help = &HelpBtnSLOBook;
  } else {
    return;
  }
  if (key == ui::keys::F1 && shift == ui::kNoShift) {
    HelpBtnClick(*help);
    key = ui::keys::None;
  } else if (key == ui::keys::Escape) {
    HelpExitClick();
    key = ui::keys::None;
  }
}
