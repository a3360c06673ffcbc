// The main window's progress bar as the loaders and the saver see it: their
// position within their maximum, and the pending events that long writes let
// through, so that the window keeps drawing while the files are written.
#pragma once

#include "data/Progress.h"
#include "ui/Application.h"
#include "ui/ProgressBar.h"

class BarProgress final : public Progress {
 public:
  // Both must outlive this object.
  BarProgress(ui::ProgressBar& bar, ui::Application& app) : bar_(bar), app_(app) {}

  void SetMax(int max) override { bar_.SetMax(max); }
  void SetPosition(int position) override { bar_.SetPosition(position); }
  int Position() const override { return bar_.Position(); }
  int Max() const override { return bar_.Max(); }
  void ProcessPendingEvents() override { app_.ProcessPendingEvents(); }

 private:
  ui::ProgressBar& bar_;
  ui::Application& app_;
};
