// Stage 1 of the merge window: the user's pantry items left behind (upper,
// pending half) and the new pantry (lower, result half), as the user sees
// and changes them.
#include <gmock/gmock.h>

#include "data/DateText.h"
#include "manage/ManageFixture.h"
#include "manage/ManageTexts.h"
#include "ui/ItemRows.h"

namespace manage_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using treetext::C;
using treetext::Outline;
namespace texts = manage_texts;

// Stock rows show their date after the name in this format, as in "Mleko, " + kDate for d=45000.
const std::string kDate = FormatDate(45000, kDateFormat);

// Which of the buttons that depend on the selection are enabled.
struct Buttons {
  // The fields follow the order in Enabled: rename and add act on the pending half, remove and set
  // aside act on the result half.
  bool rename, add, remove, setAside;
  bool operator==(const Buttons&) const = default;
};

// gtest uses this in failure messages; the bools print as 0 or 1.
void PrintTo(const Buttons& b, std::ostream* os) {
  *os << "rename " << b.rename << ", add " << b.add << ", delete " << b.remove << ", set aside "
      << b.setAside;
}

class Stage1Test : public ManageTest {
 protected:
  Stage1Test() {
    // The first text is the ingredient section and the second is the stock section. Banan carries
    // mark=1, so it counts as brought from the user's pantry before. Pusta is a category with no
    // items.
    state.NewPantry = treetext::Pantry(
        "G Owoce\n"
        "  I Jabłko | a=100 c=11.4 p=0.3 f=0.2\n"
        "  I Banan | a=100 c=22 mark=1\n"
        "G Warzywa\n"
        "  I Marchew\n"
        "G Pusta\n",
        "G Nabiał\n"
        "  S Mleko | d=45000\n");
    // Here "jabłko" differs from the new Jabłko only in case, the item "Warzywa" shares its name
    // with a new category, Puste is empty, and Przetwory is a category the new pantry lacks.
    state.OldPantry = treetext::Pantry(
        "G Owoce\n"
        "  I Gruszka | c=10\n"
        "  I jabłko\n"
        "  I Banan suszony | a=100 c=60\n"
        "G desery\n"
        "  I Budyń\n"
        "  I Warzywa\n"
        "G Puste\n",
        "G Przetwory\n"
        "  S Dżem | d=45000\n");
  }

  // The stage as its driver opens it, before the window shows.
  TManageForm& Prepare() {
    TManageForm& f = Form();
    // The stage is filled first and only then selected, in the same order its driver uses.
    f.PrepareStage1();
    f.SelectStage(true);
    return f;
  }

  // The stage shown with the user's steps; the help that opens by itself on
  // the first showing is closed first.
  int Show(std::vector<Step> steps) {
    Prepare();
    // This runs before the test's own steps, so they meet the stage with its help closed.
    steps.insert(steps.begin(), [](TManageForm& f) {
      if (f.HelpPanel.Visible()) f.HelpExitClick();
    });
    return ShowModal(std::move(steps));
  }

  // The values are listed in the same field order as Buttons.
  static Buttons Enabled(const TManageForm& f) {
    return {f.SpizarniaOddRenTool.Enabled(), f.SpizarniaOddMoveTool.Enabled(),
            f.SLODelTool.Enabled(), f.SLOMoveTool.Enabled()};
  }
};

TEST_F(Stage1Test, PrepareListsBothPantriesAndSelectsTheFirstPendingItem) {
  TManageForm& f = Prepare();
  EXPECT_EQ(f.Caption(), texts::kStage1Caption);
  // The result rows from all categories are in one list, ordered by name.
  EXPECT_THAT(Captions(f.SLOList), ElementsAre("Banan", "Jabłko", "Marchew", "Mleko, " + kDate));
  // Categories keep tree order, and the empty Pusta is listed in the result half.
  EXPECT_THAT(Captions(f.SLOPosition), ElementsAre("Owoce", "Warzywa", "Pusta", "Nabiał"));
  // The order ignores letter case: "jabłko" falls between "Gruszka" and "Warzywa".
  EXPECT_THAT(Captions(f.OddSLOList), ElementsAre("Banan suszony", "Budyń", "Dżem, " + kDate,
                                                  "Gruszka", "jabłko", "Warzywa"));
  // A category without items is not listed in the pending half.
  EXPECT_THAT(Captions(f.oddSLOPosition), ElementsAre("Owoce", "desery", "Przetwory"));

  // The first pending item, its category, and the most similar new item.
  EXPECT_THAT(SelectedCaptions(f.OddSLOList), ElementsAre("Banan suszony"));
  EXPECT_EQ(f.OddSLOList.FocusedRow(), f.OddSLOList.Selected());
  EXPECT_THAT(SelectedCaptions(f.oddSLOPosition), ElementsAre("Owoce"));
  // The detail list's fourth column header names the shown item, and its first row's value comes
  // from c=60, printed as "60.0".
  EXPECT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "Banan suszony");
  EXPECT_EQ(f.oddSLOSkladniki.Row(0).SubItem(0), "60.0");
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Banan"));
  EXPECT_THAT(SelectedCaptions(f.SLOPosition), ElementsAre("Owoce"));
  EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, "Banan");
  EXPECT_EQ(f.SLOSkladniki.Row(0).SubItem(0), "22.0");
  EXPECT_EQ(f.SLOSkladniki.Row(0).SubItem(1), "g");
  // All four buttons are on because Banan suszony has no namesake, so it can be added, and Banan
  // below carries Mark 1, so it can be set aside.
  EXPECT_EQ(Enabled(f), (Buttons{true, true, true, true}));
}

TEST_F(Stage1Test, PrepareAgainRebuildsFromTheTrees) {
  TManageForm& f = Prepare();
  // With the old pantry emptied, nothing is pending. Nothing gets selected below either, so delete
  // and set aside go off as well.
  state.OldPantry = treetext::Pantry("");
  f.PrepareStage1();
  EXPECT_THAT(Captions(f.OddSLOList), IsEmpty());
  EXPECT_THAT(Captions(f.oddSLOPosition), IsEmpty());
  EXPECT_EQ(Enabled(f), (Buttons{false, false, false, false}));
  EXPECT_EQ(f.SLOList.Count(), 4);
}

// A pending item whose name the new pantry uses, in any letter case and by
// any node, categories included, cannot be added; its namesake is shown.
TEST_F(Stage1Test, PendingItemShowsItsCounterpartAndWhetherItCanBeAdded) {
  TManageForm& f = Prepare();
  // jabłko is blocked by Jabłko in another case. Warzywa is blocked by a category, which has no
  // row to select. Gruszka has no namesake at all. Banan suszony can be added, yet Banan is shown
  // as its nearest match.
  const struct {
    const char* pending;
    const char* counterpart;  // empty: none selected
    bool add;
  } cases[] = {
      {"jabłko", "Jabłko", false},
      {"Warzywa", "", false},
      {"Gruszka", "", true},
      {"Banan suszony", "Banan", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    ASSERT_TRUE(Click(f.OddSLOList, c.pending));
    EXPECT_THAT(SelectedCaptions(f.OddSLOList), ElementsAre(c.pending));
    EXPECT_EQ(f.SpizarniaOddMoveTool.Enabled(), c.add);
    EXPECT_TRUE(f.SpizarniaOddRenTool.Enabled());
    if (*c.counterpart != '\0') {
      EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre(c.counterpart));
      EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, c.counterpart);
    } else {
      EXPECT_THAT(SelectedCaptions(f.SLOList), IsEmpty());
      EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, "");
      // Delete needs a selected result row, and here none is selected.
      EXPECT_FALSE(f.SLODelTool.Enabled());
    }
  }
}

TEST_F(Stage1Test, AddMovesTheItemIntoItsCategoryAndSelectsTheNextRow) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Gruszka"));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());

  // Gruszka goes to the end of Owoce and gets Mark 1, shown as [1], just like the earlier Banan.
  EXPECT_EQ(Outline(*state.NewPantry, state.NewPantry->GetSkladniki()),
            "G Owoce\n"
            "  I Jabłko\n"
            "  I Banan [1]\n"
            "  I Gruszka [1]\n"
            "G Warzywa\n"
            "  I Marchew\n"
            "G Pusta\n");
  EXPECT_EQ(treetext::Names(state.OldPantry->GetSkladnikiFirst()), "jabłko, Banan suszony");
  // Only the ingredient section changed, so only its dirty flag is set.
  EXPECT_TRUE(state.SkladnikiDirty);
  EXPECT_FALSE(state.ZapasyDirty);
  EXPECT_THAT(Captions(f.SLOList),
              ElementsAre("Banan", "Gruszka", "Jabłko", "Marchew", "Mleko, " + kDate));
  // The row that took the added one's place is selected, with its namesake.
  EXPECT_THAT(SelectedCaptions(f.OddSLOList), ElementsAre("jabłko"));
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Jabłko"));
  // jabłko is blocked by Jabłko, so Add goes off.
  EXPECT_FALSE(f.SpizarniaOddMoveTool.Enabled());

  // What was added can be set aside again; the installer's own items cannot.
  ASSERT_TRUE(Click(f.SLOList, "Gruszka"));
  // Gruszka carries Mark 1, so it can be set aside; Jabłko has no mark, so it cannot.
  EXPECT_TRUE(f.SLOMoveTool.Enabled());
  ASSERT_TRUE(Click(f.SLOList, "Jabłko"));
  EXPECT_FALSE(f.SLOMoveTool.Enabled());
}

TEST_F(Stage1Test, AddingIntoAMissingCategoryAppendsACopyOfIt) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Dżem, " + kDate));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  // The new pantry had no Przetwory, so a category of that name is appended to the stock section
  // with Dżem inside it.
  EXPECT_EQ(Outline(*state.NewPantry, state.NewPantry->GetZapasy()),
            "G Nabiał\n"
            "  S Mleko\n"
            "G Przetwory\n"
            "  S Dżem [1]\n");
  EXPECT_TRUE(state.ZapasyDirty);
  EXPECT_FALSE(state.SkladnikiDirty);
  // The new category's row is appended after the existing ones.
  EXPECT_THAT(Captions(f.SLOPosition),
              ElementsAre("Owoce", "Warzywa", "Pusta", "Nabiał", "Przetwory"));
  EXPECT_TRUE(Row(f.SLOList, "Dżem, " + kDate) != nullptr);
}

TEST_F(Stage1Test, AddingIntoACategoryOfTheSameNameInAnyCase) {
  // DESERY matches the old "desery" without regard to case.
  state.NewPantry = treetext::Pantry("G DESERY\n  I Kisiel\nG Inne\n");
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Budyń"));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  EXPECT_EQ(Outline(*state.NewPantry, state.NewPantry->GetSkladniki()),
            "G DESERY\n"
            "  I Kisiel\n"
            "  I Budyń [1]\n"
            "G Inne\n");
  // No copy of the category is made, because the item joined the existing DESERY.
  EXPECT_THAT(Captions(f.SLOPosition), ElementsAre("DESERY", "Inne"));
}

TEST_F(Stage1Test, AddingTheLastRowsSelectsTheRowBeforeThenNothing) {
  // The sorted pending rows are Agrest and Wiśnia. Adding Wiśnia, the last row, leaves no row at
  // its index, so the row before it, Agrest, is selected.
  state.OldPantry = treetext::Pantry("G Owoce\n  I Agrest\n  I Wiśnia\n");
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Wiśnia"));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  EXPECT_THAT(SelectedCaptions(f.OddSLOList), ElementsAre("Agrest"));
  EXPECT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "Agrest");
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  EXPECT_THAT(Captions(f.OddSLOList), IsEmpty());
  EXPECT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "");
  EXPECT_THAT(SelectedCaptions(f.oddSLOPosition), IsEmpty());
  EXPECT_FALSE(f.SpizarniaOddMoveTool.Enabled());
  EXPECT_FALSE(f.SpizarniaOddRenTool.Enabled());
  // Both items are appended to Owoce in the order they were added.
  EXPECT_EQ(treetext::Names(state.NewPantry->GetSkladnikiFirst()), "Jabłko, Banan, Wiśnia, Agrest");
}

// Going back to the stage later rebuilds the lists from the trees as left:
// what was added is still in the result half, and can still be set aside.
TEST_F(Stage1Test, ShowingTheStageAgainKeepsWhatWasAdded) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Gruszka"));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  // The stage is rebuilt from the trees as they now stand: Gruszka is no longer pending.
  f.PrepareStage1();
  EXPECT_EQ(f.OddSLOList.FindCaption("Gruszka"), nullptr);
  ASSERT_TRUE(Click(f.SLOList, "Gruszka"));
  EXPECT_TRUE(f.SLOMoveTool.Enabled());
}

TEST_F(Stage1Test, RenameToAFreeNameEnablesAdd) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "jabłko"));
  EXPECT_FALSE(f.SpizarniaOddMoveTool.Enabled());
  EXPECT_TRUE(f.SpizarniaOddRenTool.Click());
  ASSERT_TRUE(f.OddSLOList.IsEditing());
  // The editor opens with the current name.
  EXPECT_EQ(f.OddSLOList.EditorText(), "jabłko");
  TypeAndEnter(f.OddSLOList, "Jabłko zielone");
  EXPECT_THAT(SelectedCaptions(f.OddSLOList), ElementsAre("Jabłko zielone"));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Enabled());
  EXPECT_EQ(f.Caption(), texts::kStage1Caption);
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  EXPECT_TRUE(state.NewPantry->FindByName(C("Jabłko zielone")) != nullptr);
  // A rename to a free name asks nothing.
  EXPECT_TRUE(questions.empty());
  // The next click makes the list read-only again.
  ASSERT_TRUE(Click(f.OddSLOList, "Gruszka"));
  // A rename makes the list editable, and the next click makes it read-only again.
  EXPECT_TRUE(f.OddSLOList.ReadOnly());
}

// The detail list's title names the selected item: a rename shows at once,
// without selecting the row again; a refused one leaves the name.
TEST_F(Stage1Test, RenameShowsTheNewNameInTheDetailTitle) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Gruszka"));
  ASSERT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "Gruszka");
  ASSERT_TRUE(f.SpizarniaOddRenTool.Click());
  TypeAndEnter(f.OddSLOList, "Gruszka klapsa");
  EXPECT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "Gruszka klapsa");

  // The answer is queued before the refused rename, because the notice comes while TypeAndEnter
  // runs.
  Answer(1);  // the notice of the refused name
  ASSERT_TRUE(f.SpizarniaOddRenTool.Click());
  // "Banan" is already used in the new pantry, so the rename is refused.
  TypeAndEnter(f.OddSLOList, "Banan");
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(f.oddSLOSkladniki.Columns()[3].caption, "Gruszka klapsa");
}

TEST_F(Stage1Test, DeleteRemovesItemsForGoodWithoutAQuestion) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.SLOList, "Marchew"));
  // Clicking a result row also selects its category.
  EXPECT_THAT(SelectedCaptions(f.SLOPosition), ElementsAre("Warzywa"));
  // The item leaves the tree with no question asked. Its category Warzywa stays, even though it is
  // now empty.
  EXPECT_TRUE(f.SLODelTool.Click());
  EXPECT_THAT(Captions(f.SLOList), ElementsAre("Banan", "Jabłko", "Mleko, " + kDate));
  EXPECT_EQ(treetext::Names(state.NewPantry->GetSkladniki()), "Owoce, Warzywa, Pusta");
  // FirstChild->Next is Warzywa, which now has no children, so Names gives an empty string.
  EXPECT_EQ(treetext::Names(state.NewPantry->GetSkladniki()->FirstChild->Next), "");
  EXPECT_THAT(Captions(f.SLOPosition), ElementsAre("Owoce", "Warzywa", "Pusta", "Nabiał"));
  EXPECT_TRUE(state.SkladnikiDirty);
  EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, "");
  EXPECT_FALSE(f.SLODelTool.Enabled());
  EXPECT_TRUE(questions.empty());
}

TEST_F(Stage1Test, SetAsideReturnsAnAddedItemToItsOldCategory) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.SLOList, "Banan"));
  // Banan carries Mark 1, so it goes back to the end of the old Owoce.
  EXPECT_TRUE(f.SLOMoveTool.Click());
  EXPECT_EQ(treetext::Names(state.NewPantry->GetSkladnikiFirst()), "Jabłko");
  EXPECT_EQ(Outline(*state.OldPantry, state.OldPantry->GetSkladnikiFirst()),
            "I Gruszka\n"
            "I jabłko\n"
            "I Banan suszony\n"
            "I Banan\n");
  EXPECT_TRUE(Row(f.OddSLOList, "Banan") != nullptr);
  EXPECT_TRUE(Row(f.SLOList, "Jabłko") != nullptr);
  EXPECT_EQ(f.SLOList.FindCaption("Banan"), nullptr);
  // Setting aside does not set the dirty flag of the new pantry's ingredient section.
  EXPECT_FALSE(state.SkladnikiDirty);
}

// An item can only go back under a category: a node of the old pantry named
// like the category, met before it in tree order, is passed over.
TEST_F(Stage1Test, SetAsideGoesUnderACategoryNotAnItemOfThatName) {
  state.NewPantry = treetext::Pantry("G Owoce\n  I Kiwi | mark=1\n");
  // The old pantry has an item named Owoce under Różne in its first section, and a category named
  // Owoce in its second section.
  state.OldPantry = treetext::Pantry("G Różne\n  I Owoce\n", "G Owoce\n");
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.SLOList, "Kiwi"));
  EXPECT_TRUE(f.SLOMoveTool.Click());
  // The full outline shows each section as an unnamed G line. Kiwi landed under the category, not
  // under the item named Owoce.
  EXPECT_EQ(Outline(*state.OldPantry),
            "G |\n"
            "  G Różne\n"
            "    I Owoce\n"
            "G |\n"
            "  G Owoce\n"
            "    I Kiwi\n"
            "G |\n");
  EXPECT_THAT(Captions(f.OddSLOList), ElementsAre("Kiwi", "Owoce"));
}

TEST_F(Stage1Test, SetAsideSkipsItemsWithoutAnOldCategory) {
  // The old pantry has no Egzotyczne, so Kiwi has nowhere to go.
  state.NewPantry = treetext::Pantry("G Egzotyczne\n  I Kiwi | mark=1\n");
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.SLOList, "Kiwi"));
  EXPECT_TRUE(f.SLOMoveTool.Click());
  // Kiwi stays in the result half and stays selected.
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Kiwi"));
  EXPECT_EQ(treetext::Names(state.NewPantry->GetSkladnikiFirst()), "Kiwi");
}

TEST_F(Stage1Test, ShowAddedSelectsExactlyTheItemsFromTheUsersPantry) {
  TManageForm& f = Prepare();
  ASSERT_TRUE(Click(f.OddSLOList, "Dżem, " + kDate));
  EXPECT_TRUE(f.SpizarniaOddMoveTool.Click());
  // After Dżem is added it also carries Mark 1, so the show-added tool selects it together with
  // Banan.
  EXPECT_TRUE(f.SLOShowTool.Click());
  EXPECT_TRUE(f.SLOList.MultiSelect());
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Banan", "Dżem, " + kDate));
  // Multiple selection below clears the pending selection, empties the detail title and turns Add
  // off.
  EXPECT_THAT(SelectedCaptions(f.OddSLOList), IsEmpty());
  EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, "");
  EXPECT_FALSE(f.SpizarniaOddMoveTool.Enabled());

  // Both can be set aside at once.
  EXPECT_TRUE(f.SLOMoveTool.Click());
  EXPECT_TRUE(Row(f.OddSLOList, "Banan") != nullptr);
  EXPECT_TRUE(Row(f.OddSLOList, "Dżem, " + kDate) != nullptr);
  EXPECT_THAT(SelectedCaptions(f.SLOList), IsEmpty());

  // Selecting a pending item returns the result list to single selection.
  EXPECT_TRUE(f.SLOShowTool.Click());
  // A pending click ends multiple selection and leaves no result row selected.
  ASSERT_TRUE(Click(f.OddSLOList, "Banan suszony"));
  EXPECT_FALSE(f.SLOList.MultiSelect());
  EXPECT_THAT(SelectedCaptions(f.SLOList), IsEmpty());
}

// Right after opening, what the user's pantry brought before (Mark 1) in
// every section, and nothing else.
TEST_F(Stage1Test, ShowAddedRightAfterOpeningSelectsTheItemsBroughtBefore) {
  // Here Mark 1 is put on the stock item Mleko and on the category Warzywa.
  state.NewPantry->GetZapasyFirst()->FirstChild->Mark = 1;  // Mleko
  state.NewPantry->GetSkladnikiFirst()->Next->Mark = 1;     // a category, which has no row
  TManageForm& f = Prepare();
  EXPECT_TRUE(f.SLOShowTool.Click());
  // Warzywa's mark selects nothing, because categories have no row in the item list.
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Banan", "Mleko, " + kDate));
}

TEST_F(Stage1Test, ClickingAResultRowEndsTheMultipleSelection) {
  TManageForm& f = Prepare();
  EXPECT_TRUE(f.SLOShowTool.Click());
  ASSERT_TRUE(Click(f.SLOList, "Marchew"));
  EXPECT_FALSE(f.SLOList.MultiSelect());
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Marchew"));
  // The detail title follows the single row that was clicked.
  EXPECT_EQ(f.SLOSkladniki.Columns()[3].caption, "Marchew");
}

TEST_F(Stage1Test, ClickOnACategoryGoesBackToTheItemList) {
  TManageForm& f = Prepare();
  // A category click is taken but gives the focus back to the item list. Przetwory does not become
  // selected.
  ASSERT_TRUE(Click(f.oddSLOPosition, "Przetwory"));
  EXPECT_TRUE(f.OddSLOList.Focused());
  // The category of the selected item stays the selected one.
  EXPECT_THAT(SelectedCaptions(f.oddSLOPosition), ElementsAre("Owoce"));
  ASSERT_TRUE(Click(f.SLOPosition, "Nabiał"));
  EXPECT_TRUE(f.SLOList.Focused());
  EXPECT_THAT(SelectedCaptions(f.SLOList), ElementsAre("Banan"));
}

TEST_F(Stage1Test, DetailRowsCannotBeSelected) {
  TManageForm& f = Prepare();
  // The click on a detail row is taken, but it selects nothing and sends the focus back to the
  // item list.
  EXPECT_TRUE(f.SLOSkladniki.UserClick(&f.SLOSkladniki.Row(2)));
  EXPECT_THAT(SelectedCaptions(f.SLOSkladniki), IsEmpty());
  EXPECT_TRUE(f.SLOList.Focused());
  EXPECT_TRUE(f.oddSLOSkladniki.UserClick(&f.oddSLOSkladniki.Row(0)));
  EXPECT_THAT(SelectedCaptions(f.oddSLOSkladniki), IsEmpty());
  EXPECT_TRUE(f.OddSLOList.Focused());
}

TEST_F(Stage1Test, SaveWithNothingPendingEndsAtOnce) {
  // With nothing pending, saving ends the stage at once without a question.
  state.OldPantry = treetext::Pantry("");
  EXPECT_EQ(Show({[](TManageForm& f) { f.SpizarniaSaveTool.Click(); }}), ui::kModalOk);
  EXPECT_TRUE(questions.empty());
}

TEST_F(Stage1Test, SaveWithPendingItemsAsksFirst) {
  const Question question{true, texts::kSaveQuestion1, true};
  Answer(2);
  Answer(1);
  // The first answer, 2, keeps the window open; the second, 1, ends it with OK.
  EXPECT_EQ(Show({[](TManageForm& f) {
                    f.SpizarniaSaveTool.Click();
                    EXPECT_EQ(f.ModalResult(), ui::kModalNone);
                  },
                  [](TManageForm& f) { f.SpizarniaSaveTool.Click(); }}),
            ui::kModalOk);
  EXPECT_THAT(questions, ElementsAre(question, question));
}

TEST_F(Stage1Test, BackAndAbortAskAndEndOnlyOnYes) {
  // Back ends with the abort result, and Exit ends with the cancel result.
  const struct {
    ui::ToolButton TManageForm::*button;
    const char* question;
    int result;
  } cases[] = {
      {&TManageForm::SpizarniaBackTool, texts::kBackQuestion1, ui::kModalAbort},
      {&TManageForm::SpizarniaExitTool, texts::kAbortQuestion, ui::kModalCancel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    // The form and the queue carry over between cases, so the recorded questions are reset for
    // each case.
    questions.clear();
    Answer(2);
    Answer(1);
    // The member pointer is copied so that each step lambda can capture it.
    const auto button = c.button;
    EXPECT_EQ(Show({[button](TManageForm& f) {
                      (f.*button).Click();
                      EXPECT_EQ(f.ModalResult(), ui::kModalNone);
                    },
                    [button](TManageForm& f) { (f.*button).Click(); }}),
              c.result);
    const Question asked{true, c.question, true};
    EXPECT_THAT(questions, ElementsAre(asked, asked));
  }
}

// While the help is shown the buttons do nothing; "Anuluj" closes the help.
TEST_F(Stage1Test, ButtonsDoNothingWhileTheHelpShows) {
  Prepare();
  // A snapshot of both trees, used later to show that no click changed them.
  const std::string before = Outline(*state.NewPantry) + Outline(*state.OldPantry);
  // This answer is for the save question that comes only after the help is closed.
  Answer(1);
  int result = ShowModal([&](TManageForm& f) {
    ASSERT_TRUE(f.HelpPanel.Visible());
    // The first pending item and its counterpart are selected: every
    // button is enabled.
    for (ui::ToolButton* b :
         {&f.SpizarniaBackTool, &f.SpizarniaOddRenTool, &f.SpizarniaOddMoveTool, &f.SLOShowTool,
          &f.SLODelTool, &f.SLOMoveTool, &f.SpizarniaSaveTool}) {
      EXPECT_TRUE(b->Enabled()) << b->Name();
      b->Click();
    }
    // None of the button clicks while the help showed had any effect: no editor opened, no
    // multiple selection, no tree change and no question.
    EXPECT_FALSE(f.OddSLOList.IsEditing());
    EXPECT_FALSE(f.SLOList.MultiSelect());
    EXPECT_EQ(Outline(*state.NewPantry) + Outline(*state.OldPantry), before);
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(f.ModalResult(), ui::kModalNone);
    // While the help shows, Exit closes the help instead of asking to abort.
    f.SpizarniaExitTool.Click();
    EXPECT_FALSE(f.HelpPanel.Visible());
    EXPECT_EQ(f.ModalResult(), ui::kModalNone);
    // With the help closed, Save asks its question, takes the queued yes and ends with OK.
    f.SpizarniaSaveTool.Click();
  });
  EXPECT_EQ(result, ui::kModalOk);
}

}  // namespace
}  // namespace manage_test
