// The Win32 front-end driven as a user drives it: native windows, clicks
// and keys as Windows sends them, checked on the ui side (events arrive
// once, code changes do not come back as input, the pinned orders) and on
// the window side (what the windows show).
#include <utility>

#include "tests/win32/SmokeForm.h"

namespace win32_test {
namespace {

using front_win32::Narrow;
using front_win32::TextOf;
using Events = std::vector<std::pair<int, bool>>;

std::string ListText(HWND list, int row, int column) {
  wchar_t buffer[256] = {};
  ListView_GetItemText(list, row, column, buffer, 256);
  return Narrow(buffer);
}

TEST_F(Win32FormTest, WindowShowsTheDeclaration) {
  EXPECT_EQ(TextOf(window), "Próba okna");
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 320);
  HWND next = WindowOf(form.Next);
  EXPECT_EQ(TextOf(next), "&Dalej");
  RECT r;
  GetWindowRect(next, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 8);
  EXPECT_EQ(r.top, 8);
  EXPECT_EQ(r.right - r.left, 90);
  EXPECT_EQ(GetWindowLongPtrW(next, GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
  EXPECT_EQ(TextOf(WindowOf(form.Info)), "Zażółć gęślą jaźń");
  // The RTF document read by the native control, its letters whole.
  EXPECT_NE(TextOf(WindowOf(form.Licence)).find("Program jest bezpłatny dla każdego."),
            std::string::npos);

  HWND rows = WindowOf(form.Rows);
  ASSERT_EQ(ListView_GetItemCount(rows), 3);
  EXPECT_EQ(ListText(rows, 0, 0), "Jabłko");
  EXPECT_EQ(ListText(rows, 2, 0), "Śliwka");
  EXPECT_NE(ListView_GetImageList(rows, LVSIL_SMALL), nullptr);

  HWND tree = WindowOf(form.Options);
  HTREEITEM top = TreeView_GetRoot(tree);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(TreeView_GetItemState(tree, top, TVIS_BOLD) & TVIS_BOLD, UINT(TVIS_BOLD));
  HTREEITEM shortcuts = TreeView_GetNextSibling(tree, top);
  ASSERT_NE(shortcuts, nullptr);
  EXPECT_NE(TreeView_GetItemState(tree, shortcuts, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  HTREEITEM desktop = TreeView_GetChild(tree, shortcuts);
  ASSERT_NE(desktop, nullptr);
  wchar_t text[64] = {};
  TVITEMW item{};
  item.mask = TVIF_TEXT | TVIF_IMAGE;
  item.hItem = desktop;
  item.pszText = text;
  item.cchTextMax = 64;
  TreeView_GetItem(tree, &item);
  EXPECT_EQ(Narrow(text), "Na pulpicie");
  EXPECT_EQ(item.iImage, 2);
}

// The hint of a control as its tooltip says it; empty when it has none.
std::string TipOf(HWND control) {
  HWND root = GetAncestor(control, GA_ROOT);
  auto tips = static_cast<HWND>(GetPropW(root, L"ZuvoTips"));
  if (tips == nullptr) return {};
  wchar_t text[256] = {};
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = GetParent(control);
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = text;
  SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&ti));
  return Narrow(text);
}

TEST_F(Win32FormTest, HintsAreTooltips) {
  form.Next.SetHint("Przejdź do wyboru składników");
  form.Unlit.SetHint("Zielone światło do instalacji");  // a kind the mouse passes through
  EXPECT_EQ(TipOf(WindowOf(form.Next)), "Przejdź do wyboru składników");
  EXPECT_EQ(TipOf(WindowOf(form.Unlit)), "Zielone światło do instalacji");
  form.Next.SetHint("");
  EXPECT_EQ(TipOf(WindowOf(form.Next)), "");
}

TEST_F(Win32FormTest, LightsAndBarAreDrawnInTheirColours) {
  const uint32_t lime = 0x00FF00;
  const uint32_t ground = kGround;
  int w = 0;
  // The lit light is solid; the unlit one is hatched, its ground showing.
  std::vector<uint32_t> lit = Shot(WindowOf(form.Lit), w);
  EXPECT_EQ(lit[size_t(6 * w + 6)], lime);
  std::vector<uint32_t> unlit = Shot(WindowOf(form.Unlit), w);
  int limes = 0;
  int grounds = 0;
  for (int y = 3; y < 9; ++y) {
    for (int x = 3; x < 9; ++x) {
      limes += unlit[size_t(y * w + x)] == lime;
      grounds += unlit[size_t(y * w + x)] == ground;
    }
  }
  EXPECT_GT(limes, 0);
  EXPECT_GT(grounds, 0);
  // The bar at half: its colour left, the ground right.
  std::vector<uint32_t> bar = Shot(WindowOf(form.Progress), w);
  EXPECT_EQ(bar[size_t(5 * w + 40)], 0x00CCBBu);
  EXPECT_EQ(bar[size_t(5 * w + 160)], ground);
}

TEST_F(Win32FormTest, ClicksArriveOnceAndCodeChangesDoNotEcho) {
  int clicks = 0;
  form.Next.OnClick = [&](ui::Control&) { ++clicks; };
  HWND next = WindowOf(form.Next);
  SendMessageW(next, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
  form.Next.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(next));
  SendMessageW(next, BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);

  // A change made by code reaches its window and raises only the ui
  // layer's own event; typing raises it once more.
  int changes = 0;
  form.Name.OnChange = [&](ui::Control&) { ++changes; };
  form.Name.SetText("abc");
  HWND name = WindowOf(form.Name);
  EXPECT_EQ(TextOf(name), "abc");
  EXPECT_EQ(changes, 1);
  SetWindowTextW(name, L"żółw");  // what the user's typing does to the box
  EXPECT_EQ(form.Name.Text(), "żółw");
  EXPECT_EQ(changes, 2);

  // Selecting by code moves the native selection and raises the ui
  // events once, none from the window.
  Events events;
  form.Rows.OnSelectItem = [&](ui::ListView&, ui::ListItem& row, bool selected) {
    events.emplace_back(row.Index(), selected);
  };
  form.Rows.SetSelected(form.Rows.Row(1), true);
  Pump();
  EXPECT_EQ(events, (Events{{1, true}}));
  EXPECT_NE(ListView_GetItemState(WindowOf(form.Rows), 1, LVIS_SELECTED), 0u);
}

TEST_F(Win32FormTest, SelectionMovesDeselectFirstByClickAndByKey) {
  Events events;
  form.Rows.OnSelectItem = [&](ui::ListView&, ui::ListItem& row, bool selected) {
    events.emplace_back(row.Index(), selected);
  };
  HWND rows = WindowOf(form.Rows);
  form.Rows.SetSelected(form.Rows.Row(0), true);
  form.Rows.SetFocusedRow(&form.Rows.Row(0));
  events.clear();

  RECT r;
  ListView_GetItemRect(rows, 1, &r, LVIR_LABEL);
  Click(rows, r.left + 4, (r.top + r.bottom) / 2);
  EXPECT_EQ(events, (Events{{0, false}, {1, true}}));
  EXPECT_TRUE(form.Rows.Focused());
  EXPECT_EQ(GetFocus(), rows);

  // The arrow key moves the native selection; the ui hears of it in its
  // order once the native list has finished.
  events.clear();
  Key(rows, VK_DOWN);
  EXPECT_EQ(events, (Events{{1, false}, {2, true}}));
  EXPECT_TRUE(form.Rows.Row(2).Selected());
  EXPECT_FALSE(form.Rows.Row(1).Selected());
}

TEST_F(Win32FormTest, TreeClicksSayWhichPartWasClicked) {
  std::vector<std::pair<int, ui::HitPart>> clicks;
  int changes = 0;
  form.Options.OnChange = [&](ui::TreeView&, ui::TreeNode*) { ++changes; };
  form.Options.OnClick = [&](ui::Control&) {
    clicks.emplace_back(form.Options.Selected()->AbsoluteIndex(), form.Options.LastClickPart());
  };
  HWND tree = WindowOf(form.Options);
  HTREEITEM desktop =
      TreeView_GetChild(tree, TreeView_GetNextSibling(tree, TreeView_GetRoot(tree)));
  RECT label;
  ASSERT_TRUE(TreeView_GetItemRect(tree, desktop, &label, TRUE));
  const int y = (label.top + label.bottom) / 2;
  Click(tree, label.left + 4, y);
  Click(tree, label.left - 8, y);  // the picture left of the label
  EXPECT_EQ(clicks, (std::vector<std::pair<int, ui::HitPart>>{{2, ui::HitPart::Label},
                                                              {2, ui::HitPart::Image}}));
  EXPECT_EQ(changes, 1);  // the second click selected nothing new
  EXPECT_EQ(TreeView_GetSelection(tree), desktop);
  EXPECT_TRUE(form.Options.Focused());

  // A selection made by code shows, and raises the ui event only.
  form.Options.Select(&form.Options.Node(0));
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
}

TEST_F(Win32FormTest, EditedRunsAfterTheEditorClosed) {
  HWND rows = WindowOf(form.Rows);
  std::vector<std::string> seen;
  bool editorGone = false;
  form.Rows.OnEdited = [&](ui::ListView& list, ui::ListItem&, std::string& text) {
    seen.push_back(text);
    editorGone = !list.IsEditing() && ListView_GetEditControl(rows) == nullptr;
  };
  ASSERT_TRUE(form.Rows.UserEdit(form.Rows.Row(0)));
  HWND editor = ListView_GetEditControl(rows);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(TextOf(editor), "Jabłko");
  SetWindowTextW(editor, L"Jabłko źółte");  // typed
  EXPECT_EQ(form.Rows.EditorText(), "Jabłko źółte");
  Key(editor, VK_RETURN);
  EXPECT_EQ(seen, (std::vector<std::string>{"Jabłko źółte"}));
  EXPECT_TRUE(editorGone);
  EXPECT_EQ(form.Rows.Row(0).Caption(), "Jabłko źółte");
  EXPECT_EQ(ListText(rows, 0, 0), "Jabłko źółte");

  // F2 on the focused row opens the editor; Esc closes it with no event
  // and the caption unchanged.
  form.Rows.SetFocus();
  form.Rows.SetFocusedRow(&form.Rows.Row(1));
  Key(rows, VK_F2);
  EXPECT_TRUE(form.Rows.IsEditing());
  editor = ListView_GetEditControl(rows);
  ASSERT_NE(editor, nullptr);
  SetWindowTextW(editor, L"Pigwa");
  Key(editor, VK_ESCAPE);
  Pump();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_FALSE(form.Rows.IsEditing());
  EXPECT_EQ(ListView_GetEditControl(rows), nullptr);
  EXPECT_EQ(ListText(rows, 1, 0), "Gruszka");
}

TEST_F(Win32FormTest, ToolButtonsLeaveTheFocusWhereItWas) {
  ui::Control* focusedAtClick = nullptr;
  int clicks = 0;
  form.Add.OnClick = [&](ui::Control&) {
    ++clicks;
    focusedAtClick = app.FocusedControl();
  };
  form.Rows.SetFocus();
  HWND tool = WindowOf(form.Add);
  Click(tool, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(focusedAtClick, &form.Rows);
  EXPECT_EQ(GetFocus(), WindowOf(form.Rows));
}

TEST_F(Win32FormTest, KeysGoToTheFormFirst) {
  int quits = 0;
  int nexts = 0;
  form.Quit.OnClick = [&](ui::Control&) { ++quits; };
  form.Next.OnClick = [&](ui::Control&) { ++nexts; };
  form.Name.SetFocus();
  HWND name = WindowOf(form.Name);
  Key(name, 'X', true);  // Alt+X: the button that marks x
  EXPECT_EQ(quits, 1);
  Key(name, VK_ESCAPE);  // the cancel button
  EXPECT_EQ(quits, 2);
  // The clicked button took the focus; from the edit box Enter clicks the
  // default button.
  EXPECT_EQ(app.FocusedControl(), &form.Quit);
  form.Name.SetFocus();
  Key(name, VK_RETURN);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(quits, 2);
  // Tab moves the focus in the ui layer's order, and Windows follows.
  Key(name, VK_TAB);
  ASSERT_NE(app.FocusedControl(), &form.Name);
  EXPECT_EQ(GetFocus(), WindowOf(*app.FocusedControl()));
}

TEST_F(Win32FormTest, CloseBoxIsTheFormsCloseRequest) {
  int asked = 0;
  bool allow = false;
  form.OnCloseQuery = [&](ui::Form&, bool& ok) {
    ++asked;
    ok = allow;
  };
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(IsWindowVisible(window));
  allow = true;
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(IsWindowVisible(window));

  // A form without a close box has no system menu; its client area keeps
  // the declared size.
  EXPECT_NE(GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU, 0);
  form.SetHasCloseBox(false);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU, 0);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 420);
  EXPECT_EQ(client.bottom, 320);
}

TEST_F(Win32FormTest, ModalLoopDisablesTheOtherWindowsAndEndsAtItsResult) {
  SmokeForm dialog(app, "Dialog");
  HWND dialogWindow = driver.Bind(dialog);
  bool ownerDisabled = false;
  int ticks = 0;
  // The idle hook runs inside the modal loop: the user's close box there
  // turns into the cancel result.
  driver.SetIdleHook([&] {
    if (++ticks != 3) return;
    ownerDisabled = !IsWindowEnabled(window) && IsWindowEnabled(dialogWindow);
    PostMessageW(dialogWindow, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(dialog.ShowModal(), ui::kModalCancel);
  driver.SetIdleHook({});
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(IsWindowVisible(dialogWindow));
  driver.UnbindAll();  // the dialog goes before the fixture's form
}

}  // namespace
}  // namespace win32_test
