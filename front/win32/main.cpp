// ZuvoSetup.exe: the installer, shown with the native controls of Windows.
// The windows and what they do live in shell/; this makes the Win32 driver
// and the Windows platform services and hands them to the installer's
// entry. The arguments come from the UTF-16 command line, so that a folder
// with letters outside the ANSI code page arrives whole. With "--silent" no
// window is made at all.
#include <windows.h>

#include <string>
#include <vector>

#include "front/win32/Win32Driver.h"
#include "platform/Resources.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WinServices.h"
#include "shell/InstallerMain.h"
#include "ui/Application.h"
#include "ui/PictureIds.h"
#include "ui/SilentDriver.h"

int main() {
  std::vector<std::string> arguments{"ZuvoSetup.exe"};
  for (std::string& a : platform::win::ProcessArguments())
    arguments.push_back(std::move(a));
  std::vector<char*> argv;
  for (std::string& a : arguments)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  const int argc = int(arguments.size());

  platform::win::WinServices windows;
  platform::Services services = windows.Get();
  if (AsksForSilent(argc, argv.data())) {
    ui::SilentDriver driver;
    ui::Application app(driver);
    return RunInstaller(argc, argv.data(), app, services, platform::EmbeddedResources());
  }
  front_win32::Win32Driver driver;
  ui::Application app(driver);
  app.SetIconId(ui::pictures::kAppIcon);
  // The windows are gone when this returns; the driver, which never touches
  // a control on its way out, goes after them.
  return RunInstaller(argc, argv.data(), app, services, platform::EmbeddedResources());
}
