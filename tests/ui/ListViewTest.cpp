// List views: the order of selection events, no events on removal, in-place
// editing that reports after the editor closed, sorting, picture requests
// and the notices a binder receives.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "data/Cp1250.h"
#include "ui/Button.h"
#include "ui/ListView.h"

namespace ui_test {
namespace {

using namespace ui;

class ListViewTest : public UiTest {
 protected:
  ListViewTest() {
    for (const char* c : {"jabłko", "banan", "cebula", "daktyl"})
      list.Add(c);
    list.OnSelectItem = [this](ListView&, ListItem& row, bool selected) {
      events.push_back((selected ? "+" : "-") + row.Caption());
    };
  }
  Form form{app, "Form"};
  ListView list{&form, "List"};
  Button other{&form, "Other"};
  std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ListViewTest, SelectionMovesLoserFirstWhoeverMovesIt) {
  struct Case {
    const char* what;
    bool multi;
    std::function<void()> act;
    Events expected;
  };
  const Case cases[] = {
      {"code, single", false, [&] { list.SetSelected(list.Row(2), true); }, {"-banan", "+cebula"}},
      {"user click, single", false, [&] { list.UserClick(&list.Row(3)); }, {"-banan", "+daktyl"}},
      {"plain click, multi",
       true,
       [&] { list.UserClick(&list.Row(3)); },
       {"-jabłko", "-banan", "+daktyl"}},
      {"ctrl click adds", true, [&] { list.UserClick(&list.Row(3), kCtrl); }, {"+daktyl"}},
      {"ctrl click drops", true, [&] { list.UserClick(&list.Row(1), kCtrl); }, {"-banan"}},
      {"shift click range",
       true,
       [&] { list.UserClick(&list.Row(3), kShift); },
       {"-jabłko", "+cebula", "+daktyl"}},
      {"code deselect", false, [&] { list.Row(1).SetSelected(false); }, {"-banan"}},
      {"select the selected", false, [&] { list.SetSelected(list.Row(1), true); }, {}},
      {"clear selection", true, [&] { list.ClearSelection(); }, {"-jabłko", "-banan"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list.SetMultiSelect(true);
    list.ClearSelection();
    if (c.multi) list.Row(0).SetSelected(true);
    list.Row(1).SetSelected(true);
    list.SetFocusedRow(&list.Row(1));
    list.SetMultiSelect(c.multi);
    events.clear();
    c.act();
    EXPECT_EQ(events, c.expected);
  }
}

TEST_F(ListViewTest, SwitchingToSingleSelectionKeepsTheSelectionUntilTheNextOne) {
  list.SetMultiSelect(true);
  list.SelectAll();
  events.clear();
  list.SetMultiSelect(false);
  EXPECT_EQ(list.SelectedCount(), 4);
  EXPECT_TRUE(events.empty());
  list.SetSelected(list.Row(0), true);  // already selected: the others go
  EXPECT_EQ(events, (Events{"-banan", "-cebula", "-daktyl"}));
  EXPECT_EQ(list.SelectedCount(), 1);
}

TEST_F(ListViewTest, RemovingOrClearingRowsRaisesNoSelectionEvent) {
  list.SetMultiSelect(true);
  list.SelectAll();
  list.SetFocusedRow(&list.Row(2));
  events.clear();
  list.Remove(list.Row(2));
  EXPECT_EQ(list.FocusedRow(), nullptr);
  EXPECT_EQ(list.Row(2).Caption(), "daktyl");
  EXPECT_EQ(list.Row(2).Index(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(ListViewTest, AHandlerRemovingRowsDuringASelectionChangeIsSafe) {
  list.SetMultiSelect(true);
  for (int i = 0; i < 3; ++i)
    list.Row(i).SetSelected(true);
  list.SetMultiSelect(false);
  events.clear();
  list.OnSelectItem = [&](ListView& l, ListItem& row, bool selected) {
    events.push_back((selected ? "+" : "-") + row.Caption());
    if (row.Caption() == "banan") l.Remove(l.Row(2));  // cebula goes mid-change
  };
  list.UserClick(&list.Row(3));
  EXPECT_EQ(events, (Events{"-jabłko", "-banan", "+daktyl"}));
  EXPECT_EQ(list.Count(), 3);
}

class ListEditTest : public ListViewTest {
 protected:
  ListEditTest() {
    list.OnEdited = [this](ListView& l, ListItem& row, std::string& text) {
      editorOpenInHandler = l.IsEditing();
      edited.push_back(row.Caption() + "->" + text);
      if (text.empty()) text = row.Caption();  // refused: the old caption stays
    };
  }
  std::vector<std::string> edited;
  bool editorOpenInHandler = true;
};

TEST_F(ListEditTest, TheEditedEventComesAfterTheEditorClosed) {
  ASSERT_TRUE(list.UserEdit(list.Row(1)));
  EXPECT_EQ(list.EditorText(), "banan");
  list.SetEditorText("ananas");
  form.PressKey(keys::Enter);
  EXPECT_FALSE(editorOpenInHandler);
  EXPECT_EQ(edited, (std::vector<std::string>{"banan->ananas"}));
  EXPECT_EQ(list.Row(1).Caption(), "ananas");
  EXPECT_FALSE(list.IsEditing());
}

TEST_F(ListEditTest, TheHandlerMayChangeOrRefuseTheText) {
  list.OnEdited = [](ListView&, ListItem& row, std::string& text) {
    text = text == "zła" ? row.Caption() : text + ", 05.03.2010";
  };
  list.EditCaption(list.Row(1));
  list.SetEditorText("zła");
  list.ConfirmEdit();
  EXPECT_EQ(list.Row(1).Caption(), "banan");
  list.EditCaption(list.Row(1));
  list.SetEditorText("masło");
  list.ConfirmEdit();
  EXPECT_EQ(list.Row(1).Caption(), "masło, 05.03.2010");
}

TEST_F(ListEditTest, AMessageBoxFromTheEditedHandlerDoesNotRestartTheEdit) {
  Form msg{app, "Msg"};
  Button ok{&msg, "Ok"};
  ok.SetModalResult(kModalOk);
  list.OnEdited = [&](ListView&, ListItem& row, std::string& text) {
    edited.push_back(row.Caption() + "->" + text);
    msg.ShowModal();  // takes the focus from the list and gives it back
    text = row.Caption();
  };
  driver.OnModal("Msg", [&](Form& f) {
    EXPECT_EQ(app.FocusedControl(), &ok);
    EXPECT_FALSE(list.IsEditing());
    f.PressKey(keys::Enter);
  });
  list.UserEdit(list.Row(1));
  list.SetEditorText("cebula");
  form.PressKey(keys::Enter);
  EXPECT_EQ(edited.size(), 1u);
  EXPECT_FALSE(list.IsEditing());
  EXPECT_EQ(list.Row(1).Caption(), "banan");
  EXPECT_EQ(app.FocusedControl(), &list);
}

TEST_F(ListEditTest, EscCancelsAndLosingTheFocusConfirms) {
  list.UserEdit(list.Row(0));
  list.SetEditorText("x");
  form.PressKey(keys::Escape);
  EXPECT_TRUE(edited.empty());
  EXPECT_EQ(list.Row(0).Caption(), "jabłko");

  list.UserEdit(list.Row(0));
  list.SetEditorText("gruszka");
  other.Click();
  EXPECT_EQ(edited, (std::vector<std::string>{"jabłko->gruszka"}));
}

TEST_F(ListEditTest, AnAcceleratorReachesItsButtonWhileTheEditorIsOpen) {
  int clicks = 0;
  other.SetCaption("&Inny");
  other.OnClick = [&](Control&) { ++clicks; };
  list.UserEdit(list.Row(0));
  list.SetEditorText("gruszka");
  form.PressKey('I');  // typed into the editor
  EXPECT_EQ(clicks, 0);
  form.PressKey('I', kAlt);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(edited, (std::vector<std::string>{"jabłko->gruszka"}));
}

TEST_F(ListEditTest, ReadOnlyListsAndTheEditingEventRefuseTheEditor) {
  list.SetReadOnly(true);
  EXPECT_FALSE(list.UserEdit(list.Row(0)));
  list.SetReadOnly(false);
  bool allow = false;
  list.OnEditing = [&](ListView&, ListItem&, bool& a) { a = allow; };
  EXPECT_FALSE(list.EditCaption(list.Row(0)));
  allow = true;
  EXPECT_TRUE(list.EditCaption(list.Row(0)));
  EXPECT_EQ(list.EditingRow(), &list.Row(0));
}

TEST_F(ListEditTest, RemovingTheRowUnderEditCancelsTheEdit) {
  list.EditCaption(list.Row(2));
  list.Remove(list.Row(2));
  EXPECT_FALSE(list.IsEditing());
  list.ConfirmEdit();
  EXPECT_TRUE(edited.empty());
}

TEST_F(ListEditTest, F2EditsTheFocusedRow) {
  list.UserClick(&list.Row(3));
  form.PressKey(keys::F2);
  EXPECT_EQ(list.EditingRow(), &list.Row(3));
}

TEST_F(ListViewTest, SortedListsUsePolishOrderAndKeepRowsInPlace) {
  list.Add("ćwikła");
  list.Add("Ananas");
  list.Row(0).SetSelected(true);  // jabłko
  events.clear();
  list.SetSorted(true);
  std::vector<std::string> captions;
  for (int i = 0; i < list.Count(); ++i)
    captions.push_back(list.Row(i).Caption());
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Ananas", "banan", "cebula", "ćwikła", "daktyl", "jabłko"}));
  EXPECT_EQ(list.Selected()->Caption(), "jabłko");
  EXPECT_TRUE(events.empty());

  ListItem& added = list.Add("czosnek");
  EXPECT_EQ(added.Index(), 3);
  list.Row(0).SetCaption("żurawina");
  EXPECT_EQ(list.Row(list.Count() - 1).Caption(), "żurawina");
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(list.Row(i).Index(), i);
}

// Sorting turned off and on again: a row renamed or added meanwhile is put in
// its place; the rows left alone stay in order.
TEST_F(ListViewTest, SortingOnAgainPlacesRowsChangedWhileItWasOff) {
  list.SetSorted(true);  // banan, cebula, daktyl, jabłko
  for (auto change : {+[](ListView& l) { l.Row(0).SetCaption("żurawina"); },
                      +[](ListView& l) { l.Add("ananas"); }}) {
    list.SetSorted(false);
    change(list);
    list.SetSorted(true);
    for (int i = 1; i < list.Count(); ++i)
      EXPECT_LT(cp1250::Collate(list.Row(i - 1).SortKey(), list.Row(i).SortKey()), 0) << i;
  }
  EXPECT_EQ(list.Row(0).Caption(), "ananas");
  EXPECT_EQ(list.Row(list.Count() - 1).Caption(), "żurawina");
}

TEST_F(ListViewTest, AComparatorDecidesTheOrderAndEqualRowsKeepTheirOrder) {
  list.SetComparator([](const ListItem& a, const ListItem& b) {
    return int(a.Caption().size()) - int(b.Caption().size());
  });
  list.SetSorted(true);
  std::vector<std::string> captions;
  for (int i = 0; i < list.Count(); ++i)
    captions.push_back(list.Row(i).Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"banan", "cebula", "daktyl", "jabłko"}));
}

TEST_F(ListViewTest, TheShownPictureIsTheOneThePictureRequestGives) {
  list.Row(0).SetImageIndex(4);
  EXPECT_EQ(list.ShownImageIndex(list.Row(0)), 4);
  list.OnGetImageIndex = [](ListView&, ListItem& row) {
    row.SetImageIndex(row.Index() == 0 ? 0 : -1);
  };
  EXPECT_EQ(list.ShownImageIndex(list.Row(0)), 0);
  EXPECT_EQ(list.ShownImageIndex(list.Row(1)), -1);
}

TEST_F(ListViewTest, ABinderGetsRowNoticesOrOneResetAfterAnUpdate) {
  Notices notices(list);
  list.Row(0).SetSubItem(1, "owoc");
  list.Row(0).SetSubItem(1, "owoc");
  EXPECT_EQ(list.Row(0).SubItem(0), "");
  list.Add("figa");
  list.Remove(list.Row(0));
  EXPECT_EQ(notices.Count(Property::RowChanged), 1);
  EXPECT_EQ(notices.Count(Property::RowInserted), 1);
  EXPECT_EQ(notices.Count(Property::RowRemoved), 1);

  notices.seen.clear();
  list.BeginUpdate();
  list.BeginUpdate();
  for (int i = 0; i < 100; ++i)
    list.Add("x");
  list.Row(0).SetSelected(true);
  list.EndUpdate();
  EXPECT_TRUE(notices.seen.empty());
  list.EndUpdate();
  ASSERT_EQ(notices.seen.size(), 1u);
  EXPECT_EQ(notices.seen[0].property, Property::RowsReset);
  EXPECT_EQ(events, (Events{"+banan"}));  // handlers still hear everything
}

TEST_F(ListViewTest, FindsRowsByCaptionAndByData) {
  int item = 0;
  list.Row(2).SetData(&item);
  EXPECT_EQ(list.FindData(&item), &list.Row(2));
  EXPECT_EQ(list.FindCaption("daktyl"), &list.Row(3));
  EXPECT_EQ(list.FindCaption("banan", 2), nullptr);
  list.Remove(list.Row(2));
  EXPECT_EQ(list.FindData(&item), nullptr);
}

// The look-ups by data and the selection count follow every change of the
// rows: the topmost row bound to the data counts, in the order shown.
TEST_F(ListViewTest, LookupsFollowBindingSortingAndRemoval) {
  int a = 0, b = 0;
  list.Row(0).SetData(&a);  // jabłko
  list.Row(3).SetData(&a);  // daktyl
  list.Row(1).SetData(&b);  // banan
  EXPECT_EQ(list.FindData(&a)->Caption(), "jabłko");
  list.SetSorted(true);  // banan, cebula, daktyl, jabłko
  EXPECT_EQ(list.FindData(&a)->Caption(), "daktyl");
  list.Row(2).SetData(&b);
  EXPECT_EQ(list.FindData(&a)->Caption(), "jabłko");
  EXPECT_EQ(list.FindData(&b)->Caption(), "banan");
  list.Remove(list.Row(0));
  EXPECT_EQ(list.FindData(&b)->Caption(), "daktyl");
  EXPECT_EQ(list.FindData(nullptr)->Caption(), "cebula");

  list.SetMultiSelect(true);
  list.SelectAll();
  list.Remove(list.Row(0));
  EXPECT_EQ(list.SelectedCount(), 2);
  EXPECT_EQ(list.Selected()->Caption(), "daktyl");
  list.Clear();
  EXPECT_EQ(list.SelectedCount(), 0);
  EXPECT_EQ(list.Selected(), nullptr);
  EXPECT_EQ(list.FindData(&a), nullptr);
  list.Add("figa").SetSelected(true);
  EXPECT_EQ(list.SelectedCount(), 1);
}

// The rows of list in the order a stable sort by their sort keys gives.
std::vector<const ListItem*> StablySorted(const ListView& list) {
  std::vector<const ListItem*> rows;
  for (int i = 0; i < list.Count(); ++i)
    rows.push_back(&list.Row(i));
  std::stable_sort(rows.begin(), rows.end(), [](const ListItem* a, const ListItem* b) {
    return cp1250::Collate(a->SortKey(), b->SortKey()) < 0;
  });
  return rows;
}

// Sorting many rows at once orders them as a stable sort by the collation
// does: letter case, diacritics, blanks, digits, prefixes and equal captions
// (which keep the order they were added in).
TEST_F(ListViewTest, SortingAtOnceMatchesAStableSortByCollation) {
  std::mt19937 rng(5);
  const std::vector<std::string> parts = {"a", "A", "ą", "Ą", "b", "ć", "C", "z", "ż",  "Ż",
                                          "ź", " ", "1", "9", ",", "é", "ł", "Ł", "ab", "AB"};
  list.Clear();
  std::vector<std::pair<std::string, int>> made;  // caption, order added
  for (int i = 0; i < 400; ++i) {
    std::string caption;
    for (int n = std::uniform_int_distribution<int>(0, 4)(rng); n > 0; --n)
      caption += parts[size_t(std::uniform_int_distribution<int>(0, int(parts.size()) - 1)(rng))];
    ListItem& row =
        i % 2 ? list.Add(caption) : list.Add(caption, cp1250::FromUtf8Replacing(caption));
    row.SetData(&made);  // rows tell apart by their place
    made.push_back({caption, i});
  }
  const std::vector<const ListItem*> expected = StablySorted(list);
  list.SetSorted(true);
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(&list.Row(i), expected[size_t(i)]) << i << " " << list.Row(i).Caption();
    EXPECT_EQ(list.Row(i).Index(), i);
  }
}

// Captions sharing long beginnings, so that the order is decided past the
// characters the sort weighs at once, or not at all (letter case, equal rows).
TEST_F(ListViewTest, SortingAtOnceMatchesAStableSortPastLongSharedBeginnings) {
  std::mt19937 rng(8);
  const std::vector<std::string> beginnings = {"Mleko pełnotłuste", "MLEKO PEŁNOTŁUSTE 3,2%",
                                               "Mleko pełnotłuste 3,2", "Herbatniki"};
  const std::vector<std::string> parts = {"a", "A", "ą", "Ą", " ", ",", "ł", "Ł", "ż", "1"};
  list.Clear();
  for (int i = 0; i < 600; ++i) {
    std::string caption = beginnings[size_t(std::uniform_int_distribution<int>(0, 3)(rng))];
    for (int n = std::uniform_int_distribution<int>(0, 3)(rng); n > 0; --n)
      caption += parts[size_t(std::uniform_int_distribution<int>(0, int(parts.size()) - 1)(rng))];
    list.Add(caption);
  }
  const std::vector<const ListItem*> expected = StablySorted(list);
  list.SetSorted(true);
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(&list.Row(i), expected[size_t(i)]) << i << " " << list.Row(i).Caption();
}

// More rows than a short run, equal but for letter case: only the full
// comparison orders them, after their characters have all agreed.
TEST_F(ListViewTest, SortingManyRowsEqualButForLetterCaseMatchesAStableSort) {
  std::mt19937 rng(13);
  const std::vector<std::string> spellings = {"ser", "Ser", "SER", "sEr", "seR"};
  list.Clear();
  for (int i = 0; i < 120; ++i)
    list.Add(spellings[size_t(std::uniform_int_distribution<int>(0, 4)(rng))]);
  const std::vector<const ListItem*> expected = StablySorted(list);
  list.SetSorted(true);
  for (int i = 0; i < list.Count(); ++i)
    EXPECT_EQ(&list.Row(i), expected[size_t(i)]) << i << " " << list.Row(i).Caption();
}

// A long list of captions made of any bytes, many sharing their first
// characters, some ending early: the rows are dealt out character by
// character before the comparisons, and must end where the comparison puts
// them.
TEST_F(ListViewTest, SortingALongListOfAnyCharactersMatchesAStableSort) {
  std::mt19937 rng(21);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  list.Clear();
  for (int i = 0; i < 5000; ++i) {
    std::string name = pick(3) == 0 ? "Ser \xBF\xF3\xB3ty " : "";
    for (int n = pick(24); n > 0; --n)
      name += char(pick(4) == 0 ? 1 + pick(255) : "aAbBzZ1 \xB9\xA5"[pick(10)]);
    list.Add(cp1250::ToUtf8(name), name);
  }
  const std::vector<const ListItem*> expected = StablySorted(list);
  list.SetSorted(true);
  for (int i = 0; i < list.Count(); ++i)
    ASSERT_EQ(&list.Row(i), expected[size_t(i)]) << i;
}

// Rows added, rebound and removed at random: the first row bound to each
// datum, and whether a row is still held, as a scan of the rows tells.
TEST_F(ListViewTest, LookupsAgreeWithAScanThroughManyChanges) {
  std::mt19937 rng(3);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  int data[8];
  std::vector<ListItem*> removed;  // addresses no longer held (compared, never read)
  list.Clear();
  for (int step = 0; step < 3000; ++step) {
    const int op = pick(10);
    if (op < 4 || list.Count() == 0) {
      list.Add(std::to_string(step)).SetData(pick(4) ? &data[pick(8)] : nullptr);
    } else if (op < 7) {
      list.Row(pick(list.Count())).SetData(pick(4) ? &data[pick(8)] : nullptr);
    } else {
      ListItem& row = list.Row(pick(list.Count()));
      removed.push_back(&row);
      list.Remove(row);
    }
    for (int d = 0; d < 8; ++d) {
      ListItem* first = nullptr;
      for (int i = 0; i < list.Count() && first == nullptr; ++i)
        if (list.Row(i).Data() == &data[d]) first = &list.Row(i);
      ASSERT_EQ(list.FindData(&data[d]), first) << step << " " << d;
    }
  }
  // A removed row's address may have gone to a new row; any other is refused.
  ASSERT_GT(list.Count(), 0);
  EXPECT_TRUE(list.UserClick(&list.Row(0)));
  for (ListItem* gone : removed) {
    bool reused = false;
    for (int i = 0; i < list.Count(); ++i)
      reused = reused || &list.Row(i) == gone;
    if (!reused) {
      EXPECT_FALSE(list.UserClick(gone));
    }
  }
}

// Rows bound, rebound and removed between fills, inside and outside bulk
// updates (whose rows enter the table of rows by data late, all at once),
// must all be found as a scan finds them, whenever the searches come.
TEST_F(ListViewTest, LookupsByDataHoldAcrossFillsAndSparseSearches) {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  int data[6];
  for (int step = 0; step < 4000; ++step) {
    const int op = pick(40);
    if (op == 0) {
      list.Clear();
    } else if (op < 18 || list.Count() == 0) {
      list.Add(std::to_string(step % 97)).SetData(pick(4) ? &data[pick(6)] : nullptr);
    } else if (op < 28) {
      list.Row(pick(list.Count())).SetData(pick(4) ? &data[pick(6)] : nullptr);
    } else if (op < 34) {
      list.Remove(list.Row(pick(list.Count())));
    } else if (op < 37) {
      if (list.Updating())
        list.EndUpdate();
      else
        list.BeginUpdate();
    } else {
      list.SetSorted(!list.Sorted());
    }
    if (pick(5) != 0) continue;  // most changes go unsearched
    const int d = pick(6);
    ListItem* first = nullptr;
    for (int i = 0; i < list.Count() && first == nullptr; ++i)
      if (list.Row(i).Data() == &data[d]) first = &list.Row(i);
    ASSERT_EQ(list.FindData(&data[d]), first) << step << " " << d;
  }
}

}  // namespace
}  // namespace ui_test
