#include "app/ViewerData.h"

#include "app/ViewerTexts.h"
#include "data/ResourceReader.h"
#include "platform/PathText.h"

namespace viewer {

namespace {

PNode SectionNode(const TTreeAO& pantry, int section) {
  switch (section) {
    case 4:
      return pantry.GetSkladniki();
    case 8:
      return pantry.GetZapasy();
    case 16:
      return pantry.GetEtykiety();
    default:
      return nullptr;
  }
}

// The notice for a file the reader did not read whole. Opening failed when
// the reader names no place in the file; a file too short for its header is
// refused as well, and is told apart by its size.
FileProblem ProblemOf(const std::string& file, const ReadOutcome& outcome, int64_t size) {
  FileProblem p{file, outcome.status, {}, outcome.message};
  if (outcome.status == ReadStatus::Refused)
    p.message = size == 0 ? texts::FileEmpty(file) : texts::FileRefused(file);
  else if (outcome.offset < 0)
    p.message = texts::FileNotOpened(file);
  else
    p.message = texts::FileDamaged(file, outcome.offset);
  return p;
}

}  // namespace

ViewerData LoadViewerData(platform::Env& env, const platform::Path& folder) {
  ViewerData data;
  data.folder = folder;
  data.pantry = MakePantryTree();
  data.cookbook = MakeTree();
  if (!env.DirectoryExists(folder)) {
    data.problems.push_back({"", ReadStatus::Missing,
                             texts::FolderMissing(platform::Utf8FromPath(folder)), std::string()});
    return data;
  }

  // The reader wants the process-wide state it records the file version in;
  // the viewer has its own, used for nothing else.
  ResourceState state(env);
  for (const ViewedFile& f : kViewedFiles) {
    const platform::Path path = folder / f.name;
    if (!env.FileExists(path)) {
      data.problems.push_back({f.name, ReadStatus::Missing, texts::FileMissing(f.name), {}});
      continue;
    }
    TTreeAO& tree = f.section ? *data.pantry : *data.cookbook;
    PNode start = f.section ? SectionNode(tree, f.section) : tree.GetRoot();
    const ReadOutcome outcome = ReadResourceFileOutcome(state, path, tree, start, nullptr);
    if (outcome.status != ReadStatus::Whole)
      data.problems.push_back(ProblemOf(f.name, outcome, env.FileSize(path)));
  }
  return data;
}

}  // namespace viewer
