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
using treetext::Outline;
using treetext::U;
namespace texts = manage_texts;

using FrameTest = ManageTest;

// The stage 3 panel is selected by stage 3 itself; tests show it by hand.
void ShowStage3(TManageForm& f) {
  // Both stage panels are hidden first, so the stage 3 panel ends up as the only visible stage
  // panel. The help and key handling in the tests below go by which stage panel shows.
  f.SpizarniaPanel.Hide();
  f.BookPanel.Hide();
  f.SLOBookPanel.Show();
}

// Covers every help button, the recipe toggle and all twenty-four tool buttons. Each button is
// checked for its caption, its hint text and whether it shows a hint at all.
TEST_F(FrameTest, CreationSetsEveryButtonTextAndHint) {
  TManageForm& f = Form();
  EXPECT_EQ(f.Caption(), texts::kWindowCaption);
  EXPECT_EQ(f.HelpExit.Caption(), texts::kHelpExit);
  for (ui::Button* help : {&f.HelpBtnSLO, &f.HelpBtnBook, &f.HelpBtnSLOBook})
    EXPECT_EQ(help->Caption(), texts::kHelpButton);
  EXPECT_EQ(f.oddSLOBookToggle.Caption(), texts::kToggleShowRecipes);
  // The case keeps a reference to the form's own button, so the loop checks the live controls and
  // not copies.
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
    // A null hint in the table means an empty Hint() and ShowHint() off. A non-null hint means
    // exactly that text with ShowHint() on. The two expectations must agree.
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
    // The assert comes before indexing Columns()[0], so a list with no columns fails here instead
    // of reading out of range.
    ASSERT_FALSE(c.list.Columns().empty()) << c.list.Name();
    EXPECT_EQ(c.list.Columns()[0].caption, c.header) << c.list.Name();
  }
  // The stage-1 titles are written when the window shows.
  EXPECT_EQ(f.OddSLOTitle.Caption(), "");
  // The stage-1 titles are still empty at this point. ShowModal runs the lambda while the window
  // is modal, and Close() there makes the result kModalCancel.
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
  // The order true, false, true checks that switching back to the pantry stage restores its panel
  // and bars, not only the state at creation. The stage 3 panel and its two tool bars stay off in
  // every round.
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
    // A std::function lets both a capturing lambda and the free function ShowStage3 fill the same
    // field.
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
    // The first showing must open the help on its own with the stage's title and document, focused
    // on HelpExit. Clicking HelpExit hides it. The second showing, on the same stage, must not
    // open it again.
    ShowModal([&](TManageForm& f) {
      EXPECT_TRUE(f.HelpPanel.Showing());
      EXPECT_EQ(f.HelpLabel.Caption(), c.title);
      // DefaultHelp gives the fixture's stored text for the named document, so this compares the
      // memo with that stored help.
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
  // The window is closed by its close box while the auto-opened help still shows. The next showing
  // of stage 1 still has that help visible.
  ShowModal([](TManageForm& f) { f.Close(); });
  ShowModal([](TManageForm& f) {
    EXPECT_TRUE(f.HelpPanel.Visible());
    EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle1);
    f.Close();
  });
  // Stage 2 is being shown for the first time. Its own help must replace the stage 1 help that was
  // left open.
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
    // Escape first closes the help that opened by itself on stage 2's first showing.
    f.PressKey(ui::keys::Escape);
    EXPECT_FALSE(f.HelpPanel.Visible());
    f.PressKey(ui::keys::F1);
    EXPECT_TRUE(f.HelpPanel.Visible());
    EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle2);
    f.PressKey(ui::keys::F1);
    EXPECT_FALSE(f.HelpPanel.Visible());
    // The help is hidden here, and F1 with Shift, Ctrl or Alt must not open it. Only plain F1
    // toggles.
    for (ui::Shift shift : {ui::kShift, ui::kCtrl, ui::kAlt}) {
      f.PressKey(ui::keys::F1, shift);
      EXPECT_FALSE(f.HelpPanel.Visible()) << "F1 with modifier " << shift;
    }
    f.PressKey(ui::keys::F1);
    // Escape with Shift held still closes the help, unlike F1, which ignores modified presses.
    f.PressKey(ui::keys::Escape, ui::kShift);
    EXPECT_FALSE(f.HelpPanel.Visible());
    f.Close();
  });
}

// The help panel lies over the stage, whose own "Anuluj (Alt-x)" does nothing
// while the help shows: Alt+X is the help's "Zamknij (Alt-x)" in every stage,
// and afterwards the stage's buttons answer again.
TEST_F(FrameTest, AltXClosesTheHelpInEveryStage) {
  TManageForm& f = Form();
  struct Case {
    std::function<void(TManageForm&)> select;
    ui::ToolButton& exit;
  };
  const Case cases[] = {
      {[](TManageForm& f) { f.SelectStage(true); }, f.SpizarniaExitTool},
      {[](TManageForm& f) { f.SelectStage(false); }, f.BookExitTool},
      {ShowStage3, f.SLOBookCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit.Name());
    c.select(f);
    ShowModal([&](TManageForm& f) {
      // The help panel and the stage's exit button both show, so Alt+X could reach either.
      // PressKey returning true means the key was taken, and the help closing shows it went to the
      // help's button.
      ASSERT_TRUE(f.HelpPanel.Showing());
      ASSERT_TRUE(c.exit.Showing());
      EXPECT_TRUE(f.PressKey('X', ui::kAlt));
      EXPECT_FALSE(f.HelpPanel.Visible());
      f.Close();
    });
  }
}

TEST_F(FrameTest, KeysDoNothingWithoutAVisibleStagePanel) {
  TManageForm& f = Form();
  // With both stage panels hidden, F1 has no stage to give help for and must leave the help panel
  // hidden.
  f.SpizarniaPanel.Hide();
  f.BookPanel.Hide();
  f.PressKey(ui::keys::F1);
  EXPECT_FALSE(f.HelpPanel.Visible());
}

TEST_F(FrameTest, MissingHelpDocumentShowsTitleAndEmptyText) {
  // Only the stage 2 document is removed, so stage 1's help still loads normally.
  RemoveHelpDocument("HelpBook");
  TManageForm& f = Form();
  f.SelectStage(true);
  f.HelpBtnClick(f.HelpBtnSLO);
  EXPECT_EQ(f.HelpMemo.Rtf(), DefaultHelp("HelpSLO"));
  // A second click on the same help button closes the help before the stage changes.
  f.HelpBtnClick(f.HelpBtnSLO);
  f.SelectStage(false);
  EXPECT_TRUE(f.HelpBtnBook.Click());
  EXPECT_TRUE(f.HelpPanel.Visible());
  EXPECT_EQ(f.HelpLabel.Caption(), texts::kHelpTitle2);
  // A missing document still opens the panel with the stage's title, but with an empty memo and no
  // question asked.
  EXPECT_TRUE(f.HelpMemo.Empty());
  EXPECT_TRUE(questions.empty());
}

TEST_F(FrameTest, HelpDocumentsAreShownAsStored) {
  // Raw RTF with escaped bytes and a control word, used to check that the memo receives the stored
  // text unchanged.
  const std::string rtf = "{\\rtf1\\ansi \\'bf\\'f3\\'b3w\\par\n\\bullet  punkt\\par}";
  SetHelpDocument("HelpSLOBook", rtf);
  TManageForm& f = Form();
  ShowStage3(f);
  f.PressKey(ui::keys::F1);
  EXPECT_EQ(f.HelpMemo.Rtf(), rtf);
}

TEST_F(FrameTest, CloseBoxAbortsWithoutAQuestion) {
  Form().SelectStage(false);
  // The close box ends the modal loop as a cancel, with no confirmation question.
  EXPECT_EQ(ShowModal([](TManageForm& f) { f.Close(); }), ui::kModalCancel);
  EXPECT_TRUE(questions.empty());
}

// Which file format is set, how many labelled detail rows it gives, and the list height expected
// for that many rows.
struct DetailCase {
  int format;
  int rows;  // 0: the list gets none
  int height;
};

class DetailListTest : public ManageTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(DetailListTest, RowsFollowTheFileFormat) {
  const DetailCase c = GetParam();
  // The format is set before Form() and PrepareStage1, which build the detail lists from it.
  state.LastFileVersion.Format = uint16_t(c.format);
  std::vector<std::string> labels;
  for (int i = 0; i < c.rows; ++i)
    labels.emplace_back(c.rows == 9 ? PkuLabels[size_t(i)] : ExchangeLabels[size_t(i)]);
  TManageForm& f = Form();
  f.PrepareStage1();
  for (ui::ListView* list : {&f.oddSLOSkladniki, &f.SLOSkladniki, &f.SLOBookSkladnikiList}) {
    SCOPED_TRACE(list->Name());
    EXPECT_EQ(Column(*list, 3), labels);
    // Column 3 holds the labels and column 1 must be empty for every row.
    EXPECT_THAT(Column(*list, 1), ::testing::Each(""));
    // Height is only checked when rows exist; with none the list keeps whatever size it had.
    if (c.rows > 0) {
      EXPECT_EQ(list->Bounds().height, c.height);
    }
  }
}

// Format 3 gives 9 rows, 180 high; formats 1 and 2 give 10 rows, 200 high, so 20 per row either
// way. Formats 0 and 5 give no rows.
INSTANTIATE_TEST_SUITE_P(Formats, DetailListTest,
                         ::testing::Values(DetailCase{3, 9, 180}, DetailCase{1, 10, 200},
                                           DetailCase{2, 10, 200}, DetailCase{0, 0, 0},
                                           DetailCase{5, 0, 0}));

// Stage 3's detail list of a missing ingredient keeps its ten rows; showing
// the window labels them for the file format.
TEST_F(FrameTest, MissingIngredientDetailsHaveTenLabelledRows) {
  TManageForm& f = Form();
  f.PrepareStage1();
  // After PrepareStage1 the ten rows exist but are still unlabelled; the labels are written only
  // when the window shows.
  ASSERT_EQ(f.oddSLOBookSkladnikiList.Count(), 10);
  EXPECT_THAT(Column(f.oddSLOBookSkladnikiList, 3), ::testing::Each(""));
  f.SelectStage(true);
  ShowModal([](TManageForm& f) {
    EXPECT_EQ(Column(f.oddSLOBookSkladnikiList, 3),
              std::vector<std::string>(PkuLabels.begin(), PkuLabels.begin() + 10));
    // The last row's second sub-item is expected to read "[rPhe]" under the labels used with the
    // fixture's default format.
    EXPECT_EQ(f.oddSLOBookSkladnikiList.Row(9).SubItem(2), "[rPhe]");
    f.Close();
  });
  // Changing the format between showings must relabel the same ten rows with the exchange labels.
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
        &f.SLOBookList, &f.oddSLOBookList, &f.oddSLOBookSkladnikiList, &f.oddSLOBookBookList,
        &f.oddSLOBookPotrawyList, &f.SLOBookSkladnikiList}) {
    ui::ListItem& row = ui::AddItemRow(*list, stock, kDateFormat);
    // The image index stored on the row is ignored. A stock row draws picture 1 whatever index it
    // was given.
    row.SetImageIndex(7);
    EXPECT_EQ(list->ShownImageIndex(row), 1) << list->Name();
    ui::ListItem& plain = list->Add("bez składnika");
    // A row added with no item behind it draws no picture (-1), even with index 2 set.
    plain.SetImageIndex(2);
    EXPECT_EQ(list->ShownImageIndex(plain), -1) << list->Name();
    list->Clear();
  }
}

// Renames in stage 1's pending list, typed into the in-place editor.
class RenameTest : public ManageTest {
 protected:
  RenameTest() {
    // The new pantry holds Jabłko, so a rename to that name in any letter case must clash. The old
    // pantry holds two identical Cukier items and a stock Dżem dated 45000.
    state.NewPantry = treetext::Pantry("G Owoce\n  I Jabłko\n");
    state.OldPantry = OldPantry();
  }
  static std::unique_ptr<TTreeAO> OldPantry() {
    return treetext::Pantry(
        "G Owoce\n"
        "  I Gruszka\n"
        "  I Cukier | a=100 c=99.8\n"
        "G Słodycze\n"
        "  I Cukier | a=100 c=99.8\n",
        "G Przetwory\n"
        "  S Dżem | d=45000\n");
  }
  // Starts the rename of a pending row; what the editor shows.
  std::string StartRename(const std::string& caption) {
    // Prepares stage 1, selects the pending row by its caption and clicks rename. Returns what the
    // in-place editor opens with; for a stock row that is the name without its date.
    TManageForm& f = Form();
    f.PrepareStage1();
    f.SelectStage(true);
    EXPECT_TRUE(Click(f.OddSLOList, caption));
    EXPECT_TRUE(f.SpizarniaOddRenTool.Click());
    EXPECT_TRUE(f.OddSLOList.IsEditing());
    return f.OddSLOList.EditorText();
  }
};

std::string Refusal(const std::string& typed) {
  // The refusal message expected for a typed name: the typed text set between the two fixed parts.
  return std::string(texts::kRenameRefusedBefore) + typed + texts::kRenameRefusedAfter;
}

TEST_F(RenameTest, RefusedOrAcceptedAsTheNewPantryAllows) {
  const std::string date = FormatDate(45000, kDateFormat);
  const struct {
    const char* row;
    const char* editor;  // what the editor opens with
    std::string typed;
    bool refused;
    std::string caption;  // of the row afterwards
    const char* stored;   // the item's name afterwards, UTF-8
  } cases[] = {
      {"Gruszka", "Gruszka", "JABŁKO", true, "Gruszka", "Gruszka"},
      {"Gruszka", "Gruszka", " \t ", true, "Gruszka", "Gruszka"},
      {"Gruszka", "Gruszka", "", true, "Gruszka", "Gruszka"},
      // A leading blank is kept, and such a name is not the new pantry's.
      {"Gruszka", "Gruszka", " Jabłko", false, " Jabłko", " Jabłko"},
      {"Gruszka", "Gruszka", "Gruszka klapsa", false, "Gruszka klapsa", "Gruszka klapsa"},
      // A character without a CP1250 form is stored, and shown, as '?'.
      {"Gruszka", "Gruszka", "Gruszka 梨", false, "Gruszka ?", "Gruszka ?"},
      {"Dżem, 15.03.2023", "Dżem", "Dżem wiśniowy", false, "Dżem wiśniowy, " + date,
       "Dżem wiśniowy"},
      {"Dżem, 15.03.2023", "Dżem", "jabłko", true, "Dżem, " + date, "Dżem"},
  };
  // Fixes the date text that the Dżem cases build their captions from.
  ASSERT_EQ(date, "15.03.2023");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Questions and the old pantry are reset each round, so an accepted rename in one case does
    // not change the next case's rows.
    questions.clear();
    state.OldPantry = OldPantry();
    EXPECT_EQ(StartRename(c.row), c.editor);
    const ItemData* item = ui::RowItem(*Form().OddSLOList.EditingRow());
    // The answer is queued before typing, so the refusal question that Enter raises has an answer
    // waiting.
    if (c.refused) Answer(1);
    TypeAndEnter(Form().OddSLOList, c.typed);
    if (c.refused) {
      EXPECT_THAT(questions, ElementsAre(Question{false, Refusal(c.typed), false}));
    } else {
      EXPECT_TRUE(questions.empty());
    }
    EXPECT_THAT(SelectedCaptions(Form().OddSLOList), ElementsAre(c.caption));
    EXPECT_EQ(U(item->Name), c.stored);
  }
  // Renames in stage 1's pending list set none of the three dirty flags, accepted or refused.
  EXPECT_FALSE(state.SkladnikiDirty || state.ZapasyDirty || state.PrzepisyDirty);
}

// Items of equal kind, values and text and of the same name are one item
// listed twice: the rename reaches both, rows and tree.
TEST_F(RenameTest, RenameReachesTheItemsCopies) {
  StartRename("Cukier");
  TypeAndEnter(Form().OddSLOList, "Cukier biały");
  // Both Cukier rows change, and the list stays sorted by caption.
  EXPECT_THAT(Captions(Form().OddSLOList),
              ElementsAre("Cukier biały", "Cukier biały", "Dżem, 15.03.2023", "Gruszka"));
  EXPECT_EQ(Outline(*state.OldPantry, state.OldPantry->GetSkladniki()),
            "G Owoce\n"
            "  I Gruszka\n"
            "  I Cukier biały\n"
            "G Słodycze\n"
            "  I Cukier biały\n");
}

TEST_F(RenameTest, CancelledEditChangesNothing) {
  StartRename("Dżem, 15.03.2023");
  // Escape ends the edit, asks nothing and leaves the stock item's name as it was.
  Form().KeyDown(ui::keys::Escape);
  EXPECT_FALSE(Form().OddSLOList.IsEditing());
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(U(state.OldPantry->GetZapasyFirst()->FirstChild->Item->Name), "Dżem");
}

// The other stages' pending lists: where a clash is sought and which trees
// take the new name.
TEST_F(RenameTest, RecipeClashesOnlyWithARecipeOfTheCookbook) {
  state.OldBook = treetext::Book("F Zupy\n  G Żurek\n");
  state.NewBook = treetext::Book("F Obiady\n  G Rosół | a=500\n");
  TManageForm& f = Form();
  ItemData* recipe = state.NewBook->FindByName(C("Rosół"))->Item.get();
  ui::ListItem& row = ui::AddItemRow(f.BookOddList, *recipe, kDateFormat);
  std::string text = "ŻUREK";
  // The typed name differs from the cookbook recipe Żurek only in letter case, yet it must be
  // refused, and the text put back to the recipe's name.
  Answer(1);
  f.ValidateRename(f.BookOddList, row, text);
  EXPECT_EQ(text, "Rosół");
  EXPECT_THAT(questions, ElementsAre(Question{false, Refusal("ŻUREK"), false}));
  // A folder of that name is no clash.
  text = "Zupy";
  // Zupy is a folder in the old cookbook, not a recipe, so it is accepted and stored on the new
  // cookbook's recipe. PrzepisyDirty stays unchanged.
  f.ValidateRename(f.BookOddList, row, text);
  EXPECT_EQ(text, "Zupy");
  EXPECT_EQ(U(recipe->Name), "Zupy");
  EXPECT_FALSE(state.PrzepisyDirty);
}

TEST_F(RenameTest, MissingIngredientRenameReachesCookbookAndMissingList) {
  state.OldBook = treetext::Book("F Obiady\n  G Zupa | a=300\n    I Kminek | a=2 c=40\n");
  state.MissingTree = treetext::Book("I Kminek | a=100 c=40\n");
  TManageForm& f = Form();
  ItemData* missing = state.MissingTree->GetRoot()->FirstChild->Item.get();
  ui::ListItem& row = ui::AddItemRow(f.oddSLOBookList, *missing, kDateFormat);
  std::string text = "Kminek zwyczajny";
  // The missing list's item is renamed, and so is the cookbook line with the same name. The
  // changed cookbook sets PrzepisyDirty.
  f.ValidateRename(f.oddSLOBookList, row, text);
  EXPECT_EQ(text, "Kminek zwyczajny");
  EXPECT_EQ(U(missing->Name), "Kminek zwyczajny");
  EXPECT_TRUE(state.OldBook->FindByName(C("Kminek zwyczajny")) != nullptr);
  EXPECT_TRUE(state.PrzepisyDirty);
  // A list that takes no renames leaves everything as it was.
  text = "Inna";
  // SLOList takes no renames, so the call leaves both the text and the item's name as they were.
  f.ValidateRename(f.SLOList, row, text);
  EXPECT_EQ(text, "Inna");
  EXPECT_EQ(U(missing->Name), "Kminek zwyczajny");
}

// Emptying the lists before the trees go keeps the detail lists' rows.
TEST_F(RenameTest, ClearListsEmptiesEveryListOfItems) {
  TManageForm& f = Form();
  f.PrepareStage1();
  ASSERT_GT(f.OddSLOList.Count(), 0);
  // A line in the recipe text is there to check that ClearLists empties the recipe memo too.
  f.bookListRecipe.AddLine("opis");
  f.ClearLists();
  for (ui::ListView* list : {&f.OddSLOList, &f.SLOList, &f.oddSLOPosition, &f.SLOPosition})
    EXPECT_EQ(list->Count(), 0) << list->Name();
  EXPECT_TRUE(f.bookListRecipe.Lines().empty());
  // The detail lists keep their fixed label rows, 9 and 10, after clearing.
  EXPECT_EQ(f.SLOSkladniki.Count(), 9);
  EXPECT_EQ(f.oddSLOBookSkladnikiList.Count(), 10);
}

}  // namespace
}  // namespace manage_test
