// zuvo-setup: the installer, shown with Qt 6 Widgets. The windows and what
// they do live in shell/; this makes the Qt application, the Qt driver and
// the platform services and hands them to the installer's entry. With
// "--silent" no Qt application is made at all: the silent driver shows
// nothing.
#include <QApplication>

#include "front/qt/QtDriver.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/UserFolders.h"
#include "shell/InstallerMain.h"
#include "ui/Application.h"
#include "ui/PictureIds.h"
#include "ui/SilentDriver.h"

namespace {

platform::PosixServicesOptions ServiceOptions(bool silent) {
  platform::PosixServicesOptions options;
  options.folders = platform::CurrentUserFolders();
  // Without a window there is no display to ask for window titles; the
  // processes still show a running copy.
  if (silent) options.windows.useX11 = false;
  return options;
}

int RunSilent(int argc, char** argv) {
  ui::SilentDriver driver;
  ui::Application app(driver);
  platform::PosixServices posix(ServiceOptions(true));
  platform::Services services = posix.Get();
  return RunInstaller(argc, argv, app, services, platform::EmbeddedResources());
}

}  // namespace

int main(int argc, char** argv) {
  if (AsksForSilent(argc, argv)) return RunSilent(argc, argv);
  // Qt takes its own options (-platform, -display, ...) out of argv; what
  // is left names the destination folder.
  QApplication qt(argc, argv);
  front_qt::QtDriver driver;
  ui::Application app(driver);
  app.SetIconId(ui::pictures::kAppIcon);

  platform::PosixServices posix(ServiceOptions(false));
  platform::Services services = posix.Get();
  // Nobody sees or answers the windows of the offscreen platform.
  const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  // The windows are gone when this returns; the driver, which never touches
  // a control on its way out, goes after them.
  return RunInstaller(argc, argv, app, services, platform::EmbeddedResources(), nullptr, offscreen);
}
