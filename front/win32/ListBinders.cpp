/*
 * Each of these four factories ignores its arguments and returns null, so the control gets no
 * binder of its own.
 */
#include "front/win32/KindBinders.h"

namespace front_win32 {

std::unique_ptr<Binder> BindTreeView(ui::TreeView&, HWND, BindContext&) {
  return nullptr;
}
std::unique_ptr<Binder> BindListView(ui::ListView&, HWND, BindContext&) {
  return nullptr;
}
std::unique_ptr<Binder> BindDriveList(ui::DriveList&, HWND, BindContext&) {
  return nullptr;
}
std::unique_ptr<Binder> BindFolderList(ui::FolderList&, HWND, BindContext&) {
  return nullptr;
}

}  // namespace front_win32
