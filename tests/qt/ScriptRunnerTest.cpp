// The script runner inside the Qt driver's real event loops, over two small
// forms: steps run in the main loop and, after a click that shows a form
// modally, inside that form's loop; a step waits for a control that is not
// enabled yet; a failure or a used-up script closes the modal forms
// innermost first, asks the main window to close, and ends the run.
#include <gtest/gtest.h>

#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "front/qt/QtDriver.h"
#include "shell/ScriptRunner.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

namespace {

using namespace std::chrono_literals;

// A question with a hidden button before its two answers, and a button that
// asks a further question on top.
class Question : public ui::Form {
 public:
  Question(ui::Application& app, std::string name, std::vector<std::string>& closed)
      : ui::Form(app, name) {
    SetBounds(60, 60, 240, 120);
    Help.Hide();
    Text.SetCaption("Na pewno?");
    Yes.SetModalResult(ui::kModalOk);
    No.SetModalResult(ui::kModalCancel);
    Yes.SetBounds(10, 80, 60, 25);
    No.SetBounds(80, 80, 60, 25);
    More.SetBounds(150, 80, 60, 25);
    OnClose = [&closed, name](ui::Control&) { closed.push_back(name); };
    Create();
  }
  ui::Label Text{this, "Text"};
  ui::Button Help{this, "Help"};
  ui::Button Yes{this, "Yes"};
  ui::Button No{this, "No"};
  ui::Button More{this, "More"};
};

class Window : public ui::Form {
 public:
  explicit Window(ui::Application& app) : ui::Form(app, "MainForm") {
    SetBounds(20, 20, 420, 300);
    Bar.SetBounds(0, 0, 200, 30);
    Tool.SetEnabled(false);
    Rows.SetBounds(10, 40, 200, 150);
    Rows.SetMultiSelect(true);
    for (const char* caption : {"Masło", "Ser", "Mleko"})
      Rows.Add(caption);
    msgLabel.SetBounds(220, 40, 190, 20);
    Ask.SetBounds(220, 70, 80, 25);
    Quit.SetBounds(220, 100, 80, 25);
    Quit.OnClick = [&app](ui::Control&) { app.Terminate(); };
    Create();
  }
  ui::ToolBar Bar{this, "Bar"};
  ui::ToolButton Tool{&Bar, "Tool"};
  ui::ListView Rows{this, "Rows"};
  ui::Label msgLabel{this, "msgLabel"};
  ui::Button Ask{this, "Ask"};
  ui::Button Quit{this, "Quit"};
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  ScriptRunnerTest() {
    main.Ask.OnClick = [this](ui::Control&) {
      answers.push_back(question.ShowModal());
      // A cancelled question is asked once more, as "are you sure?" is.
      if (answers.back() == ui::kModalCancel && answers.size() == 1)
        answers.push_back(question.ShowModal());
      main.msgLabel.SetCaption("answer " + std::to_string(answers.back()));
    };
    question.More.OnClick = [this](ui::Control&) { further.ShowModal(); };
    main.Tool.OnClick = [this](ui::Control&) { ++toolClicks; };
    main.OnCloseQuery = [this](ui::Form&, bool& allow) {
      allow = false;
      closed.push_back("MainForm");
    };
  }
  ~ScriptRunnerTest() override { driver.UnbindAll(); }

  // Plays the script to the end of the run.
  void Play(const char* json) {
    auto steps = ParseScript(json);
    ASSERT_TRUE(steps.ok()) << steps.status().message();
    runner = std::make_unique<ScriptRunner>(
        app, main, steps.value(), [this](const std::string& line) { lines.push_back(line); },
        ScriptTimings{2000ms, 300ms, 2000ms});
    runner->OnStuck = [this] {
      stuck = true;
      app.Terminate();
    };
    ASSERT_TRUE(runner->Start());
    // Nothing here may hang the suite.
    QTimer::singleShot(20000, [this] {
      ADD_FAILURE() << "the run did not end";
      for (ui::Form* form : app.ModalStack())
        form->SetModalResult(ui::kModalAbort);
      app.Terminate();
    });
    main.Show();
    driver.Run(app);
    runner->Finish();
  }

  front_qt::QtDriver driver;
  ui::Application app{driver};
  std::vector<std::string> closed;
  Window main{app};
  Question question{app, "MsgForm", closed};
  Question further{app, "Further", closed};
  std::unique_ptr<ScriptRunner> runner;
  std::vector<std::string> lines;
  std::vector<int> answers;
  int toolClicks = 0;
  bool stuck = false;
};

TEST_F(ScriptRunnerTest, PlaysStepsInTheMainLoopAndInsideModalForms) {
  // The tool button is enabled a moment after the start: its step waits.
  QTimer::singleShot(150, [this] { main.Tool.SetEnabled(true); });
  Play(R"({"steps": [
    {"window": "MainForm", "click": "Tool"},
    {"window": "MainForm", "select": {"list": "Rows", "rows": ["Ser", "Mleko"]}},
    {"window": "MainForm", "expect": {"selected": {"list": "Rows", "rows": ["Ser", "Mleko"]}}},
    {"window": "MainForm", "key": "F2"},
    {"window": "MainForm", "edit": "Mleko owsiane"},
    {"window": "MainForm", "expect": {"list": "Rows", "rows": ["Masło", "Ser", "Mleko owsiane"]}},
    {"window": "MainForm", "click": "Ask"},
    {"window": "MsgForm", "expect": {"text": "Na pewno?"}},
    {"window": "MsgForm", "answer": "yes"},
    {"window": "MainForm", "expect": {"progress": "answer 1"}},
    {"window": "MainForm", "click": "Quit"}
  ]})");
  EXPECT_EQ(lines, std::vector<std::string>{});
  EXPECT_FALSE(runner->Failed());
  EXPECT_EQ(runner->StepsDone(), 11u);
  EXPECT_EQ(toolClicks, 1);
  EXPECT_FALSE(main.Rows.IsEditing());
  // "yes" is the first button the user sees, not the hidden one before it.
  EXPECT_EQ(answers, std::vector<int>{ui::kModalOk});
  EXPECT_TRUE(closed.empty());
}

TEST_F(ScriptRunnerTest, FailureClosesModalFormsInnermostFirstAndEndsTheRun) {
  Play(R"({"steps": [
    {"window": "MainForm", "click": "Ask"},
    {"window": "MsgForm", "click": "More"},
    {"window": "Further", "click": "Nope"},
    {"window": "MainForm", "click": "Quit"}
  ]})");
  EXPECT_EQ(lines, std::vector<std::string>{"script step 3: Further has no control Nope"});
  EXPECT_TRUE(runner->Failed());
  EXPECT_TRUE(app.Terminated());
  EXPECT_FALSE(stuck);
  // The question shown again after the cancel is closed as well; then the
  // main window is asked to close.
  EXPECT_EQ(closed, (std::vector<std::string>{"Further", "MsgForm", "MsgForm", "MainForm"}));
  EXPECT_EQ(answers, (std::vector<int>{ui::kModalCancel, ui::kModalCancel}));
}

TEST_F(ScriptRunnerTest, ScriptUsedUpInAModalFormFails) {
  Play(R"({"steps": [{"window": "MainForm", "click": "Ask"}]})");
  EXPECT_EQ(lines, std::vector<std::string>{
                       "script used up after step 1: MsgForm still waits for the user"});
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(closed, (std::vector<std::string>{"MsgForm", "MsgForm", "MainForm"}));
}

TEST_F(ScriptRunnerTest, StepsLeftWhenTheProgramEndsFail) {
  Play(R"({"steps": [
    {"window": "MainForm", "click": "Quit"},
    {"window": "MainForm", "click": "Ask"}
  ]})");
  EXPECT_EQ(lines,
            std::vector<std::string>{"script step 2: not played; the program ended before it"});
  EXPECT_TRUE(runner->Failed());
  EXPECT_TRUE(answers.empty());
}

}  // namespace
