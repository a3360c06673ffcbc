// The merge window's frame: texts set at creation, stage selection, the help
// panel and its keys, closing, detail lists, renames and pictures.
#include <gmock/gmock.h>

#include "data/DateText.h"
#include "data/NutrientValues.h"
#include "manage/ManageFixture.h"
#include "manage/ManageTexts.h"
#include "ui/ItemRows.h"

namespace manage_test {
namespace {

using ::testing::ElementsAre;
using treetext::C;
using treetext::U;
namespace texts = manage_texts;

using FrameTest = ManageTest;

// The stage 3 panel is selected by stage 3 itself; tests show it by hand.
void ShowStage3(TManageForm& f) {
  f.SpizarniaPanel.Hide();
  f.BookPanel.Hide();
  f.SLOBookPanel.Show();
}

TEST_F(FrameTest, CreationSetsEveryButtonTextAndHint) {
  TManageForm& f = Form();
  EXPECT_EQ(f.Caption(), texts::kWindowCaption);
  EXPECT_EQ(f.HelpExit.Caption(), texts::kHelpExit);
  for (ui::Button* help : {&f.HelpBtnSLO, &f.HelpBtnBook, &f.HelpBtnSLOBook})
    EXPECT_EQ(help->Caption(), texts::kHelpButton);
  EXPECT_EQ(f.oddSLOBookToggle.Caption(), texts::kToggleShowRecipes);
  struct Case {
    ui::ToolButton& button;
    const char* caption;
    const char* hint;  // null: none shown
  };
  const Case cases[] = {
      {f.SpizarniaBackTool, texts::kBack, nullptr},
      {f.SpizarniaOddRenTool, texts::kRename, texts::kSpizarniaRenHint},
      {f.SpizarniaOddMoveTool, texts::kAdd, texts::kSpizarniaMoveHint},
      {f.SLOShowTool, texts::kShowAdded, texts::kSLOShowHint},
      {f.SLODelTool, texts::kDelete, texts::kSLODelHint},
      {f.SLOMoveTool, texts::kSetAside, texts::kSLOMoveHint},
      {f.SpizarniaExitTool, texts::kCancel, texts::kCancelHint},
      {f.SpizarniaSaveTool, texts::kSave, texts::kSpizarniaSaveHint},
      {f.BookOddBackTool, texts::kBack, nullptr},
      {f.BookOddRenTool, texts::kRename, texts::kBookRenHint},
      {f.BookOddMoveTool, texts::kAdd, texts::kBookOddMoveHint},
      {f.BookDelTool, texts::kDelete, texts::kBookDelHint},
      {f.BookShowAllTool, texts::kShowAdded, texts::kBookShowAllHint},
      {f.BookMoveTool, texts::kSetAside, texts::kBookMoveHint},
      {f.BookExitTool, texts::kCancel, texts::kCancelHint},
      {f.BookSaveTool, texts::kSave, texts::kBookSaveHint},
      {f.oddSLOBookBackTool, texts::kBack, nullptr},
      {f.oddSLOBookRen, texts::kRename, texts::kOddSLOBookRenHint},
      {f.oddSLOBookAdd, texts::kAdd, texts::kOddSLOBookAddHint},
      {f.SLOBookReplace, texts::kReplace, texts::kReplaceHint},
      {f.SLOBookShow, texts::kShowAdded, texts::kSLOBookShowHint},
      {f.SLOBookBack, texts::kSetAside, texts::kSLOBookBackHint},
      {f.SLOBookCancel, texts::kCancel, texts::kCancelHint},
      {f.SLOBookSave, texts::kSave, texts::kSLOBookSaveHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button.Name());
    EXPECT_EQ(c.button.Caption(), c.caption);
    EXPECT_EQ(c.button.Hint(), c.hint != nullptr ? c.hint : "");
    EXPECT_EQ(c.button.ShowHint(), c.hint != nullptr);
  }
}

TEST_F(FrameTest, CreationSetsTitlesAndColumnHeaders) {
  TManageForm& f = Form();
  EXPECT_EQ(f.OddBookTitle.Caption(), texts::kOddBookTitle);
  EXPECT_EQ(f.BookTitle.Caption(), texts::kBookTitle);
  EXPECT_EQ(f.oddSLOBookTitle.Caption(), texts::kOddSLOBookTitle);
  EXPECT_EQ(f.SLOBookTitle.Caption(), texts::kSLOBookTitle);
  struct Case {
    ui::ListView& list;
    const char* header;
  };
  const Case cases[] = {
      {f.SLOList, texts::kIngredientName},
      {f.OddSLOList, texts::kIngredientName},
      {f.SLOPosition, texts::kCategory},
      {f.oddSLOPosition, texts::kCategory},
      {f.BookOddList, texts::kBookOddListHeader},
      {f.bookList, texts::kBookListHeader},
      {f.BookOddListPosition, texts::kCategory},
      {f.bookListPosition, texts::kCategory},
      {f.SLOBookList, texts::kIngredientName},
      {f.SLOBookSkladnikiList, texts::kIngredientName},
      {f.oddSLOBookSkladnikiList, texts::kIngredientName},
      {f.oddSLOBookList, texts::kOddSLOBookListHeader},
      {f.oddSLOBookBookList, texts::kOddSLOBookBookListHeader},
      {f.oddSLOBookPotrawyList, texts::kOddSLOBookPotrawyListHeader},
      {f.SLOBookPositionList, texts::kCategory},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.list.Columns().empty()) << c.list.Name();
    EXPECT_EQ(c.list.Columns()[0].caption, c.header) << c.list.Name();
  }
  // The stage-1 titles are written when the window shows.
  EXPECT_EQ(f.OddSLOTitle.Caption(), "");
  f.SelectStage(true);
  EXPECT_EQ(ShowModal([](TManageForm& f) {
              EXPECT_EQ(f.OddSLOTitle.Caption(), texts::kOddSLOTitle);
              EXPECT_EQ(f.SpizarniaTitle.Caption(), texts::kSpizarniaTitle);
              f.Close();
            }),
            ui::kModalCancel);
}

TEST_F(FrameTest, SelectStageShowsOnePanelAndEnablesItsToolBars) {
  TManageForm& f = Form();
  for (bool pantry : {true, false, true}) {
    SCOPED_TRACE(pantry);
    f.SelectStage(pantry);
    EXPECT_EQ(f.SpizarniaPanel.Visible(), pantry);
    EXPECT_EQ(f.SLOToolBar.Enabled(), pantry);
    EXPECT_EQ(f.SpizarniaOddToolBar.Enabled(), pantry);
    EXPECT_EQ(f.BookPanel.Visible(), !pantry);
    EXPECT_EQ(f.BookOddToolBar.Enabled(), !pantry);
    EXPECT_EQ(f.BookToolBar.Enabled(), !pantry);
    EXPECT_FALSE(f.SLOBookPanel.Visible());
    EXPECT_FALSE(f.SLOBookToolBar.Enabled());
    EXPECT_FALSE(f.oddSLOBookToolBar.Enabled());
  }
}

// Each stage's help opens by itself on its first showing only, with its
// title and document.
TEST_F(FrameTest, HelpOpensByItselfOnEachStagesFirstShowing) {
  TManageForm& f = Form();
  struct Case {
    std::function<void(TManageForm&)> select;
    const char* title;
    const char* document;
  };
  const Case cases[] = {
      {[](TManageForm& f) { f.SelectStage(true); }, texts::kHelpTitle1, "HelpSLO"},
      {[](TManageForm& f) { f.SelectStage(false); }, texts::kHelpTitle2, "HelpBook"},
      {ShowStage3, texts::kHelpTitle3, "HelpSLOBook"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    c.select(f);
    ShowModal([&](TManageForm& f) {
      EXPECT_TRUE(f.HelpPanel.Showing());
      EXPECT_EQ(f.HelpLabel.Caption(), c.title);
      EXPECT_EQ(f.HelpMemo.Rtf(), DefaultHelp(c.document));
      EXPECT_TRUE(f.HelpExit.Focused());
      EXPECT_TRUE(f.HelpExit.Click());
      EXPECT_FALSE(f.HelpPanel.Visible());
      f.Close();
    });
    ShowModal([](TManageForm& f) {
      EXPECT_FALSE(f.HelpPanel.Visible()) << "opened again by itself";
      f.Close();
    });
  }
}

// The close box leaves the help open; a stage shown for the first time
// then shows its own help, not none.
TEST_F(FrameTest, HelpLeftOpenGivesWayToTheNextStagesFirstHelp) {
  Form().SelectStage(true);
  ShowModal([](TManageForm& f) { f.Close(); });
  ShowModal([](TManageForm& f) {
    EXPECT_TRUE(f.HelpPanel.Visible());
    EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle1);
    f.Close();
  });
  Form().SelectStage(false);
  ShowModal([](TManageForm& f) {
    EXPECT_TRUE(f.HelpPanel.Visible());
    EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle2);
    EXPECT_EQ(f.HelpMemo.Rtf(), DefaultHelp("HelpBook"));
    f.Close();
  });
}

TEST_F(FrameTest, F1TogglesTheHelpAndEscClosesIt) {
  Form().SelectStage(false);
  ShowModal([](TManageForm& f) {
    f.PressKey(ui::keys::Escape);
    EXPECT_FALSE(f.HelpPanel.Visible());
    f.PressKey(ui::keys::F1);
    EXPECT_TRUE(f.HelpPanel.Visible());
    EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle2);
    f.PressKey(ui::keys::F1);
    EXPECT_FALSE(f.HelpPanel.Visible());
    for (ui::Shift shift : {ui::kShift, ui::kCtrl, ui::kAlt}) {
      f.PressKey(ui::keys::F1, shift);
      EXPECT_FALSE(f.HelpPanel.Visible()) << "F1 with modifier " << shift;
    }
    f.PressKey(ui::keys::F1);
    f.PressKey(ui::keys::Escape, ui::kShift);
    EXPECT_FALSE(f.HelpPanel.Visible());
    f.Close();
  });
}

TEST_F(FrameTest, KeysDoNothingWithoutAVisibleStagePanel) {
  TManageForm& f = Form();
  f.SpizarniaPanel.Hide();
  f.BookPanel.Hide();
  f.PressKey(ui::keys::F1);
  EXPECT_FALSE(f.HelpPanel.Visible());
}

TEST_F(FrameTest, MissingHelpDocumentShowsTitleAndEmptyText) {
  RemoveHelpDocument("HelpBook");
  TManageForm& f = Form();
  f.SelectStage(true);
  f.HelpBtnClick(f.HelpBtnSLO);
  EXPECT_EQ(f.HelpMemo.Rtf(), DefaultHelp("HelpSLO"));
  f.HelpBtnClick(f.HelpBtnSLO);
  f.SelectStage(false);
  EXPECT_TRUE(f.HelpBtnBook.Click());
  EXPECT_TRUE(f.HelpPanel.Visible());
  EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle2);
  EXPECT_TRUE(f.HelpMemo.Empty());
  EXPECT_TRUE(questions.empty());
}

TEST_F(FrameTest, HelpDocumentsAreShownAsStored) {
  const std::string rtf = "{\\rtf1\\ansi \\'bf\\'f3\\'b3w\\par\n\\bullet  punkt\\par}";
  SetHelpDocument("HelpSLOBook", rtf);
  TManageForm& f = Form();
  ShowStage3(f);
  f.PressKey(ui::keys::F1);
  EXPECT_EQ(f.HelpMemo.Rtf(), rtf);
}

TEST_F(FrameTest, CloseBoxAbortsWithoutAQuestion) {
  Form().SelectStage(false);
  EXPECT_EQ(ShowModal([](TManageForm& f) { f.Close(); }), ui::kModalCancel);
  EXPECT_TRUE(questions.empty());
}

struct DetailCase {
  int format;
  int rows;  // 0: the list gets none
  int height;
};

class DetailListTest : public ManageTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(DetailListTest, RowsFollowTheFileFormat) {
  const DetailCase c = GetParam();
  state.LastFileVersion.Format = uint16_t(c.format);
  std::vector<std::string> labels;
  for (int i = 0; i < c.rows; ++i)
    labels.emplace_back(c.rows == 9 ? PkuLabels[size_t(i)] : ExchangeLabels[size_t(i)]);
  TManageForm& f = Form();
  f.PrepareStage1();
  for (ui::ListView* list : {&f.oddSLOSkladniki, &f.SLOSkladniki, &f.SLOBookSkladnikiList}) {
    SCOPED_TRACE(list->Name());
    EXPECT_EQ(Column(*list, 3), labels);
    EXPECT_THAT(Column(*list, 1), ::testing::Each(""));
    if (c.rows > 0) {
      EXPECT_EQ(list->Bounds().height, c.height);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DetailListTest,
                         ::testing::Values(DetailCase{3, 9, 180}, DetailCase{1, 10, 200},
                                           DetailCase{2, 10, 200}, DetailCase{0, 0, 0},
                                           DetailCase{5, 0, 0}));

// Stage 3's detail list of a missing ingredient keeps its ten rows; showing
// the window labels them for the file format.
TEST_F(FrameTest, MissingIngredientDetailsHaveTenLabelledRows) {
  TManageForm& f = Form();
  f.PrepareStage1();
  ASSERT_EQ(f.oddSLOBookSkladnikiList.Count(), 10);
  EXPECT_THAT(Column(f.oddSLOBookSkladnikiList, 3), ::testing::Each(""));
  f.SelectStage(true);
  ShowModal([](TManageForm& f) {
    EXPECT_EQ(Column(f.oddSLOBookSkladnikiList, 3),
              std::vector<std::string>(PkuLabels.begin(), PkuLabels.begin() + 10));
    EXPECT_EQ(f.oddSLOBookSkladnikiList.Row(9).SubItem(2), "[rPhe]");
    f.Close();
  });
  state.LastFileVersion.Format = 1;
  ShowModal([](TManageForm& f) {
    EXPECT_EQ(Column(f.oddSLOBookSkladnikiList, 3),
              std::vector<std::string>(ExchangeLabels.begin(), ExchangeLabels.begin() + 10));
    f.Close();
  });
}

TEST_F(FrameTest, KindImageByExactKind) {
  const struct {
    TItemKind kind;
    int image;
  } cases[] = {{ikIngredient, 0},
               {ikStock, 1},
               {ikLabel, 2},
               {ikGroup, 3},
               {ikFolder, -1},
               {0, -1},
               {ikGroup | ikIngredient, -1},
               {32, -1}};
  for (const auto& c : cases) {
    ItemData item;
    item.Kind = c.kind;
    EXPECT_EQ(TManageForm::KindImage(&item), c.image) << int(c.kind);
  }
  EXPECT_EQ(TManageForm::KindImage(nullptr), -1);
}

// Whatever picture a row was made with, the item lists draw its kind's.
TEST_F(FrameTest, ItemListsDrawTheirRowsKindPicture) {
  TManageForm& f = Form();
  ItemData stock = treetext::Item("S Mleko");
  for (ui::ListView* list :
       {&f.SLOList, &f.OddSLOList, &f.oddSLOSkladniki, &f.SLOSkladniki, &f.bookList, &f.BookOddList,
        &f.SLOBookList, &f.oddSLOBookList, &f.oddSLOBookSkladnikiList, &f.oddSLOBookPotrawyList,
        &f.SLOBookSkladnikiList}) {
    ui::ListItem& row = ui::AddItemRow(*list, stock, kDateFormat);
    row.SetImageIndex(7);
    EXPECT_EQ(list->ShownImageIndex(row), 1) << list->Name();
    ui::ListItem& plain = list->Add("bez składnika");
    plain.SetImageIndex(2);
    EXPECT_EQ(list->ShownImageIndex(plain), -1) << list->Name();
    list->Clear();
  }
}

}  // namespace
}  // namespace manage_test
