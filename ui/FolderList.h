// The folder list of one drive, as the desktop toolkit's directory box shows
// it: the chain of open folders from the drive's root down to the current
// folder, then the subfolders of the current folder in Polish alphabetical
// order. OnChange runs whenever the current folder changes, by a user's
// double click or by code. A folder that cannot be listed leaves everything
// as it was and gives an error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Status.h"
#include "ui/Control.h"
#include "ui/FolderSource.h"

namespace ui {

struct FolderEntry {
  std::string name;   // shown text
  std::string path;   // full path
  int level = 0;      // indentation, 0 for the drive's root
  bool open = false;  // part of the chain down to the current folder
  bool operator==(const FolderEntry&) const = default;
};

class FolderList : public Control {
 public:
  FolderList(Control* parent, std::string name) : Control(parent, std::move(name)) {}

  ControlKind Kind() const override { return ControlKind::FolderList; }

  // The source must outlive the list.
  void SetSource(FolderSource& source) { source_ = &source; }

  const std::string& Directory() const { return directory_; }
  // Opens a folder: lists it and makes it current.
  platform::Status OpenDirectory(const std::string& folder);
  // Lists the current folder again (after a folder was made in it).
  platform::Status Refresh();
  // The root of the current folder's drive.
  std::string Drive() const;
  // Switches to a drive: nothing when the current folder is on it already;
  // otherwise opens the folder last current on that drive, or its root.
  platform::Status SetDrive(const std::string& root);

  const std::vector<FolderEntry>& Entries() const { return entries_; }
  // The entry of the current folder.
  int ItemIndex() const;

  // A user's double click on an entry; whether it opened.
  bool UserOpen(int entryIndex);

  // The entry the user has moved to with the arrow keys, which Enter opens
  // as a double click does; the current folder's entry until the user moves.
  // A front-end reports the move; listing again puts it back.
  int Highlighted() const;
  void SetHighlighted(int entryIndex) { highlighted_ = entryIndex; }

  NotifyEvent OnChange;

 protected:
  friend class Form;
  // Keys of the focused list: Enter opens the highlighted entry. Whether
  // the list took the key.
  bool KeyDownEvent(int key, Shift shift);

  bool Focusable() const override { return true; }

 private:
  platform::Result<std::vector<FolderEntry>> List(const std::string& folder);

  FolderSource* source_ = nullptr;
  std::string directory_;
  std::vector<FolderEntry> entries_;
  std::map<std::string, std::string> lastOnDrive_;
  int highlighted_ = -1;  // -1: the current folder's entry
};

}  // namespace ui
