// The placement of an installation as one act: a journal in the destination
// folder records what each item's placement will do before anything moves,
// so that a failure, or a process that dies halfway, never leaves a mix of
// new and found files behind.
//
// The journal is text, one line per item:
//   Zuvo Setup placement 1
//   item 3 found 1 new 1 Skladniki.dat Skladniki.bak
//   end
// The names are there for a person reading it; the item number decides.
// It is written under a temporary name, synced, and renamed into place, so
// that it is either whole or absent.
//
// Every state an item passes through can be told from the files alone, given
// the journal's two flags:
//   found, new:  final=found tmp=new | bak=found tmp=new | final=new bak=found
//   found only:  final=found         | bak=found
//   new only:    tmp=new             | final=new
// A new file has been placed exactly when its temporary file is gone; a found
// file has been set aside exactly when its final name is free. An earlier
// backup is kept under base + ".old.bak" until the placement is whole, so
// that an undo leaves the backups as they were too.
#include <cstdlib>
#include <sstream>

#include "shell/PayloadFiles.h"

namespace {

constexpr const char* kMagic = "Zuvo Setup placement 1";
// A journal is a few hundred bytes; anything much larger is not one.
constexpr size_t kMaxJournalSize = 64 * 1024;

std::string Encode(const std::vector<PlacementStep>& plan) {
  std::string text = std::string(kMagic) + "\n";
  for (const PlacementStep& s : plan) {
    const PayloadItem& p = PayloadItems[s.item];
    text += "item " + std::to_string(s.item) + " found " + (s.found ? "1" : "0") + " new " +
            (s.hasNew ? "1" : "0") + " " + p.BaseName + p.FinalEnding + " " + p.BaseName + ".bak\n";
  }
  return text + "end\n";
}

bool Decode(const std::string& text, std::vector<PlacementStep>& plan) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return false;
  while (std::getline(in, line)) {
    if (line == "end") return !std::getline(in, line);
    std::istringstream words(line);
    std::string itemWord, foundWord, newWord;
    PlacementStep s;
    int found = -1, hasNew = -1;
    if (!(words >> itemWord >> s.item >> foundWord >> found >> newWord >> hasNew)) return false;
    if (itemWord != "item" || foundWord != "found" || newWord != "new") return false;
    if (s.item < 1 || s.item > 12 || PayloadItems[s.item].BaseName[0] == '\0') return false;
    if ((found != 0 && found != 1) || (hasNew != 0 && hasNew != 1)) return false;
    s.found = found == 1;
    s.hasNew = hasNew == 1;
    plan.push_back(s);
  }
  return false;  // no end line: not a journal this program wrote
}

}  // namespace

void PayloadFiles::AfterPlacementStep() {
  static const int stopAfter = [] {
    const char* value = std::getenv(kStopAfterPlacementStepVariable);
    return value != nullptr ? std::atoi(value) : 0;
  }();
  if (stopAfter > 0 && ++placementSteps_ == stopAfter) std::_Exit(kStoppedDeadExit);
}

bool PayloadFiles::WriteJournal(const std::vector<PlacementStep>& plan) {
  const platform::Path journal = JournalPath();
  const platform::Path scratch = destFolder_ / (std::string(kPlacementJournal) + ".tmp");
  // A journal still here belongs to a placement nobody settled: never write
  // over it (the start settles it first).
  if (env_.FileExists(journal) || env_.DirectoryExists(journal)) return false;
  if (env_.FileExists(scratch)) (void)env_.Delete(scratch);
  auto file = env_.Create(scratch);
  if (!file.ok()) return false;
  const std::string text = Encode(plan);
  platform::Status written = file.value()->Write(text.data(), text.size());
  platform::Status closed = file.value()->Close();
  if (!written.ok() || !closed.ok() || !env_.Rename(scratch, journal).ok()) {
    (void)env_.Delete(scratch);
    return false;
  }
  // Without its folder entry on disk the journal could vanish in a crash
  // while the renames that follow stay.
  if (!env_.SyncFolder(destFolder_).ok()) {
    (void)env_.Delete(journal);
    return false;
  }
  AfterPlacementStep();
  return true;
}

bool PayloadFiles::ReadJournal(std::vector<PlacementStep>& plan) {
  auto file = env_.OpenRead(JournalPath());
  if (!file.ok()) return false;
  std::string text;
  char buffer[4096];
  for (;;) {
    const int64_t n = file.value()->Read(buffer, sizeof buffer);
    if (n < 0) return false;
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxJournalSize) return false;
  }
  (void)file.value()->Close();
  return Decode(text, plan);
}

bool PayloadFiles::RemoveJournal() {
  if (!env_.Delete(JournalPath()).ok()) return false;
  // A journal that comes back after a crash only finds its placement done.
  (void)env_.SyncFolder(destFolder_);
  return true;
}

bool PayloadFiles::PlaceItem(const PlacementStep& s) {
  const platform::Path bak = ItemPath(s.item, ".bak");
  const platform::Path old = ItemPath(s.item, ".old.bak");
  if (env_.FileExists(bak)) {
    // An old name still there is left over from a finished placement.
    if (env_.FileExists(old)) (void)env_.Delete(old);
    // When the backup cannot move, PlaceFile deals with it as before.
    if (env_.Rename(bak, old).ok()) AfterPlacementStep();
  }
  return PlaceFile(s.item) || s.item == kNaczyniaItem;
}

void PayloadFiles::DropOldBackups(const std::vector<PlacementStep>& plan) {
  for (const PlacementStep& s : plan) {
    const platform::Path old = ItemPath(s.item, ".old.bak");
    if (env_.FileExists(old) && env_.Delete(old).ok()) AfterPlacementStep();
  }
}

bool PayloadFiles::FinishStep(const PlacementStep& s) {
  const platform::Path final = ItemPath(s.item, PayloadItems[s.item].FinalEnding);
  const platform::Path tmp = ItemPath(s.item, ".tmp");
  if (s.hasNew) {
    if (!env_.FileExists(tmp)) return true;  // placed already
    // The found file is already its backup: only the new one is to move.
    if (s.found && !env_.FileExists(final)) return env_.Rename(tmp, final).ok();
    return PlaceItem(s);
  }
  return !env_.FileExists(final) || PlaceItem(s);
}

bool PayloadFiles::UndoStep(const PlacementStep& s) {
  const platform::Path final = ItemPath(s.item, PayloadItems[s.item].FinalEnding);
  const platform::Path tmp = ItemPath(s.item, ".tmp");
  const platform::Path bak = ItemPath(s.item, ".bak");
  // The new file goes back to its temporary name, which the next unpacking
  // or the exit removes.
  if (s.hasNew && !env_.FileExists(tmp) && env_.FileExists(final) && !env_.Rename(final, tmp).ok())
    return false;
  if (s.found && !env_.FileExists(final) && env_.FileExists(bak) && !env_.Rename(bak, final).ok())
    return false;
  const platform::Path old = ItemPath(s.item, ".old.bak");
  if (!env_.FileExists(bak) && env_.FileExists(old) && !env_.Rename(old, bak).ok()) return false;
  return true;
}

bool PayloadFiles::UndoSteps(const std::vector<PlacementStep>& plan, size_t count) {
  bool ok = true;
  // Every step is tried, so that as much as possible is back in place even
  // when one cannot be undone; the journal then stays for the next start.
  for (size_t i = count; i-- > 0;)
    ok = UndoStep(plan[i]) && ok;
  return ok;
}

bool PayloadFiles::PlaceAll(bool setAsideNaczynia) {
  placementSteps_ = 0;
  std::vector<PlacementStep> plan;
  for (int i = 1; i <= 12; ++i) {
    if (PayloadItems[i].BaseName[0] == '\0' || (i == kNaczyniaItem && !setAsideNaczynia)) continue;
    PlacementStep s{i, env_.FileExists(ItemPath(i, PayloadItems[i].FinalEnding)),
                    env_.FileExists(ItemPath(i, ".tmp"))};
    // A found diary without a new one stays untouched (see PlaceFile).
    if (i == kDziennikItem && !s.hasNew) continue;
    if (s.found || s.hasNew) plan.push_back(s);
  }
  if (!WriteJournal(plan)) return false;

  size_t done = 0;
  bool ok = true;
  while (ok && done < plan.size()) {
    // Setting the found Naczynia.dat aside is not worth failing for: when
    // it cannot move, it is still the family's file in its place.
    ok = PlaceItem(plan[done++]);
  }
  if (!ok) {
    if (UndoSteps(plan, done)) (void)RemoveJournal();
    return false;
  }
  DropOldBackups(plan);
  // A journal that cannot be removed only finds its placement done later.
  (void)RemoveJournal();
  return true;
}

bool PayloadFiles::RecoverPlacement() {
  if (!env_.FileExists(JournalPath())) {
    // A journal that died before it was whole: nothing had moved yet.
    const platform::Path scratch = destFolder_ / (std::string(kPlacementJournal) + ".tmp");
    if (env_.FileExists(scratch)) (void)env_.Delete(scratch);
    // A folder under the journal's name cannot be settled, nor written over.
    return !env_.DirectoryExists(JournalPath());
  }
  std::vector<PlacementStep> plan;
  if (!ReadJournal(plan)) return false;
  bool ok = true;
  for (const PlacementStep& s : plan) {
    ok = FinishStep(s);
    if (!ok) break;
  }
  if (ok) DropOldBackups(plan);
  if (!ok && !UndoSteps(plan, plan.size())) return false;
  return RemoveJournal();
}
