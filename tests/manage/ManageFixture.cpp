/*
 * Builds a fresh test bed for the merge window. Help documents are kept as strings and turned into
 * resource entries. The window is made on first use, with a message callback that logs each
 * question and answers it from a first-in, first-out queue. ShowModal hands the test's steps to
 * the headless driver before the window runs modally. The other helpers read a list's captions,
 * columns and headers, and click or type on rows as a user does; a missing row fails the test.
 */
#include "manage/ManageFixture.h"

#include <ostream>

namespace manage_test {

void PrintTo(const Question& q, std::ostream* os) {
  *os << (q.warning ? "warning" : "error") << (q.withCancel ? " with cancel" : "") << ": \""
      << q.text << "\"";
}

ManageTest::ManageTest() {
  // Driver failures become non-fatal test failures, so the test keeps running and reports them.
  driver.OnFailure = [](const std::string& message) { ADD_FAILURE() << message; };
  for (const char* name : {"HelpSLO", "HelpBook", "HelpSLOBook"})
    helpDocuments_[name] = DefaultHelp(name);
  // This must come after the map is filled, because each resource entry points into the map's
  // strings.
  RebuildResources();
  state.LastFileVersion.Format = 3;
  state.NewPantry = MakePantryTree();
  state.OldPantry = MakePantryTree();
  state.NewBook = MakeTree();
  state.OldBook = MakeTree();
  state.MissingTree = MakeTree();
}

ManageTest::~ManageTest() {
  // The window's rows point into the trees: it goes first.
  form_.reset();
}

void ManageTest::TearDown() {
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " answer(s) left for questions never asked";
}

std::string ManageTest::DefaultHelp(const std::string& name) {
  return "{\\rtf1\\ansi\\deff0 {\\fonttbl {\\f0 Arial;}}\\f0 Pomoc " + name + "\\par}";
}

void ManageTest::SetHelpDocument(const std::string& name, const std::string& rtf) {
  helpDocuments_[name] = rtf;
  RebuildResources();
}

void ManageTest::RemoveHelpDocument(const std::string& name) {
  helpDocuments_.erase(name);
  RebuildResources();
}

void ManageTest::RebuildResources() {
  entries_.clear();
  // Each entry borrows the name and the bytes of a string held in helpDocuments_. So any change to
  // the map needs this loop run again, which is why SetHelpDocument and RemoveHelpDocument both
  // call it.
  for (const auto& [name, rtf] : helpDocuments_) {
    entries_.push_back(
        {name.c_str(), reinterpret_cast<const unsigned char*>(rtf.data()), rtf.size()});
  }
  resources_ = platform::Resources(entries_);
}

TManageForm& ManageTest::Form() {
  // The context is built only on this first call.
  if (form_ == nullptr) {
    ManageContext context{state, resources_,
                          [this](bool warning, const std::string& text, bool withCancel) {
                            questions.push_back({warning, text, withCancel});
                            // When no answer is queued, the test fails and the window gets 2, the
                            // cancel/no answer.
                            if (answers_.empty()) {
                              ADD_FAILURE() << "unexpected question: " << text;
                              return 2;
                            }
                            // Answers are used first in, first out: after Answer(2) and then
                            // Answer(1), the first question gets no and the second gets yes.
                            int answer = answers_.front();
                            answers_.pop_front();
                            return answer;
                          },
                          kDateFormat};
    form_ = std::make_unique<TManageForm>(app, std::move(context));
  }
  return *form_;
}

int ManageTest::ShowModal(std::vector<Step> steps) {
  for (Step& step : steps) {
    // Each step is queued on the driver under the window's name, in the order given. The driver
    // passes a ui::Form, which is cast back to the window.
    driver.OnModal("ManageForm", [step = std::move(step)](ui::Form& form) {
      step(static_cast<TManageForm&>(form));
    });
  }
  int result = Form().ShowModal();
  // A step still queued when the modal loop returns means the window ended before the test reached
  // that step.
  EXPECT_EQ(driver.PendingSteps("ManageForm"), 0u) << "the window closed before the user was done";
  return result;
}

std::vector<std::string> ManageTest::Captions(const ui::ListView& list) {
  return Column(list, 0);
}

std::vector<std::string> ManageTest::SelectedCaptions(const ui::ListView& list) {
  std::vector<std::string> captions;
  for (const ui::ListItem* row : list.SelectedRows())
    captions.push_back(row->Caption());
  return captions;
}

std::vector<std::string> ManageTest::Column(const ui::ListView& list, size_t column) {
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) {
    const ui::ListItem& row = list.Row(i);
    // Column 0 is the caption and column k reads sub-item k - 1, so column 1 gives SubItem(0).
    texts.push_back(column == 0 ? row.Caption() : row.SubItem(column - 1));
  }
  return texts;
}

std::vector<std::string> ManageTest::Headers(const ui::ListView& list) {
  std::vector<std::string> headers;
  for (const ui::ListColumn& c : list.Columns())
    headers.push_back(c.caption);
  return headers;
}

ui::ListItem* ManageTest::Row(const ui::ListView& list, const std::string& caption) {
  ui::ListItem* row = list.FindCaption(caption);
  if (row == nullptr) ADD_FAILURE() << list.Name() << " has no row \"" << caption << "\"";
  return row;
}

bool ManageTest::Click(ui::ListView& list, const std::string& caption) {
  ui::ListItem* row = Row(list, caption);
  // The click is tried only when the row exists; a missing row has already failed the test inside
  // Row.
  return row != nullptr && list.UserClick(row);
}

void ManageTest::TypeAndEnter(ui::ListView& list, const std::string& text) {
  // The assertion returns from this method at once when no editor is open, so nothing gets typed.
  ASSERT_TRUE(list.IsEditing()) << list.Name() << " has no editor open";
  list.SetEditorText(text);
  // Enter is sent to the window's KeyDown, not to the list.
  Form().KeyDown(ui::keys::Enter);
}

}  // namespace manage_test
