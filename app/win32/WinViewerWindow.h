// The viewer's window on Windows, made of the native controls through the W
// functions: the tree of the pantry and the cookbook on the left; on the
// right the selected item's caption, part, weight, values (a report list)
// and description; above them the folder and a notice for every data file
// that could not be read. It owns the data it shows and never changes it.
// Its title is the one the installer's watch looks for.
#pragma once

#include <windows.h>
// windows.h first: commctrl.h builds on it.
#include <commctrl.h>

#include <string>
#include <vector>

#include "app/ViewerData.h"
#include "app/ViewerTree.h"

namespace viewer {

class WinViewerWindow {
 public:
  // `now` judges the shelf periods of stock items, as ItemData::Date.
  WinViewerWindow(ViewerData data, std::string shortDateFormat, double now);
  ~WinViewerWindow();
  WinViewerWindow(const WinViewerWindow&) = delete;
  WinViewerWindow& operator=(const WinViewerWindow&) = delete;

  // Makes the window and its controls, shown as `show` says (SW_...).
  // quitOnClose: closing the window ends the thread's message loop.
  bool Create(int show, bool quitOnClose);

  HWND Window() const { return window_; }
  HWND Tree() const { return tree_; }
  HWND Values() const { return values_; }
  HWND Problems() const { return problems_; }
  HWND Caption() const { return caption_; }
  HWND Role() const { return role_; }
  HWND Weight() const { return weight_; }
  HWND Description() const { return description_; }
  // The tree item showing entry i of Entries().
  HTREEITEM ItemOf(size_t i) const { return items_[i]; }
  const std::vector<TreeEntry>& Entries() const { return entries_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void MakeControls();
  void FillTree();
  void Layout();
  // Shows entry (an index into entries_), or nothing for -1.
  void ShowEntry(long long entry);

  ViewerData data_;
  std::string shortDateFormat_;
  double now_;
  std::vector<TreeEntry> entries_;
  std::vector<HTREEITEM> items_;
  bool quitOnClose_ = false;
  HWND window_ = nullptr;
  HWND heading_ = nullptr;
  HWND problems_ = nullptr;
  HWND tree_ = nullptr;
  HWND caption_ = nullptr;
  HWND role_ = nullptr;
  HWND weight_ = nullptr;
  HWND values_ = nullptr;
  HWND descriptionLabel_ = nullptr;
  HWND description_ = nullptr;
  HFONT font_ = nullptr;
  HFONT bold_ = nullptr;
  HFONT big_ = nullptr;
  HBRUSH ground_ = nullptr;
};

}  // namespace viewer
