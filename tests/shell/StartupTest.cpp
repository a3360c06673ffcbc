// Start-up of the main window: the destination folder from the command line,
// the settings value or the default, made at once; the window's first view;
// and the program entry with its exit code.
#include <gtest/gtest.h>

#include "InstallerFixture.h"
#include "shell/MainFormTexts.h"
#include "support/TempDir.h"

namespace shell_test {
namespace {

// Adds nothing to InstallerTest; the tests get their own suite name but share its fixture.
class StartupTest : public InstallerTest {};

// plik/Zuvo is a file, so no folder can be made under it; a setting there falls back to the
// default, while command-line arguments are kept even then.
TEST_F(StartupTest, StartFolderFromSettingsArgumentsOrDefault) {
  const std::string t = temp.path().string();
  std::filesystem::create_directories(temp.path() / "plik");
  testenv::WriteFileDirect(temp.path() / "plik" / "Zuvo", "a file, not a folder");
  struct Case {
    const char* name;
    std::string setting;
    std::vector<std::string> args;
    std::string folder;
    platform::FolderParts parts;
  } cases[] = {
      {"default", "", {}, DefaultFolder(), {"/", folders.DataHome.string().substr(1), "Zuvo"}},
      {"setting with a trailing separator",
       t + "/Apps/Zuvo/",
       {},
       t + "/Apps/Zuvo",
       {"/", t.substr(1) + "/Apps", "Zuvo"}},
      {"setting that cannot be made",
       t + "/plik/Zuvo/x",
       {},
       DefaultFolder(),
       {"/", folders.DataHome.string().substr(1), "Zuvo"}},
      // An unquoted Windows folder on POSIX is a relative folder with a space
      // in its name: it lies under the current folder.
      {"arguments",
       t + "/ignored",
       {"D:\\Moje", "programy"},
       t + "/D:\\Moje programy",
       {"/", t.substr(1), "D:\\Moje programy"}},
      // The caller's folder is kept; the folder step fails on it.
      {"arguments that cannot be made",
       t + "/ignored",
       {t + "/plik/Zuvo/x"},
       t + "/plik/Zuvo/x",
       {"/", t.substr(1) + "/plik/Zuvo", "x"}},
      {"relative arguments",
       "",
       {"Apps/./Nowy/"},
       t + "/Apps/Nowy",
       {"/", t.substr(1) + "/Apps", "Nowy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the previous case's windows so that each Start reads the setting written just before
    // it.
    windows_.reset();
    // The setting is written before Start, which reads it; it is empty for the default and
    // relative cases, and when arguments are given it is ignored.
    ASSERT_NE(
        settings->WriteString(main_texts::kSettingsKey, main_texts::kSettingsValue, c.setting),
        platform::SettingsWrite::kFailed);
    // Several arguments are joined with one space, and a relative result is resolved against the
    // current folder, with "." and a trailing separator removed.
    Start(c.args);
    TMainForm& w = Main();
    EXPECT_EQ(w.DestFolder, c.folder);
    EXPECT_EQ(w.pathLabel.Caption(), c.folder);
    // Nothing is made before an installation is asked for.
    EXPECT_FALSE(std::filesystem::is_directory(c.folder));
    // The parts are the root "/", the middle without its leading separator, and the last folder
    // name.
    EXPECT_EQ((platform::FolderParts{w.DrivePart, w.MiddlePart, w.LastName}), c.parts);
    // Arguments mean an unattended run: AutoStart is on and the licence panel is hidden; without
    // arguments the licence is shown first.
    EXPECT_EQ(w.AutoStart, !c.args.empty());
    EXPECT_EQ(w.LicencePanel.Visible(), c.args.empty());
    EXPECT_FALSE(w.ActionButton.Enabled());
  }
}

// The first view is the licence view, and the timer driving the running-instance watch is already
// enabled.
TEST_F(StartupTest, TheWindowAsItFirstShows) {
  Start();
  TMainForm& w = Main();
  EXPECT_EQ(w.Caption(), "Zuvo_Instalacja 1.10r01 [PKU]");
  EXPECT_EQ(app.Title(), "Zuvo Instalacja_P");
  EXPECT_EQ(w.Bounds(), (ui::Rect{110, 115, 370, 269}));
  EXPECT_EQ(w.Background(), 0x494949u);
  EXPECT_FALSE(w.HasCloseBox());
  EXPECT_EQ(w.ActionButton.Caption(), "&Akceptuj");
  EXPECT_EQ(w.ActionButton.Hint(), "Wybierz, jeśli akceptujesz warunki Umowy");
  EXPECT_TRUE(w.ActionButton.IsDefault());
  EXPECT_EQ(w.exitButton.Caption(), "Anuluj (Alt-&x)");
  EXPECT_EQ(w.exitButton.Hint(), "Anuluj instalację, jeśli nie zgadzasz się z warunkami Licencji");
  EXPECT_EQ(w.destButton.Caption(), "&Zmień folder");
  EXPECT_EQ(w.newDirButton.Caption(), "&Nowy folder");
  EXPECT_EQ(w.newDirButton.Hint(), "Utwórz nowy folder w wybranym katalogu");
  EXPECT_EQ(w.OverwriteButton.Caption(), "&Ignoruj zastane zasoby folderu");
  EXPECT_EQ(w.OverwriteButton.Hint(),
            "Modyfikuj opcje instalacji, usuwając istniejące zasoby folderu");
  EXPECT_EQ(w.ProgressBar.BarColour(), 0x00CCBBu);
  EXPECT_TRUE(w.Timer.Enabled());
  EXPECT_EQ(w.Timer.Interval(), 10);

  // Licence view: the licence covers the options.
  EXPECT_TRUE(w.LicencePanel.Showing());
  EXPECT_TRUE(w.msgLicence.Visible());
  EXPECT_EQ(w.msgLicence.Caption(), "");
  for (const ui::Control* hidden : std::initializer_list<const ui::Control*>{
           &w.destButton, &w.InfoPanel, &w.pathPanel, &w.msgLabel, &w.separatorShape2,
           &w.OverwriteButton, &w.AppList})
    EXPECT_FALSE(hidden->Visible()) << hidden->Name();

  // Tab order: action, exit, folder.
  EXPECT_LT(w.ActionButton.TabOrder(), w.exitButton.TabOrder());
  EXPECT_LT(w.exitButton.TabOrder(), w.destButton.TabOrder());
}

// Leaving from the licence view deletes the leftover .tmp but keeps the user's data, terminates
// the application and sets exit code 2.
TEST_F(StartupTest, ExitInTheLicenceViewRemovesTemporaryFilesAndEnds) {
  Start();
  const platform::Path dest = DefaultFolder();
  // The folder must be made by the test itself because start-up makes nothing.
  std::filesystem::create_directories(dest);  // start-up makes nothing itself
  testenv::WriteFileDirect(dest / "Zuvo.tmp", "left over");
  testenv::WriteFileDirect(dest / "Skladniki.dat", "user pantry");
  ASSERT_TRUE(Main().exitButton.Click());
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(FileNames(dest), (std::vector<std::string>{"Skladniki.dat"}));
  EXPECT_EQ(Main().ExitCode(), 2);
}

// RunInstaller returns 0 after an installation that made the folder and recorded one launch, and 1
// when no folder can be made, in which case nothing is launched.
TEST_F(StartupTest, ProgramEntryInstallsFromTheCommandLineAndReturnsTheOutcome) {
  struct Case {
    const char* name;
    bool failFolders;
    int code;
  } cases[] = {{"installed", false, 0}, {"failed", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases share the fixture, so the injected faults and the recorded launches are cleared
    // before each one.
    env.Reset();
    // Every folder creation fails, from the first call on.
    if (c.failFolders) env.FailFrom(testenv::Op::MakeDirs, 1);
    shell.launches.clear();
    ui::HeadlessDriver loop;
    ui::Application entryApp(loop);
    // The user: one tick of the watch, then the exit button if still open.
    loop.OnRun([&] { ui::HeadlessDriver::FireTimers(entryApp); });
    // Runs after the timer tick; by then the window is still open in both cases, and clicking exit
    // ends the loop.
    loop.OnRun([&] {
      auto* w = static_cast<TMainForm*>(entryApp.FindForm("MainForm"));
      EXPECT_TRUE(w->exitButton.Click());
    });
    const std::string dest = (temp.path() / c.name / "Moje programy").string();
    std::string first = (temp.path() / c.name / "Moje").string();
    std::string second = "programy";
    char program[] = "zuvo-setup";
    // The destination is given as two arguments that start-up joins into ".../Moje programy".
    char* argv[] = {program, first.data(), second.data()};
    EXPECT_EQ(RunInstaller(3, argv, entryApp, services, payload.Table()), c.code);
    EXPECT_TRUE(entryApp.Terminated());
    EXPECT_EQ(std::filesystem::is_directory(dest), !c.failFolders);
    EXPECT_EQ(shell.launches.size(), c.failFolders ? 0u : 1u);
  }
}

}  // namespace
}  // namespace shell_test
