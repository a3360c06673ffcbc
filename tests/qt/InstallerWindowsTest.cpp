// The installer's own windows through the Qt front-end, on a temporary home:
// from the licence through the options and the folder selection to a
// finished installation, clicked through Qt as a user clicks, with what each
// view shows checked on the widgets. Each view is also saved as a picture in
// <build>/screenshots, to be looked at.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "TempHome.h"
#include "front/qt/Pictures.h"
#include "front/qt/QtDriver.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "shell/InstallerMain.h"
#include "shell/MainFormTexts.h"
#include "support/TempDir.h"
#include "ui/PictureIds.h"

namespace {

namespace fs = std::filesystem;

void Save(QWidget* window, const std::string& name) {
  fs::path dir = fs::path(ZUVO_BUILD_DIR) / "screenshots";
  fs::create_directories(dir);
  window->grab().save(QString::fromStdString((dir / (name + ".png")).string()));
}

class InstallerWindowsTest : public ::testing::Test {
 protected:
  InstallerWindowsTest() {
    fs::create_directories(folders.DataHome);
    windows = std::make_unique<InstallerWindows>(app, *home.services, platform::EmbeddedResources(),
                                                 std::vector<std::string>{}, temp.path());
    windows->MainForm.Show();
    window = driver.Bind(Main());
  }
  ~InstallerWindowsTest() override { driver.UnbindAll(); }

  TMainForm& Main() { return windows->MainForm; }
  template <typename W>
  W* Widget(const ui::Control& c) {
    auto* w = qobject_cast<W*>(driver.WidgetOf(c));
    EXPECT_NE(w, nullptr) << c.Name();
    return w;
  }
  void Click(const ui::Button& b) { QTest::mouseClick(Widget<QPushButton>(b), Qt::LeftButton); }
  QRgb Pixel(const ui::Control& c, int x, int y) {
    return Widget<QWidget>(c)->grab().toImage().pixel(x, y) & 0xFFFFFF;
  }

  testenv::TempDir temp;
  testenv::TempHome home{temp / "home"};
  const platform::UserFolders& folders = home.folders;
  front_qt::QtDriver driver;
  ui::Application app{driver};
  std::unique_ptr<InstallerWindows> windows;
  QWidget* window = nullptr;
};

TEST_F(InstallerWindowsTest, FromTheLicenceToAFinishedInstallation) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // The watch's timer runs for real: no copy works on the folder, green light.
  auto* action = Widget<QPushButton>(Main().ActionButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 5000));
  EXPECT_EQ(Pixel(Main().GreenLight, 6, 6), 0x00FF00u);
  EXPECT_EQ(window->windowTitle(), QString("Zuvo_Instalacja 1.10r01 [PKU]"));
  EXPECT_EQ(window->size(), QSize(370, 269));

  // Licence view.
  auto* licence = Widget<QTextEdit>(Main().LicenceTxt);
  EXPECT_TRUE(licence->isVisible());
  EXPECT_TRUE(licence->toPlainText().startsWith("Umowa licencyjna programu Zuvo"));
  EXPECT_EQ(action->text(), QString("&Akceptuj"));
  Save(window, "1-licence");

  // Options view.
  Click(Main().ActionButton);
  EXPECT_FALSE(licence->isVisible());
  auto* tree = Widget<QTreeWidget>(Main().SelTree);
  ASSERT_TRUE(tree->isVisible());
  ASSERT_EQ(tree->topLevelItemCount(), 4);
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0),
            QString("Dodaj nowe przepisy do Książki Kucharskiej"));
  EXPECT_TRUE(tree->topLevelItem(0)->font(0).bold());
  EXPECT_EQ(action->text(), QString("Inst&aluj"));
  Save(window, "2-options");

  // A click on the last option switches it off; its picture follows.
  QTreeWidgetItem* run = tree->topLevelItem(3);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(run).center());
  EXPECT_EQ(Main().OptionState(7), kOptionOff);
  EXPECT_EQ(
      run->icon(0).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32),
      front_qt::ListPicture(ui::pictures::kOptions, 3).convertToFormat(QImage::Format_ARGB32));
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

  // Folder selection, then cancelled.
  const std::string folder = Main().DestFolder;
  Click(Main().destButton);
  auto* list = Widget<QListWidget>(Main().DirectoryListBox);
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(tree->isVisible());
  ASSERT_GT(list->count(), 0);
  EXPECT_EQ(list->currentItem()->text(), QString::fromStdString(fs::path(folder).filename()));
  Save(window, "3-folder");
  Click(Main().exitButton);
  EXPECT_TRUE(tree->isVisible());
  EXPECT_EQ(Main().DestFolder, folder);

  // The message dialog, closed with its close box.
  windows->MsgForm.SetMessage(true, "Modyfikacje składników w Spiżarni zostaną zignorowane.", true);
  QTimer::singleShot(0, [&] {
    QWidget* msg = driver.WidgetOf(windows->MsgForm);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(msg));
    EXPECT_EQ(msg->windowTitle(), QString("Uwaga"));
    Save(msg, "4-message");
    msg->close();
  });
  EXPECT_EQ(windows->MsgForm.ShowModal(), ui::kModalCancel);

  // The installation.
  ASSERT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 5000));
  Click(Main().ActionButton);
  EXPECT_EQ(Widget<QLabel>(Main().msgLicence)->text(),
            QString("Zuvo zainstalowana i gotowa do pracy"));
  QString progress = Widget<QLabel>(Main().msgLabel)->text();
  EXPECT_TRUE(progress.contains("Tworzenie skrótu w menu Start - zakończone"))
      << progress.toStdString();
  EXPECT_EQ(Widget<QPushButton>(Main().exitButton)->text(), QString("Koniec (Alt-&x)"));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "Skladniki.dat"));
  EXPECT_EQ(Main().ExitCode(), 0);
  Save(window, "5-result");
}

}  // namespace
