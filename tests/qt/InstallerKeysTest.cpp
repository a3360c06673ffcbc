// The installer's keys through the Qt front-end, pressed on the widgets as a
// keyboard user presses them: Enter while a running copy keeps the action
// button disabled (also after the window went to the back and came to the
// front again), Space on an option, Enter in the new-folder box and in the
// folder list.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "TempHome.h"
#include "front/qt/QtDriver.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "shell/InstallerMain.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class InstallerKeysTest : public ::testing::Test {
 protected:
  InstallerKeysTest() {
    fs::create_directories(folders.DataHome / "Zuvo");
    windows = std::make_unique<InstallerWindows>(app, *home.services, platform::EmbeddedResources(),
                                                 std::vector<std::string>{}, temp.path());
    windows->MainForm.Show();
    window = driver.Bind(Main());
  }
  ~InstallerKeysTest() override {
    driver.UnbindAll();
    if (copy > 0) {
      kill(copy, SIGKILL);
      waitpid(copy, nullptr, 0);
    }
  }

  TMainForm& Main() { return windows->MainForm; }
  template <typename W>
  W* Widget(const ui::Control& c) {
    auto* w = qobject_cast<W*>(driver.WidgetOf(c));
    EXPECT_NE(w, nullptr) << c.Name();
    return w;
  }
  // From the licence to the options view, by keys.
  void ToOptions() {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().ActionButton.Focused(); }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_FALSE(Main().LicencePanel.Visible());
  }
  QWidget* Focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : window; }

  testenv::TempDir temp;
  testenv::TempHome home{temp / "home"};
  const platform::UserFolders& folders = home.folders;
  front_qt::QtDriver driver;
  ui::Application app{driver};
  std::unique_ptr<InstallerWindows> windows;
  QWidget* window = nullptr;
  pid_t copy = 0;
};

TEST_F(InstallerKeysTest, EnterUnderARedLightDoesNothing) {
  ToOptions();
  // A copy of the program working on the folder: any program run from there.
  const fs::path program = fs::path(Main().DestFolder) / "Zuvo";
  fs::copy_file("/bin/sleep", program);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
  ASSERT_EQ(posix_spawn(&copy, program.c_str(), nullptr, nullptr, argv, nullptr), 0);
  auto* action = Widget<QPushButton>(Main().ActionButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !action->isEnabled(); }, 5000));

  QTest::keyClick(Focus(), Qt::Key_Return);
  // The window goes to the back and comes to the front again.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::setActiveWindow(window);
  QTest::keyClick(Focus(), Qt::Key_Return);
  QTest::keyClick(Focus(), Qt::Key_Space);
  QTest::qWait(50);
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(Main().LastOutcome(), AttemptOutcome::kNeverRun);
  EXPECT_TRUE(Main().SelectionPanel.Visible());
  EXPECT_FALSE(Main().SelectionMode);
}

TEST_F(InstallerKeysTest, SpaceOnAnOptionTogglesIt) {
  ToOptions();
  auto* tree = Widget<QTreeWidget>(Main().SelTree);
  tree->setFocus();
  ASSERT_TRUE(Main().SelTree.Focused());
  // Down to the desktop shortcut (node 5), then Space.
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(tree, Qt::Key_Down);
  ASSERT_EQ(Main().SelTree.Selected(), &Main().SelTree.Node(5));
  QTest::keyClick(tree, Qt::Key_Space);
  EXPECT_EQ(Main().OptionState(5), kOptionOff);
  EXPECT_EQ(Main().OptionState(4), kOptionMixed);
}

TEST_F(InstallerKeysTest, EnterInTheNameBoxAndInTheFolderList) {
  ToOptions();
  fs::create_directories(fs::path(Main().DestFolder) / "Pod");
  const std::string start = Main().DestFolder;
  QTest::mouseClick(Widget<QPushButton>(Main().destButton), Qt::LeftButton);
  ASSERT_TRUE(Main().SelectionMode);

  // The highlight moved down with the arrow key, then Enter opens it.
  auto* list = Widget<QListWidget>(Main().DirectoryListBox);
  ASSERT_TRUE(Main().DirectoryListBox.Focused());
  QTest::keyClick(list, Qt::Key_Down);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(Main().DirectoryListBox.Directory(), start + "/Pod");
  EXPECT_TRUE(Main().SelectionMode);

  // A name typed and Enter: the folder is made and opened.
  auto* name = Widget<QLineEdit>(Main().subdirName);
  name->setFocus();
  QTest::keyClicks(name, "Nowy");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(fs::is_directory(start + "/Pod/Nowy"));
  EXPECT_EQ(Main().DirectoryListBox.Directory(), start + "/Pod/Nowy");
  EXPECT_TRUE(Main().SelectionMode);
  EXPECT_FALSE(app.Terminated());
}

}  // namespace
