// The installer's main window, TMainForm: its controls, the installer state it
// owns for the whole run, and the handlers of its views (licence, options,
// folder selection, progress, result). The platform services, the payload
// table and the resource steps are handed in and must outlive the window.
//
// Files, one concern each: MainFormLayout.cpp (controls, places, colours,
// captions), MainFormStart.cpp (creation, start folder, exit),
// InstallSequence.cpp (the installation steps), InstanceWatch.cpp (the
// running-instance watch), OptionsTree.cpp, FolderSelection.cpp and
// FinishSteps.cpp (settings value, shortcuts, launch).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/PathRules.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "shell/DrivesFolderSource.h"
#include "shell/PayloadFiles.h"
#include "shell/ResourceSteps.h"
#include "ui/Button.h"
#include "ui/DriveList.h"
#include "ui/Edit.h"
#include "ui/FolderList.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/LogoFrame.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RichEdit.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "ui/TreeView.h"

// What the main window is given at creation. References only.
struct InstallerContext {
  platform::Services& services;
  const platform::Resources& resources;
  ResourceSteps& resourceSteps;
  std::vector<std::string> arguments;  // the command line without the program's name
  std::string currentFolder;           // a relative folder on the command line lies here
  // An unattended run never starts the installed program; one that nobody
  // answers also installs into the proposed folder without the licence view
  // when no folder is given.
  bool unattended = false;
  bool startsUnasked = false;
};

// Option states of the options tree. Only kOptionOff counts as off.
inline constexpr int kOptionFixed = 0;
inline constexpr int kOptionOn = 2;
inline constexpr int kOptionOff = 4;
inline constexpr int kOptionMixed = 6;

// How the last installation attempt ended, for the process exit code.
enum class AttemptOutcome { kNeverRun, kInstalled, kFailed, kAborted };

class TMainForm : public ui::Form {
 public:
  TMainForm(ui::Application& app, InstallerContext context);

  // Controls, declared in drawing order: labels and shapes first, so that
  // the buttons and panels placed over them hide them, as on the desktop.
  ui::LogoFrame LogoFrame{this, "LogoFrame"};
  ui::Shape SeparatorShape1{this, "SeparatorShape1"};
  ui::Shape separatorShape2{this, "separatorShape2"};
  ui::Label pathLabel{this, "pathLabel"};
  ui::Label msgLicence{this, "msgLicence"};
  ui::Label msgLabel{this, "msgLabel"};
  ui::Panel LightPanel{this, "LightPanel"};
  ui::Shape RedLight{&LightPanel, "RedLight"};
  ui::Shape YellowLight{&LightPanel, "YellowLight"};
  ui::Shape GreenLight{&LightPanel, "GreenLight"};
  ui::Button exitButton{this, "exitButton"};
  ui::Button ActionButton{this, "ActionButton"};
  ui::Button destButton{this, "destButton"};
  ui::Panel InfoPanel{this, "InfoPanel"};
  ui::ProgressBar ProgressBar{&InfoPanel, "ProgressBar"};
  ui::Panel SelectionPanel{this, "SelectionPanel"};
  ui::TreeView SelTree{&SelectionPanel, "SelTree"};
  ui::Panel pathPanel{this, "pathPanel"};
  ui::Button newDirButton{&pathPanel, "newDirButton"};
  ui::Edit subdirName{&pathPanel, "subdirName"};
  ui::DriveList DriveComboBox{&pathPanel, "DriveComboBox"};
  ui::FolderList DirectoryListBox{&pathPanel, "DirectoryListBox"};
  ui::Panel LicencePanel{this, "LicencePanel"};
  ui::RichEdit LicenceTxt{&LicencePanel, "LicenceTxt"};
  ui::Button OverwriteButton{this, "OverwriteButton"};
  ui::Memo AppList{this, "AppList"};
  ui::Timer Timer{this, "Timer"};

  // Installer state.
  std::string DestFolder;   // never ends in a separator after start-up
  std::string SavedFolder;  // DestFolder when the folder selection opened
  std::string ProgramFilesName;
  std::string DrivePart, MiddlePart, LastName;
  bool AutoStart = false;
  bool Started = false;  // set by the program entry once all windows exist
  bool SelectionMode = false;
  bool InstallFlag = false;
  bool PantryFirstPass = true;
  bool CookbookFirstPass = true;
  std::string PantryStageText, CookbookStageText;
  int LastDriveIndex = 0;

  // Start and exit (MainFormStart.cpp).
  void FormCreate();
  void SetCaptions();
  void exitButtonClick();
  std::string ReadRegistryString(std::string_view key, std::string_view name);
  bool CreateFolder(const std::string& folder);
  // Whether CreateFolder could make the folder, found without making it: the
  // nearest part of the path that exists is a folder.
  bool CouldCreateFolder(const std::string& folder);
  std::string GetProgramFilesName();
  int GetWindowsFamily();
  bool IsModernWindows();

  // The installation (InstallSequence.cpp).
  void ActionButtonClick();
  void ReturnToOptions();
  void OverwriteButtonClick();
  // The process exit code of the last attempt: 0 installed, 1 failed,
  // 2 aborted or never run.
  int ExitCode() const;
  AttemptOutcome LastOutcome() const { return outcome_; }
  bool SequenceRunning() const { return sequenceRunning_; }
  // The last attempt has reached the result view (also when it stopped at
  // the question about the found data); false again when another starts or
  // the window goes back to the options view.
  bool AttemptEnded() const { return attemptEnded_; }

  // The running-instance watch (InstanceWatch.cpp).
  void TimerTimer();
  // Adds a non-empty title as a line of list; always asks to go on.
  static bool CollectWindowTitle(const std::string& title, std::vector<std::string>& list);
  bool IsGreenLightOn() const;

  // Options (OptionsTree.cpp). Nodes by absolute index 0 to 7.
  void SelTreeGetImageIndex(ui::TreeNode& node);
  void SelTreeGetSelectedIndex(ui::TreeNode& node);
  void SelTreeCollapsing(ui::TreeNode& node, bool& allowCollapse);
  void SelTreeClick();
  void SetNodeEmphasis(ui::TreeNode& node, bool emphasis);
  int OptionState(int node) const { return SelTree.Node(node).StateIndex(); }
  void SetOptionState(int node, int state) { SelTree.Node(node).SetStateIndex(state); }
  bool OptionOn(int node) const { return OptionState(node) != kOptionOff; }

  // Folder selection (FolderSelection.cpp).
  void destButtonClick();
  void DirectoryListBoxChange();
  void DriveComboBoxChange();
  void subdirNameKeyUp(int key);
  void newDirButtonClick();

  // Settings value, shortcuts and launch (FinishSteps.cpp).
  bool WriteRegistryString(std::string_view key, std::string_view name, std::string_view text);
  bool CreateShortcut(std::string_view linkName, const std::string& folder,
                      platform::SpecialFolder where, const std::string& programFileName);
  bool LaunchProgram(const std::string& path, const std::string& arguments);

  // The progress text, for the steps: "shown" puts it into msgLabel.
  const std::string& ProgressText() const { return progressText_; }
  void SetProgressText(std::string text) { progressText_ = std::move(text); }
  void AppendProgress(std::string_view text) { progressText_ += text; }
  void ShowProgress() { msgLabel.SetCaption(progressText_); }

  platform::Services& Services() const { return context_.services; }
  platform::PathStyle Style() const { return style_; }
  // The installed program's file name: base name of item 1 and its ending.
  static std::string ProgramFileName();

 private:
  void Layout();
  // Where the result line and the progress lines stand: beside the buttons,
  // or, after a failure, under the separator so that the buttons for another
  // attempt leave it in sight.
  void PlaceResultLine(bool failed);
  void BindHandlers();
  PayloadFiles Files() const;
  void ExitProgram();

  // The steps of one attempt; false when it went back to the options view.
  bool RunSteps();
  void PrepareFolderStep();
  void UnpackStep();
  void PlaceStep();
  void RecordingSteps();
  void EndSequence();
  void LaunchAfterInstall();

  void SetLight(ui::Shape& light, bool lit);
  void SetWatchHints(const char* hint);
  void CancelSelection();
  void SetOptionsFromFolder();

  InstallerContext context_;
  platform::PathStyle style_ = platform::NativePathStyle();
  DrivesFolderSource folderSource_;
  std::string progressText_;
  bool sequenceRunning_ = false;
  bool attemptEnded_ = false;
  bool revertingDrive_ = false;
  AttemptOutcome outcome_ = AttemptOutcome::kNeverRun;
};
