// The running-instance watch: many times a second it looks for a copy of the
// installed program working on the destination folder, by the title that
// copy shows, lights the traffic light, enables the action button, and starts
// an installation asked for on the command line once the light is green.
#include <algorithm>

#include "platform/PathText.h"
#include "shell/MainForm.h"
#include "shell/MainFormTexts.h"

void TMainForm::TimerTimer() {
  // The handler may run a whole installation; its own tick must not come back.
  Timer.SetEnabled(false);

  std::vector<std::string> titles;
  for (const std::string& title :
       Services().windows.TopLevelTitles(platform::PathFromUtf8(DestFolder), ProgramFileName())) {
    if (!CollectWindowTitle(title, titles)) break;
  }
  AppList.SetLines(titles);
  const std::string recognised = platform::RecognisedTitle(DestFolder, style_);
  const bool found = std::find(titles.begin(), titles.end(), recognised) != titles.end();

  if (found) {
    SetLight(RedLight, true);
    SetLight(GreenLight, false);
    SetWatchHints(main_texts::kCopyRunsHint);
    // The licence can still be accepted; the installation cannot start.
    ActionButton.SetEnabled(LicencePanel.Visible());
  } else {
    const bool justGreen = !IsGreenLightOn() && !SelectionMode;
    SetLight(RedLight, false);
    SetLight(GreenLight, true);
    SetWatchHints(main_texts::kGreenLightHint);
    ActionButton.SetEnabled(!pathPanel.Visible() && !InstallFlag);
    if (justGreen && ActionButton.Enabled()) ActionButton.SetFocus();
  }
  SetLight(YellowLight, SelectionMode);

  if (AutoStart && Started && ActionButton.Enabled()) {
    AutoStart = false;
    msgLicence.Hide();
    ActionButtonClick();
    Started = false;
  }
  Timer.SetEnabled(true);
}

bool TMainForm::CollectWindowTitle(const std::string& title, std::vector<std::string>& list) {
  // Titles are taken whole: a cut title would hide a copy working on a folder
  // with a long name, whose files the installation would then replace.
  if (!title.empty()) list.push_back(title);
  return true;
}

bool TMainForm::IsGreenLightOn() const {
  return GreenLight.Brush() == ui::BrushStyle::Solid;
}

void TMainForm::SetLight(ui::Shape& light, bool lit) {
  light.SetBrush(lit ? ui::BrushStyle::Solid : ui::BrushStyle::DiagonalCross);
}

void TMainForm::SetWatchHints(const char* hint) {
  for (ui::Control* c :
       {static_cast<ui::Control*>(&LightPanel), static_cast<ui::Control*>(&RedLight),
        static_cast<ui::Control*>(&YellowLight), static_cast<ui::Control*>(&GreenLight)})
    c->SetHint(hint);
}
