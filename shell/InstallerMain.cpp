#include "shell/InstallerMain.h"

#include <filesystem>
#include <system_error>

#include "platform/Locale.h"
#include "shell/MainFormTexts.h"

InstallerWindows::InstallerWindows(ui::Application& app, platform::Services& services,
                                   const platform::Resources& resources,
                                   std::vector<std::string> arguments, std::string currentFolder,
                                   ResourceSteps* steps)
    : State(services.env),
      Steps(State, ManageForm),
      MainForm(app, InstallerContext{services, resources, steps != nullptr ? *steps : Steps,
                                     std::move(arguments), std::move(currentFolder)}),
      ManageForm(app, ManageContext{State, resources,
                                    [this](bool warning, const std::string& text, bool withCancel) {
                                      MsgForm.SetMessage(warning, text, withCancel);
                                      return MsgForm.ShowModal();
                                    },
                                    platform::ShortDateFormat()}),
      MsgForm(app) {
  app.SetTitle(main_texts::kApplicationTitle);
  ManageForm.SetIconId(app.IconId());
  MsgForm.SetIconId(app.IconId());
  // The automatic start waits until every window exists.
  MainForm.Started = true;
}

int RunInstaller(int argc, char** argv, ui::Application& app, platform::Services& services,
                 const platform::Resources& resources, ResourceSteps* steps) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i)
    arguments.emplace_back(argv[i]);
  std::error_code ec;
  const std::string current = std::filesystem::current_path(ec).string();

  InstallerWindows windows(app, services, resources, std::move(arguments), current, steps);
  windows.MainForm.Show();
  app.Run();
  return windows.MainForm.ExitCode();
}
