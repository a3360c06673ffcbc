// The merge window's frame: stage selection, the help panel and its keys,
// closing, detail lists, renames and pictures.
#include "manage/ManageFixture.h"
#include "manage/ManageTexts.h"

namespace manage_test {
namespace {

using FrameTest = ManageTest;

TEST_F(FrameTest, CreationSetsTheWindowCaption) {
  EXPECT_EQ(Form().Caption(), manage_texts::kWindowCaption);
}

}  // namespace
}  // namespace manage_test
