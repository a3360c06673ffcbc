// The payload table and the file operations of an installation: unpacking the
// embedded items under temporary names, carrying the user's own files through,
// putting every item in place with the replaced file kept as a backup, and
// cleaning up. All file work goes through platform::Env; the rename it offers
// never replaces a file, which the placement relies on.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Env.h"
#include "platform/Resources.h"

struct PayloadItem {
  const char* BaseName;  // empty: an unused slot that every operation skips
  const char* Resource;  // nullptr: not carried in the payload
  const char* FinalEnding;
};

// Items numbered 1 to 12 (index 0 unused).
extern const std::array<PayloadItem, 13> PayloadItems;

inline constexpr int kProgramItem = 1;
inline constexpr int kDziennikItem = 9;
inline constexpr int kFontItem = 10;
inline constexpr int kNaczyniaItem = 12;

// The placement's journal in the destination folder: while it is there, a
// placement has begun and not ended, and the next start settles it first.
inline constexpr const char* kPlacementJournal = "ZuvoSetup.journal";
// Test hook: with this variable set to k in the environment, the process
// stops dead (as at a power cut) right after the kth file operation of a
// placement, the writing of its journal being the first.
inline constexpr const char* kStopAfterPlacementStepVariable =
    "ZUVO_SETUP_TEST_STOP_AFTER_PLACEMENT_STEP";
inline constexpr int kStoppedDeadExit = 86;

// What the placement does to one item, as its journal records it.
struct PlacementStep {
  int item = 0;
  bool found = false;   // the folder held the item's file under its final name
  bool hasNew = false;  // a temporary file was there to take that name
};

class PayloadFiles {
 public:
  // env and resources must outlive this object; destFolder has no trailing separator.
  PayloadFiles(platform::Env& env, const platform::Resources& resources, platform::Path destFolder);

  const platform::Path& DestFolder() const { return destFolder_; }

  // Deletes base name + ".tmp" of every named item; failures are ignored.
  void DeleteTempFiles();
  // Naczynia.dat and Dziennik1.dat are wanted only where the folder has none.
  bool IsItemWanted(int item);
  // Inflates the resource of baseName into folder/baseName+ending in chunks of
  // at most 1023 bytes. Never leaves a partly written file under that name.
  bool ExtractResource(const platform::Path& folder, const std::string& baseName,
                       const std::string& ending);
  bool ExtractIfMissing(int item);
  // Copies folder/base+sourceEnding to folder/base+copyEnding, failing when the
  // copy exists; a failed copy leaves nothing behind.
  bool CopyFoundFile(const platform::Path& folder, const std::string& baseName,
                     const std::string& sourceEnding, const std::string& copyEnding);
  // A found Dziennik1.dat holds the family's entries: it is unpacked only into
  // a folder without one, and without its temporary file nothing is placed.
  bool PlaceFile(int item);
  // Puts items 1 to 11 in place, and sets the found Naczynia.dat aside when
  // setAsideNaczynia, all or nothing: the journal is written and synced
  // first; when an item cannot be placed every item already placed is taken
  // back (the found file returns from its backup, the new one becomes a
  // temporary file again) and the result is false.
  bool PlaceAll(bool setAsideNaczynia);
  // Settles a placement that a dead process left behind, before anything
  // else uses the folder: it is finished, or undone when it cannot be.
  // True when the folder holds no journal afterwards.
  bool RecoverPlacement();
  // Nothing to grant on POSIX: the folder is usable as it is.
  bool GrantUsersModify(const platform::Path& folder);
  bool DeleteProgramBackups();

 private:
  platform::Path ItemPath(int item, const std::string& ending) const;
  platform::Path JournalPath() const { return destFolder_ / kPlacementJournal; }
  bool WriteJournal(const std::vector<PlacementStep>& plan);
  bool ReadJournal(std::vector<PlacementStep>& plan);
  bool RemoveJournal();
  // Sets the item's earlier backup aside under its old name, so that an undo
  // can bring it back, then places the item.
  bool PlaceItem(const PlacementStep& step);
  // Deletes the earlier backups set aside, once the placement is whole.
  void DropOldBackups(const std::vector<PlacementStep>& plan);
  bool FinishStep(const PlacementStep& step);
  bool UndoStep(const PlacementStep& step);
  // Undoes the first count steps of plan, the last first.
  bool UndoSteps(const std::vector<PlacementStep>& plan, size_t count);
  void AfterPlacementStep();

  int placementSteps_ = 0;

  platform::Env& env_;
  const platform::Resources& resources_;
  platform::Path destFolder_;
};
