// The main window's keys through the ui layer, as a keyboard user presses
// them: Enter under a red light, Enter in the new-folder box after a failed
// attempt, Space on an option, Enter in the folder list; and the result line
// of a failed attempt in sight beside the buttons for another one.
#include <gtest/gtest.h>

#include <filesystem>

#include "InstallerFixture.h"
#include "support/TempDir.h"

namespace shell_test {
namespace {

class KeysTest : public InstallerTest {
 protected:
  // A failed attempt: a plain file where the folder should be.
  void FailAnAttempt() {
    std::filesystem::remove_all(DefaultFolder());
    std::filesystem::create_directories(folders.DataHome);
    testenv::WriteFileDirect(DefaultFolder(), "a file");
    ASSERT_EQ(Install(), "Przygotowanie katalogu docelowego - niepowodzenie\r\n");
    std::filesystem::remove(DefaultFolder());
    Tick();
    ASSERT_TRUE(Main().ActionButton.Enabled());
  }
};

TEST_F(KeysTest, EnterUnderARedLightDoesNothing) {
  Start();
  ToOptions();
  ASSERT_TRUE(Main().ActionButton.Focused());
  titles.titles = {"Zuvo - Zasoby w " + Main().DestFolder + kSep};
  Tick();
  ASSERT_FALSE(Main().ActionButton.Enabled());
  EXPECT_TRUE(Main().PressKey(ui::keys::Enter));
  EXPECT_FALSE(app.Terminated());
  EXPECT_EQ(Main().LastOutcome(), AttemptOutcome::kNeverRun);
  EXPECT_TRUE(Main().SelectionPanel.Visible());
}

TEST_F(KeysTest, EnterInTheNameBoxMakesTheFolderAfterAFailedAttempt) {
  Start();
  ToOptions();
  FailAnAttempt();
  TMainForm& w = Main();
  ASSERT_TRUE(w.destButton.Click());
  const std::string listed = w.DirectoryListBox.Directory();
  ASSERT_TRUE(w.subdirName.Type("Nowy"));
  ASSERT_TRUE(w.PressKey(ui::keys::Enter));
  EXPECT_TRUE(w.SelectionMode);
  EXPECT_TRUE(std::filesystem::is_directory(listed + kSep + "Nowy"));
  EXPECT_EQ(w.DirectoryListBox.Directory(), listed + kSep + "Nowy");
  EXPECT_FALSE(app.Terminated());

  // With nothing typed Enter works no button either.
  ASSERT_TRUE(w.PressKey(ui::keys::Enter));
  EXPECT_TRUE(w.SelectionMode);
  EXPECT_EQ(w.DirectoryListBox.Directory(), listed + kSep + "Nowy");
}

TEST_F(KeysTest, SpaceOnAnOptionTogglesItAsAClickDoes) {
  Start();
  ToOptions();
  TMainForm& w = Main();
  ASSERT_TRUE(w.SelTree.SetFocus());
  w.SelTree.Select(&w.SelTree.Node(5));
  ASSERT_TRUE(w.PressKey(ui::keys::Space));
  EXPECT_EQ(w.OptionState(5), kOptionOff);
  EXPECT_EQ(w.OptionState(4), kOptionMixed);
  EXPECT_EQ(w.SelTree.Selected(), &w.SelTree.Node(0));
  // The group switches both of its options.
  w.SelTree.Select(&w.SelTree.Node(1));
  ASSERT_TRUE(w.PressKey(ui::keys::Space));
  EXPECT_EQ(w.OptionState(2), kOptionOff);
  EXPECT_EQ(w.OptionState(3), kOptionOff);
  // Space elsewhere toggles nothing.
  w.SelTree.Select(&w.SelTree.Node(7));
  ASSERT_TRUE(w.ActionButton.SetFocus());
  ASSERT_TRUE(w.KeyDown(ui::keys::Space));
  EXPECT_EQ(w.OptionState(7), kOptionOn);
}

TEST_F(KeysTest, EnterInTheFolderListOpensTheHighlightedFolder) {
  Start();
  ToOptions();
  TMainForm& w = Main();
  std::filesystem::create_directories(DefaultFolder() + kSep + "Pod");
  ASSERT_TRUE(w.destButton.Click());
  ASSERT_TRUE(w.DirectoryListBox.Focused());
  const auto& entries = w.DirectoryListBox.Entries();
  int pod = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == "Pod") pod = int(i);
  ASSERT_GE(pod, 0);
  w.DirectoryListBox.SetHighlighted(pod);
  ASSERT_TRUE(w.PressKey(ui::keys::Enter));
  EXPECT_EQ(w.DirectoryListBox.Directory(), DefaultFolder() + kSep + "Pod");
  EXPECT_EQ(w.DestFolder, DefaultFolder() + kSep + "Pod");
  EXPECT_TRUE(w.SelectionMode);
  // Without a move, Enter opens the current folder: nothing changes.
  ASSERT_TRUE(w.PressKey(ui::keys::Enter));
  EXPECT_EQ(w.DirectoryListBox.Directory(), DefaultFolder() + kSep + "Pod");
  EXPECT_TRUE(w.SelectionMode);
}

bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

TEST_F(KeysTest, TheFailureLineStaysInSightBesideTheButtons) {
  Start();
  ToOptions();
  FailAnAttempt();
  TMainForm& w = Main();
  ASSERT_TRUE(w.msgLicence.Visible());
  EXPECT_EQ(w.msgLicence.Caption(), "Instalacja Zuvo nieukończona");
  const ui::Rect line = w.msgLicence.Bounds();
  EXPECT_GT(line.width, 0);
  for (const ui::Control* c : std::initializer_list<const ui::Control*>{
           &w.ActionButton, &w.exitButton, &w.destButton, &w.msgLabel, &w.pathLabel,
           &w.separatorShape2, &w.LogoFrame, &w.LightPanel}) {
    ASSERT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(Overlap(line, c->Bounds())) << c->Name();
  }
  // The progress lines grow downward from under it.
  EXPECT_GE(w.msgLabel.Bounds().top, line.top + line.height);

  // The next attempt puts the lines back in their places; success shows
  // beside the buttons, where the folder button is hidden.
  const std::string lines = Install();
  EXPECT_EQ(w.msgLicence.Caption(), "Zuvo zainstalowana i gotowa do pracy");
  EXPECT_EQ(w.msgLicence.Bounds().left, 126);
  EXPECT_EQ(w.msgLicence.Bounds().top, 42);
  EXPECT_EQ(w.msgLabel.Bounds().top, 100);
  EXPECT_FALSE(w.destButton.Visible());
}

}  // namespace
}  // namespace shell_test
