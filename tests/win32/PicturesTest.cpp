// The pictures the build embeds (drawn by the Qt front-end's code on the
// build machine) load as the windows ask for them: every list with its
// number of pictures, the logo with its transparency, and the icon.
#include "front/win32/Pictures.h"

#include <gtest/gtest.h>

#include "ui/PictureIds.h"

namespace win32_test {
namespace {

TEST(Pictures, ListsLogoAndIconLoadFromTheResources) {
  struct Case {
    const char* list;
    int count;
  } cases[] = {{ui::pictures::kOptions, 5}, {ui::pictures::kItems, 13}, {ui::pictures::kKinds, 4}};
  for (const Case& c : cases) {
    HIMAGELIST list = front_win32::PictureList(c.list);
    ASSERT_NE(list, nullptr) << c.list;
    EXPECT_EQ(ImageList_GetImageCount(list), c.count) << c.list;
    // As state pictures they count from 1: a blank comes first.
    EXPECT_EQ(ImageList_GetImageCount(front_win32::PictureList(c.list, true)), c.count + 1);
  }
  EXPECT_EQ(front_win32::PictureList("noSuchList"), nullptr);

  HBITMAP logo = front_win32::NamedPicture(ui::pictures::kLogo);
  ASSERT_NE(logo, nullptr);
  BITMAP bm{};
  GetObjectW(logo, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 90);
  EXPECT_EQ(bm.bmHeight, 60);
  EXPECT_EQ(bm.bmBitsPixel, 32);  // its alpha lets the window's ground through

  EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0), nullptr);
}

}  // namespace
}  // namespace win32_test
