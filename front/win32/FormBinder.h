// The binder of a form: a top-level window whose client area has the form's
// size, and the binders of every control on the form, made when the form is
// bound. The close box (and the system menu's close) becomes the form's close
// request; the form decides what it means. A window coming to the front
// gives the focus to the control the ui layer keeps for the form.
#pragma once

#include <memory>
#include <vector>

#include "front/win32/Binder.h"
#include "ui/Form.h"

namespace front_win32 {

class FormBinder : public Binder {
 public:
  FormBinder(ui::Form& form, BindContext& ctx);
  ~FormBinder() override;

  ui::Form& form() const { return form_; }
  HWND window() const { return hwnd(); }
  // The window of a control of this form, or null.
  HWND WindowOf(const ui::Control& control) const;
  // Every binder of the form's controls, parents before children.
  const std::vector<std::unique_ptr<Binder>>& Children() const { return children_; }
  // The form is going: forget every control without touching it.
  void DetachAll();

 protected:
  void Mirror(const ui::Change& change) override;
  bool OwnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  DWORD Style() const;

  ui::Form& form_;
  std::vector<std::unique_ptr<Binder>> children_;
};

}  // namespace front_win32
