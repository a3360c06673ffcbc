// Creation of the main window: the licence, the start folder from the command
// line, the settings or the default, the first option states; and the exit.
#include <string>

#include "platform/PathText.h"
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"
#include "ui/Application.h"

void TMainForm::FormCreate() {
  Started = false;
  PantryFirstPass = true;
  CookbookFirstPass = true;
  LogoFrame.LogoImage.SetTransparent(IsModernWindows());
  SetCaptions();

  // A licence that cannot be read leaves the box empty; the installer goes on.
  std::string licence;
  auto eula = context_.resources.Find("EULA");
  platform::Status inflated =
      eula.ok()
          ? platform::InflateStream(eula.value(), 1023,
                                    [&](const unsigned char* data, size_t size) {
                                      licence.append(reinterpret_cast<const char*>(data), size);
                                      return platform::Status::Ok();
                                    })
          : eula.status();
  LicenceTxt.LoadRtf(inflated.ok() ? std::move(licence) : std::string());

  ProgramFilesName = GetProgramFilesName();

  SetOptionState(0, kOptionFixed);
  SetNodeEmphasis(SelTree.Node(0), true);
  for (int i = 1; i < SelTree.Count(); ++i) {
    SetOptionState(i, kOptionOn);
    SelTree.Node(i).ExpandAll();
  }
  SelTree.Select(&SelTree.Node(0));

  const std::string defaultFolder = platform::DefaultFolder(ProgramFilesName, style_);
  if (!context_.arguments.empty()) {
    AutoStart = true;
    // On POSIX a relative folder is made absolute here, so that the settings
    // value, the launchers and the watched title all name the same folder.
    // The caller's folder is never swapped for another: one that cannot be
    // made (blank, under a file, read-only) fails the folder step.
    DestFolder = platform::FolderFromArguments(context_.arguments, context_.currentFolder, style_);
    LicencePanel.Hide();
  } else {
    AutoStart = context_.startsUnasked;
    if (AutoStart) LicencePanel.Hide();
    DrivePart = platform::DefaultDrivePart(style_);
    DestFolder = ReadRegistryString(main_texts::kSettingsKey, main_texts::kSettingsValue);
    if (DestFolder.empty()) DestFolder = defaultFolder;
    // A proposal that cannot be made gives way to the default, whose own
    // failure the first installation step reports. Nothing is made before
    // an installation is asked for.
    if (!Services().env.DirectoryExists(platform::PathFromUtf8(DestFolder)) &&
        !CouldCreateFolder(DestFolder))
      DestFolder = defaultFolder;
  }
  DestFolder = platform::TrimFolder(DestFolder, style_);
  platform::FolderParts parts =
      platform::SplitFolder(DestFolder, style_, {DrivePart, MiddlePart, LastName});
  DrivePart = parts.DrivePart;
  MiddlePart = parts.MiddlePart;
  LastName = parts.LastName;

  // A placement that died with the last run is settled before the folder
  // is used or even looked at; a failure here is met again by the folder
  // step of the installation.
  (void)Files().RecoverPlacement();

  pathLabel.SetCaption(DestFolder);
  // No light is lit yet: the first tick of the watch decides.
  ActionButton.SetEnabled(IsGreenLightOn());
}

std::string TMainForm::ReadRegistryString(std::string_view key, std::string_view name) {
  return Services().settings.ReadString(key, name);
}

bool TMainForm::CreateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  const platform::Path path = platform::PathFromUtf8(folder);
  platform::Status made = Services().env.CreateDirectories(path);
  return made.ok() && Services().env.DirectoryExists(path);
}

bool TMainForm::CouldCreateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  platform::Env& env = Services().env;
  for (platform::Path p = platform::PathFromUtf8(folder); !p.empty(); p = p.parent_path()) {
    if (env.DirectoryExists(p)) return true;
    if (env.FileExists(p)) return false;
    if (p == p.parent_path()) break;
  }
  return false;
}

std::string TMainForm::GetProgramFilesName() {
  // The platform names the whole programs folder: "C:\Program Files" or
  // "C:\Program Files (x86)" on Windows, the user's data folder on POSIX.
  return platform::Utf8FromPath(Services().system.ProgramFilesFolder());
}

int TMainForm::GetWindowsFamily() {
  return Services().system.WindowsFamily();
}

bool TMainForm::IsModernWindows() {
  return platform::IsModernWindows(GetWindowsFamily());
}

PayloadFiles TMainForm::Files() const {
  return PayloadFiles(context_.services.env, context_.resources,
                      platform::PathFromUtf8(DestFolder));
}

void TMainForm::exitButtonClick() {
  // While the sequence runs (it lets events through while it saves), leaving
  // would delete the temporary files the placing still needs: the click is
  // ignored until the sequence has ended.
  if (sequenceRunning_) return;
  if (SelectionMode) {
    CancelSelection();
    return;
  }
  ExitProgram();
}

void TMainForm::ExitProgram() {
  Files().DeleteTempFiles();
  app().Terminate();
}

int TMainForm::ExitCode() const {
  switch (outcome_) {
    case AttemptOutcome::kInstalled:
      return 0;
    case AttemptOutcome::kFailed:
      return 1;
    case AttemptOutcome::kNeverRun:
    case AttemptOutcome::kAborted:
      break;
  }
  return 2;
}

std::string TMainForm::ProgramFileName() {
  return std::string(PayloadItems[kProgramItem].BaseName) + PayloadItems[kProgramItem].FinalEnding;
}
