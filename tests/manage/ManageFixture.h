// A merge window over fresh state for each test: the trees of an in-memory
// ResourceState (written with TreeText), three small RTF help documents
// among the resources, a headless driver and application, and a message
// dialog stand-in that answers from a queue and records every question. A
// question nobody queued an answer for fails the test, and so does an answer
// left unused. Tests act on the window as a user does.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/ResourceState.h"
#include "manage/ManageForm.h"
#include "platform/Resources.h"
#include "support/MemEnv.h"
#include "support/TreeText.h"
#include "ui/Application.h"
#include "ui/HeadlessDriver.h"

namespace manage_test {

// One question put to the user through the message dialog.
struct Question {
  bool warning = false;  // warning kind ("Uwaga"); false: error kind ("Błąd")
  std::string text;
  bool withCancel = false;
  bool operator==(const Question&) const = default;
};
void PrintTo(const Question& q, std::ostream* os);

// The short date format the window is given.
inline constexpr const char* kDateFormat = "dd.MM.yyyy";

class ManageTest : public ::testing::Test {
 protected:
  ManageTest();
  ~ManageTest() override;
  void TearDown() override;

  // The window, made (and so created) on first use: set the trees, the file
  // format and the help documents before.
  TManageForm& Form();
  bool FormMade() const { return form_ != nullptr; }

  // The help document stored under name ("HelpSLO", "HelpBook",
  // "HelpSLOBook"); the fixture holds one of each. Before Form().
  void SetHelpDocument(const std::string& name, const std::string& rtf);
  void RemoveHelpDocument(const std::string& name);
  // The document the fixture holds for each name at the start.
  static std::string DefaultHelp(const std::string& name);

  // Queues the answer to the next question: 1 accept (yes), 2 cancel (no).
  void Answer(int result) { answers_.push_back(result); }
  // Every question asked so far, in order.
  std::vector<Question> questions;

  // Shows the window modally; the user's steps run one after another until
  // one of them leaves a modal result (a step that runs out without one
  // fails the test). Returns the modal result.
  using Step = std::function<void(TManageForm& form)>;
  int ShowModal(std::vector<Step> steps);
  int ShowModal(Step step) { return ShowModal(std::vector<Step>{std::move(step)}); }

  // The captions of a list's rows, of its selected rows, and a column of it
  // (0 the caption, i > 0 the sub-item i - 1).
  static std::vector<std::string> Captions(const ui::ListView& list);
  static std::vector<std::string> SelectedCaptions(const ui::ListView& list);
  static std::vector<std::string> Column(const ui::ListView& list, size_t column);
  // The headers of a list's columns.
  static std::vector<std::string> Headers(const ui::ListView& list);
  // The first row with that caption; fails the test and gives null when none.
  static ui::ListItem* Row(const ui::ListView& list, const std::string& caption);
  // A user's click on the row with that caption; false when there is none
  // or the list did not take the click.
  static bool Click(ui::ListView& list, const std::string& caption);
  // The in-place editor of a list: types the text and presses Enter.
  void TypeAndEnter(ui::ListView& list, const std::string& text);

  testenv::MemEnv env;
  ResourceState state{env};
  ui::HeadlessDriver driver;
  ui::Application app{driver};

 private:
  void RebuildResources();

  std::map<std::string, std::string> helpDocuments_;
  std::vector<platform::ResourceEntry> entries_;
  platform::Resources resources_{{}};
  std::deque<int> answers_;
  std::unique_ptr<TManageForm> form_;
};

}  // namespace manage_test
