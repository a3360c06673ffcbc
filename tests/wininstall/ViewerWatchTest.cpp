// The running-instance watch on Windows against the real Zuvo.exe: the
// installer's windows (headless, over the Windows services, so the titles
// come from EnumWindows) see a viewer working on the destination folder,
// light red and hold the installation back, and see the viewer go when its
// window is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "WinInstall.h"
#include "platform/Resources.h"
#include "platform/win/WinServices.h"
#include "shell/InstallerMain.h"
#include "shell/MainFormTexts.h"
#include "ui/HeadlessDriver.h"

namespace wininstall {
namespace {

namespace fs = std::filesystem;

bool Lit(const ui::Shape& light) {
  return light.Brush() == ui::BrushStyle::Solid;
}

// Waits up to ten seconds for done.
bool Within10s(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class ViewerWatchTest : public ::testing::Test {
 protected:
  ViewerWatchTest() {
    driver.OnFailure = [](const std::string& message) { ADD_FAILURE() << message; };
  }
  ~ViewerWatchTest() override {
    windows.reset();
    if (viewer) {
      TerminateProcess(viewer, 1);
      WaitForSingleObject(viewer, 5000);
      CloseHandle(viewer);
    }
    std::error_code ec;
    fs::remove_all(L"C:\\Moje programy", ec);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Welnor");
  }
  void Tick() { ui::HeadlessDriver::FireTimers(app); }

  platform::win::WinServices win;
  platform::Services services = win.Get();
  ui::HeadlessDriver driver;
  ui::Application app{driver};
  std::unique_ptr<InstallerWindows> windows;
  HANDLE viewer = nullptr;
};

TEST_F(ViewerWatchTest, RunningViewerInTheDestinationHoldsTheInstallationBackUntilItCloses) {
  fs::create_directories(kDest);
  const std::wstring program = kDest + L"\\Zuvo.exe";
  fs::copy_file(Wide(ZUVO_WIN_VIEWER), program);
  // The folder of an earlier installation is the one proposed.
  ASSERT_EQ(services.settings.WriteString(main_texts::kSettingsKey, main_texts::kSettingsValue,
                                          kDestUtf8),
            platform::SettingsWrite::kWritten);
  windows = std::make_unique<InstallerWindows>(app, services, platform::EmbeddedResources(),
                                               std::vector<std::string>{}, "C:\\");
  TMainForm& w = windows->MainForm;
  w.Show();
  Tick();
  ASSERT_TRUE(w.ActionButton.Click());  // the licence accepted
  ASSERT_FALSE(w.LicencePanel.Visible());
  ASSERT_EQ(w.DestFolder, kDestUtf8);
  Tick();
  EXPECT_TRUE(Lit(w.GreenLight));
  EXPECT_TRUE(w.ActionButton.Enabled());

  // Started from the folder, as the shortcut starts it.
  viewer = Start(program, {}, kDest);
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(Within10s([&] {
    Tick();
    return Lit(w.RedLight);
  }));
  EXPECT_FALSE(Lit(w.GreenLight));
  EXPECT_FALSE(w.ActionButton.Enabled());
  const std::string title = std::string("Zuvo - Zasoby w ") + kDestUtf8 + "\\";
  // The list shows every titled top-level window; the viewer's is among them.
  auto listed = [&] {
    const std::vector<std::string> lines = w.AppList.Lines();
    return std::find(lines.begin(), lines.end(), title) != lines.end();
  };
  EXPECT_TRUE(listed());
  EXPECT_FALSE(w.ActionButton.Click());

  // The user closes the viewer's window; the next look finds it gone.
  HWND window = FindWindowW(nullptr, Wide(title.c_str()).c_str());
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(viewer, 10000), 0);
  Tick();
  EXPECT_TRUE(Lit(w.GreenLight));
  EXPECT_FALSE(Lit(w.RedLight));
  EXPECT_TRUE(w.ActionButton.Enabled());
  EXPECT_FALSE(listed());
}

}  // namespace
}  // namespace wininstall
