// The driver of unattended runs: its loops fire the timers and the idle
// hook until the application ends or the modal form has its result, and a
// modal showing that nobody can answer ends at once with the cancel result.
#include <gtest/gtest.h>

#include <chrono>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Form.h"
#include "ui/SilentDriver.h"
#include "ui/Timer.h"

namespace ui_test {
namespace {

using namespace ui;

class Box : public Form {
 public:
  explicit Box(Application& app, const std::string& name) : Form(app, name) {}
  Timer Clock{this, "Clock"};
  Button Ok{this, "Ok"};
};

class SilentDriverTest : public ::testing::Test {
 protected:
  SilentDriver driver{std::chrono::milliseconds(1)};
  Application app{driver};
  Box main{app, "Main"};
  Box question{app, "Question"};
};

TEST_F(SilentDriverTest, NobodyToAnswerGivesTheCancelResultAtOnce) {
  EXPECT_EQ(question.ShowModal(), kModalCancel);
  EXPECT_FALSE(question.Visible());
}

TEST_F(SilentDriverTest, TheLoopsRunTimersAndTheHookUntilTheyAreDone) {
  int ticks = 0;
  main.Clock.OnTimer = [&](Control&) { ++ticks; };
  int idle = 0;
  int answer = -1;
  ASSERT_TRUE(driver.SetIdleHook([&] {
    ++idle;
    if (question.IsModal() && idle > 3) question.SetModalResult(kModalOk);
    if (idle == 2 && !question.IsModal()) answer = question.ShowModal();
    if (answer != -1 && !question.IsModal()) app.Terminate();
  }));
  main.Show();
  app.Run();
  EXPECT_EQ(answer, kModalOk);
  EXPECT_TRUE(app.Terminated());
  // The timer fired in the main loop and inside the modal one.
  EXPECT_GE(ticks, idle);
}

}  // namespace
}  // namespace ui_test
