// The merge window through the Qt front-end, over a family's earlier
// installation on a temporary home: the installation is clicked through as a
// user clicks, and in each stage what the window shows is checked on its
// widgets (pending rows with their pictures, the help panel, the rename
// editor over its row, the refused rename's notice) and saved as a picture
// in <build>/screenshots, to be looked at: merge-1-pantry, merge-2-cookbook,
// merge-3-verification, merge-help, merge-rename, merge-rename-refused.
//
// The windows are modal, so the user's steps run from the driver's idle
// hook, inside whichever modal loop is waiting; a step that never becomes
// possible fails the test and closes the merge window, which aborts the
// installation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "TempHome.h"
#include "front/qt/QtDriver.h"
#include "manage/ManageTexts.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "shell/InstallerMain.h"
#include "shell/MainFormTexts.h"
#include "support/FamilyInstallation.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Save(QWidget* window, const std::string& name) {
  fs::path dir = fs::path(ZUVO_BUILD_DIR) / "screenshots";
  fs::create_directories(dir);
  window->grab().save(QString::fromStdString((dir / (name + ".png")).string()));
}

QStringList Captions(const QTreeWidget* list) {
  QStringList rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows << list->topLevelItem(i)->text(0);
  return rows;
}

QTreeWidgetItem* RowStartingWith(const QTreeWidget* list, const QString& start) {
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    if (list->topLevelItem(i)->text(0).startsWith(start)) return list->topLevelItem(i);
  }
  return nullptr;
}

QImage Picture(const QTreeWidgetItem* row) {
  return row->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

class ManageScreenshotTest : public ::testing::Test {
 protected:
  ManageScreenshotTest() {
    dest = folders.DataHome / "Zuvo";
    EXPECT_TRUE(testenv::WriteFamilyInstallation(fs::path(ZUVO_BUILD_DIR) / "payload", dest));
    windows = std::make_unique<InstallerWindows>(app, *home.services, platform::EmbeddedResources(),
                                                 std::vector<std::string>{}, temp.path());
    // Every window is bound from the start, as the program's event loop binds
    // them: the merge window mirrors what its stages prepare while hidden.
    for (ui::Form* form : app.Forms())
      driver.Bind(*form);
    windows->MainForm.Show();
  }
  ~ManageScreenshotTest() override {
    driver.SetIdleHook(nullptr);
    driver.UnbindAll();
  }

  TManageForm& Manage() { return windows->ManageForm; }
  template <typename W>
  W* Widget(const ui::Control& c) {
    auto* w = qobject_cast<W*>(driver.WidgetOf(c));
    EXPECT_NE(w, nullptr) << c.Name();
    return w;
  }
  QWidget* ManageWindow() { return driver.WidgetOf(Manage()); }
  void Click(const ui::Control& button) {
    QTest::mouseClick(Widget<QAbstractButton>(button), Qt::LeftButton);
  }
  void ClickRow(const ui::ListView& list, QTreeWidgetItem* row) {
    ASSERT_NE(row, nullptr) << list.Name();
    QTreeWidget* view = Widget<QTreeWidget>(list);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(row).center());
  }
  // A key pressed in the merge window; the window sees it first.
  void Key(Qt::Key key) { QTest::keyClick(ManageWindow(), key); }
  // The open in-place editor of a list, or null.
  QLineEdit* Editor(const ui::ListView& list) {
    auto* editor = Widget<QTreeWidget>(list)->viewport()->findChild<QLineEdit*>();
    return editor != nullptr && editor->isVisible() ? editor : nullptr;
  }
  // Renames the list's selected row with its rename button; the name (ASCII,
  // as QTest types it) is typed over the old one and confirmed with Enter.
  void Rename(const ui::ListView& list, const ui::Control& button, const QString& name) {
    Click(button);
    QLineEdit* editor = Editor(list);
    ASSERT_NE(editor, nullptr) << list.Name();
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
  }
  // The help panel opens by itself on a stage's first showing; Esc closes it.
  void CloseHelp(const char* title) {
    EXPECT_TRUE(Widget<QWidget>(Manage().HelpPanel)->isVisible());
    EXPECT_EQ(Widget<QLabel>(Manage().HelpLabel)->text(), QString(title));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Widget<QWidget>(Manage().HelpPanel)->isVisible());
  }

  // A step of the user: done once `ready` holds, in the loop that waits then.
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  std::function<bool()> InStage(const char* caption) {
    return [this, caption] {
      return Manage().Visible() && !windows->MsgForm.Visible() &&
             Manage().Caption() == std::string(caption);
    };
  }
  std::function<bool()> Asked() {
    return [this] { return windows->MsgForm.Visible(); };
  }
  // Plays the steps while the installation runs.
  void Play() {
    since_ = Clock::now();
    driver.SetIdleHook([this] {
      if (next_ >= steps.size()) return;
      if (!steps[next_].ready()) {
        if (Clock::now() - since_ < std::chrono::seconds(20)) return;
        ADD_FAILURE() << "step " << next_ + 1 << " never became possible";
        next_ = steps.size();
        if (windows->MsgForm.Visible()) windows->MsgForm.Close();
        if (Manage().Visible()) Manage().Close();
        return;
      }
      Step& step = steps[next_++];
      step.act();
      since_ = Clock::now();
    });
  }
  bool AllPlayed() const { return next_ == steps.size(); }

  testenv::TempDir temp;
  testenv::TempHome home{temp / "home"};
  const platform::UserFolders& folders = home.folders;
  fs::path dest;
  front_qt::QtDriver driver;
  ui::Application app{driver};
  std::unique_ptr<InstallerWindows> windows;
  std::vector<Step> steps;

 private:
  size_t next_ = 0;
  Clock::time_point since_;  // when the step now awaited became the next
};

TEST_F(ManageScreenshotTest, ThreeStagesOverAFamilyInstallation) {
  using namespace manage_texts;
  TManageForm& m = Manage();
  ASSERT_EQ(fs::path(windows->MainForm.DestFolder), dest);

  // Stage 1: the help first, then the family's label and stock.
  steps.push_back({InStage(kStage1Caption), [&] {
                     ASSERT_TRUE(QTest::qWaitForWindowExposed(ManageWindow()));
                     EXPECT_EQ(ManageWindow()->size(), QSize(786, 556));
                     auto* help = Widget<QTextBrowser>(m.HelpMemo);
                     EXPECT_TRUE(help->toPlainText().contains("Etap 1"))
                         << help->toPlainText().toStdString();
                     Save(ManageWindow(), "merge-help");
                     CloseHelp(kHelpTitle1);

                     auto* pending = Widget<QTreeWidget>(m.OddSLOList);
                     ASSERT_EQ(pending->topLevelItemCount(), 2);
                     QTreeWidgetItem* label = RowStartingWith(pending, "Baton domowy");
                     QTreeWidgetItem* stock = RowStartingWith(pending, "Jogurt naturalny, ");
                     ASSERT_TRUE(label && stock) << Captions(pending).join("|").toStdString();
                     // Each row shows its kind's picture: a label card, a cupboard.
                     EXPECT_FALSE(Picture(label).isNull());
                     EXPECT_FALSE(Picture(stock).isNull());
                     EXPECT_NE(Picture(label), Picture(stock));
                     EXPECT_TRUE(label->isSelected());
                     // The whole new pantry below, with the proposed item selected.
                     auto* result = Widget<QTreeWidget>(m.SLOList);
                     EXPECT_GT(result->topLevelItemCount(), 500);
                     ASSERT_EQ(result->selectedItems().size(), 1);
                     EXPECT_TRUE(result->viewport()->rect().contains(
                         result->visualItemRect(result->selectedItems()[0])))
                         << "the proposed item is out of sight";
                     Save(ManageWindow(), "merge-1-pantry");

                     // The stock's name is taken: a rename shows the plain name
                     // in an editor over its row.
                     ClickRow(m.OddSLOList, stock);
                     Click(m.SpizarniaOddRenTool);
                     QLineEdit* editor = Editor(m.OddSLOList);
                     ASSERT_NE(editor, nullptr);
                     EXPECT_EQ(editor->text(), QString("Jogurt naturalny"));
                     EXPECT_TRUE(editor->hasFocus());
                     const QRect row = pending->visualItemRect(stock);
                     EXPECT_EQ(editor->geometry().top(), row.top());
                     EXPECT_GT(editor->geometry().left(), row.left());
                     EXPECT_LE(editor->geometry().right(), pending->viewport()->width());
                     Save(ManageWindow(), "merge-rename");
                     // The same name again: refused with the notice (next step).
                     QTest::keyClick(editor, Qt::Key_Return);
                     EXPECT_EQ(Editor(m.OddSLOList), nullptr);
                     EXPECT_TRUE(stock->text(0).startsWith("Jogurt naturalny, "));
                   }});
  steps.push_back({Asked(), [&] {
                     QWidget* msg = driver.WidgetOf(windows->MsgForm);
                     ASSERT_TRUE(QTest::qWaitForWindowExposed(msg));
                     EXPECT_EQ(msg->windowTitle(), QString("Błąd"));
                     QString text = Widget<QLabel>(windows->MsgForm.MsgLabel)->text();
                     EXPECT_TRUE(text.contains("Jogurt naturalny")) << text.toStdString();
                     Save(msg, "merge-rename-refused");
                     Click(windows->MsgForm.Enter);
                   }});
  steps.push_back({InStage(kStage1Caption), [&] {
                     Rename(m.OddSLOList, m.SpizarniaOddRenTool, "Jogurt naturalny domowy");
                     Click(m.SpizarniaOddMoveTool);
                     Click(m.SpizarniaOddMoveTool);  // the label, selected next
                     EXPECT_EQ(Widget<QTreeWidget>(m.OddSLOList)->topLevelItemCount(), 0);
                     Click(m.SpizarniaSaveTool);
                   }});

  // Stage 2: the shipped soup clashes with the family's own version.
  steps.push_back({InStage(kStage2Caption), [&] {
                     CloseHelp(kHelpTitle2);
                     auto* pending = Widget<QTreeWidget>(m.BookOddList);
                     EXPECT_EQ(Captions(pending), QStringList{"Zupa ogórkowa"});
                     EXPECT_FALSE(Picture(pending->topLevelItem(0)).isNull());
                     // Its lines above, and the family's recipe selected below.
                     auto* lines = Widget<QTreeWidget>(m.BookOddListSkladniki);
                     EXPECT_GT(lines->topLevelItemCount(), 2);
                     auto* book = Widget<QTreeWidget>(m.bookList);
                     ASSERT_EQ(book->selectedItems().size(), 1);
                     EXPECT_EQ(book->selectedItems()[0]->text(0), QString("Zupa ogórkowa"));
                     EXPECT_FALSE(Widget<QToolButton>(m.BookOddMoveTool)->isEnabled());
                     Save(ManageWindow(), "merge-2-cookbook");
                     Rename(m.BookOddList, m.BookOddRenTool, "Zupa babci");
                     Click(m.BookOddMoveTool);
                     EXPECT_NE(RowStartingWith(book, "Zupa babci"), nullptr);
                     Click(m.BookSaveTool);
                   }});

  // Stage 3: the family's own ingredient, used by their recipe.
  steps.push_back({InStage(kStage3Caption), [&] {
                     Key(Qt::Key_Escape);
                     auto* missing = Widget<QTreeWidget>(m.oddSLOBookList);
                     EXPECT_EQ(Captions(missing), QStringList{"Kasza jaglana domowa"});
                     auto* dishes = Widget<QTreeWidget>(m.oddSLOBookPotrawyList);
                     EXPECT_EQ(Captions(dishes), QStringList{"Kasza z warzywami"});
                     const QImage bowl = Picture(dishes->topLevelItem(0));
                     EXPECT_FALSE(bowl.isNull());
                     // The recipes of the ingredient show the same bowl.
                     Click(m.oddSLOBookToggle);
                     auto* recipes = Widget<QTreeWidget>(m.oddSLOBookBookList);
                     EXPECT_TRUE(recipes->isVisible());
                     ASSERT_EQ(recipes->topLevelItemCount(), 1);
                     EXPECT_EQ(Picture(recipes->topLevelItem(0)), bowl);
                     Click(m.oddSLOBookToggle);
                     EXPECT_TRUE(Widget<QTreeWidget>(m.oddSLOBookSkladnikiList)->isVisible());
                     Save(ManageWindow(), "merge-3-verification");
                     ClickRow(m.oddSLOBookList, missing->topLevelItem(0));
                     Click(m.oddSLOBookAdd);
                     EXPECT_EQ(missing->topLevelItemCount(), 0);
                     Click(m.SLOBookSave);
                   }});

  // From the licence through the options to the installation.
  auto* action = Widget<QPushButton>(windows->MainForm.ActionButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 5000));
  Click(windows->MainForm.ActionButton);
  auto* options = Widget<QTreeWidget>(windows->MainForm.SelTree);
  QTreeWidgetItem* run = options->topLevelItem(3);  // start the program afterwards: off
  QTest::mouseClick(options->viewport(), Qt::LeftButton, {}, options->visualItemRect(run).center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 5000));
  Play();
  Click(windows->MainForm.ActionButton);

  EXPECT_TRUE(AllPlayed());
  EXPECT_FALSE(m.Visible());
  QString progress = Widget<QLabel>(windows->MainForm.msgLabel)->text();
  EXPECT_TRUE(progress.contains("Weryfikowanie receptur - zakończone")) << progress.toStdString();
  EXPECT_EQ(windows->MainForm.ExitCode(), 0);
}

}  // namespace
