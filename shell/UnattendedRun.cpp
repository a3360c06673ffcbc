#include "shell/UnattendedRun.h"

#include "data/ItemData.h"
#include "shell/MainFormTexts.h"

namespace {

// The items of a tree that count as pending in a stage.
int CountNodes(const std::unique_ptr<TTreeAO>& tree, const std::function<bool(PNode)>& counts) {
  int n = 0;
  if (!tree) return n;
  for (PNode node = tree->GetRoot(); node != nullptr; node = tree->GetNext(node)) {
    if (node != tree->GetRoot() && counts(node)) ++n;
  }
  return n;
}

bool IsLeafNode(PNode node) {
  return (node->Item->Kind & ikLeafMask) != 0;
}

// A recipe: a group directly under a cookbook folder or the root.
bool IsRecipe(PNode node) {
  if ((node->Item->Kind & ikGroup) == 0 || node->Parent == nullptr) return false;
  return node->Parent->Parent == nullptr || (node->Parent->Item->Kind & ikFolder) != 0;
}

// Progress text as lines for a terminal: "\r\n" and a bare "\r" end a line.
std::string AsLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

UnattendedRun::UnattendedRun(ui::Application& app, InstallerWindows& windows, Options options)
    : app_(app),
      windows_(windows),
      options_(std::move(options)),
      started_(std::chrono::steady_clock::now()) {
  if (options_.progress != nullptr) {
    subscription_ = windows_.MainForm.msgLabel.Subscribe([this](ui::Control&, const ui::Change& c) {
      if (c.property == ui::Property::Caption) PrintProgress(false);
    });
  }
}

UnattendedRun::~UnattendedRun() {
  if (subscription_ != 0) windows_.MainForm.msgLabel.Unsubscribe(subscription_);
}

void UnattendedRun::PrintProgress(bool whole) {
  // Whole lines only, each once; a text that starts again (going back to an
  // earlier stage) is written again from the first line that differs.
  std::vector<std::string> lines;
  const std::string text = AsLines(windows_.MainForm.msgLabel.Caption());
  size_t begin = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  if (whole && begin < text.size()) lines.push_back(text.substr(begin));
  size_t same = 0;
  while (same < lines.size() && same < printed_.size() && lines[same] == printed_[same])
    ++same;
  for (size_t i = same; i < lines.size(); ++i)
    std::fprintf(options_.progress, "%s\n", lines[i].c_str());
  std::fflush(options_.progress);
  printed_ = std::move(lines);
}

void UnattendedRun::Answer(ui::Form& form) {
  TManageForm& manage = windows_.ManageForm;
  const ResourceState& state = windows_.State;
  if (&form == &manage) {
    std::string stage;
    if (manage.SpizarniaPanel.Visible()) {
      stage = "merge stage 1 (the user's own pantry items): " +
              std::to_string(CountNodes(state.OldPantry, IsLeafNode));
    } else if (manage.BookPanel.Visible()) {
      stage = "merge stage 2 (recipes whose names clash): " +
              std::to_string(CountNodes(state.NewBook, IsRecipe));
    } else {
      stage = "merge stage 3 (ingredients the recipes use but the new pantry lacks): " +
              std::to_string(CountNodes(state.MissingTree, IsLeafNode));
    }
    if (needsPerson_.empty()) needsPerson_ = stage + " pending";
  } else if (needsPerson_.empty()) {
    needsPerson_ = "a question in " + form.Name();
  }
  // The safe answer: cancel, which replaces nothing of the user's.
  form.SetModalResult(ui::kModalCancel);
}

void UnattendedRun::Idle() {
  if (app_.Terminated()) return;
  if (ui::Form* top = app_.TopModalForm()) {
    if (options_.answerQuestions) Answer(*top);
    return;
  }
  TMainForm& main = windows_.MainForm;
  if (main.AttemptEnded()) {
    if (options_.scriptUsedUp && !options_.scriptUsedUp()) return;
    if (main.OverwriteButton.Visible() && needsPerson_.empty()) {
      const std::string question = main.ProgressText();
      needsPerson_ = question == main_texts::kIncompatibleQuestion
                         ? "found data of a format this installer cannot merge"
                         : "found data cannot be read";
    }
    if (options_.progress != nullptr && !resultPrinted_) {
      resultPrinted_ = true;
      PrintProgress(true);
      std::fprintf(options_.progress, "%s\n", main.msgLicence.Caption().c_str());
      std::fflush(options_.progress);
    }
    // As the exit button does: the unpacked temporary files go.
    main.exitButtonClick();
    return;
  }
  // An automatic start that a running copy keeps waiting.
  if (main.AutoStart && options_.answerQuestions &&
      std::chrono::steady_clock::now() - started_ > options_.startWait) {
    needsPerson_ = "Zuvo is running on " + main.DestFolder + " and did not end";
    main.exitButtonClick();
  }
}
