// The Qt front-end driven as a user drives it: real widgets, clicks and keys
// through Qt, checked on the ui side (events arrive once, code changes do
// not come back as input) and on the screen side (what the widgets show).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <utility>

#include "tests/qt/SmokeForm.h"

namespace qt_test {
namespace {

using Events = std::vector<std::pair<int, bool>>;

QRgb Pixel(const QImage& img, int x, int y) {
  return img.pixel(x, y) & 0xFFFFFF;
}

TEST_F(QtFormTest, WindowShowsTheDeclaration) {
  EXPECT_EQ(window->windowTitle(), QString("Próba okna"));
  EXPECT_EQ(window->minimumSize(), QSize(420, 320));
  EXPECT_EQ(window->maximumSize(), QSize(420, 320));
  auto* next = WidgetOf<QPushButton>(form.Next);
  EXPECT_EQ(next->geometry(), QRect(8, 8, 90, 25));
  EXPECT_EQ(next->text(), QString("&Dalej"));
  EXPECT_EQ(WidgetOf<QLabel>(form.Info)->text(), QString("Zażółć gęślą jaźń"));
  EXPECT_EQ(WidgetOf<QToolButton>(form.Add)->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(WidgetOf<QToolButton>(form.Add)->geometry(), QRect(0, 0, 67, 52));

  QImage shot = window->grab().toImage();
  EXPECT_EQ(Pixel(shot, 415, 75), 0x494949u);  // the form's ground
  // The progress bar at half: bar colour left, ground right.
  EXPECT_EQ(Pixel(shot, 30 + 50, 45), 0x00CCBBu);
  EXPECT_EQ(Pixel(shot, 30 + 150, 45), 0x494949u);
  // The lit light is solid; the unlit one is hatched, its ground showing.
  EXPECT_EQ(Pixel(shot, 14, 46), 0x00FF00u);
  int lime = 0;
  int ground = 0;
  for (int y = 59; y < 65; ++y) {
    for (int x = 11; x < 17; ++x) {
      lime += Pixel(shot, x, y) == 0x00FF00u;
      ground += Pixel(shot, x, y) == 0x494949u;
    }
  }
  EXPECT_GT(lime, 0);
  EXPECT_GT(ground, 0);

  // Node 0 bold and highlighted, pictures from the options list.
  auto* tree = WidgetOf<QTreeWidget>(form.Options);
  QTreeWidgetItem* top = tree->topLevelItem(0);
  EXPECT_TRUE(top->font(0).bold());
  EXPECT_EQ(top->background(0).color(),
            tree->palette().color(QPalette::Active, QPalette::Highlight));
  EXPECT_FALSE(top->icon(0).isNull());
  EXPECT_FALSE(tree->topLevelItem(1)->font(0).bold());
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 1);
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
}

TEST_F(QtFormTest, ClicksArriveOnceAndCodeChangesDoNotEcho) {
  int clicks = 0;
  form.Next.OnClick = [&](ui::Control&) { ++clicks; };
  auto* next = WidgetOf<QPushButton>(form.Next);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  form.Next.SetEnabled(false);
  EXPECT_FALSE(next->isEnabled());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  // Each change made by code reaches its widget and raises only the ui
  // layer's own events, never a second one from the widget.
  int changes = 0;
  form.Name.OnChange = [&](ui::Control&) { ++changes; };
  form.Name.SetText("abc");
  EXPECT_EQ(WidgetOf<QLineEdit>(form.Name)->text(), QString("abc"));
  EXPECT_EQ(changes, 1);

  Events selections;
  form.Rows.OnSelectItem = [&](ui::ListView&, ui::ListItem& row, bool on) {
    selections.emplace_back(row.Index(), on);
  };
  auto* list = WidgetOf<QTreeWidget>(form.Rows);
  form.Rows.SetSelected(form.Rows.Row(1), true);
  form.Rows.SetFocusedRow(&form.Rows.Row(1));
  EXPECT_EQ(selections, (Events{{1, true}}));
  EXPECT_TRUE(list->topLevelItem(1)->isSelected());
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));

  form.Rows.Add("Wiśnia").SetSubItem(0, "3");
  ASSERT_EQ(list->topLevelItemCount(), 4);
  EXPECT_EQ(list->topLevelItem(3)->text(1), QString("3"));
  form.Rows.Remove(form.Rows.Row(0));
  EXPECT_EQ(list->topLevelItem(0)->text(0), QString("Gruszka"));
  // Removing the selected, focused row raises nothing, though the widget
  // moves its own current item meanwhile.
  form.Rows.Remove(form.Rows.Row(0));
  EXPECT_EQ(selections.size(), 1u);
  EXPECT_EQ(form.Rows.FocusedRow(), nullptr);
  EXPECT_EQ(form.Rows.SelectedCount(), 0);
  EXPECT_EQ(list->selectedItems().size(), 0);

  form.Info.SetCaption("Linia 1\rLinia 2");
  EXPECT_EQ(WidgetOf<QLabel>(form.Info)->text(), QString("Linia 1\nLinia 2"));
  // An auto-sized label that code moves keeps the size of its text.
  const ui::Rect fitted = form.Info.Bounds();
  ASSERT_GT(fitted.width, 0);
  form.Info.SetBounds(20, 116, 0, 0);
  EXPECT_EQ(form.Info.Bounds(), (ui::Rect{20, 116, fitted.width, fitted.height}));
  EXPECT_EQ(WidgetOf<QLabel>(form.Info)->geometry(), QRect(20, 116, fitted.width, fitted.height));
  form.Options.Node(2).SetText("Na pulpicie i w menu");
  EXPECT_EQ(WidgetOf<QTreeWidget>(form.Options)->topLevelItem(1)->child(0)->text(0),
            QString("Na pulpicie i w menu"));
}

TEST_F(QtFormTest, TypingReachesTheEditBoxWithItsKeys) {
  std::vector<int> ups;
  form.Name.OnKeyUp = [&](ui::Edit&, int& key, ui::Shift) { ups.push_back(key); };
  auto* line = WidgetOf<QLineEdit>(form.Name);
  QTest::mouseClick(line, Qt::LeftButton);
  EXPECT_TRUE(form.Name.Focused());
  QTest::keyClicks(line, "ab");
  EXPECT_EQ(form.Name.Text(), "ab");
  QTest::keyClick(line, Qt::Key_Backspace);
  EXPECT_EQ(form.Name.Text(), "a");
  // A Polish letter has no key code of its own; its key still comes, as 0.
  QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, QString("ż"), Qt::NoModifier);
  EXPECT_EQ(form.Name.Text(), "aż");
  EXPECT_EQ(ups, (std::vector<int>{'A', 'B', ui::keys::Back, ui::keys::None}));
}

TEST_F(QtFormTest, DialogKeysAndAcceleratorsAreTheFormsAlone) {
  int next = 0;
  int quit = 0;
  form.Next.OnClick = [&](ui::Control&) { ++next; };
  form.Quit.OnClick = [&](ui::Control&) { ++quit; };
  auto* list = WidgetOf<QTreeWidget>(form.Rows);
  form.Rows.SetFocus();
  EXPECT_TRUE(list->hasFocus());
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(next, 1);
  QTest::keyClick(window->focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(quit, 1);
  QTest::keyClick(window->focusWidget(), Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(next, 2);
  QTest::keyClick(window->focusWidget(), Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(quit, 2);
}

TEST_F(QtFormTest, FocusFollowsTheUiLayerAndToolButtonsLeaveIt) {
  form.Rows.SetFocus();
  EXPECT_TRUE(WidgetOf<QTreeWidget>(form.Rows)->hasFocus());
  ui::Control* focusedAtClick = nullptr;
  form.Add.OnClick = [&](ui::Control&) { focusedAtClick = app.FocusedControl(); };
  QTest::mouseClick(WidgetOf<QToolButton>(form.Add), Qt::LeftButton);
  EXPECT_EQ(focusedAtClick, &form.Rows);
  // Qt's focus moves (Tab) reach the ui layer.
  auto* line = WidgetOf<QLineEdit>(form.Name);
  line->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(form.Name.Focused());
}

TEST_F(QtFormTest, ListClicksSelectInOrderAndEditInPlace) {
  Events selections;
  int clicks = 0;
  form.Rows.OnSelectItem = [&](ui::ListView&, ui::ListItem& row, bool on) {
    selections.emplace_back(row.Index(), on);
  };
  form.Rows.OnClick = [&](ui::Control&) { ++clicks; };
  auto* list = WidgetOf<QTreeWidget>(form.Rows);
  auto clickRow = [&](int i) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(i)).center());
  };
  clickRow(0);
  clickRow(2);
  EXPECT_EQ(selections, (Events{{0, true}, {0, false}, {2, true}}));
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(form.Rows.Focused());
  EXPECT_EQ(form.Rows.FocusedRow(), &form.Rows.Row(2));
  EXPECT_TRUE(list->topLevelItem(2)->isSelected());
  EXPECT_FALSE(list->topLevelItem(0)->isSelected());

  // Keys move the selection natively; the ui hears the move in its order.
  selections.clear();
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(selections, (Events{{2, false}, {1, true}}));
  EXPECT_EQ(form.Rows.FocusedRow(), &form.Rows.Row(1));

  // F2 opens the editor on the focused row; Enter confirms after it closed.
  std::vector<std::string> edited;
  form.Rows.OnEdited = [&](ui::ListView& l, ui::ListItem&, std::string& text) {
    EXPECT_FALSE(l.IsEditing());
    edited.push_back(text);
  };
  QTest::keyClick(list, Qt::Key_F2);
  ASSERT_TRUE(form.Rows.IsEditing());
  auto* editor = list->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QString("Gruszka"));
  QTest::keyClicks(editor, "Pigwa");
  EXPECT_EQ(form.Rows.EditorText(), "Pigwa");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_FALSE(form.Rows.IsEditing());
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(edited, (std::vector<std::string>{"Pigwa"}));
  EXPECT_EQ(form.Rows.Row(1).Caption(), "Pigwa");
  EXPECT_EQ(list->topLevelItem(1)->text(0), QString("Pigwa"));
  EXPECT_TRUE(list->hasFocus());

  // Keys the editor has no use for stay with it: the list beneath keeps its
  // selection under the open editor.
  QTest::keyClick(list, Qt::Key_F2);
  selections.clear();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_PageDown})
    QTest::keyClick(editor, key);
  EXPECT_TRUE(selections.empty());
  EXPECT_EQ(form.Rows.FocusedRow(), &form.Rows.Row(1));
  EXPECT_TRUE(editor->hasFocus());

  // Esc closes it without a word.
  QTest::keyClicks(editor, "X");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(form.Rows.IsEditing());
  EXPECT_EQ(edited.size(), 1u);
  EXPECT_EQ(list->topLevelItem(1)->text(0), QString("Pigwa"));
}

TEST_F(QtFormTest, TreeClicksSelectAndTheUiMayRefuseACollapse) {
  auto* tree = WidgetOf<QTreeWidget>(form.Options);
  std::vector<int> changes;
  int clicks = 0;
  form.Options.OnChange = [&](ui::TreeView&, ui::TreeNode* n) {
    changes.push_back(n != nullptr ? n->AbsoluteIndex() : -1);
  };
  // As the options tree does: after each click, node 0 is selected again.
  form.Options.OnClick = [&](ui::Control&) {
    ++clicks;
    form.Options.Select(&form.Options.Node(0));
  };
  QTreeWidgetItem* leaf = tree->topLevelItem(1)->child(0);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leaf).center());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, (std::vector<int>{2, 0}));
  EXPECT_EQ(form.Options.LastClickPart(), ui::HitPart::Label);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

  bool allow = false;
  form.Options.OnCollapsing = [&](ui::TreeView&, ui::TreeNode&, bool& ok) { ok = allow; };
  form.Options.OnClick = nullptr;
  form.Options.Select(&form.Options.Node(1));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_TRUE(form.Options.Node(1).Expanded());
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
  allow = true;
  QTest::keyClick(tree, Qt::Key_Left);
  EXPECT_FALSE(form.Options.Node(1).Expanded());
  EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
}

TEST_F(QtFormTest, ModalShowingsNestAndTheCloseBoxCancels) {
  SmokeForm outer(app, "Outer");
  SmokeForm inner(app, "Inner");
  int ownerClicks = 0;
  int innerResult = -1;
  form.Next.OnClick = [&](ui::Control&) { ++ownerClicks; };
  outer.Next.OnClick = [&](ui::Control&) {
    QTimer::singleShot(0, [&] {
      // The windows below a modal one take no input.
      QTest::mouseClick(WidgetOf<QPushButton>(form.Next), Qt::LeftButton);
      QTest::mouseClick(WidgetOf<QPushButton>(outer.Next), Qt::LeftButton);
      driver.WidgetOf(inner)->close();
    });
    innerResult = inner.ShowModal();
    outer.SetModalResult(ui::kModalOk);
  };
  QTimer::singleShot(0,
                     [&] { QTest::mouseClick(WidgetOf<QPushButton>(outer.Next), Qt::LeftButton); });
  EXPECT_EQ(outer.ShowModal(), ui::kModalOk);
  EXPECT_EQ(innerResult, ui::kModalCancel);
  EXPECT_EQ(ownerClicks, 0);
  EXPECT_FALSE(driver.WidgetOf(outer)->isVisible());
  EXPECT_FALSE(driver.WidgetOf(inner)->isVisible());
  driver.UnbindAll();
}

TEST_F(QtFormTest, CloseBoxAsksTheForm) {
  bool allow = false;
  int asked = 0;
  form.OnCloseQuery = [&](ui::Form&, bool& ok) {
    ++asked;
    ok = allow;
  };
  window->close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form.Visible());
  EXPECT_TRUE(window->isVisible());
  allow = true;
  window->close();
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(QtFormTest, TimersTickWhileEnabledAndPendingEventsRun) {
  int ticks = 0;
  form.Tick.OnTimer = [&](ui::Control&) { ++ticks; };
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0);
  form.Tick.SetEnabled(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
  form.Tick.SetEnabled(false);
  int seen = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, seen);

  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  app.ProcessPendingEvents();
  EXPECT_TRUE(ran);
}

TEST_F(QtFormTest, RunLastsUntilTerminate) {
  SmokeForm later(app, "Later");  // made before Run, bound by it
  form.Next.OnClick = [&](ui::Control&) {
    later.Show();
    app.Terminate();
  };
  QTimer::singleShot(0,
                     [&] { QTest::mouseClick(WidgetOf<QPushButton>(form.Next), Qt::LeftButton); });
  driver.Run(app);
  EXPECT_TRUE(app.Terminated());
  ASSERT_NE(driver.WidgetOf(later), nullptr);
  EXPECT_TRUE(driver.WidgetOf(later)->isVisible());
  driver.UnbindAll();
}

}  // namespace
}  // namespace qt_test
