// Rows of items: caption, picture and binding of AddItemRow, and FindItemRow
// looking for the very record, not an equal one.
#include <vector>

#include "UiTestSupport.h"
#include "data/Cp1250.h"
#include "data/ItemData.h"
#include "ui/ItemRows.h"

namespace ui_test {
namespace {

using namespace ui;

class ItemRowsTest : public UiTest {
 protected:
  Form form{app, "Form"};
  ListView list{&form, "List"};
};

TEST_F(ItemRowsTest, ARowShowsTheItemsCaptionAndPictureAndLeadsBackToIt) {
  ItemPtr stock = NewItem("Mleko", ikStock);
  stock->Date = 40242;  // 5 March 2010
  stock->ShelfDays = kNoShelfPeriod;
  ItemPtr soup = NewItem("\xAFur", ikIngredient);  // "Żur" in Windows-1250
  soup->Marked = true;
  ItemPtr folder = NewItem("Zupy", ikFolder);

  ListItem& a = AddItemRow(list, *stock, "dd.MM.yyyy");
  ListItem& b = AddItemRow(list, *soup, "dd.MM.yyyy");
  ListItem& c = AddItemRow(list, *folder, "dd.MM.yyyy");
  EXPECT_EQ(a.Caption(), "Mleko, 05.03.2010");
  EXPECT_EQ(a.ImageIndex(), 6);  // unmarked stock in its period
  EXPECT_EQ(b.Caption(), "Żur");
  EXPECT_EQ(b.ImageIndex(), 3);  // marked ingredient
  EXPECT_EQ(c.ImageIndex(), 0);
  EXPECT_EQ(RowItem(b), soup.get());
}

TEST_F(ItemRowsTest, ASortedListPutsNewRowsInPolishOrder) {
  list.SetSorted(true);
  ItemPtr items[] = {NewItem("\xBFurawina", ikIngredient), NewItem("cebula", ikIngredient),
                     NewItem("\xE6wik\xB3"
                             "a",
                             ikIngredient)};
  for (ItemPtr& item : items)
    AddItemRow(list, *item, "dd.MM.yyyy");
  EXPECT_EQ(list.Row(0).Caption(), "cebula");
  EXPECT_EQ(list.Row(1).Caption(), "ćwikła");
  EXPECT_EQ(list.Row(2).Caption(), "żurawina");
  EXPECT_EQ(RowItem(list.Row(2)), items[0].get());
}

TEST_F(ItemRowsTest, FindItemRowWantsTheVeryRecord) {
  ItemPtr item = NewItem("Sól", ikIngredient);
  ItemPtr twin = NewItem("Sól", ikIngredient);
  EXPECT_EQ(FindItemRow(list, item.get()), nullptr);
  AddItemRow(list, *twin, "dd.MM.yyyy");
  ListItem& row = AddItemRow(list, *item, "dd.MM.yyyy");
  EXPECT_EQ(FindItemRow(list, item.get()), &row);
  list.Remove(row);
  EXPECT_EQ(FindItemRow(list, item.get()), nullptr);
  EXPECT_EQ(FindItemRow(list, nullptr), nullptr);
}

// A row made from an item keeps the name as its sort key; it must be what
// the caption converts back to, for every byte a name may hold.
TEST_F(ItemRowsTest, ARowsSortKeyIsItsCaptionInWindows1250) {
  std::vector<ItemPtr> items;
  for (int c = 1; c < 256; ++c) {
    items.push_back(NewItem(std::string("a") + char(c) + "b", c % 2 ? ikIngredient : ikLabel));
    ListItem& row = AddItemRow(list, *items.back(), "dd.MM.yyyy");
    ASSERT_EQ(row.SortKey(), cp1250::FromUtf8Replacing(row.Caption())) << c;
  }
}

// Captions are the names in UTF-8, whatever bytes a name holds: single-byte
// characters only, some of two and three bytes in UTF-8, and every byte.
TEST_F(ItemRowsTest, ACaptionIsTheNameInUtf8) {
  std::string every;
  for (int c = 1; c < 256; ++c)
    every += char(c);
  for (const std::string& name :
       {std::string("Sok jablkowy 100% (karton 1 l)"), std::string("\xAFur \x9Cl\xB9ski \x80 5"),
        std::string("\x81\x83\x88\x90\x98"), std::string("a"), every, every + every}) {
    ItemPtr item = NewItem(name, ikIngredient);
    EXPECT_EQ(AddItemRow(list, *item, "dd.MM.yyyy").Caption(), cp1250::ToUtf8(name));
  }
}

// A list filled, emptied and filled again with other names, longer and
// shorter than before, shows each new name whole, with its own sort key.
TEST_F(ItemRowsTest, ARefilledListShowsTheNewNamesWhole) {
  std::vector<ItemPtr> items;
  for (int fill = 0; fill < 3; ++fill) {
    list.Clear();
    items.clear();
    for (int i = 0; i < 60; ++i) {
      const std::string name = std::string(size_t((i * 7 + fill * 13) % 40), '\xB3') + "x" +
                               std::to_string(fill * 100 + i);
      items.push_back(NewItem(name, ikIngredient));
      AddItemRow(list, *items.back(), "dd.MM.yyyy");
    }
    for (int i = 0; i < list.Count(); ++i) {
      ASSERT_EQ(list.Row(i).Caption(), cp1250::ToUtf8(items[size_t(i)]->Name)) << fill;
      ASSERT_EQ(list.Row(i).SortKey(), items[size_t(i)]->Name) << fill;
    }
  }
}

}  // namespace
}  // namespace ui_test
