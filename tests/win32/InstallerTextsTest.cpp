// The installer's windows shown with the Win32 front-end, every text read
// back through the W functions and compared with the ui layer's: under an
// ANSI code page without the Polish letters (Wine's default is 1252), they
// arrive whole only when nothing on the way goes through the A functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "front/win32/FormBinder.h"
#include "front/win32/Win32Driver.h"
#include "front/win32/WinLook.h"
#include "platform/Resources.h"
#include "platform/win/WinServices.h"
#include "shell/InstallerMain.h"
#include "ui/DriveList.h"
#include "ui/FolderList.h"
#include "ui/ListView.h"
#include "ui/Memo.h"
#include "ui/TreeView.h"

namespace win32_test {
namespace {

using front_win32::Narrow;
using front_win32::TextOf;

// Looks for each of the eighteen Polish letters as a UTF-8 substring and stops at the first one
// found; an empty string has none, so it gives false.
bool HasPolishLetter(const std::string& utf8) {
  for (const char* letter :
       {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"}) {
    if (utf8.find(letter) != std::string::npos) return true;
  }
  return false;
}

// Compares what one window shows with what its control holds; counts the
// texts compared and those with Polish letters.
class TextCheck {
 public:
  // The Polish count goes by the ui's text, not the window's, so a letter lost on the way still
  // counts here and only the EXPECT_EQ reports the loss.
  void Same(const std::string& shown, const std::string& held, const std::string& where) {
    EXPECT_EQ(shown, held) << where;
    ++compared;
    polish += HasPolishLetter(held);
  }

  void Control(const front_win32::Binder& b) {
    const ui::Control& c = b.control();
    HWND w = b.hwnd();
    // A control with no native window has nothing to read back, so it is skipped and adds to
    // neither count; the default case below does the same for kinds with no text to compare.
    if (w == nullptr) return;
    switch (c.Kind()) {
      case ui::ControlKind::Button:
      case ui::ControlKind::ToolButton:
      case ui::ControlKind::Label:
      case ui::ControlKind::Panel:
        Same(TextOf(w), c.Caption(), c.Name());
        break;
      case ui::ControlKind::Edit:
        // Edit and Memo are compared by their Text, not their Caption.
        Same(TextOf(w), static_cast<const ui::Edit&>(c).Text(), c.Name());
        break;
      case ui::ControlKind::Memo:
        Same(TextOf(w), static_cast<const ui::Memo&>(c).Text(), c.Name());
        break;
      case ui::ControlKind::ListView:
        List(static_cast<const ui::ListView&>(c), w);
        break;
      case ui::ControlKind::TreeView:
        Tree(static_cast<const ui::TreeView&>(c), w);
        break;
      case ui::ControlKind::DriveList: {
        const auto& entries = static_cast<const ui::DriveList&>(c).Entries();
        // Items are compared by position, so the window must list the entries in the ui's order;
        // an index the combo box lacks leaves the zeroed buffer empty, which shows up as a
        // mismatch.
        for (size_t i = 0; i < entries.size(); ++i) {
          wchar_t text[MAX_PATH] = {};
          SendMessageW(w, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
          Same(Narrow(text), entries[i].text, c.Name());
        }
        break;
      }
      case ui::ControlKind::FolderList: {
        const auto& entries = static_cast<const ui::FolderList&>(c).Entries();
        for (size_t i = 0; i < entries.size(); ++i) {
          wchar_t text[MAX_PATH] = {};
          // The list box is compared the same way as the combo box: entry i with line i.
          SendMessageW(w, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
          Same(Narrow(text), entries[i].name, c.Name());
        }
        break;
      }
      default:
        break;
    }
  }

  // Read by the test after all forms are walked, to prove that enough texts and enough Polish ones
  // were really compared.
  int compared = 0;
  int polish = 0;

 private:
  // Column headers come first, then one caption per row from column 0 only; cchTextMax caps each
  // read at 256 wide characters, terminator included.
  void List(const ui::ListView& list, HWND w) {
    for (size_t col = 0; col < list.Columns().size(); ++col) {
      wchar_t text[256] = {};
      LVCOLUMNW lc{};
      lc.mask = LVCF_TEXT;
      lc.pszText = text;
      lc.cchTextMax = 256;
      ListView_GetColumn(w, int(col), &lc);
      Same(Narrow(text), list.Columns()[col].caption, list.Name() + " column");
    }
    // A wrong row count returns from List without comparing the rows, but Control goes on with the
    // other controls.
    ASSERT_EQ(ListView_GetItemCount(w), list.Count()) << list.Name();
    for (int i = 0; i < list.Count(); ++i) {
      wchar_t text[256] = {};
      ListView_GetItemText(w, i, 0, text, 256);
      Same(Narrow(text), list.Row(i).Caption(), list.Name() + " row");
    }
  }

  // Walks the window's tree in preorder: the child first, else the next sibling, else climb to the
  // parent and take its sibling. With A (child B) and C: A, B; B has neither child nor sibling, so
  // climb to A and take C; C has none and its parent is null, which ends the walk.
  void Tree(const ui::TreeView& tree, HWND w) {
    // Listing order: depth first, as the ui tree keeps its nodes.
    int i = 0;
    HTREEITEM item = TreeView_GetRoot(w);
    while (item != nullptr && i < tree.Count()) {
      wchar_t text[256] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = 256;
      TreeView_GetItem(w, &tv);
      Same(Narrow(text), tree.Node(i).Text(), tree.Name() + " node");
      ++i;
      HTREEITEM next = TreeView_GetChild(w, item);
      while (next == nullptr && item != nullptr) {
        next = TreeView_GetNextSibling(w, item);
        if (next == nullptr) item = TreeView_GetParent(w, item);
      }
      item = next;
    }
    EXPECT_EQ(i, tree.Count()) << tree.Name();
  }
};

TEST(InstallerTexts, EveryWindowTextReadsBackWhole) {
  // The check means something only where the ANSI code page lacks ł.
  EXPECT_NE(GetACP(), 1250u);
  front_win32::Win32Driver driver;
  ui::Application app(driver);
  platform::win::WinServices windows;
  platform::Services services = windows.Get();
  {
    // The folder path puts Polish letters into texts the forms build from it.
    InstallerWindows installer(app, services, platform::EmbeddedResources(), {},
                               "C:\\Moje programy\\Zuvo żółć");
    installer.MsgForm.SetMessage(true, "Nie można utworzyć folderu „Zuvo żółć”.", true);
    TextCheck check;
    for (ui::Form* form : {static_cast<ui::Form*>(&installer.MainForm),
                           static_cast<ui::Form*>(&installer.ManageForm),
                           static_cast<ui::Form*>(&installer.MsgForm)}) {
      // Bind creates the form's windows, and BinderOf then finds them; without a binder there is
      // nothing to read, so the test stops.
      driver.Bind(*form);
      front_win32::FormBinder* binder = driver.BinderOf(*form);
      ASSERT_NE(binder, nullptr);
      check.Same(TextOf(binder->window()), form->Caption(), form->Name());
      for (const auto& child : binder->Children())
        check.Control(*child);
    }
    // Lower bounds, so a form that binds few windows fails instead of passing with almost nothing
    // compared.
    EXPECT_GT(check.compared, 50);
    EXPECT_GT(check.polish, 10);
    // Done inside the block, so the windows are released while the forms they show still exist.
    driver.UnbindAll();
  }
}

}  // namespace
}  // namespace win32_test
