// The viewer's Windows window over a small folder, read back as a user sees
// it through the W functions: the title the installer looks for (Polish
// letters intact), the tree's captions, the values of the selected item in
// the report list, a recipe's description and the notice about a damaged
// file. Selections go through the tree's own message, as a click does.
#include "app/win32/WinViewerWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ViewerFolder.h"
#include "app/ItemDetails.h"
#include "app/ViewerTexts.h"
#include "data/DateText.h"
#include "platform/PathText.h"
#include "platform/win/WideText.h"
#include "support/MemEnv.h"

namespace {

using namespace viewertest;
using platform::win::Utf8FromWide;
using viewer::DetailRow;
using viewer::WinViewerWindow;

// A fixed moment handed to the window, so whether a stock item is past its shelf period, and so
// its picture, does not depend on the day the test runs.
const double kNow = DateTimeOf({2024, 6, 1}, 0.5);

// Data is always read from kFolder; a non-empty shownFolder replaces only the folder the window
// names. The window is created hidden, and EXPECT is used because a helper that returns a value
// cannot ASSERT.
std::unique_ptr<WinViewerWindow> OpenWindow(testenv::MemEnv& env, const char* shownFolder = "") {
  viewer::ViewerData data = viewer::LoadViewerData(env, kFolder);
  if (*shownFolder) data.folder = platform::PathFromUtf8(shownFolder);
  auto window = std::make_unique<WinViewerWindow>(std::move(data), "dd.MM.yyyy", kNow);
  EXPECT_TRUE(window->Create(SW_HIDE, false));
  return window;
}

// The buffer holds the length plus the terminator and is cut to the count GetWindowTextW returns,
// so an empty control gives "".
std::string TextOf(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return Utf8FromWide(text);
}

// Whether the window shows the control (the window itself stays hidden).
bool Shown(HWND control) {
  // Reads the style bit rather than calling IsWindowVisible, which also looks at the parents and
  // would call every control hidden while the window is.
  return (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The text of a shown control; empty when it is hidden.
std::string ShownText(HWND control) {
  return Shown(control) ? TextOf(control) : std::string();
}

// Reads at most 260 wide characters, terminator included.
std::string ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[260] = {};
  TVITEMW query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  query.cchTextMax = 260;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return Utf8FromWide(text);
}

// The item reached from the top by captions, one per level; null if none.
HTREEITEM Find(HWND tree, const std::vector<std::string>& path) {
  // An empty path returns null. At each level the first sibling with exactly that caption is
  // taken, so a later one with the same caption is never reached.
  HTREEITEM parent = nullptr;
  for (const std::string& caption : path) {
    HTREEITEM child = reinterpret_cast<HTREEITEM>(SendMessageW(
        tree, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, reinterpret_cast<LPARAM>(parent)));
    while (child && ItemText(tree, child) != caption)
      child = reinterpret_cast<HTREEITEM>(
          SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)));
    if (!child) return nullptr;
    parent = child;
  }
  return parent;
}

// TVM_SELECTITEM with TVGN_CARET notifies the window of the change, as a click does; an ASSERT
// failure here returns only from Select.
void Select(WinViewerWindow& w, const std::vector<std::string>& path) {
  HTREEITEM item = Find(w.Tree(), path);
  ASSERT_NE(item, nullptr) << path.back();
  SendMessageW(w.Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

std::vector<DetailRow> ShownRows(HWND list) {
  std::vector<DetailRow> rows;
  // A hidden list gives no rows, so a hidden list and an empty one look alike to the tests.
  if (!Shown(list)) return rows;
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < count; ++r) {
    auto cell = [&](int column) {
      wchar_t text[128] = {};
      LVITEMW query{};
      query.iSubItem = column;
      query.pszText = text;
      query.cchTextMax = 128;
      // The row goes in wParam and the column in iSubItem; each cell reads at most 128 wide
      // characters.
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r),
                   reinterpret_cast<LPARAM>(&query));
      return Utf8FromWide(text);
    };
    rows.push_back({cell(0), cell(1), cell(2)});
  }
  return rows;
}

TEST(WinViewerWindowTest, TitleKeepsPolishLettersOfTheFolder) {
  testenv::MemEnv env;
  WriteFolder(env);
  auto w = OpenWindow(env, "C:\\Moje programy\\Zuvo żółć");
  // The window appends a backslash after the folder.
  EXPECT_EQ(TextOf(w->Window()), "Zuvo - Zasoby w C:\\Moje programy\\Zuvo żółć\\");
  EXPECT_EQ(ShownText(w->Problems()), "");
}

// Only TVIF_IMAGE is asked for, so the picture shown when the item is selected is not checked.
int PictureOf(HWND tree, HTREEITEM item) {
  TVITEMW query{};
  query.mask = TVIF_IMAGE;
  query.hItem = item;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
  return query.iImage;
}

TEST(WinViewerWindowTest, TreeShowsPantrySectionsAndCookbookOpenedWithPictures) {
  testenv::MemEnv env;
  WriteFolder(env);
  auto w = OpenWindow(env);
  // Without an image list the picture numbers below would mean nothing.
  ASSERT_NE(SendMessageW(w->Tree(), TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
  const struct {
    std::vector<std::string> path;
    int picture;
  } rows[] = {
      {{"Spiżarnia", "Składniki"}, 0},
      {{"Spiżarnia", "Składniki", "Jaja i produkty mleczne"}, 2},
      {{"Spiżarnia", "Składniki", "Jaja i produkty mleczne", "Mleko spożywcze, 3,5% tłuszczu"}, 4},
      // Past its shelf period of three days.
      {{"Spiżarnia", "Zapasy", "Nabiał", "Mleko UHT, 05.03.2010"}, 8},
      {{"Spiżarnia", "Etykiety", "Preparaty PKU", "Chleb niskobiałkowy"}, 10},
      {{"Książka kucharska", "Śniadania", "Owsianka na mleku", "Sos jabłkowy", "Jabłko"}, 4},
  };
  for (const auto& r : rows) {
    HTREEITEM item = Find(w->Tree(), r.path);
    ASSERT_NE(item, nullptr) << r.path.back();
    EXPECT_EQ(PictureOf(w->Tree(), item), r.picture) << r.path.back();
  }
  for (const char* heading : {"Spiżarnia", "Książka kucharska"}) {
    HTREEITEM item = Find(w->Tree(), {heading});
    ASSERT_NE(item, nullptr);
    // The state is masked to just these two bits, so equality requires each heading to be both
    // expanded and bold.
    const auto state = SendMessageW(w->Tree(), TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item),
                                    TVIS_EXPANDED | TVIS_BOLD);
    EXPECT_EQ(state, TVIS_EXPANDED | TVIS_BOLD) << heading;
  }
  // Nothing chosen yet: the invitation to choose, no values.
  EXPECT_EQ(ShownText(w->Weight()), viewer::texts::kChooseItem);
  EXPECT_TRUE(ShownRows(w->Values()).empty());
}

TEST(WinViewerWindowTest, SelectedItemsShowTheirValuesAndDescription) {
  testenv::MemEnv env;
  WriteFolder(env);
  auto w = OpenWindow(env);
  Select(*w,
         {"Spiżarnia", "Składniki", "Jaja i produkty mleczne", "Mleko spożywcze, 3,5% tłuszczu"});
  EXPECT_EQ(ShownText(w->Caption()), "Mleko spożywcze, 3,5% tłuszczu");
  EXPECT_EQ(ShownText(w->Role()), "Składnik");
  EXPECT_EQ(ShownText(w->Weight()), "Wartości odżywcze w ilości: 100 g");
  const std::vector<DetailRow> milk = {
      {"Węglowodany", "4.8", "g"}, {"Białka", "3.3", "g"},     {"Tłuszcz", "3.5", "g"},
      {"Błonnik", "0.0", "g"},     {"Cholesterol", "0", "mg"}, {"[kcal]", "64", "kcal"},
      {"Phe", "153", "mg"},        {"[wPhe]", "10.2", ""},     {"Tyrozyna", ">0", "mg"},
  };
  EXPECT_EQ(ShownRows(w->Values()), milk);
  EXPECT_EQ(ShownText(w->Description()), "");

  // Selections follow one another in the same window, so each one must replace what the previous
  // one showed.
  Select(*w, {"Książka kucharska", "Śniadania", "Owsianka na mleku"});
  EXPECT_EQ(ShownText(w->Role()), "Przepis");
  EXPECT_EQ(ShownText(w->Weight()), "Wartości odżywcze w ilości: 300 g");
  // The seventh row, Phe, in the order the milk's rows show; at() throws if there are fewer rows.
  EXPECT_EQ(ShownRows(w->Values()).at(6), (DetailRow{"Phe", "390", "mg"}));
  EXPECT_EQ(ShownText(w->Description()), "Zagotować mleko, wsypać płatki.");

  // A group after an item with values: the values go.
  Select(*w, {"Spiżarnia", "Etykiety", "Preparaty PKU"});
  EXPECT_EQ(ShownText(w->Caption()), "Preparaty PKU");
  EXPECT_EQ(ShownText(w->Role()), "Grupa etykiet");
  EXPECT_TRUE(ShownRows(w->Values()).empty());
  EXPECT_EQ(ShownText(w->Description()), "");
}

TEST(WinViewerWindowTest, DamagedFileIsNamedAndTheRestShows) {
  testenv::MemEnv env;
  WriteFolder(env);
  const platform::Path path = kFolder / "Skladniki.dat";
  std::string bytes = *env.GetFile(path);
  bytes[2] = '\x77';  // no entry has this tag
  env.Delete(path);
  env.SetFile(path, bytes);
  auto w = OpenWindow(env);
  EXPECT_EQ(ShownText(w->Problems()),
            "Nie wszystkie zasoby udało się wczytać:\r\n"
            "Plik Skladniki.dat jest uszkodzony (bajt 2) – pokazano tylko dane sprzed "
            "uszkodzenia.");
  // The damage cuts this group out of the tree, while groups from other files, as on the next
  // line, still show.
  EXPECT_EQ(Find(w->Tree(), {"Spiżarnia", "Składniki", "Jaja i produkty mleczne"}), nullptr);
  EXPECT_NE(Find(w->Tree(), {"Spiżarnia", "Etykiety", "Preparaty PKU"}), nullptr);
}

}  // namespace
