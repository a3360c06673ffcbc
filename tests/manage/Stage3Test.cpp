// Stage 3 of the merge window, as a user works it: the ingredients the
// cookbook uses but the new pantry lacks are resolved automatically, replaced,
// added to the new pantry, renamed or set aside, and what is still missing
// costs its recipes when the stage is saved.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "manage/ManageFixture.h"
#include "manage/ManageTexts.h"
#include "tree/RecipeVerification.h"
#include "ui/ItemRows.h"

namespace manage_test {
namespace {

using treetext::Book;
using treetext::C;
using treetext::Outline;
using treetext::Pantry;
using Names = std::vector<std::string>;

// A pantry with two flours and salt, and a cookbook whose rye flour and
// saffron the pantry lacks: pancakes need both, the soup only saffron, the
// cake only the rye flour.
constexpr const char* kPantry =
    "G Mąki\n"
    "  I Mąka pszenna | p=10\n"
    "  I Mąka razowa | p=12\n"
    "G Przyprawy\n"
    "  I Sól\n";
// Sól in the cake is in the pantry and is never listed as missing, so only the rye flour and the
// saffron are missing; each missing line has a=100, which the replacement test's protein
// arithmetic relies on.
constexpr const char* kBook =
    "F Obiady\n"
    "  G Placki | a=200\n"
    "    I Mąka żytnia | a=100 p=6\n"
    "    I Szafran | a=100 p=1\n"
    "  G Zupa | a=100\n"
    "    I Szafran | a=100 p=1\n"
    "F Desery\n"
    "  G Ciasto | a=100\n"
    "    I Mąka żytnia | a=100 p=6\n"
    "    I Sól | a=1\n";

// Fixture for the stage 3 tests: tests either set state.NewPantry and state.OldBook themselves and
// call Open, or call OpenSample for the pantry and cookbook above, and then drive the form through
// ShowModal.
class Stage3Test : public ManageTest {
 protected:
  // The recipe verification over the trees as set, then the stage opens.
  void Open(bool firstShowing = false) {
    // VerifyRecipes reports through this flag, which the tests never read.
    bool updated = false;
    ASSERT_TRUE(VerifyRecipes(state, updated));
    // The flag is read again when the form is shown: the help test sets it after opening and still
    // gets the help.
    Form().FirstShowStage3 = firstShowing;
    Form().PrepareSLOBookStage();
  }
  void OpenSample() {
    // No row may point into the trees replaced here.
    if (FormMade()) Form().ClearLists();
    state.NewPantry = Pantry(kPantry);
    state.OldBook = Book(kBook);
    Open();
  }
  // The question Save asks while items are still missing; tests compare the recorded questions
  // against it.
  static Question SaveQuestion() { return {true, manage_texts::kSaveQuestion3, true}; }
};

// The cookbook's only line is resolvable, so stage 3 has nothing to show.
TEST_F(Stage3Test, AutomaticResolutionOfEveryEntryNeedsNoWindow) {
  // "..." has no word, so only the automatic resolution finds it by name.
  state.NewPantry = Pantry("G Różne\n  I ... | p=1\n");
  state.OldBook = Book("F F\n  G Przepis | a=10\n    I ... | a=10 p=2\n");
  Open();
  // Returns true because no missing entry is left, as opposed to the false in the next test.
  EXPECT_TRUE(Form().AutoResolveSLOBook());
  // The resolved line takes the pantry item's protein, 1, and not its own p=2.
  EXPECT_EQ(state.OldBook->FindByName("...")->Item->Protein, 1);
  EXPECT_TRUE(Captions(Form().oddSLOBookList).empty());
  EXPECT_TRUE(Captions(Form().oddSLOBookPotrawyList).empty());
}

TEST_F(Stage3Test, AutomaticResolutionOfSomeEntriesLeavesTheOthersToTheUser) {
  state.NewPantry = Pantry("G Różne\n  I ... | p=1\n");
  state.OldBook = Book(
      "F F\n"
      "  G Przepis | a=10\n"
      "    I ... | a=10 p=2\n"
      "  G Zupa | a=100\n"
      "    I Szafran | a=100 p=3\n");
  Open();
  // Both entries are listed before resolution, in cookbook order.
  ASSERT_EQ(Captions(Form().oddSLOBookList), (Names{"...", "Szafran"}));
  // False because Szafran cannot be resolved and stays for the user.
  EXPECT_FALSE(Form().AutoResolveSLOBook());
  EXPECT_EQ(Captions(Form().oddSLOBookList), Names{"Szafran"});
  // The remaining entry becomes the selection, and its name heads the values list.
  EXPECT_EQ(SelectedCaptions(Form().oddSLOBookList), Names{"Szafran"});
  EXPECT_EQ(Headers(Form().oddSLOBookSkladnikiList)[3], "Szafran");
  // The recipe whose only missing line was resolved is no longer at stake.
  EXPECT_EQ(Captions(Form().oddSLOBookPotrawyList), Names{"Zupa"});
}

TEST_F(Stage3Test, TheListsShowTheMissingItemTheirRecipesAndAProposal) {
  OpenSample();
  TManageForm& form = Form();
  // Only the stage 3 panel is visible; the other stages' panels are hidden.
  EXPECT_TRUE(form.SLOBookPanel.Visible());
  EXPECT_FALSE(form.SpizarniaPanel.Visible());
  EXPECT_FALSE(form.BookPanel.Visible());
  EXPECT_EQ(form.Caption(), manage_texts::kStage3Caption);
  EXPECT_EQ(Captions(form.oddSLOBookList), (Names{"Mąka żytnia", "Szafran"}));
  // Recipes are listed alphabetically, not in cookbook order, which is Placki, Zupa, Ciasto.
  EXPECT_EQ(Captions(form.oddSLOBookPotrawyList), (Names{"Ciasto", "Placki", "Zupa"}));
  EXPECT_EQ(Captions(form.SLOBookList), (Names{"Mąka pszenna", "Mąka razowa", "Sól"}));
  EXPECT_EQ(Captions(form.SLOBookPositionList), (Names{"Mąki", "Przyprawy"}));
  // The first missing item is chosen, and the new pantry's best match for it.
  EXPECT_EQ(SelectedCaptions(form.oddSLOBookList), Names{"Mąka żytnia"});
  // The recipes of the selected missing item, here the two that use rye flour.
  EXPECT_EQ(Captions(form.oddSLOBookBookList), (Names{"Ciasto", "Placki"}));
  EXPECT_EQ(SelectedCaptions(form.SLOBookList), Names{"Mąka pszenna"});
  EXPECT_EQ(SelectedCaptions(form.SLOBookPositionList), Names{"Mąki"});
  // Column 3 of the values header carries the proposed item's name.
  EXPECT_EQ(Headers(form.SLOBookSkladnikiList)[3], "Mąka pszenna");
  EXPECT_TRUE(form.SLOBookReplace.Enabled());
  EXPECT_TRUE(form.oddSLOBookAdd.Enabled());
  // Nothing has been added by this stage yet, so there is nothing to set aside.
  EXPECT_FALSE(form.SLOBookBack.Enabled());

  // ShowModal returns the form's modal result: 2 when cancelled, 1 when saved.
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              ASSERT_TRUE(Click(f.oddSLOBookList, "Szafran"));
              EXPECT_EQ(Captions(f.oddSLOBookBookList), (Names{"Placki", "Zupa"}));
              // Choosing a missing item also selects every recipe that needs it.
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookPotrawyList), (Names{"Placki", "Zupa"}));
              EXPECT_EQ(Headers(f.oddSLOBookSkladnikiList)[3], "Szafran");
              // A recipe picks every missing item it needs.
              ASSERT_TRUE(Click(f.oddSLOBookPotrawyList, "Placki"));
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookList), (Names{"Mąka żytnia", "Szafran"}));
              // Add is disabled while two missing items are selected.
              EXPECT_FALSE(f.oddSLOBookAdd.Enabled());
              ASSERT_TRUE(Click(f.oddSLOBookPotrawyList, "Zupa"));
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookList), Names{"Szafran"});

              // Another new item may be chosen; coming back to the missing
              // list proposes its match again.
              ASSERT_TRUE(Click(f.SLOBookList, "Sól"));
              // Choosing a pantry item selects its category as well.
              EXPECT_EQ(SelectedCaptions(f.SLOBookPositionList), Names{"Przyprawy"});
              ASSERT_TRUE(Click(f.oddSLOBookList, "Mąka żytnia"));
              ASSERT_TRUE(Click(f.SLOBookList, "Sól"));
              // Clicking the already selected missing item again still restores the proposal in
              // place of the user's choice of Sól.
              ASSERT_TRUE(Click(f.oddSLOBookList, "Mąka żytnia"));
              EXPECT_EQ(SelectedCaptions(f.SLOBookList), Names{"Mąka pszenna"});

              // The toggle shows the recipes in place of the values.
              ASSERT_TRUE(f.oddSLOBookToggle.Click());
              EXPECT_TRUE(f.oddSLOBookBookList.Visible());
              EXPECT_FALSE(f.oddSLOBookSkladnikiList.Visible());
              // After the first click the button offers the way back to the values.
              EXPECT_EQ(f.oddSLOBookToggle.Caption(), manage_texts::kToggleShowDetails);
              ASSERT_TRUE(f.oddSLOBookToggle.Click());
              EXPECT_FALSE(f.oddSLOBookBookList.Visible());
              EXPECT_EQ(f.oddSLOBookToggle.Caption(), manage_texts::kToggleShowRecipes);

              // Queues the answer for the cancel question; 1 confirms, 2 declines and leaves the
              // form open.
              Answer(1);
              f.SLOBookCancel.Click();
            }),
            2);
}

// Add must refuse a name that any pantry node has, whether category, section root or item;
// renaming stays allowed.
TEST_F(Stage3Test, AddIsRefusedForANameThatAnyNewPantryNodeHas) {
  state.NewPantry = Pantry("G Szafran\n  I Sól\n");
  // Renames the stocks section's root, so Pieprz exists only as a section node.
  state.NewPantry->GetZapasy()->Item->Name = C("Pieprz");
  state.OldBook = Book(
      "F F\n"
      "  G A | a=1\n"
      "    I Szafran | a=1 p=1\n"
      "  G B | a=1\n"
      "    I Pieprz | a=1 p=1\n"
      "  G C | a=1\n"
      "    I Kminek | a=1 p=1\n");
  Open();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              for (const char* name : {"Szafran", "Pieprz", "Kminek"}) {
                SCOPED_TRACE(name);
                ASSERT_TRUE(Click(f.oddSLOBookList, name));
                // Szafran clashes with a category, Pieprz with the section root; only Kminek is
                // free.
                EXPECT_EQ(f.oddSLOBookAdd.Enabled(), std::string(name) == "Kminek");
                EXPECT_TRUE(f.oddSLOBookRen.Enabled());
              }
              Answer(1);
              f.SLOBookCancel.Click();
            }),
            2);
}

// One kind of missing line for the parametrised Add test, with the pantry it is added to and what
// the pantry looks like afterwards.
struct AddCase {
  const char* what;
  // The three section texts passed to Pantry, in ingredients, stocks, labels order.
  const char* skladniki;
  const char* zapasy;
  const char* etykiety;
  const char* line;  // the cookbook's missing line
  // The name the added pantry item must have.
  const char* name;
  int section;  // 0 ingredients, 1 stocks, 2 labels
  // Outline of the chosen section after saving.
  const char* sectionAfter;
};

// Lets gtest print a parameter by its description alone.
void PrintTo(const AddCase& c, std::ostream* os) {
  *os << c.what;
}

class Stage3AddTest : public Stage3Test, public ::testing::WithParamInterface<AddCase> {};

TEST_P(Stage3AddTest, AddPutsTheItemIntoTheOldItemsCategoryOfItsSection) {
  const AddCase& c = GetParam();
  state.NewPantry = Pantry(c.skladniki, c.zapasy, c.etykiety);
  state.OldBook = Book(std::string("F F\n  G Przepis | a=10\n    ") + c.line + "\n");
  Open();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              // The only missing item is selected on opening, so Add needs no prior click.
              ASSERT_TRUE(f.oddSLOBookAdd.Click());
              EXPECT_TRUE(Captions(f.oddSLOBookList).empty());
              EXPECT_TRUE(Captions(f.oddSLOBookPotrawyList).empty());
              // The newly added pantry item becomes the selection.
              const ui::ListItem* added = f.SLOBookList.Selected();
              ASSERT_NE(added, nullptr);
              EXPECT_EQ(ui::RowItem(*added)->Name, C(c.name));
              // Back is enabled now that this stage has added an item.
              EXPECT_TRUE(f.SLOBookBack.Enabled());
              f.SLOBookSave.Click();  // nothing is missing: no question
            }),
            1);
  // Indexed like AddCase::section.
  PNode sections[3] = {state.NewPantry->GetSkladniki(), state.NewPantry->GetZapasy(),
                       state.NewPantry->GetEtykiety()};
  // The recipe it was listed with stays out of the pantry file.
  EXPECT_EQ(Outline(*state.NewPantry, sections[c.section]), c.sectionAfter);
  // Only the section that received the item is marked dirty.
  const bool dirty[3] = {state.SkladnikiDirty, state.ZapasyDirty, state.EtykietyDirty};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dirty[i], i == c.section) << i;
  // The cookbook line keeps its kind letter, c.line[0], and its name; the book outline shows no
  // attributes.
  EXPECT_EQ(Outline(*state.OldBook),
            std::string("F F\n  G Przepis\n    ") + c.line[0] + " " + c.name + "\n");
}

// Tests are named by index because the descriptions contain spaces, which gtest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Stage3AddTest,
    ::testing::Values(AddCase{"an ingredient goes to a category made at the end",
                              "G Mąki\n  I Mąka\n", "", "", "I Szafran | a=1 p=3", "Szafran", 0,
                              "G Mąki\n  I Mąka\nG Stare składniki\n  I Szafran [2]\n"},
                      AddCase{"a stock goes to the category there is", "",
                              "G STARE ZAPASY\n  S Dżem\nG Słoiki\n", "",
                              "S Miód | a=1 p=3 d=45000", "Miód", 1,
                              "G STARE ZAPASY\n  S Dżem\n  S Miód [2]\nG Słoiki\n"},
                      AddCase{"a label", "", "", "", "L Baton | a=1 p=3", "Baton", 2,
                              "G Stare etykiety\n  L Baton [2]\n"}),
    [](const ::testing::TestParamInfo<AddCase>& info) { return std::to_string(info.index); });

TEST_F(Stage3Test, ReplacingRewritesTheLinesAndARecipeStaysListedUntilAllItsItemsAreResolved) {
  OpenSample();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              // The proposal for the rye flour is the wheat flour.
              ASSERT_TRUE(f.SLOBookReplace.Click());
              // Resolving the rye flour moves the selection to Szafran and drops Ciasto, whose
              // only missing line that was.
              EXPECT_EQ(Captions(f.oddSLOBookList), Names{"Szafran"});
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookList), Names{"Szafran"});
              EXPECT_EQ(Captions(f.oddSLOBookPotrawyList), (Names{"Placki", "Zupa"}));
              // Sól replaces the saffron in both Placki and Zupa.
              ASSERT_TRUE(Click(f.SLOBookList, "Sól"));
              ASSERT_TRUE(f.SLOBookReplace.Click());
              EXPECT_TRUE(Captions(f.oddSLOBookList).empty());
              EXPECT_TRUE(Captions(f.oddSLOBookPotrawyList).empty());
              f.SLOBookSave.Click();
            }),
            1);
  // Nothing was left missing, so saving asked nothing.
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Outline(*state.OldBook),
            "F Obiady\n"
            "  G Placki\n"
            "    I Mąka pszenna\n"
            "    I Sól\n"
            "  G Zupa\n"
            "    I Sól\n"
            "F Desery\n"
            "  G Ciasto\n"
            "    I Mąka pszenna\n"
            "    I Sól\n");
  const ItemData& placki = *state.OldBook->FindByName(C("Placki"))->Item;
  EXPECT_DOUBLE_EQ(placki.Protein, 5);  // 100 g of protein 10 in 200 g
  // The line's own amount, 100, is kept through the replacement.
  EXPECT_EQ(state.OldBook->FindByName(C("Placki"))->FirstChild->Item->Amount, 100);
  // Rewriting lines marks the cookbook for saving.
  EXPECT_TRUE(state.PrzepisyDirty);
}

TEST_F(Stage3Test, SavingWithItemsMissingAsksAndDropsTheirRecipesAndEmptiedFolders) {
  OpenSample();
  EXPECT_EQ(ShowModal({[&](TManageForm& f) {
                         // Replacing the rye flour changes the pancakes' values
                         // while they still need saffron.
                         ASSERT_TRUE(f.SLOBookReplace.Click());
                         // Declining the save question keeps the form open and removes nothing.
                         Answer(2);
                         f.SLOBookSave.Click();
                         EXPECT_EQ(f.ModalResult(), 0);
                         EXPECT_NE(state.OldBook->FindByName(C("Placki")), nullptr);
                       },
                       [&](TManageForm& f) {
                         // Confirming drops Placki and Zupa, which still need saffron, and with
                         // them the emptied Obiady folder.
                         Answer(1);
                         f.SLOBookSave.Click();
                       }}),
            1);
  EXPECT_EQ(questions, (std::vector<Question>{SaveQuestion(), SaveQuestion()}));
  EXPECT_EQ(Outline(*state.OldBook),
            "F Desery\n"
            "  G Ciasto\n"
            "    I Mąka pszenna\n"
            "    I Sól\n");
}

TEST_F(Stage3Test, ShowAddedAndSetAsideWorkOnlyOnWhatThisStageAdded) {
  OpenSample();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              ASSERT_TRUE(Click(f.oddSLOBookList, "Szafran"));
              // Adding Szafran frees Zupa; Placki still needs rye flour, which becomes the
              // selection.
              ASSERT_TRUE(f.oddSLOBookAdd.Click());
              EXPECT_EQ(Captions(f.oddSLOBookPotrawyList), (Names{"Ciasto", "Placki"}));
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookList), Names{"Mąka żytnia"});
              ASSERT_TRUE(f.oddSLOBookAdd.Click());
              EXPECT_TRUE(Captions(f.oddSLOBookPotrawyList).empty());
              ASSERT_TRUE(Click(f.SLOBookList, "Sól"));
              // Sól was not added by this stage, so Back stays disabled for it.
              EXPECT_FALSE(f.SLOBookBack.Enabled());

              // Selects all items added by this stage.
              ASSERT_TRUE(f.SLOBookShow.Click());
              EXPECT_EQ(SelectedCaptions(f.SLOBookList), (Names{"Mąka żytnia", "Szafran"}));
              // Takes both added items back out of the pantry and lists them as missing again,
              // with all three recipes.
              ASSERT_TRUE(f.SLOBookBack.Click());
              EXPECT_EQ(Captions(f.SLOBookList), (Names{"Mąka pszenna", "Mąka razowa", "Sól"}));
              EXPECT_EQ(Captions(f.oddSLOBookList), (Names{"Mąka żytnia", "Szafran"}));
              EXPECT_EQ(SelectedCaptions(f.oddSLOBookList), Names{"Mąka żytnia"});
              EXPECT_EQ(Captions(f.oddSLOBookPotrawyList), (Names{"Ciasto", "Placki", "Zupa"}));
              // Confirms saving with both items missing.
              Answer(1);
              f.SLOBookSave.Click();
            }),
            1);
  EXPECT_EQ(state.NewPantry->FindByName(C("Szafran")), nullptr);
  EXPECT_EQ(state.NewPantry->FindByName(C("Mąka żytnia")), nullptr);
  EXPECT_EQ(questions, std::vector<Question>{SaveQuestion()});
  // Missing again, both cost their recipes, and the folders go with them.
  EXPECT_EQ(Outline(*state.OldBook), "");
}

TEST_F(Stage3Test, ShowAddedSelectsWhatWasAddedAndShowsTheLastInTreeOrder) {
  // Pieprz was added at an earlier showing; the stock is added before the
  // ingredient, but its section comes after theirs.
  state.NewPantry = Pantry("G Przyprawy\n  I Pieprz | mark=2\n  I Sól\n");
  state.OldBook = Book(
      "F Obiady\n"
      "  G Placki | a=200\n"
      "    S Dżem | a=100 p=6\n"
      "    I Szafran | a=100 p=1\n");
  Open();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              // Row 0 must be the stock Dżem for the clicks below to add it first.
              ASSERT_EQ(ui::RowItem(f.oddSLOBookList.Row(0))->Kind, ikStock);  // dated
              // Clicks the row directly instead of by caption.
              ASSERT_TRUE(f.oddSLOBookList.UserClick(&f.oddSLOBookList.Row(0)));
              ASSERT_TRUE(f.oddSLOBookAdd.Click());
              ASSERT_TRUE(Click(f.oddSLOBookList, "Szafran"));
              ASSERT_TRUE(f.oddSLOBookAdd.Click());
              ASSERT_TRUE(f.SLOBookShow.Click());
              const Names selected = SelectedCaptions(f.SLOBookList);
              // Both items added now plus Pieprz, which was added at an earlier showing.
              EXPECT_EQ(selected.size(), 3u);
              for (const char* name : {"Pieprz", "Szafran"})
                EXPECT_NE(std::find(selected.begin(), selected.end(), name), selected.end());
              // Dżem, the last selected item in tree order, is the one whose values are shown.
              EXPECT_EQ(Headers(f.SLOBookSkladnikiList)[3], "Dżem");
              Answer(1);
              f.SLOBookCancel.Click();
            }),
            2);
}

TEST_F(Stage3Test, RenamingIsCheckedAgainstTheNewPantryAndRenamesTheLines) {
  OpenSample();
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              ASSERT_TRUE(Click(f.oddSLOBookList, "Szafran"));
              ASSERT_TRUE(f.oddSLOBookRen.Click());
              // The editor opens with the current name.
              ASSERT_EQ(f.oddSLOBookList.EditorText(), "Szafran");
              // Acknowledges the refusal message the next rename raises.
              Answer(1);
              // Lower-case mąki is refused against the category Mąki, so the check does not depend
              // on letter case.
              TypeAndEnter(f.oddSLOBookList, "mąki");
              EXPECT_EQ(Captions(f.oddSLOBookList), (Names{"Mąka żytnia", "Szafran"}));
              // After the refusal the name is unchanged and the editor is closed.
              EXPECT_TRUE(f.oddSLOBookList.ReadOnly());

              ASSERT_TRUE(f.oddSLOBookRen.Click());
              TypeAndEnter(f.oddSLOBookList, "Szafran mielony");
              EXPECT_EQ(Captions(f.oddSLOBookList), (Names{"Mąka żytnia", "Szafran mielony"}));
              // The new name reaches the values header at once.
              EXPECT_EQ(Headers(f.oddSLOBookSkladnikiList)[3], "Szafran mielony");
              EXPECT_EQ(f.Caption(), manage_texts::kStage3Caption);
              Answer(1);
              f.SLOBookCancel.Click();
            }),
            2);
  // The rename refusal and the cancel question, in that order.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0], (Question{false,
                                    std::string(manage_texts::kRenameRefusedBefore) + "mąki" +
                                        manage_texts::kRenameRefusedAfter,
                                    false}));
  // Each missing item is listed with its recipes in cookbook order, under the new name.
  EXPECT_EQ(Outline(*state.MissingTree),
            "I Mąka żytnia\n"
            "  G Placki\n"
            "  G Ciasto\n"
            "I Szafran mielony\n"
            "  G Placki\n"
            "  G Zupa\n");
  // The cookbook lines themselves were renamed; the form was still cancelled afterwards.
  EXPECT_EQ(state.OldBook->FindByName(C("Szafran")), nullptr);
  EXPECT_NE(state.OldBook->FindByName(C("Szafran mielony")), nullptr);
}

TEST_F(Stage3Test, BackAndCancelAskFirst) {
  struct Case {
    const char* what;
    // Pointer to the form's button, so both cases share one script.
    ui::ToolButton TManageForm::*button;
    const char* question;
    // Modal result expected once the question is confirmed.
    int result;
  };
  const Case cases[] = {
      {"cancel", &TManageForm::SLOBookCancel, manage_texts::kAbortQuestion, 2},
      {"back", &TManageForm::oddSLOBookBackTool, manage_texts::kBackQuestion3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case checks only its own questions.
    questions.clear();
    OpenSample();
    EXPECT_EQ(ShowModal({[&](TManageForm& f) {
                           // Each run first adds an item, then presses the button.
                           ASSERT_TRUE(f.oddSLOBookAdd.Click());
                           // Declining leaves the form open.
                           Answer(2);
                           (f.*c.button).Click();
                           EXPECT_EQ(f.ModalResult(), 0);
                         },
                         [&](TManageForm& f) {
                           Answer(1);
                           (f.*c.button).Click();
                         }}),
              c.result);
    const Question asked{true, c.question, true};
    // The button asked the same question both times.
    EXPECT_EQ(questions, (std::vector<Question>{asked, asked}));
  }
}

TEST_F(Stage3Test, WhileTheHelpShowsTheButtonsDoNothingButCancelClosesIt) {
  OpenSample();
  // Set after opening, so the showing starts with the help.
  Form().FirstShowStage3 = true;
  EXPECT_EQ(ShowModal([&](TManageForm& f) {
              ASSERT_TRUE(f.HelpShown());
              // Every button but Cancel is pressed while the help is shown.
              for (ui::ToolButton* b : {&f.oddSLOBookAdd, &f.SLOBookReplace, &f.SLOBookShow,
                                        &f.SLOBookSave, &f.oddSLOBookBackTool, &f.oddSLOBookRen})
                b->Click();
              EXPECT_EQ(Captions(f.oddSLOBookList), (Names{"Mąka żytnia", "Szafran"}));
              // Ren did not open the editor either.
              EXPECT_FALSE(f.oddSLOBookList.IsEditing());
              EXPECT_EQ(f.ModalResult(), 0);
              EXPECT_TRUE(questions.empty());
              // Cancel only closes the help, without a question and without closing the form.
              ASSERT_TRUE(f.SLOBookCancel.Click());
              EXPECT_FALSE(f.HelpShown());
              EXPECT_TRUE(questions.empty());
              EXPECT_EQ(f.ModalResult(), 0);
              // A second Cancel, confirmed, now closes the form.
              Answer(1);
              f.SLOBookCancel.Click();
            }),
            2);
}

}  // namespace
}  // namespace manage_test
