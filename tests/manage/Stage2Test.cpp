// The merge window's cookbook stage, driven as a user drives it: the two
// halves as prepared, blocked recipes, renaming, adding, deleting, setting
// aside, the category and line lists, and ending the stage.
#include <functional>
#include <string>
#include <vector>

#include "manage/ManageFixture.h"
#include "manage/ManageTexts.h"

namespace manage_test {
namespace {

using treetext::Book;
using treetext::Outline;
using Strings = std::vector<std::string>;

// The user's cookbook: a recipe of their own that blocks a new one, recipes
// the installer brought earlier (Mark 1), a sub-recipe named like a new
// recipe, and an empty folder.
constexpr const char* kOldBook = R"(
F Zupy
  G Barszcz | a=300 t=Gotować_długo
    I Buraki | a=200
    I Woda | a=100
  G Rosół | mark=1
    I Kurczak | a=500
F Desery
  G Sernik | mark=1 a=600 c=20 phe=100 d=40242 t=Piec_godzinę
    G Spód | a=200
      I Mąka | a=100
      G Kruszonka | a=50
        S Masło | a=50
    I Ser | a=250
  G Tort
    I Krem | a=300
F Puste
)";

// The installer's recipes that the merge left pending.
constexpr const char* kNewBook = R"(
F Zupy
  G BARSZCZ | a=400 c=10 t=Nowy_przepis
    I Buraki | a=300
  G Żurek
    I Zakwas | a=500
F Ciasta
  G spód
    I Mąka | a=100
F Napoje
  G Kompot
    I Jabłka | a=200
  G Lemoniada
    I Cytryny | a=50
)";

class Stage2Test : public ManageTest {
 protected:
  Stage2Test() {
    state.OldBook = Book(kOldBook);
    state.NewBook = Book(kNewBook);
  }

  // Prepares and shows the stage as the installation does; the user acts,
  // and unless that ended the stage the window is closed by its close box.
  // The help that opens by itself on the stage's first showing is taken as
  // read, unless withHelp.
  int Run(std::function<void(TManageForm&)> user, bool withHelp = false) {
    TManageForm& form = Form();
    form.PrepareStage2();
    form.SelectStage(false);
    if (!withHelp) form.FirstShowStage2 = false;
    return ShowModal([&](TManageForm& f) {
      user(f);
      if (f.ModalResult() == ui::kModalNone) f.Close();
    });
  }

  // Whether every row of the list shows an item that lives in the tree.
  static bool RowsLiveIn(const ui::ListView& list, const TTreeAO& tree) {
    for (int i = 0; i < list.Count(); ++i) {
      if (tree.FindByItem(static_cast<const ItemData*>(list.Row(i).Data())) == nullptr)
        return false;
    }
    return true;
  }
};

TEST_F(Stage2Test, PreparingListsBothHalvesAndSelectsTheFirstPendingRecipeWithItsBlocker) {
  Run([&](TManageForm& f) {
    EXPECT_EQ(f.Caption(), manage_texts::kStage2Caption);
    EXPECT_EQ(Captions(f.BookOddList),
              (Strings{"BARSZCZ", "Kompot", "Lemoniada", "spód", "Żurek"}));
    EXPECT_EQ(Captions(f.BookOddListPosition), (Strings{"Zupy", "Ciasta", "Napoje"}));
    // The empty folder is not listed, nor anything below the recipes.
    EXPECT_EQ(Captions(f.bookList), (Strings{"Barszcz", "Rosół", "Sernik", "Tort"}));
    EXPECT_EQ(Captions(f.bookListPosition), (Strings{"Zupy", "Desery"}));

    EXPECT_EQ(SelectedCaptions(f.BookOddList), Strings{"BARSZCZ"});
    EXPECT_EQ(SelectedCaptions(f.BookOddListPosition), Strings{"Zupy"});
    EXPECT_EQ(Captions(f.BookOddListSkladniki), (Strings{"BARSZCZ", "Buraki"}));
    EXPECT_EQ(Column(f.BookOddListSkladniki, 1), (Strings{"40 g", "300 g"}));
    EXPECT_EQ(f.bookOddListRecipe.Lines(), Strings{"Nowy przepis"});
    // The user's recipe of the same name is shown below.
    EXPECT_EQ(SelectedCaptions(f.bookList), Strings{"Barszcz"});
    EXPECT_EQ(SelectedCaptions(f.bookListPosition), Strings{"Zupy"});
    EXPECT_EQ(Captions(f.bookListSkladniki), (Strings{"Barszcz", "Buraki", "Woda"}));
    EXPECT_EQ(f.bookListRecipe.Lines(), Strings{"Gotować długo"});

    EXPECT_TRUE(f.BookOddRenTool.Enabled());
    EXPECT_FALSE(f.BookOddMoveTool.Enabled());
    EXPECT_TRUE(f.BookDelTool.Enabled());
    EXPECT_FALSE(f.BookMoveTool.Enabled());  // the user's own recipe
    for (ui::ToolButton* b :
         {&f.BookOddBackTool, &f.BookShowAllTool, &f.BookExitTool, &f.BookSaveTool})
      EXPECT_TRUE(b->Enabled()) << b->Name();
  });
}

TEST_F(Stage2Test, ARecipeNamedLikeAnyRecipeOrSubRecipeOfTheCookbookCannotBeAdded) {
  struct Case {
    const char* pending;
    bool addable;
    Strings blockerBelow;
  };
  const Case cases[] = {
      {"BARSZCZ", false, {"Barszcz"}},  // another letter case
      {"spód", false, {}},              // a sub-recipe has no row of its own
      {"Kompot", true, {}},
  };
  Run([&](TManageForm& f) {
    for (const Case& c : cases) {
      ASSERT_TRUE(Click(f.BookOddList, c.pending));
      EXPECT_EQ(f.BookOddMoveTool.Enabled(), c.addable) << c.pending;
      EXPECT_EQ(SelectedCaptions(f.bookList), c.blockerBelow) << c.pending;
    }
  });
}

TEST_F(Stage2Test, RenamingToAFreeNameLetsTheRecipeBeAddedWithItsLines) {
  const std::string refused = "rosół";
  Answer(1);  // the notice of the refused name
  Run([&](TManageForm& f) {
    ASSERT_TRUE(f.BookOddRenTool.Click());
    EXPECT_EQ(f.BookOddList.EditorText(), "BARSZCZ");
    TypeAndEnter(f.BookOddList, refused);
    EXPECT_EQ(questions, (std::vector<Question>{{false,
                                                 manage_texts::kRenameRefusedBefore + refused +
                                                     manage_texts::kRenameRefusedAfter,
                                                 false}}));
    EXPECT_EQ(Captions(f.BookOddList)[0], "BARSZCZ");
    EXPECT_FALSE(f.BookOddMoveTool.Enabled());

    ASSERT_TRUE(f.BookOddRenTool.Click());
    TypeAndEnter(f.BookOddList, "Barszcz ukraiński");
    EXPECT_EQ(SelectedCaptions(f.BookOddList), Strings{"Barszcz ukraiński"});
    // The line list names the recipe anew at once.
    EXPECT_EQ(Captions(f.BookOddListSkladniki), (Strings{"Barszcz ukraiński", "Buraki"}));
    EXPECT_EQ(f.Caption(), manage_texts::kStage2Caption);
    ASSERT_TRUE(f.BookOddMoveTool.Enabled());

    ASSERT_TRUE(f.BookOddMoveTool.Click());
    EXPECT_EQ(Captions(f.BookOddList), (Strings{"Kompot", "Lemoniada", "spód", "Żurek"}));
    EXPECT_EQ(Captions(f.bookList),
              (Strings{"Barszcz", "Barszcz ukraiński", "Rosół", "Sernik", "Tort"}));
  });
  EXPECT_EQ(Outline(*state.OldBook, state.OldBook->GetRoot()->FirstChild),
            "G Barszcz\n  I Buraki\n  I Woda\nG Rosół [1]\n  I Kurczak\n"
            "G Barszcz ukraiński [1]\n  I Buraki\n");
  EXPECT_EQ(Outline(*state.NewBook, state.NewBook->GetRoot()->FirstChild), "G Żurek\n  I Zakwas\n");
  EXPECT_TRUE(state.PrzepisyDirty);
}

TEST_F(Stage2Test, AddingSelectsThePendingRowAtTheFormerPlaceOfTheHighestAddedRow) {
  struct Case {
    const char* category;  // clicked first when set, else the row
    const char* row;
    Strings pendingAfter;
    const char* selectedAfter;
  };
  const Case cases[] = {
      {nullptr, "Kompot", {"BARSZCZ", "Lemoniada", "spód", "Żurek"}, "Lemoniada"},
      {nullptr, "Żurek", {"BARSZCZ", "Kompot", "Lemoniada", "spód"}, "BARSZCZ"},
      {"Napoje", nullptr, {"BARSZCZ", "spód", "Żurek"}, "Żurek"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row != nullptr ? c.row : c.category);
    if (FormMade()) Form().ClearLists();
    state.OldBook = Book(kOldBook);
    state.NewBook = Book(kNewBook);
    Run([&](TManageForm& f) {
      if (c.category != nullptr) {
        ASSERT_TRUE(Click(f.BookOddListPosition, c.category));
      } else {
        ASSERT_TRUE(Click(f.BookOddList, c.row));
      }
      ASSERT_TRUE(f.BookOddMoveTool.Click());
      EXPECT_EQ(Captions(f.BookOddList), c.pendingAfter);
      EXPECT_EQ(SelectedCaptions(f.BookOddList), Strings{c.selectedAfter});
      EXPECT_EQ(Captions(f.BookOddListSkladniki)[0], c.selectedAfter);
    });
  }
  // The last case took the whole folder, which the cookbook lacked: it was
  // made at the end of the cookbook and left the pending half.
  EXPECT_EQ(Outline(*state.NewBook),
            "F Zupy\n  G BARSZCZ\n    I Buraki\n  G Żurek\n    I Zakwas\n"
            "F Ciasta\n  G spód\n    I Mąka\n");
  EXPECT_EQ(Captions(Form().BookOddListPosition), (Strings{"Zupy", "Ciasta"}));
  EXPECT_EQ(Outline(*state.OldBook, state.OldBook->GetRoot()->LastChild),
            "G Lemoniada [1]\n  I Cytryny\nG Kompot [1]\n  I Jabłka\n");
  EXPECT_EQ(treetext::U(state.OldBook->GetRoot()->LastChild->Item->Name), "Napoje");
  EXPECT_EQ(Captions(Form().bookListPosition), (Strings{"Zupy", "Desery", "Napoje"}));
}

TEST_F(Stage2Test, AddingTheLastPendingRecipeLeavesNothingSelectedAndSavesWithoutAQuestion) {
  state.OldBook = Book("");
  state.NewBook = Book("F Napoje\n  G Kompot | t=Zimny\n    I Jabłka | a=200\n");
  const int result = Run([&](TManageForm& f) {
    ASSERT_TRUE(f.BookOddMoveTool.Click());
    EXPECT_EQ(f.BookOddList.Count(), 0);
    EXPECT_EQ(f.BookOddListPosition.Count(), 0);
    EXPECT_EQ(f.BookOddListSkladniki.Count(), 0);
    EXPECT_TRUE(f.bookOddListRecipe.Lines().empty());
    EXPECT_FALSE(f.BookOddRenTool.Enabled());
    EXPECT_FALSE(f.BookOddMoveTool.Enabled());
    EXPECT_EQ(Captions(f.bookList), Strings{"Kompot"});
    EXPECT_EQ(Captions(f.bookListPosition), Strings{"Napoje"});
    ASSERT_TRUE(f.BookSaveTool.Click());
  });
  EXPECT_EQ(result, ui::kModalOk);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(Outline(*state.OldBook), "F Napoje\n  G Kompot [1]\n    I Jabłka\n");
  EXPECT_EQ(Outline(*state.NewBook), "");
}

TEST_F(Stage2Test, AnAddedRecipeGoesOnlyIntoAFolderOfItsFoldersName) {
  // A recipe named like the folder must not take the new recipe as a line;
  // a folder that held nothing gets its category row with its first recipe.
  state.OldBook = Book("F Zupy\n  G Napoje\n    I Woda | a=250\nF Puste\n");
  state.NewBook = Book("F Napoje\n  G Kompot\n    I Jabłka\nF Puste\n  G Nowy\n    I Sól\n");
  Run([&](TManageForm& f) {
    ASSERT_TRUE(Click(f.BookOddListPosition, "Napoje"));
    ASSERT_TRUE(f.BookOddMoveTool.Click());
    ASSERT_TRUE(Click(f.BookOddList, "Nowy"));
    ASSERT_TRUE(f.BookOddMoveTool.Click());
    EXPECT_EQ(Captions(f.bookListPosition), (Strings{"Zupy", "Napoje", "Puste"}));
    ASSERT_TRUE(Click(f.bookList, "Nowy"));
    EXPECT_EQ(SelectedCaptions(f.bookListPosition), Strings{"Puste"});
  });
  EXPECT_EQ(Outline(*state.OldBook),
            "F Zupy\n  G Napoje\n    I Woda\nF Puste\n  G Nowy [1]\n    I Sól\n"
            "F Napoje\n  G Kompot [1]\n    I Jabłka\n");
}

TEST_F(Stage2Test, DeletingTheUsersBlockingRecipesMakesThePendingOneAddable) {
  Run([&](TManageForm& f) {
    // The whole folder's recipes, chosen through its category row.
    ASSERT_TRUE(Click(f.bookListPosition, "Zupy"));
    ASSERT_EQ(SelectedCaptions(f.bookList), (Strings{"Barszcz", "Rosół"}));
    ASSERT_TRUE(f.BookDelTool.Click());
    EXPECT_EQ(Captions(f.bookList), (Strings{"Sernik", "Tort"}));
    EXPECT_EQ(Captions(f.bookListPosition), Strings{"Desery"});
    EXPECT_EQ(f.bookListSkladniki.Count(), 0);
    EXPECT_TRUE(f.bookListRecipe.Lines().empty());
    EXPECT_FALSE(f.BookDelTool.Enabled());

    ASSERT_TRUE(Click(f.BookOddList, "Kompot"));
    ASSERT_TRUE(Click(f.BookOddList, "BARSZCZ"));
    ASSERT_TRUE(f.BookOddMoveTool.Enabled());
    ASSERT_TRUE(f.BookOddMoveTool.Click());
  });
  EXPECT_TRUE(state.PrzepisyDirty);
  // The emptied folder went; the new recipe's folder came back at the end.
  EXPECT_EQ(Outline(*state.OldBook),
            "F Desery\n  G Sernik [1]\n    G Spód\n      I Mąka\n      G Kruszonka\n"
            "        S Masło\n    I Ser\n  G Tort\n    I Krem\n"
            "F Puste\nF Zupy\n  G BARSZCZ [1]\n    I Buraki\n");
}

TEST_F(Stage2Test, DeletingWithTheFocusOnTheCategoriesTakesTheSelectedFolderAndItsRows) {
  Run([&](TManageForm& f) {
    // Both folders of the installer's recipes end up selected; a click keeps
    // one recipe, and Tab takes the focus to the categories.
    ASSERT_TRUE(f.BookShowAllTool.Click());
    ASSERT_TRUE(Click(f.bookList, "Rosół"));
    f.KeyDown(ui::keys::Tab);
    ASSERT_TRUE(f.bookListPosition.Focused());
    ASSERT_EQ(SelectedCaptions(f.bookListPosition), (Strings{"Zupy", "Desery"}));

    ASSERT_TRUE(f.BookDelTool.Click());
    EXPECT_EQ(Captions(f.bookList), Strings{"Barszcz"});
    EXPECT_EQ(Captions(f.bookListPosition), Strings{"Zupy"});
    EXPECT_TRUE(RowsLiveIn(f.bookList, *state.OldBook));
    EXPECT_TRUE(RowsLiveIn(f.bookListPosition, *state.OldBook));
    EXPECT_EQ(f.bookListSkladniki.Count(), 0);
    EXPECT_TRUE(f.bookListRecipe.Lines().empty());

    // With the sub-recipe gone, the pending recipe of its name is free.
    ASSERT_TRUE(Click(f.BookOddList, "spód"));
    EXPECT_TRUE(f.BookOddMoveTool.Enabled());
  });
  EXPECT_EQ(Outline(*state.OldBook), "F Zupy\n  G Barszcz\n    I Buraki\n    I Woda\nF Puste\n");
}

TEST_F(Stage2Test, SettingAsideTakesOnlyTheInstallersRecipesBackToThePendingHalf) {
  Run([&](TManageForm& f) {
    ASSERT_TRUE(Click(f.bookListPosition, "Desery"));
    ASSERT_EQ(SelectedCaptions(f.bookList), (Strings{"Sernik", "Tort"}));
    ASSERT_TRUE(f.BookMoveTool.Enabled());
    ASSERT_TRUE(f.BookMoveTool.Click());
    EXPECT_EQ(Captions(f.bookList), (Strings{"Barszcz", "Rosół", "Tort"}));
    // The user's own recipe stays, still selected, and cannot be set aside.
    EXPECT_EQ(SelectedCaptions(f.bookList), Strings{"Tort"});
    EXPECT_FALSE(f.BookMoveTool.Enabled());
    EXPECT_TRUE(SelectedCaptions(f.bookListPosition).empty());
    EXPECT_EQ(Captions(f.BookOddList),
              (Strings{"BARSZCZ", "Kompot", "Lemoniada", "Sernik", "spód", "Żurek"}));
    EXPECT_EQ(Captions(f.BookOddListPosition), (Strings{"Zupy", "Ciasta", "Napoje", "Desery"}));

    ASSERT_TRUE(f.BookShowAllTool.Click());
    EXPECT_EQ(SelectedCaptions(f.bookList), Strings{"Rosół"});
    EXPECT_EQ(SelectedCaptions(f.bookListPosition), Strings{"Zupy"});
    EXPECT_TRUE(SelectedCaptions(f.BookOddList).empty());
    EXPECT_FALSE(state.PrzepisyDirty);

    // It went back with its lines, into a folder made for it.
    EXPECT_EQ(Outline(*state.NewBook, state.NewBook->GetRoot()->LastChild),
              "G Sernik\n  G Spód\n    I Mąka\n    G Kruszonka\n      S Masło\n  I Ser\n");

    // Added again, it counts as the installer's once more.
    ASSERT_TRUE(Click(f.BookOddList, "Sernik"));
    ASSERT_TRUE(f.BookOddMoveTool.Click());
    ASSERT_TRUE(f.BookShowAllTool.Click());
    EXPECT_EQ(SelectedCaptions(f.bookList), (Strings{"Rosół", "Sernik"}));
  });
  EXPECT_EQ(Outline(*state.NewBook), Outline(*Book(kNewBook)));
}

// Right after opening: the recipes the installer brought before (Mark 1),
// and no sub-recipe of theirs.
TEST_F(Stage2Test, ShowAddedRightAfterOpeningSelectsTheRecipesBroughtBefore) {
  state.OldBook->GetRoot()->LastChild->Mark = 1;  // the empty folder, which has no row
  Run([&](TManageForm& f) {
    ASSERT_TRUE(f.BookShowAllTool.Click());
    EXPECT_EQ(SelectedCaptions(f.bookList), (Strings{"Rosół", "Sernik"}));
    EXPECT_EQ(SelectedCaptions(f.bookListPosition), (Strings{"Zupy", "Desery"}));
  });
}

// A cookbook of many folders, some empty, of many sizes: the lists hold every
// folder that has recipes, in the cookbook's order, and every recipe; "show
// added" selects exactly the installer's earlier recipes.
TEST_F(Stage2Test, EveryFolderAndRecipeOfALargeCookbookIsListed) {
  state.OldBook = MakeTree();
  Strings folders, recipes, added;
  for (int f = 0; f < 30; ++f) {
    const std::string folder = "Teczka " + std::to_string(100 + f);
    PNode node = state.OldBook->AddChildOwned(state.OldBook->GetRoot(), NewItem(folder, ikFolder));
    const int count = (f * 7) % 5;  // 0 to 4 recipes
    if (count > 0) folders.push_back(folder);
    for (int r = 0; r < count; ++r) {
      const std::string name = "Przepis " + std::to_string(1000 + f * 10 + r);
      PNode recipe = state.OldBook->AddChildOwned(node, NewItem(name, ikGroup));
      state.OldBook->AddChildOwned(recipe, NewItem("Woda", ikIngredient));
      recipes.push_back(name);
      if ((f + r) % 4 == 0) {
        recipe->Mark = 1;
        added.push_back(name);
      }
    }
  }
  Run([&](TManageForm& f) {
    EXPECT_EQ(Captions(f.bookListPosition), folders);
    EXPECT_EQ(Captions(f.bookList), recipes);  // their names sort as they were made
    ASSERT_TRUE(f.BookShowAllTool.Click());
    EXPECT_EQ(SelectedCaptions(f.bookList), added);
  });
}

TEST_F(Stage2Test, ACategoryClickSelectsItsRecipesUntilTheNextClickOnTheRecipes) {
  Run([&](TManageForm& f) {
    ASSERT_TRUE(Click(f.BookOddListPosition, "Napoje"));
    EXPECT_EQ(SelectedCaptions(f.BookOddList), (Strings{"Kompot", "Lemoniada"}));
    EXPECT_EQ(SelectedCaptions(f.BookOddListPosition), Strings{"Napoje"});

    // Even a Ctrl-click on the recipes returns them to one selected row.
    ASSERT_TRUE(f.BookOddList.UserClick(Row(f.BookOddList, "Żurek"), ui::kCtrl));
    EXPECT_EQ(SelectedCaptions(f.BookOddList), Strings{"Kompot"});
    ASSERT_TRUE(Click(f.BookOddList, "Żurek"));
    EXPECT_EQ(SelectedCaptions(f.BookOddList), Strings{"Żurek"});
    EXPECT_EQ(SelectedCaptions(f.BookOddListPosition), Strings{"Zupy"});
  });
}

TEST_F(Stage2Test, ARecipeShowsTheLinesOfItsSubRecipesInTheirPlace) {
  Run([&](TManageForm& f) {
    ASSERT_TRUE(Click(f.bookList, "Sernik"));
    const ui::ListView& lines = f.bookListSkladniki;
    EXPECT_EQ(Captions(lines), (Strings{"Sernik", "Mąka", "Masło", "Ser"}));
    EXPECT_EQ(Column(lines, 1), (Strings{"120 g", "100 g", "50 g", "250 g"}));
    // The header row shows the bowl in front; each line the picture of its kind.
    std::vector<int> states, pictures;
    for (int i = 0; i < lines.Count(); ++i) {
      states.push_back(lines.Row(i).StateIndex());
      pictures.push_back(lines.Row(i).ImageIndex());
    }
    EXPECT_EQ(states, (std::vector<int>{3, -1, -1, -1}));
    EXPECT_EQ(pictures, (std::vector<int>{-1, 0, 1, 0}));
    EXPECT_EQ(f.bookListRecipe.Lines(), Strings{"Piec godzinę"});
    EXPECT_EQ(SelectedCaptions(f.bookListPosition), Strings{"Desery"});

    // The lines are there to be read, not chosen.
    ASSERT_TRUE(Click(f.bookListSkladniki, "Masło"));
    EXPECT_EQ(f.bookListSkladniki.SelectedCount(), 0);
  });
}

TEST_F(Stage2Test, TheLineListTitlesShowTheDateAndTheWeightOfOneExchange) {
  struct Case {
    int format;
    Strings headers;
  };
  const Case cases[] = {
      {3, {"Zmodyfikowano 05.03.2010, [rPhe] =", "15 g"}},
      {1, {"Zmodyfikowano 05.03.2010, rw =", "50 g"}},
  };
  for (const Case& c : cases) {
    state.LastFileVersion.Format = uint16_t(c.format);
    Run([&](TManageForm& f) {
      ASSERT_TRUE(Click(f.bookList, "Sernik"));
      EXPECT_EQ(Headers(f.bookListSkladniki), c.headers) << "format " << c.format;
    });
  }
}

TEST_F(Stage2Test, TheStageEndsOnlyWhenTheUserAgrees) {
  struct Case {
    ui::ToolButton TManageForm::*button;
    const char* question;
    int answer;
    int result;  // 0: the window stays open
  };
  const Case cases[] = {
      {&TManageForm::BookSaveTool, manage_texts::kSaveQuestion2, 2, 0},
      {&TManageForm::BookSaveTool, manage_texts::kSaveQuestion2, 1, ui::kModalOk},
      {&TManageForm::BookOddBackTool, manage_texts::kBackQuestion2, 2, 0},
      {&TManageForm::BookOddBackTool, manage_texts::kBackQuestion2, 1, ui::kModalAbort},
      {&TManageForm::BookExitTool, manage_texts::kAbortQuestion, 2, 0},
      {&TManageForm::BookExitTool, manage_texts::kAbortQuestion, 1, ui::kModalCancel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.question) + " answered " + std::to_string(c.answer));
    questions.clear();
    Answer(c.answer);
    Run([&](TManageForm& f) {
      ASSERT_TRUE((f.*c.button).Click());
      EXPECT_EQ(f.ModalResult(), c.result);
    });
    EXPECT_EQ(questions, (std::vector<Question>{{true, c.question, true}}));
  }
}

TEST_F(Stage2Test, WhileTheHelpIsShownOnlySavingWorks) {
  Answer(1);
  const int result = Run(
      [&](TManageForm& f) {
        ASSERT_TRUE(f.HelpPanel.Visible());  // the stage's first showing
        ASSERT_TRUE(Click(f.BookOddList, "Kompot"));
        ASSERT_TRUE(Click(f.bookList, "Rosół"));
        for (ui::ToolButton* b :
             {&f.BookOddRenTool, &f.BookOddMoveTool, &f.BookDelTool, &f.BookMoveTool,
              &f.BookShowAllTool, &f.BookOddBackTool, &f.BookExitTool})
          ASSERT_TRUE(b->Click()) << b->Name();
        EXPECT_TRUE(questions.empty());
        EXPECT_FALSE(f.BookOddList.IsEditing());
        EXPECT_TRUE(f.HelpPanel.Visible());
        EXPECT_EQ(Captions(f.BookOddList).size(), 5u);
        EXPECT_EQ(Captions(f.bookList).size(), 4u);
        EXPECT_EQ(SelectedCaptions(f.bookList), Strings{"Rosół"});
        ASSERT_TRUE(f.BookSaveTool.Click());
      },
      true);
  EXPECT_EQ(result, ui::kModalOk);
  EXPECT_EQ(questions, (std::vector<Question>{{true, manage_texts::kSaveQuestion2, true}}));
}

}  // namespace
}  // namespace manage_test
