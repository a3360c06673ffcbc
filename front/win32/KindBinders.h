// The binder of each control kind, one factory per kind; MakeBinder (in
// Binder.h) picks among them. Each window is made a child of `parent`.
#pragma once

#include <memory>

#include "front/win32/Binder.h"
#include "ui/Button.h"
#include "ui/DriveList.h"
#include "ui/Edit.h"
#include "ui/FolderList.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/Panel.h"
#include "ui/ProgressBar.h"
#include "ui/RichEdit.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"
#include "ui/TreeView.h"

namespace front_win32 {

// Each factory returns the binder that owns its control's window, or null when the kind gets none;
// the caller owns the result. The binders shown keep a reference to their control, so the control
// must outlive its binder.
std::unique_ptr<Binder> BindButton(ui::Button& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindLabel(ui::Label& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindPanel(ui::Panel& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindShape(ui::Shape& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindProgressBar(ui::ProgressBar& c, HWND parent, BindContext& ctx);
// The one factory here without a parent window: whatever BindTimer makes is not created as a child
// of another window.
std::unique_ptr<Binder> BindTimer(ui::Timer& c, BindContext& ctx);
std::unique_ptr<Binder> BindImage(ui::Image& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindTreeView(ui::TreeView& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindListView(ui::ListView& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindMemo(ui::Memo& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindRichEdit(ui::RichEdit& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindEdit(ui::Edit& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindDriveList(ui::DriveList& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindFolderList(ui::FolderList& c, HWND parent, BindContext& ctx);
std::unique_ptr<Binder> BindToolBar(ui::ToolBar& c, HWND parent, BindContext& ctx);
// The parent is the window of the nearest windowed ancestor, as the form binder passes it, not
// necessarily the control's direct ui parent.
std::unique_ptr<Binder> BindToolButton(ui::ToolButton& c, HWND parent, BindContext& ctx);

}  // namespace front_win32
