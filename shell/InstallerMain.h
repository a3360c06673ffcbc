// The installer's program entry, shared by every front-end: it makes the
// windows, runs the application's event loop through the front-end's driver,
// and returns the process exit code. The front-end's main() makes the
// Application over its driver and the platform services, and calls it.
#pragma once

#include <string>
#include <vector>

#include "data/ResourceState.h"
#include "manage/ManageForm.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "shell/MainForm.h"
#include "shell/MergeSteps.h"
#include "shell/MsgForm.h"
#include "ui/Application.h"

// The windows of one run, made in order, with the resource state and the
// resource steps they share; each lives for the whole run.
class InstallerWindows {
 public:
  // steps null: the merging steps of these windows; a test may hand in its own.
  InstallerWindows(ui::Application& app, platform::Services& services,
                   const platform::Resources& resources, std::vector<std::string> arguments,
                   std::string currentFolder, ResourceSteps* steps = nullptr);

  ResourceState State;
  MergeSteps Steps;
  TMainForm MainForm;
  TManageForm ManageForm;
  TMsgForm MsgForm;
};

// The exit code of a run whose script failed or could not be read.
inline constexpr int kScriptFailedExit = 3;

// Runs the installer: argv[1..] name the destination folder, as one folder
// joined with spaces (a relative one lies under the current folder); with no
// arguments the licence is shown first. "--script FILE" as the first two
// arguments plays FILE's steps through the windows (shell/ScriptRunner.h);
// the arguments after it name the folder. steps null: the merging steps.
// Returns 0 installed, 1 failed, 2 aborted or never run, 3 when the script
// failed (its line then went to standard error).
int RunInstaller(int argc, char** argv, ui::Application& app, platform::Services& services,
                 const platform::Resources& resources, ResourceSteps* steps = nullptr);
