// zuvo-setup-silent.exe: the installer's entry with the silent driver and the
// Windows services, for the install tests to start as a separate program
// while the installer has no window of its own on Windows. Its arguments are
// read from the UTF-16 command line, so Polish letters in a folder survive.
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WinServices.h"
#include "shell/InstallerMain.h"
#include "ui/Application.h"
#include "ui/SilentDriver.h"

int main() {
  std::vector<std::string> args = platform::win::ProcessArguments();
  args.insert(args.begin(), "ZuvoSetup.exe");
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);

  ui::SilentDriver driver;
  ui::Application app(driver);
  platform::win::WinServices windows;
  platform::Services services = windows.Get();
  return RunInstaller(static_cast<int>(args.size()), argv.data(), app, services,
                      platform::EmbeddedResources());
}
