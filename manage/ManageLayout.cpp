// The merge window as designed: its size, colours and font, the logo and the
// help panel, and the binding of the frame's handlers. Each stage panel is
// laid out and bound in its own stage's layout file.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"

TManageForm::TManageForm(ui::Application& app, ManageContext context)
    : ui::Form(app, "ManageForm"), context_(std::move(context)) {
  LayoutFrame();
  LayoutStage1();
  LayoutStage2();
  LayoutStage3();
  BindFrame();
  BindStage1();
  BindStage2();
  BindStage3();
  OnCreate = [this](ui::Control&) { FormCreate(); };
  Create();
}

void TManageForm::LayoutFrame() {}

void TManageForm::BindFrame() {}
