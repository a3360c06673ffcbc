// The resource steps of an installation, between the unpacking and the
// placing: reading the found data, migrating the pantry and the cookbook,
// verifying the recipes, and saving the merged data under temporary names.
// The main window calls them through this interface; it does not own them.
#pragma once

class TMainForm;

enum class ResourceOutcome {
  kDone,           // the save may follow
  kFailed,         // the attempt ends unfinished (a question may be showing)
  kAborted,        // the user aborted the installation
  kBackToOptions,  // the window went back to the options view; the click ends
};

class ResourceSteps {
 public:
  virtual ~ResourceSteps() = default;

  // Runs while the installation has not failed. Appends its progress lines to
  // form's progress text and shows them; kBackToOptions only after it has
  // called form.ReturnToOptions().
  virtual ResourceOutcome ReadAndMigrate(TMainForm& form) = 0;

  // Writes the changed data files under their temporary names, after the
  // main window has appended the save phrase. True when every file it had to
  // write was written.
  virtual bool Save(TMainForm& form) = 0;
};
