// The options tree: nodes that act as check boxes, whose state number picks
// the picture; a group node switches both its members, and adding recipes
// needs the found pantry.
#include "platform/PathText.h"
#include "shell/MainForm.h"

namespace {

// Picture of each state: 0 fixed, 2 on, 4 off, 6 mixed. Picture 1 is unused.
int ImageOfState(int state) {
  switch (state) {
    case kOptionFixed:
      return 0;
    case kOptionOn:
      return 2;
    case kOptionOff:
      return 3;
    case kOptionMixed:
      return 4;
    default:
      return -1;
  }
}

}  // namespace

void TMainForm::SelTreeGetImageIndex(ui::TreeNode& node) {
  const int image = ImageOfState(node.StateIndex());
  if (image >= 0) node.SetImageIndex(image);
}

void TMainForm::SelTreeGetSelectedIndex(ui::TreeNode& node) {
  node.SetSelectedIndex(node.AbsoluteIndex() == 0 ? 0 : node.ImageIndex());
}

void TMainForm::SelTreeCollapsing(ui::TreeNode&, bool& allowCollapse) {
  allowCollapse = false;
}

void TMainForm::SetNodeEmphasis(ui::TreeNode& node, bool emphasis) {
  node.SetBold(emphasis);
  node.SetDropHighlighted(emphasis);
}

void TMainForm::SelTreeClick() {
  ui::TreeNode* clicked = SelTree.Selected();
  if (clicked == nullptr) return;
  // Node 0 takes the selection back, so the next click on the same node is
  // a new selection.
  SelTree.Select(&SelTree.Node(0));
  const int state = clicked->StateIndex();
  if (state == kOptionFixed) return;
  const int index = clicked->AbsoluteIndex();
  const int toggled = state == kOptionOn ? kOptionOff : kOptionOn;

  if (index == 1 || index == 4) {
    SetOptionState(index, toggled);
    SetOptionState(index + 1, toggled);
    SetOptionState(index + 2, toggled);
    return;
  }
  SetOptionState(index, toggled);
  if (index == 7) return;
  int group = 4;
  if (index == 2 || index == 3) {
    group = 1;
    // Recipes are added only to a cookbook whose pantry is kept.
    if (OptionState(3) == kOptionOn) SetOptionState(2, kOptionOn);
  }
  const int first = OptionState(group + 1);
  const int second = OptionState(group + 2);
  SetOptionState(group, first == second ? first : kOptionMixed);
}

void TMainForm::SetOptionsFromFolder() {
  platform::Env& env = Services().env;
  const platform::Path folder = platform::PathFromUtf8(DestFolder);
  SetOptionState(2, env.FileExists(folder / "Skladniki.dat") ? kOptionOn : kOptionFixed);
  SetOptionState(3, env.FileExists(folder / "Etykiety.dat") ? kOptionOn : kOptionFixed);
  SetOptionState(1, OptionState(2) == OptionState(3) ? OptionState(2) : kOptionMixed);
}
