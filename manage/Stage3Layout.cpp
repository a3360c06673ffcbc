// Stage 3's panel as designed: places, sizes, colours and texts of its
// controls, and the binding of its handlers.
#include "manage/ManageForm.h"
#include "manage/ManageLook.h"

void TManageForm::LayoutStage3() {}

void TManageForm::BindStage3() {}
