// The enter event: raised when a control becomes its form's focused control,
// not when the focus only comes back to it after a modal form closed.
#include <string>

#include "UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace ui_test {
namespace {

using namespace ui;

class Window : public Form {
 public:
  Window(Application& app, const std::string& name) : Form(app, name) { Create(); }
  ListView List{this, "List"};
  Button Ok{this, "Ok"};
};

class EnterEventTest : public UiTest {
 protected:
  EnterEventTest() {
    window.List.OnEnter = [this](Control&) { ++listEntered; };
    window.Ok.OnEnter = [this](Control&) { ++okEntered; };
  }
  Window window{app, "Window"};
  Window dialog{app, "Dialog"};
  int listEntered = 0;
  int okEntered = 0;
};

TEST_F(EnterEventTest, MovingTheFocusWithinTheFormEntersOnce) {
  window.Show();
  ASSERT_TRUE(window.List.SetFocus());
  EXPECT_EQ(listEntered, 1);
  window.List.SetFocus();
  window.List.UserClick(nullptr);
  EXPECT_EQ(listEntered, 1);  // it had the focus already
  window.Ok.Click();
  EXPECT_EQ(okEntered, 1);
  window.List.UserClick(nullptr);
  EXPECT_EQ(listEntered, 2);
}

TEST_F(EnterEventTest, FocusGivenBackAfterAModalFormClosedIsNoEnter) {
  window.Show();
  window.List.SetFocus();
  ASSERT_EQ(listEntered, 1);
  int seenInDialog = -1;
  driver.OnModal("Dialog", [&](Form&) {
    seenInDialog = listEntered;
    dialog.SetModalResult(kModalOk);
  });
  EXPECT_EQ(dialog.ShowModal(), kModalOk);
  EXPECT_EQ(seenInDialog, 1);
  EXPECT_TRUE(window.List.Focused());
  EXPECT_EQ(listEntered, 1);
}

TEST_F(EnterEventTest, AControlThatLostTheFocusToNothingIsEnteredAnew) {
  window.Show();
  window.List.SetFocus();
  window.List.Hide();
  EXPECT_EQ(app.FocusedControl(), nullptr);
  window.List.Show();
  window.List.SetFocus();
  EXPECT_EQ(listEntered, 2);
}

}  // namespace
}  // namespace ui_test
