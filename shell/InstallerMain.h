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
  // unattended, startsUnasked: see InstallerContext.
  InstallerWindows(ui::Application& app, platform::Services& services,
                   const platform::Resources& resources, std::vector<std::string> arguments,
                   std::string currentFolder, ResourceSteps* steps = nullptr,
                   bool unattended = false, bool startsUnasked = false);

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
// arguments the licence is shown first. Options come before the folder:
//  - "--script FILE" plays FILE's steps through the windows
//    (shell/ScriptRunner.h);
//  - "--silent" installs without a window and without the licence, into the
//    folder given or else the proposed one, writing the progress lines to
//    standard output; a question or a merge stage that needs a person ends
//    the attempt unfinished, with one line on standard error, and nothing
//    of the user's replaced (unless a script answers); the program is not
//    started at the end. The front-end gives it a driver that shows nothing
//    (ui/SilentDriver.h) when AsksForSilent says so.
// nobodySees: the windows are drawn where nobody can see or answer them (an
// offscreen platform); an attempt that ends or stops at a question then
// ends the program, as with "--silent".
// steps null: the merging steps.
// Returns 0 installed, 1 failed (also when a person is needed), 2 aborted or
// never run, 3 when the script failed (its line then went to standard error).
int RunInstaller(int argc, char** argv, ui::Application& app, platform::Services& services,
                 const platform::Resources& resources, ResourceSteps* steps = nullptr,
                 bool nobodySees = false);

// Whether the command line asks for "--silent" among its leading options.
bool AsksForSilent(int argc, char** argv);
