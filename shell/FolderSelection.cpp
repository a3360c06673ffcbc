// The folder selection view: browsing drives and folders, making a new folder,
// and accepting or cancelling the choice. Accepting sets the pantry and
// cookbook options from the data the chosen folder holds.
#include "platform/PathText.h"
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"

using namespace main_texts;

void TMainForm::destButtonClick() {
  OverwriteButton.Hide();
  SelectionMode = !SelectionMode;
  pathPanel.SetVisible(SelectionMode);
  SelectionPanel.SetVisible(!SelectionMode);

  if (SelectionMode) {
    TimerTimer();
    if (!Services().env.DirectoryExists(platform::PathFromUtf8(DestFolder)) &&
        !CreateFolder(DestFolder)) {
      // Back to the start folder, offered in the box to be made again.
      DestFolder = platform::JoinFolder({DrivePart, MiddlePart, LastName}, style_);
      subdirName.SetText(DestFolder);
      newDirButton.SetEnabled(true);
    }
    SavedFolder = DestFolder;
    // Media may have come or gone since the list was last read.
    DriveComboBox.Refresh();
    // A folder that cannot be listed leaves the list as it was.
    (void)DirectoryListBox.OpenDirectory(DestFolder);
    DriveComboBox.SelectDrive(DestFolder);
    LastDriveIndex = DriveComboBox.ItemIndex();
    destButton.SetCaption(kAcceptFolderCaption);
    destButton.SetHint(kAcceptFolderHint);
    exitButton.SetCaption(kCancelCaption);
    exitButton.SetHint(kCancelFolderHint);
    DirectoryListBox.SetFocus();
    SetLight(YellowLight, true);
    ActionButton.SetEnabled(false);
    return;
  }

  // Accepting: a name typed but not yet made is made and opened first.
  newDirButtonClick();
  if (!DirectoryListBox.Directory().empty()) DestFolder = DirectoryListBox.Directory();
  destButton.SetCaption(kChangeFolderCaption);
  destButton.SetHint(kChangeFolderHint);
  exitButton.SetHint(kExitHint);
  SetOptionsFromFolder();
}

void TMainForm::CancelSelection() {
  // A name still typed is dropped: cancelling makes no folder, and the
  // options come from the folder that is restored.
  subdirName.Clear();
  DestFolder = SavedFolder;
  (void)DirectoryListBox.OpenDirectory(DestFolder);
  destButtonClick();
  DestFolder = SavedFolder;
  pathLabel.SetCaption(DestFolder);
}

void TMainForm::DirectoryListBoxChange() {
  // The path label always shows the folder the list shows.
  DestFolder = DirectoryListBox.Directory();
  pathLabel.SetCaption(DestFolder);
}

void TMainForm::DriveComboBoxChange() {
  if (revertingDrive_) return;
  if (DirectoryListBox.SetDrive(DriveComboBox.Drive()).ok()) {
    LastDriveIndex = DriveComboBox.ItemIndex();
    return;
  }
  // A drive that cannot be read (no medium): back to the last one that worked.
  revertingDrive_ = true;
  DriveComboBox.SetItemIndex(LastDriveIndex);
  revertingDrive_ = false;
  (void)DirectoryListBox.SetDrive(DriveComboBox.Drive());
}

void TMainForm::subdirNameKeyUp(int key) {
  const std::string& text = subdirName.Text();
  newDirButton.SetEnabled(text.find_first_not_of(' ') != std::string::npos);
  if (key == ui::keys::Enter && newDirButton.Enabled()) newDirButton.Click();
}

void TMainForm::newDirButtonClick() {
  const platform::NewFolderTarget target =
      platform::NewFolderFromTyped(subdirName.Text(), DirectoryListBox.Directory(), style_);
  // A folder that cannot be made is ignored; the box keeps the text.
  if (!Services().env.DirectoryExists(target.Folder) && !CreateFolder(target.Folder)) return;
  if (target.SelectsDrive) DriveComboBox.SelectDrive(target.Folder);
  (void)DirectoryListBox.OpenDirectory(target.Folder);
  subdirName.Clear();
}
