// The running-instance watch: a copy of the installed program working on the
// destination folder, seen by its title, turns the light red and holds the
// installation back; the automatic start waits for the green light.
#include <gtest/gtest.h>

#include "InstallerFixture.h"

namespace shell_test {
namespace {

class InstanceWatchTest : public InstallerTest {
 protected:
  std::string Title() const { return "Zuvo - Zasoby w " + Main().DestFolder + kSep; }
  TMainForm& Main() const { return windows_->MainForm; }
  bool Lit(const ui::Shape& light) const { return light.Brush() == ui::BrushStyle::Solid; }
  void ExpectHints(const char* hint) {
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{
             &Main().LightPanel, &Main().RedLight, &Main().YellowLight, &Main().GreenLight})
      EXPECT_EQ(c->Hint(), hint) << c->Name();
  }
};

TEST_F(InstanceWatchTest, LightsAndActionButtonFollowARunningCopy) {
  Start();
  TMainForm& w = Main();
  for (const ui::Shape* light : {&w.RedLight, &w.YellowLight, &w.GreenLight})
    EXPECT_FALSE(Lit(*light)) << light->Name();
  EXPECT_FALSE(w.ActionButton.Enabled());

  // In the licence view the licence can still be accepted.
  titles.titles = {"Terminal", Title()};
  Tick();
  EXPECT_TRUE(Lit(w.RedLight));
  EXPECT_FALSE(Lit(w.GreenLight));
  EXPECT_FALSE(w.IsGreenLightOn());
  ExpectHints("Zakończ działanie Zuvo, by kontynuować instalację");
  EXPECT_TRUE(w.ActionButton.Enabled());
  EXPECT_EQ(w.AppList.Lines(), titles.titles);
  ASSERT_TRUE(w.ActionButton.Click());

  // In the options view the installation cannot start.
  Tick();
  EXPECT_FALSE(w.ActionButton.Enabled());
  EXPECT_FALSE(w.ActionButton.Click());

  // The copy ends: green, and the button takes the focus.
  w.exitButton.SetFocus();
  titles.titles = {"Terminal"};
  Tick();
  EXPECT_FALSE(Lit(w.RedLight));
  EXPECT_TRUE(Lit(w.GreenLight));
  EXPECT_TRUE(w.IsGreenLightOn());
  ExpectHints("Masz zielone światło do instalacji Zuvo");
  EXPECT_TRUE(w.ActionButton.Enabled());
  EXPECT_TRUE(w.ActionButton.Focused());

  // Only the change to green moves the focus.
  w.exitButton.SetFocus();
  Tick();
  EXPECT_TRUE(w.exitButton.Focused());
}

TEST_F(InstanceWatchTest, OnlyTheExactTitleOfThisFolderCounts) {
  Start();
  ToOptions();
  const std::string folder = Main().DestFolder;
  struct Case {
    std::string title;
    bool red;
  } cases[] = {
      {"Zuvo - Zasoby w " + folder + kSep, true},
      {"Zuvo - Zasoby w " + folder, false},  // no final separator
      {"zuvo - zasoby w " + folder + kSep, false},
      {"Zuvo - Zasoby w " + folder + kSep + " ", false},
      {"Zuvo - Zasoby w " + folder + "x/", false},
      {"Zuvo - Zasoby w /elsewhere/Zuvo/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    titles.titles = {c.title};
    Tick();
    EXPECT_EQ(Main().RedLight.Brush() == ui::BrushStyle::Solid, c.red) << c.title;
    EXPECT_EQ(Main().ActionButton.Enabled(), !c.red) << c.title;
  }
  // Empty titles are not listed.
  EXPECT_TRUE(Main().AppList.Lines().empty());
}

TEST_F(InstanceWatchTest, ACopyOnAFolderWithALongNameIsSeen) {
  // Its title is longer than the 255 characters a window title buffer holds.
#ifdef _WIN32
  // A Windows folder name stops at 248 characters; 245 still make the title
  // longer than 255.
  const size_t last = 245 - 2 - 150 - temp.path().string().size();
#else
  const size_t last = 150;
#endif
  const std::string longFolder =
      (temp.path() / std::string(150, 'z') / std::string(last, 'y')).string();
  std::filesystem::create_directories(longFolder);
  Start({longFolder});
  titles.titles = {"Zuvo - Zasoby w " + longFolder + kSep};
  Tick();
  EXPECT_TRUE(Main().RedLight.Brush() == ui::BrushStyle::Solid);
  EXPECT_EQ(steps.readCalls, 0);
  EXPECT_TRUE(std::filesystem::is_empty(longFolder));
}

TEST_F(InstanceWatchTest, FolderSelectionLightsYellowAndHoldsTheButton) {
  Start();
  ToOptions();
  TMainForm& w = Main();
  ASSERT_TRUE(w.destButton.Click());
  EXPECT_TRUE(w.YellowLight.Brush() == ui::BrushStyle::Solid);
  EXPECT_FALSE(w.ActionButton.Enabled());
  Tick();
  EXPECT_TRUE(w.YellowLight.Brush() == ui::BrushStyle::Solid);
  EXPECT_FALSE(w.ActionButton.Enabled());

  ASSERT_TRUE(w.destButton.Click());
  Tick();
  EXPECT_FALSE(w.YellowLight.Brush() == ui::BrushStyle::Solid);
  EXPECT_TRUE(w.ActionButton.Enabled());
}

TEST_F(InstanceWatchTest, ArgumentsStartTheInstallationOnceTheCopyHasEnded) {
  const std::string dest = (temp.path() / "Moje programy").string();
  titles.titles = {"Zuvo - Zasoby w " + dest + kSep};
  Start({(temp.path() / "Moje").string(), "programy"});
  TMainForm& w = Main();
  EXPECT_FALSE(w.LicencePanel.Visible());
  EXPECT_FALSE(w.destButton.Visible());
  EXPECT_EQ(w.ActionButton.Caption(), "&Akceptuj");

  for (int i = 0; i < 3; ++i)
    Tick();
  EXPECT_EQ(w.msgLabel.Caption(), "");
  EXPECT_EQ(steps.readCalls, 0);
  EXPECT_FALSE(w.ActionButton.Enabled());

  // The copy ends; the next tick installs without the licence view. The
  // installation fails in its resource steps, which leaves the button
  // available, and the watch does not start it again.
  steps.onRead = [](TMainForm&) -> std::optional<ResourceOutcome> {
    return ResourceOutcome::kFailed;
  };
  titles.titles.clear();
  Tick();
  EXPECT_EQ(steps.readCalls, 1);
  EXPECT_EQ(w.msgLicence.Caption(), "Instalacja Zuvo nieukończona");
  EXPECT_TRUE(w.ActionButton.Enabled());
  for (int i = 0; i < 3; ++i)
    Tick();
  EXPECT_EQ(steps.readCalls, 1);
  EXPECT_FALSE(w.AutoStart);
  EXPECT_EQ(w.ExitCode(), 1);

  // A user's click starts the next attempt.
  steps.onRead = nullptr;
  ASSERT_TRUE(w.ActionButton.Click());
  EXPECT_EQ(steps.readCalls, 2);
  EXPECT_EQ(SettingsValue(), dest);
  EXPECT_EQ(shell.launches.size(), 1u);
}

}  // namespace
}  // namespace shell_test
