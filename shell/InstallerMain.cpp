#include "shell/InstallerMain.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/Locale.h"
#include "shell/MainFormTexts.h"
#include "shell/ScriptRunner.h"

namespace {

// A script is a few kilobytes; this bound keeps a wrong file (a device, a
// huge log) from being read for ever.
constexpr size_t kMaxScriptSize = 16 << 20;

void ReportLine(const std::string& line) {
  std::fprintf(stderr, "zuvo-setup: %s\n", line.c_str());
  std::fflush(stderr);
}

platform::Result<std::string> ReadScriptFile(platform::Env& env, const platform::Path& path) {
  auto file = env.OpenRead(path);
  if (!file.ok()) return file.status();
  std::string text;
  char buffer[16384];
  for (;;) {
    const int64_t n = file.value()->Read(buffer, sizeof buffer);
    if (n < 0) return platform::Status::Error("cannot be read");
    if (n == 0) break;
    text.append(buffer, size_t(n));
    if (text.size() > kMaxScriptSize) return platform::Status::Error("is too large for a script");
  }
  return text;
}

// The steps of the script the command line names, or nothing; false when
// the script is asked for but unusable (its line is reported).
bool TakeScript(std::vector<std::string>& arguments, platform::Env& env,
                const std::string& currentFolder, std::optional<std::vector<ScriptStep>>& steps) {
  if (arguments.empty() || arguments.front() != "--script") return true;
  if (arguments.size() < 2) {
    ReportLine("--script needs the name of a script file");
    return false;
  }
  const std::string name = arguments[1];
  arguments.erase(arguments.begin(), arguments.begin() + 2);
  platform::Path path = name;
  if (path.is_relative()) path = platform::Path(currentFolder) / path;
  auto text = ReadScriptFile(env, path);
  if (!text.ok()) {
    ReportLine("script " + name + ": " + text.status().message());
    return false;
  }
  auto parsed = ParseScript(text.value());
  if (!parsed.ok()) {
    ReportLine("script " + name + ": " + parsed.status().message());
    return false;
  }
  steps = std::move(parsed.value());
  return true;
}

}  // namespace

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
  // The script is checked whole before any window does anything.
  std::optional<std::vector<ScriptStep>> script;
  if (!TakeScript(arguments, services.env, current, script)) return kScriptFailedExit;

  InstallerWindows windows(app, services, resources, std::move(arguments), current, steps);
  std::unique_ptr<ScriptRunner> runner;
  if (script) {
    runner = std::make_unique<ScriptRunner>(app, windows.MainForm, std::move(*script), ReportLine);
    if (!runner->Start()) {
      ReportLine("this front-end cannot play scripts");
      return kScriptFailedExit;
    }
  }
  windows.MainForm.Show();
  app.Run();
  if (runner) {
    runner->Finish();
    if (runner->Failed()) return kScriptFailedExit;
  }
  return windows.MainForm.ExitCode();
}
