// The recording steps after the files are in place: the settings value that
// the next run proposes as the folder, the shortcuts on the desktop and in the
// programs menu, and starting the installed program.
#include "platform/PathText.h"
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"
#include "ui/Application.h"

using namespace main_texts;

void TMainForm::RecordingSteps() {
  ProgressBar.SetPosition(190);
  if (InstallFlag) InstallFlag = WriteRegistryString(kSettingsKey, kSettingsValue, DestFolder);
  if (InstallFlag && OptionOn(5)) {
    const bool made = CreateShortcut(kShortcutName, DestFolder, platform::SpecialFolder::kDesktop,
                                     ProgramFileName());
    InstallFlag = made;
    AppendProgress(made ? kDesktopShortcutDone : kDesktopShortcutFailed);
    ShowProgress();
  }
  ProgressBar.SetPosition(200);
  if (InstallFlag && OptionOn(6)) {
    const bool made = CreateShortcut(kShortcutName, DestFolder, platform::SpecialFolder::kPrograms,
                                     ProgramFileName());
    InstallFlag = made;
    AppendProgress(made ? kMenuShortcutDone : kMenuShortcutFailed);
    ShowProgress();
  }
}

void TMainForm::LaunchAfterInstall() {
  // Nobody is there to use the program an unattended run would start.
  if (!InstallFlag || !OptionOn(7) || context_.unattended) return;
  const std::string program =
      platform::Utf8FromPath(platform::PathFromUtf8(DestFolder) / ProgramFileName());
  // A program that does not start leaves the installer open in its result view.
  if (LaunchProgram(program, "")) app().Terminate();
}

bool TMainForm::WriteRegistryString(std::string_view key, std::string_view name,
                                    std::string_view text) {
  // A key that cannot be opened or made does not fail the installation; a
  // value that cannot be written does.
  return Services().settings.WriteString(key, name, text) != platform::SettingsWrite::kFailed;
}

bool TMainForm::CreateShortcut(std::string_view linkName, const std::string& folder,
                               platform::SpecialFolder where, const std::string& programFileName) {
  // The shell reports whether the shortcut file was really written.
  return Services()
      .shell.CreateShortcut(linkName, platform::PathFromUtf8(folder), where, programFileName)
      .ok();
}

bool TMainForm::LaunchProgram(const std::string& path, const std::string& arguments) {
  std::vector<std::string> args;
  if (!arguments.empty()) args.push_back(arguments);
  return Services()
      .shell
      .LaunchProgram(platform::PathFromUtf8(path), args, platform::PathFromUtf8(path).parent_path())
      .ok();
}
