#include "shell/PayloadFiles.h"

// The program item is a Windows program there, and a native one elsewhere.
#ifdef _WIN32
constexpr const char* kProgramEnding = ".exe";
#else
constexpr const char* kProgramEnding = "";
#endif

// clang-format off
const std::array<PayloadItem, 13> PayloadItems = {{
    {"", nullptr, ""},
    {"Zuvo", "ZUVO", kProgramEnding},
    {"Zuvo_Pomocnik", "ZUVO_POMOCNIK", ".chm"},
    {"Skladniki", "SKLADNIKI", ".dat"},
    {"Etykiety", "ETYKIETY", ".dat"},
    {"Zapasy", "ZAPASY", ".dat"},
    {"Przepisy", "PRZEPISY", ".dat"},
    {"Kuchnia", nullptr, ".dat"},
    {"Jadalnia", nullptr, ".dat"},
    {"Dziennik1", "DZIENNIK1", ".dat"},
    {"LCDDigits", "LCDDIGITS", ".TTF"},
    {"", nullptr, ".bmp"},
    {"Naczynia", "NACZYNIA", ".dat"},
}};
// clang-format on

namespace {

bool Named(int item) {
  return item >= 1 && item <= 12 && PayloadItems[item].BaseName[0] != '\0';
}

}  // namespace

PayloadFiles::PayloadFiles(platform::Env& env, const platform::Resources& resources,
                           platform::Path destFolder)
    : env_(env), resources_(resources), destFolder_(std::move(destFolder)) {}

platform::Path PayloadFiles::ItemPath(int item, const std::string& ending) const {
  return destFolder_ / (std::string(PayloadItems[item].BaseName) + ending);
}

void PayloadFiles::DeleteTempFiles() {
  for (int i = 1; i <= 12; ++i) {
    if (!Named(i)) continue;
    platform::Path p = ItemPath(i, ".tmp");
    if (env_.FileExists(p)) (void)env_.Delete(p);
  }
}

bool PayloadFiles::IsItemWanted(int item) {
  switch (item) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
      return true;
    case 11:
      return Named(11);
    case kDziennikItem:
    case kNaczyniaItem:
      return !env_.FileExists(ItemPath(item, ".dat"));
    default:
      return false;
  }
}

bool PayloadFiles::ExtractResource(const platform::Path& folder, const std::string& baseName,
                                   const std::string& ending) {
  if (baseName.empty()) return true;
  auto found = resources_.Find(baseName);
  if (!found.ok()) return false;
  platform::Path target = folder / (baseName + ending);
  // Unpack under a scratch name first: a disk that fills up, or a corrupt
  // stream, must not leave a half file under the name the placement uses.
  platform::Path scratch = folder / (baseName + ending + ".part");
  if (env_.FileExists(scratch)) (void)env_.Delete(scratch);
  auto file = env_.Create(scratch);
  if (!file.ok()) return false;
  platform::Status st = platform::InflateStream(
      found.value(), 1023,
      [&](const unsigned char* d, size_t n) { return file.value()->Write(d, n); });
  platform::Status closed = file.value()->Close();
  if (!st.ok() || !closed.ok()) {
    (void)env_.Delete(scratch);
    return false;
  }
  if (env_.FileExists(target) && !env_.Delete(target).ok()) {
    (void)env_.Delete(scratch);
    return false;
  }
  if (!env_.Rename(scratch, target).ok()) {
    (void)env_.Delete(scratch);
    return false;
  }
  return true;
}

bool PayloadFiles::ExtractIfMissing(int item) {
  if (!Named(item)) return true;
  if (env_.FileExists(ItemPath(item, ".dat"))) return true;
  return ExtractResource(destFolder_, PayloadItems[item].BaseName, ".dat");
}

bool PayloadFiles::CopyFoundFile(const platform::Path& folder, const std::string& baseName,
                                 const std::string& sourceEnding, const std::string& copyEnding) {
  if (baseName.empty()) return true;
  platform::Path from = folder / (baseName + sourceEnding);
  platform::Path to = folder / (baseName + copyEnding);
  // A missing source or an existing copy is no error: the copy simply does not
  // happen, and the placement later finds nothing new to put in place.
  if (!env_.FileExists(from) || env_.FileExists(to)) return true;
  return env_.CopyNoOverwrite(from, to).ok();
}

bool PayloadFiles::PlaceFile(int item) {
  if (item < 1 || item > 12) return false;
  if (!Named(item)) return true;
  const std::string base = PayloadItems[item].BaseName;
  const platform::Path bak = ItemPath(item, ".bak");
  const platform::Path tmp = ItemPath(item, ".tmp");
  // The family's own diary stays where it is when no new one was unpacked.
  if (item == kDziennikItem && !env_.FileExists(tmp)) return true;
  // The program is made executable before anything moves, so that putting
  // it in place is one rename.
  if (item == kProgramItem && env_.FileExists(tmp) && !env_.MakeExecutable(tmp).ok()) return false;

  if (env_.FileExists(bak)) {
    if (env_.Delete(bak).ok()) {
      AfterPlacementStep();
    } else {
      // An undeletable backup (a file in use) is moved aside under a numbered name.
      for (int n = 0; n <= 10; ++n) {
        platform::Path numberedBak = destFolder_ / (base + std::to_string(n) + ".bak");
        if (env_.FileExists(numberedBak)) (void)env_.Delete(numberedBak);
        if (env_.Rename(bak, destFolder_ / (base + std::to_string(n) + ".tmp")).ok()) {
          AfterPlacementStep();
          break;
        }
      }
    }
  }

  const platform::Path final = ItemPath(item, PayloadItems[item].FinalEnding);
  if (env_.FileExists(final)) {
    if (!env_.Rename(final, bak).ok()) {
      // A font held open by the system stays where it is.
      return item == kFontItem;
    }
    AfterPlacementStep();
  }

  const bool placed = env_.Rename(tmp, final).ok();
  if (placed) AfterPlacementStep();
  // For the family's own files a missing temporary file means there is
  // nothing to put in place; one that is there and cannot move fails.
  if (!placed && (item == 7 || item == 8)) return !env_.FileExists(tmp);
  return placed;
}

bool PayloadFiles::GrantUsersModify(const platform::Path&) {
  return true;
}

bool PayloadFiles::DeleteProgramBackups() {
  bool ok = true;
  // Dziennik1.bak is not among them: it can only hold the family's entries.
  for (int i : {1, 2, 10, 11}) {
    if (!Named(i)) continue;
    platform::Path p = ItemPath(i, ".bak");
    if (env_.FileExists(p) && !env_.Delete(p).ok()) ok = false;
  }
  return ok;
}
