// The resource steps that merge a found installation with the new one: the
// found and the new data are read into the trees of a ResourceState, their
// versions compared, and three stages run in turn (the user's pantry items,
// the cookbook merge, the recipe verification), each automatic first and put
// to the user in the merge window where it cannot decide. A stage may go back
// to the one before it, or to the options view. The save writes the merged
// data under temporary names for the placing.
//
// The state and the merge window are the installer's; both must outlive this.
#pragma once

#include <memory>

#include "data/ResourceState.h"
#include "manage/ManageForm.h"
#include "shell/ResourceSteps.h"

// What a stage driver gives back.
enum StageResult { kStageAborted = 0, kStageDone = 1, kStageBack = 2 };

class MergeSteps final : public ResourceSteps {
 public:
  MergeSteps(ResourceState& state, TManageForm& manage) : state_(state), manage_(manage) {}

  ResourceOutcome ReadAndMigrate(TMainForm& form) override;
  bool Save(TMainForm& form) override;

  // The stage drivers. firstPass runs the automatic pass before the window;
  // a repeat pass opens the window on the trees as the user left them.
  int RunPantryStage(bool firstPass);
  int RunCookbookStage(bool firstPass);
  int RunVerificationStage();

 private:
  // Reads the found and the new data; false when the attempt stops at a
  // question (the progress text then holds it and OverwriteButton shows).
  bool ReadStep(TMainForm& form);
  // Shows the merge window for the stage already prepared. Going back puts
  // the trees the window may change back as they were when it opened, since
  // the way back promises that the stage's changes are ignored.
  int ShowStage();

  ResourceState& state_;
  TManageForm& manage_;
};
