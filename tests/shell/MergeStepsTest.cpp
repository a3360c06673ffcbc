// The installation over an earlier one: reading the found data, the questions
// about data that cannot be taken over, and the three stages of the merge
// window with every way forward, back and out, as the progress text and the
// placed files show them. The user acts in the windows through the ui layer.
#include <gtest/gtest.h>

#include <functional>

#include "InstallerFixture.h"
#include "data/ResourceWriter.h"
#include "shell/MainFormTexts.h"
#include "support/ResourceFixtures.h"
#include "support/TempDir.h"
#include "support/TreeText.h"

namespace shell_test {
namespace {

using treetext::C;

// A family's installation: an ingredient the new pantry knows, one it does
// not (dropped, so the recipe using it misses it), a label of their own
// (stage 1), a soup named like the installer's (stage 2), and a recipe of
// the dropped ingredient (stage 3).
const char* const kFoundSkladniki =
    "G Warzywa\n"
    "  I Marchew | c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "  I Rzepa | c=6.4 p=0.9 f=0.1 phe=24 e=28\n";
const char* const kFoundEtykiety =
    "G Moje\n"
    "  L Mój baton | c=50 p=5 f=20 phe=250 e=420\n";
const char* const kFoundPrzepisy =
    "F Zupy\n"
    "  G Zupa marchewkowa | a=250\n"
    "    I Marchew | a=250 c=6.8 p=0.9 f=0.2 phe=29 e=41\n"
    "  G Zupa z rzepy | a=200\n"
    "    I Rzepa | a=200 c=6.4 p=0.9 f=0.1 phe=24 e=28\n";

const char* const kPrefix =
    "Przygotowanie katalogu docelowego - wykonane\r\n"
    "Rozpakowanie plików ......... zakończone\r\n"
    "Wczytywanie zastanych zasobów - zakończone\r\n";

// What the user does in one showing of the merge window.
enum class Act { kSave, kBack, kAbort, kClose };

class MergeStepsTest : public InstallerTest {
 protected:
  platform::Path Dest() const { return temp.path() / dest; }

  void WriteFound() {
    std::filesystem::create_directories(Dest());
    const auto pantry = treetext::Pantry(kFoundSkladniki, "", kFoundEtykiety);
    testenv::WriteFileDirect(Dest() / "Skladniki.dat", EncodeResource(pantry->GetSkladniki()));
    testenv::WriteFileDirect(Dest() / "Zapasy.dat", EncodeResource(pantry->GetZapasy()));
    testenv::WriteFileDirect(Dest() / "Etykiety.dat", EncodeResource(pantry->GetEtykiety()));
    testenv::WriteFileDirect(Dest() / "Przepisy.dat",
                             EncodeResource(treetext::Book(kFoundPrzepisy)->GetRoot()));
  }

  std::map<std::string, std::string> DataFiles() {
    std::map<std::string, std::string> files;
    for (const auto& name : FileNames(Dest()))
      files[name] = testenv::ReadFileDirect(Dest() / name);
    return files;
  }

  // To the options view with the given options for the found pantry (node 2)
  // and cookbook (node 3), the launch off.
  void Options(bool keepPantry, bool addRecipes) {
    Start({Dest().string()});
    // A folder argument starts at once; stop that start to choose options.
    Main().AutoStart = false;
    Main().SetOptionState(2, keepPantry ? kOptionOn : kOptionOff);
    Main().SetOptionState(3, addRecipes ? kOptionOn : kOptionOff);
    Main().SetOptionState(7, kOptionOff);
    Tick();
  }

  // Queues the user's act in the next showing of the merge window: the help
  // that opens by itself is closed first, then the stage's button is worked
  // and its question answered yes.
  void Queue(Act act, std::function<void(TManageForm&)> before = nullptr) {
    driver.OnModal("ManageForm", [this, act, before](ui::Form&) {
      TManageForm& m = Manage();
      if (m.HelpShown()) m.KeyUp(ui::keys::Escape);
      stages.push_back(m.Caption());
      if (before) before(m);
      if (act == Act::kClose) {
        m.Close();
        return;
      }
      ui::ToolButton* buttons[3][3] = {
          {&m.SpizarniaSaveTool, &m.SpizarniaBackTool, &m.SpizarniaExitTool},
          {&m.BookSaveTool, &m.BookOddBackTool, &m.BookExitTool},
          {&m.SLOBookSave, &m.oddSLOBookBackTool, &m.SLOBookCancel}};
      const int stage = m.SpizarniaPanel.Visible() ? 0 : m.BookPanel.Visible() ? 1 : 2;
      ui::ToolButton* b = buttons[stage][act == Act::kSave ? 0 : act == Act::kBack ? 1 : 2];
      // Every one of these asks here: pending rows, going back, aborting.
      driver.OnModal("MsgForm", [this](ui::Form&) {
        questions.push_back(Msg().MsgLabel.Caption());
        Msg().Enter.Click();
      });
      EXPECT_TRUE(b->Click()) << b->Name();
    });
  }

  std::string dest = "Zuvo";           // each case of a table has its own
  std::vector<std::string> stages;     // the window caption of each showing
  std::vector<std::string> questions;  // every question answered
};

const char* const kStage1 = "Etap 1/3 - migracja składników Spiżarni";
const char* const kStage2 = "Etap 2/3 - migracja Książki kucharskiej";
const char* const kStage3 = "Etap 3/3 - weryfikacja składników Książki kucharskiej";

TEST_F(MergeStepsTest, StageMachineForwardBackAndOut) {
  const std::string pantry = "Migracja składników - ";
  const std::string book = "Migracja Książki kucharskiej - ";
  const std::string verify = "Weryfikowanie receptur - ";
  const std::string done = "zakończone\r\n", aborted = "przerwane\r\n";
  const std::string finished =
      "Zapisywanie wprowadzonych zmian - zakończone\r\n"
      "Tworzenie skrótu na pulpicie - zakończone\r\n"
      "Tworzenie skrótu w menu Start - zakończone\r\n";
  struct Case {
    const char* name;
    bool keepPantry, addRecipes;
    std::vector<Act> acts;
    std::vector<const char*> stages;
    std::string progress;  // after the prefix; empty: back in the options view
    int exitCode;
  } cases[] = {
      {"all forward",
       true,
       true,
       {Act::kSave, Act::kSave, Act::kSave},
       {kStage1, kStage2, kStage3},
       pantry + done + book + done + verify + done + finished,
       0},
      {"back from the cookbook, then from the verification",
       true,
       true,
       {Act::kSave, Act::kBack, Act::kSave, Act::kSave, Act::kBack, Act::kSave, Act::kSave},
       {kStage1, kStage2, kStage1, kStage2, kStage3, kStage2, kStage3},
       pantry + done + book + done + verify + done + finished,
       0},
      {"back from the pantry", true, true, {Act::kBack}, {kStage1}, "", 2},
      {"back from the cookbook without the pantry", false, true, {Act::kBack}, {kStage2}, "", 2},
      {"back from the verification without the pantry",
       false,
       true,
       {Act::kSave, Act::kBack, Act::kSave, Act::kSave},
       {kStage2, kStage3, kStage2, kStage3},
       book + done + verify + done + finished,
       0},
      {"abort in the pantry", true, true, {Act::kAbort}, {kStage1}, pantry + aborted, 2},
      {"abort in the cookbook",
       true,
       true,
       {Act::kSave, Act::kAbort},
       {kStage1, kStage2},
       pantry + done + book + aborted,
       2},
      {"close box in the verification",
       true,
       true,
       {Act::kSave, Act::kSave, Act::kClose},
       {kStage1, kStage2, kStage3},
       pantry + done + book + done + verify + aborted,
       2},
      // Without the found cookbook the installer's is taken whole: no clash,
      // nothing missing, and only the pantry stage shows.
      {"without the found cookbook",
       true,
       false,
       {Act::kSave},
       {kStage1},
       pantry + done + book + done + verify + done + finished,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dest = c.name;
    WriteFound();
    const auto before = DataFiles();
    stages.clear();
    Options(c.keepPantry, c.addRecipes);
    for (Act a : c.acts)
      Queue(a);
    Install();
    EXPECT_EQ(stages, std::vector<std::string>(c.stages.begin(), c.stages.end()));
    EXPECT_EQ(driver.PendingSteps("ManageForm"), 0u);
    if (c.progress.empty()) {
      EXPECT_EQ(Main().msgLabel.Caption(), "");
      EXPECT_TRUE(Main().SelectionPanel.Visible());
      EXPECT_TRUE(Main().ActionButton.Enabled());
    } else {
      EXPECT_EQ(Main().msgLabel.Caption(), kPrefix + c.progress);
    }
    EXPECT_EQ(Main().ExitCode(), c.exitCode);
    if (c.exitCode != 0) {
      // Nothing of the family's was replaced.
      for (const auto& [name, bytes] : before)
        EXPECT_EQ(testenv::ReadFileDirect(Dest() / name), bytes) << name;
    }
    windows_.reset();
  }
}

TEST_F(MergeStepsTest, AnUpgradeKeepsWhatTheUserChose) {
  WriteFound();
  Options(true, true);
  // Stage 1: the user's own label goes into the new pantry.
  Queue(Act::kSave, [](TManageForm& m) {
    ASSERT_EQ(m.OddSLOList.Count(), 1);
    EXPECT_EQ(m.OddSLOList.Row(0).Caption(), "Mój baton");
    m.OddSLOList.UserClick(&m.OddSLOList.Row(0));
    EXPECT_TRUE(m.SpizarniaOddMoveTool.Click());
  });
  // Stage 2: the installer's soup under another name.
  Queue(Act::kSave, [](TManageForm& m) {
    ASSERT_EQ(m.BookOddList.Count(), 1);
    m.BookOddList.UserClick(&m.BookOddList.Row(0));
    EXPECT_TRUE(m.BookOddRenTool.Click());
    ASSERT_TRUE(m.BookOddList.IsEditing());
    m.BookOddList.SetEditorText("Zupa marchewkowa nowa");
    m.KeyDown(ui::keys::Enter);
    m.BookOddList.UserClick(&m.BookOddList.Row(0));
    EXPECT_TRUE(m.BookOddMoveTool.Click());
  });
  // Stage 3: the dropped turnip is added back to the pantry.
  Queue(Act::kSave, [](TManageForm& m) {
    ASSERT_EQ(m.oddSLOBookList.Count(), 1);
    m.oddSLOBookList.UserClick(&m.oddSLOBookList.Row(0));
    EXPECT_TRUE(m.oddSLOBookAdd.Click());
  });
  Install();
  EXPECT_EQ(Main().ExitCode(), 0);
  EXPECT_EQ(questions, std::vector<std::string>{});

  const std::string przepisy = testenv::ReadFileDirect(Dest() / "Przepisy.dat");
  for (const char* recipe : {"Zupa marchewkowa", "Zupa marchewkowa nowa", "Zupa z rzepy"})
    EXPECT_NE(przepisy.find(C(recipe)), std::string::npos) << recipe;
  EXPECT_NE(testenv::ReadFileDirect(Dest() / "Etykiety.dat").find(C("Mój baton")),
            std::string::npos);
  const std::string skladniki = testenv::ReadFileDirect(Dest() / "Skladniki.dat");
  EXPECT_NE(skladniki.find(C("Stare składniki")), std::string::npos);
  EXPECT_NE(skladniki.find(C("Rzepa")), std::string::npos);
  // The replaced files are kept as backups.
  EXPECT_NE(testenv::ReadFileDirect(Dest() / "Przepisy.bak").find(C("Zupa z rzepy")),
            std::string::npos);
}

TEST_F(MergeStepsTest, GoingBackIgnoresTheStagesChanges) {
  WriteFound();
  Options(true, true);
  Queue(Act::kSave);
  // Stage 2: the user deletes their own recipe, then goes back.
  Queue(Act::kBack, [](TManageForm& m) {
    ui::ListItem* row = m.bookList.FindCaption("Zupa z rzepy");
    ASSERT_NE(row, nullptr);
    m.bookList.UserClick(row);
    EXPECT_TRUE(m.BookDelTool.Click());
    EXPECT_EQ(m.bookList.FindCaption("Zupa z rzepy"), nullptr);
  });
  Queue(Act::kSave);
  // The recipe is back, and stage 3 misses its turnip again; there the user
  // replaces it, then goes back once more.
  Queue(Act::kSave,
        [](TManageForm& m) { EXPECT_NE(m.bookList.FindCaption("Zupa z rzepy"), nullptr); });
  Queue(Act::kBack, [](TManageForm& m) {
    ASSERT_EQ(m.oddSLOBookList.Count(), 1);
    m.oddSLOBookList.UserClick(&m.oddSLOBookList.Row(0));
    ui::ListItem* carrot = m.SLOBookList.FindCaption("Marchew");
    ASSERT_NE(carrot, nullptr);
    m.SLOBookList.UserClick(carrot);
    EXPECT_TRUE(m.SLOBookReplace.Click());
    EXPECT_EQ(m.oddSLOBookList.Count(), 0);
  });
  Queue(Act::kSave);
  Queue(Act::kSave, [](TManageForm& m) { EXPECT_EQ(m.oddSLOBookList.Count(), 1); });
  Install();
  EXPECT_EQ(Main().ExitCode(), 0);
  // Saved with the turnip still missing: its recipe left the cookbook.
  EXPECT_EQ(testenv::ReadFileDirect(Dest() / "Przepisy.dat").find(C("Zupa z rzepy")),
            std::string::npos);
}

TEST_F(MergeStepsTest, FoundDataThatCannotBeTakenOverAsksFirst) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* question;
  } cases[] = {
      {"found pantry of a later revision",
       [this] {
         // Revision 1 in bits 11 to 15 of the header word, in every pantry file.
         for (const char* name : {"Skladniki.dat", "Zapasy.dat", "Etykiety.dat"}) {
           std::string bytes = testenv::ReadFileDirect(Dest() / name);
           bytes[1] = char(0x0B);
           testenv::WriteFileDirect(Dest() / name, bytes);
         }
       },
       main_texts::kIncompatibleQuestion},
      {"found cookbook damaged",
       [this] {
         testenv::WriteFileDirect(Dest() / "Przepisy.dat", std::string("\x00\x03\x07", 3));
       },
       main_texts::kIncompatibleQuestion},
      {"installer's pantry unreadable", [this] { content["SKLADNIKI"] = "not a data file"; },
       main_texts::kUnknownVersionQuestion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dest = c.name;
    content = PayloadContent();
    WriteFound();
    c.spoil();
    TestPayload spoilt(content);
    resources = &spoilt.Table();
    const auto before = DataFiles();
    Options(true, true);
    Install();
    EXPECT_EQ(Main().msgLabel.Caption(), c.question);
    EXPECT_TRUE(Main().OverwriteButton.Visible());
    EXPECT_EQ(Main().ExitCode(), 1);
    for (const auto& [name, bytes] : before)
      EXPECT_EQ(testenv::ReadFileDirect(Dest() / name), bytes) << name;

    // Ignoring the found data turns their options off; the next attempt
    // does not read them (and the installer's own data are read again).
    ASSERT_TRUE(Main().OverwriteButton.Click());
    for (int node : {1, 2, 3})
      EXPECT_EQ(Main().OptionState(node), kOptionOff);
    EXPECT_TRUE(Main().SelectionPanel.Visible());
    EXPECT_EQ(Main().msgLabel.Caption(), "");
    windows_.reset();
    resources = nullptr;
  }
}

}  // namespace
}  // namespace shell_test
