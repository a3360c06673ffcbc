// A multi-line text box holding lines of UTF-8 text (without line ends).
// Changing the lines by code raises a Content change and OnChange, once per
// call that changes something.
#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class Memo : public Control {
 public:
  Memo(Control* parent, std::string name) : Control(parent, std::move(name)) {}

  ControlKind Kind() const override { return ControlKind::Memo; }

  const std::vector<std::string>& Lines() const { return lines_; }
  void SetLines(std::vector<std::string> lines);
  void AddLine(const std::string& line);
  void Clear() { SetLines({}); }
  // The lines joined with "\r\n".
  std::string Text() const;

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { Assign(readOnly_, v, Property::Look); }
  // Whether a vertical scroll bar is always shown.
  bool VerticalScrollBar() const { return vScroll_; }
  void SetVerticalScrollBar(bool v) { Assign(vScroll_, v, Property::Look); }

  NotifyEvent OnChange;

 protected:
  bool Focusable() const override { return true; }

 private:
  std::vector<std::string> lines_;
  bool readOnly_ = false;
  bool vScroll_ = false;
};

}  // namespace ui
