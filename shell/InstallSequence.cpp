// The installation sequence, run inside one click of the action button: the
// licence acceptance, then the steps of an attempt chained through InstallFlag
// (a failed step skips every later one while the bar still moves on), and the
// result view. The resource steps between unpacking and placing are called
// through the ResourceSteps seam.
#include "platform/PathText.h"
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"

using namespace main_texts;

namespace {

constexpr int kBarMax = 200;
constexpr int kItemCount = 12;

}  // namespace

void TMainForm::ActionButtonClick() {
  if (sequenceRunning_) return;
  msgLicence.SetVisible(LicencePanel.Visible());
  if (LicencePanel.Visible()) {
    LicencePanel.Hide();
    destButton.Show();
    ActionButton.SetCaption(kInstallCaption);
    ActionButton.SetHint(kInstallHint);
    exitButton.SetHint(kExitHint);
    return;
  }

  PantryFirstPass = true;
  CookbookFirstPass = true;
  OverwriteButton.Hide();
  separatorShape2.Show();
  SelectionPanel.Hide();
  InfoPanel.Show();
  ActionButton.SetEnabled(false);
  destButton.Hide();
  ProgressBar.SetMax(kBarMax);
  InstallFlag = true;
  PlaceResultLine(false);
  msgLabel.Show();
  ProgressBar.SetPosition(0);
  SetProgressText("");
  ShowProgress();

  sequenceRunning_ = true;
  attemptEnded_ = false;
  outcome_ = AttemptOutcome::kFailed;
  const bool ended = RunSteps();
  sequenceRunning_ = false;
  if (!ended) {
    outcome_ = AttemptOutcome::kAborted;
    return;
  }
  if (InstallFlag) outcome_ = AttemptOutcome::kInstalled;
  EndSequence();
  attemptEnded_ = true;
  LaunchAfterInstall();
}

bool TMainForm::RunSteps() {
  PrepareFolderStep();
  if (InstallFlag) UnpackStep();
  ShowProgress();

  if (InstallFlag) {
    const ResourceOutcome resources = context_.resourceSteps.ReadAndMigrate(*this);
    if (resources == ResourceOutcome::kBackToOptions) return false;
    InstallFlag = resources == ResourceOutcome::kDone;
    if (resources == ResourceOutcome::kAborted) outcome_ = AttemptOutcome::kAborted;
  }

  PlaceStep();

  ProgressBar.SetMax(kBarMax);
  ProgressBar.SetPosition(180);
  if (InstallFlag) (void)Files().DeleteProgramBackups();

  RecordingSteps();
  return true;
}

void TMainForm::PrepareFolderStep() {
  // A plain file where the folder should be fails here: making the folder
  // fails, and nothing is reported as prepared that is not.
  AppendProgress(kPreparePhrase);
  InstallFlag = CreateFolder(DestFolder);
  if (InstallFlag)
    InstallFlag = Services().security.GrantUsersModify(platform::PathFromUtf8(DestFolder));
  // A placement left unsettled in the folder is settled before anything is
  // unpacked over its files; one that cannot be settled stops here.
  if (InstallFlag) InstallFlag = Files().RecoverPlacement();
  AppendProgress(InstallFlag ? kDoneWord : kFailedWord);
  ShowProgress();
}

void TMainForm::UnpackStep() {
  PayloadFiles files = Files();
  AppendProgress(kUnpackPhrase);
  files.DeleteTempFiles();
  for (int i = 1; i <= kItemCount; ++i) {
    ProgressBar.SetMax(kBarMax);
    ProgressBar.SetPosition(10 * i);
    if (files.IsItemWanted(i)) {
      // A failure does not stop the unpacking of the other items.
      const bool ok = i == kNaczyniaItem ? files.ExtractIfMissing(i)
                                         : files.ExtractResource(platform::PathFromUtf8(DestFolder),
                                                                 PayloadItems[i].BaseName, ".tmp");
      InstallFlag = InstallFlag && ok;
      AppendProgress(".");
      ShowProgress();
    } else if ((i == 7 || i == 8) && OptionOn(2)) {
      // Without its copy the placement would set the user's file aside and put
      // nothing in its place, so a failed copy fails the step.
      const bool copied = files.CopyFoundFile(platform::PathFromUtf8(DestFolder),
                                              PayloadItems[i].BaseName, ".dat", ".tmp");
      InstallFlag = InstallFlag && copied;
    }
  }
  AppendProgress(" ");
  AppendProgress(InstallFlag ? kFinishedWord : kFailedWord);
}

void TMainForm::PlaceStep() {
  ProgressBar.SetMax(kBarMax);
  ProgressBar.SetPosition(170);
  if (!InstallFlag) return;
  AppendProgress(kSavePhrase);
  ShowProgress();
  bool ok = context_.resourceSteps.Save(*this);
  ShowProgress();
  // The save runs the bar for its own progress.
  ProgressBar.SetMax(kBarMax);
  ProgressBar.SetPosition(170);

  // All or nothing: an item that cannot be placed takes back the ones placed
  // before it. Without the found pantry, the found Naczynia.dat is set aside
  // as a backup.
  if (ok) ok = Files().PlaceAll(!OptionOn(2));
  AppendProgress(ok ? kFinishedWord : kFailedWord);
  InstallFlag = InstallFlag && ok;
  ShowProgress();
}

void TMainForm::EndSequence() {
  InfoPanel.Hide();
  ActionButton.SetEnabled(!InstallFlag);
  destButton.SetVisible(!InstallFlag);
  msgLicence.SetCaption(InstallFlag ? kInstalledResult : kUnfinishedResult);
  PlaceResultLine(!InstallFlag);
  msgLicence.Show();
  exitButton.SetCaption(kExitCaption);
  exitButton.SetHint(kExitHint);
  exitButton.SetDefault(true);
  exitButton.SetFocus();
}

void TMainForm::ReturnToOptions() {
  SetProgressText("");
  ShowProgress();
  SelectionPanel.Show();
  ProgressBar.SetPosition(0);
  InfoPanel.Hide();
  ActionButton.SetEnabled(true);
  destButton.Show();
  separatorShape2.Hide();
  InstallFlag = false;
  attemptEnded_ = false;
}

void TMainForm::OverwriteButtonClick() {
  // The found pantry and cookbook are then not read: the installer's data
  // replace them on the next attempt.
  for (int node : {1, 2, 3})
    SetOptionState(node, kOptionOff);
  OverwriteButton.Hide();
  ReturnToOptions();
  ActionButton.SetFocus();
}
