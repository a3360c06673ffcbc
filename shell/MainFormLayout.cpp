// The main window as designed: places, sizes, colours and fonts of every
// control, the option nodes, the captions and hints set at creation, and the
// binding of the handlers.
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"
#include "ui/Application.h"

namespace {

constexpr ui::Colour kDarkGrey = 0x494949;
// The bar's colour is 0xBBCC00 as a Windows colour value (blue, green, red).
constexpr ui::Colour kBarColour = 0x00CCBB;
constexpr int kOptionCount = 8;

ui::Font SansSerif(int height, bool bold = false) {
  ui::Font f;
  f.name = "MS Sans Serif";
  f.height = height;
  f.bold = bold;
  return f;
}

void LookOfLight(ui::Shape& light, int top, ui::Colour colour) {
  light.SetBounds(4, top, 12, 12);
  light.SetFigure(ui::ShapeType::Circle);
  light.SetPenColour(colour);
  light.SetBrushColour(colour);
  light.SetBrush(ui::BrushStyle::DiagonalCross);
}

void LookOfSeparator(ui::Shape& shape, int top) {
  shape.SetBounds(2, top, 366, 4);
  shape.SetFigure(ui::ShapeType::Rectangle);
  shape.SetBrushColour(ui::kColourButtonFace);
  shape.SetPenColour(ui::kColourGrey);
}

void LookOfPanel(ui::Panel& panel, const ui::Rect& bounds) {
  panel.SetBounds(bounds);
  panel.SetBackground(kDarkGrey);
}

}  // namespace

TMainForm::TMainForm(ui::Application& app, InstallerContext context)
    : ui::Form(app, "MainForm"),
      context_(std::move(context)),
      folderSource_(context_.services.drives, style_) {
  Layout();
  BindHandlers();
  OnCreate = [this](ui::Control&) { FormCreate(); };
  Create();
}

void TMainForm::Layout() {
  SetBounds(110, 115, 370, 269);
  SetBackground(kDarkGrey);
  SetShowHint(true);
  SetHasCloseBox(false);
  SetFont(SansSerif(11));

  LogoFrame.SetBounds(4, 4, 90, 60);
  LogoFrame.LogoImage.SetBounds(-1, 1, 90, 60);
  LogoFrame.LogoImage.SetProportional(true);

  LightPanel.SetBounds(92, 5, 21, 57);
  LightPanel.SetOuterBevel(ui::Bevel::None);
  LightPanel.SetBackground(kDarkGrey);
  LightPanel.SetShowHint(true);
  LookOfLight(RedLight, 3, ui::kColourRed);
  LookOfLight(YellowLight, 21, ui::kColourYellow);
  LookOfLight(GreenLight, 40, ui::kColourLime);

  for (ui::Button* b : {&exitButton, &ActionButton, &destButton, &newDirButton, &OverwriteButton})
    b->SetFont(SansSerif(13));
  exitButton.SetBounds(125, 8, 114, 25);
  ActionButton.SetBounds(248, 8, 116, 25);
  destButton.SetBounds(125, 37, 238, 25);
  destButton.Hide();
  ActionButton.SetTabOrder(0);
  exitButton.SetTabOrder(1);
  destButton.SetTabOrder(2);
  int panelOrder = 3;
  for (ui::Panel* p : {&LightPanel, &InfoPanel, &SelectionPanel, &pathPanel, &LicencePanel})
    p->SetTabOrder(panelOrder++);

  LookOfPanel(InfoPanel, {126, 42, 240, 10});
  InfoPanel.Hide();
  ProgressBar.SetBounds(0, 0, 240, 10);
  ProgressBar.SetBackground(kDarkGrey);
  ProgressBar.SetBarColour(kBarColour);

  msgLicence.SetAlignment(ui::Alignment::Centre);
  PlaceResultLine(false);
  msgLicence.SetForeground(ui::kColourLime);
  msgLicence.SetFont(SansSerif(13));

  LookOfSeparator(SeparatorShape1, 66);
  LookOfSeparator(separatorShape2, 88);
  separatorShape2.Hide();

  pathLabel.SetBounds(6, 72, 360, 25);
  pathLabel.SetAutoSize(false);
  pathLabel.SetForeground(ui::kColourWhite);
  pathLabel.SetFont(SansSerif(13, true));

  msgLabel.SetAutoSize(true);
  msgLabel.SetForeground(ui::kColourWhite);
  msgLabel.SetFont(SansSerif(13));
  msgLabel.Hide();

  LookOfPanel(SelectionPanel, {0, 96, 370, 172});
  SelTree.SetBounds(2, 2, 366, 170);
  SelTree.SetBackground(kDarkGrey);
  SelTree.SetForeground(ui::kColourWhite);
  SelTree.SetFont(SansSerif(13));
  SelTree.SetImagesId("selImageList");
  SelTree.SetIndent(19);
  SelTree.SetReadOnly(true);
  SelTree.SetShowButtons(false);
  SelTree.SetToolTips(false);
  SelTree.SetHideSelection(false);
  // Option 0, two groups of two options each, and one single option.
  for (int i = 0; i < kOptionCount; ++i)
    SelTree.Add("", i == 2 || i == 3 || i == 5 || i == 6 ? 1 : 0);

  LookOfPanel(pathPanel, {0, 96, 370, 174});
  pathPanel.Hide();
  newDirButton.SetBounds(6, 2, 100, 23);
  newDirButton.SetEnabled(false);
  subdirName.SetBounds(110, 2, 153, 21);
  subdirName.SetBackground(kDarkGrey);
  subdirName.SetForeground(ui::kColourWhite);
  subdirName.SetFont(SansSerif(11, true));
  DriveComboBox.SetBounds(264, 2, 105, 22);
  DriveComboBox.SetBackground(kDarkGrey);
  DriveComboBox.SetForeground(ui::kColourWhite);
  DriveComboBox.SetFont(SansSerif(13));
  DirectoryListBox.SetBounds(2, 26, 366, 148);
  DirectoryListBox.SetBackground(kDarkGrey);
  DirectoryListBox.SetForeground(ui::kColourWhite);
  DirectoryListBox.SetFont(SansSerif(11));
  DirectoryListBox.SetSource(folderSource_);
  DriveComboBox.SetSource(folderSource_);

  LookOfPanel(LicencePanel, {0, 66, 370, 204});
  LicenceTxt.SetBounds(2, 2, 368, 202);
  LicenceTxt.SetBackground(kDarkGrey);
  // The licence carries no colours of its own; black on dark grey is unreadable.
  LicenceTxt.SetForeground(ui::kColourWhite);
  LicenceTxt.SetVerticalScrollBar(true);

  OverwriteButton.SetBounds(66, 150, 241, 25);
  OverwriteButton.Hide();
  // Both are drawn as default buttons. Enter clicks the focused button, or
  // else the action button, until the result view hands that to exit.
  OverwriteButton.SetDefault(true);
  ActionButton.SetDefault(true);

  AppList.SetBounds(144, 56, 73, 25);
  AppList.Hide();

  Timer.SetInterval(10);
  Timer.SetEnabled(true);
}

void TMainForm::SetCaptions() {
  using namespace main_texts;
  SetCaption(kWindowCaption);
  ActionButton.SetCaption(kAcceptCaption);
  ActionButton.SetHint(kAcceptHint);
  exitButton.SetCaption(kCancelCaption);
  exitButton.SetHint(kCancelLicenceHint);
  destButton.SetCaption(kChangeFolderCaption);
  newDirButton.SetCaption(kNewFolderCaption);
  newDirButton.SetHint(kNewFolderHint);
  OverwriteButton.SetCaption(kOverwriteCaption);
  OverwriteButton.SetHint(kOverwriteHint);
  for (int i = 0; i < kOptionCount; ++i)
    SelTree.Node(i).SetText(kOptionTexts[i]);
}

void TMainForm::PlaceResultLine(bool failed) {
  if (!failed) {
    // Beside the buttons, where the folder button stands only after a failure.
    msgLicence.SetBounds(126, 42, 0, 0);
    msgLicence.SetAutoSize(true);
    msgLabel.SetBounds(20, 100, 0, 0);
    return;
  }
  // The buttons for another attempt take the place beside them: the result
  // line goes under the separator, and the progress lines one line lower.
  msgLicence.SetAutoSize(false);
  msgLicence.SetBounds(2, 98, 366, 16);
  msgLabel.SetBounds(20, 116, 0, 0);
}

void TMainForm::BindHandlers() {
  exitButton.OnClick = [this](ui::Control&) { exitButtonClick(); };
  ActionButton.OnClick = [this](ui::Control&) { ActionButtonClick(); };
  destButton.OnClick = [this](ui::Control&) { destButtonClick(); };
  newDirButton.OnClick = [this](ui::Control&) { newDirButtonClick(); };
  OverwriteButton.OnClick = [this](ui::Control&) { OverwriteButtonClick(); };
  Timer.OnTimer = [this](ui::Control&) { TimerTimer(); };
  SelTree.OnClick = [this](ui::Control&) { SelTreeClick(); };
  SelTree.OnDblClick = [this](ui::Control&) { SelTreeClick(); };
  SelTree.OnCollapsing = [this](ui::TreeView&, ui::TreeNode& node, bool& allow) {
    SelTreeCollapsing(node, allow);
  };
  SelTree.OnGetImageIndex = [this](ui::TreeView&, ui::TreeNode& node) {
    SelTreeGetImageIndex(node);
  };
  SelTree.OnGetSelectedIndex = [this](ui::TreeView&, ui::TreeNode& node) {
    SelTreeGetSelectedIndex(node);
  };
  DirectoryListBox.OnChange = [this](ui::Control&) { DirectoryListBoxChange(); };
  DriveComboBox.OnChange = [this](ui::Control&) { DriveComboBoxChange(); };
  subdirName.OnKeyUp = [this](ui::Edit&, int& key, ui::Shift) { subdirNameKeyUp(key); };
  // Enter in the name box is the box's own (its key up makes the folder):
  // it must not go on to work the window's default button.
  subdirName.OnKeyDown = [](ui::Edit&, int& key, ui::Shift) {
    if (key == ui::keys::Enter) key = ui::keys::None;
  };
  // Space on an option does what a click on it does, for keyboard users.
  SetKeyPreview(true);
  OnKeyDown = [this](ui::Form&, int& key, ui::Shift shift) {
    if (key == ui::keys::Space && shift == ui::kNoShift && SelTree.Focused()) {
      key = ui::keys::None;
      SelTreeClick();
    }
  };
  // The window has no close box; Alt+F4 still asks to close it.
  OnCloseQuery = [this](ui::Form&, bool& allow) {
    allow = false;
    if (!sequenceRunning_) ExitProgram();
  };
}
