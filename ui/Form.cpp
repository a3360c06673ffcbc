#include "ui/Form.h"

#include <algorithm>
#include <vector>

#include "ui/Accelerator.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/FolderList.h"
#include "ui/ListView.h"
#include "ui/ToolButton.h"

namespace ui {

namespace {

// The controls of `root`'s subtree in tab order (ties in declaration
// order), depth first, skipping what is hidden.
std::vector<Control*> TabSequence(Control& root) {
  std::vector<Control*> order;
  std::vector<Control*> stack{&root};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    if (c != &root) {
      if (!c->Showing()) continue;
      order.push_back(c);
    }
    std::vector<Control*> kids = c->Children();
    std::stable_sort(kids.begin(), kids.end(),
                     [](Control* a, Control* b) { return a->TabOrder() < b->TabOrder(); });
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  return order;
}

Control* FirstFocusable(Control& root) {
  for (Control* c : TabSequence(root)) {
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

// The next (or previous) control after `from` that can take the focus,
// going round; null when none can.
Control* NextFocusable(Control& root, Control* from, bool backwards) {
  std::vector<Control*> order = TabSequence(root);
  if (backwards) std::reverse(order.begin(), order.end());
  auto at = std::find(order.begin(), order.end(), from);
  size_t start = at == order.end() ? 0 : size_t(at - order.begin()) + 1;
  for (size_t k = 0; k < order.size(); ++k) {
    Control* c = order[(start + k) % order.size()];
    if (c->CanFocus()) return c;
  }
  return nullptr;
}

// The button or tool button of the form whose caption marks `key`, showing
// and enabled, in declaration order.
Control* AcceleratorTarget(Control& root, int key) {
  std::vector<Control*> stack{&root};
  while (!stack.empty()) {
    Control* c = stack.back();
    stack.pop_back();
    bool clickable = c->Kind() == ControlKind::Button || c->Kind() == ControlKind::ToolButton;
    if (clickable && c->Showing() && c->EffectivelyEnabled() &&
        AcceleratorKey(c->Caption()) == key) {
      return c;
    }
    // Later children lie on top of earlier ones (a panel shown over a stage
    // is made after it), so of two showing controls with the same letter the
    // one in front, which the user sees, takes the key.
    stack.insert(stack.end(), c->Children().begin(), c->Children().end());
  }
  return nullptr;
}

}  // namespace

Form::Form(Application& app, std::string name) : Control(nullptr, std::move(name)), app_(app) {
  form_ = this;
  SetVisible(false);
  app_.AddForm(this);
}

Form::~Form() {
  if (modal_) app_.PopModal(this);
  app_.RemoveForm(this);
  app_.ControlGone(this);
  // From here on this is no longer a Form; what is left must not reach it.
  form_ = nullptr;
}

void Form::SetIconId(const std::string& id) {
  Assign(iconId_, id, Property::Look);
}
void Form::SetHasCloseBox(bool v) {
  Assign(hasCloseBox_, v, Property::Look);
}

void Form::Create() {
  if (created_) return;
  created_ = true;
  if (OnCreate) OnCreate(*this);
}

void Form::VisibleChanged() {
  if (Visible() && OnShow) OnShow(*this);
}

int Form::ShowModal() {
  if (modal_) return kModalNone;
  modal_ = true;
  modalResult_ = kModalNone;
  app_.PushModal(this);
  Notify(Property::Modal);
  if (Visible()) {
    if (OnShow) OnShow(*this);
  } else {
    SetVisible(true);
  }
  // OnShow may have chosen the control to start on.
  Control* focused = app_.FocusedControl();
  if (focused == nullptr || focused->OwnerForm() != this) {
    if (Control* first = FirstFocusable(*this)) app_.SetFocus(*first);
  }
  if (modalResult_ == kModalNone && Visible()) {
    platform::Status status = app_.driver().RunModal(*this);
    (void)status;  // a driver that cannot go on ends the showing as a cancel
  }
  if (modalResult_ == kModalNone) modalResult_ = kModalCancel;
  SetVisible(false);
  Control* restore = app_.PopModal(this);
  modal_ = false;
  Notify(Property::Modal);
  if (restore != nullptr && restore->CanFocus()) app_.SetFocus(*restore);
  return modalResult_;
}

void Form::SetModalResult(int result) {
  Assign(modalResult_, result, Property::Modal);
}

bool Form::Close() {
  bool allow = true;
  if (OnCloseQuery) OnCloseQuery(*this, allow);
  if (!allow) return false;
  if (modal_) {
    if (modalResult_ == kModalNone) SetModalResult(kModalCancel);
  } else {
    SetVisible(false);
  }
  if (OnClose) OnClose(*this);
  return true;
}

bool Form::AcceptsInput() const {
  Form* top = app_.TopModalForm();
  return top == nullptr || top == this;
}

bool Form::KeyDown(int key, Shift shift) {
  if (!AcceptsInput()) return false;
  if (keyPreview_ && OnKeyDown) {
    OnKeyDown(*this, key, shift);
    if (key == keys::None) return true;
  }
  Control* focused = app_.FocusedControl();
  if (focused != nullptr && focused->OwnerForm() == this) {
    if (focused->Kind() == ControlKind::ListView) {
      if (static_cast<ListView*>(focused)->KeyDownEvent(key, shift)) return true;
    } else if (focused->Kind() == ControlKind::FolderList) {
      if (static_cast<FolderList*>(focused)->KeyDownEvent(key, shift)) return true;
    } else if (focused->Kind() == ControlKind::Edit) {
      static_cast<Edit*>(focused)->KeyDownEvent(key, shift);
      if (key == keys::None) return true;
    }
  }
  DialogKey(key, shift);
  return true;
}

bool Form::KeyUp(int key, Shift shift) {
  if (!AcceptsInput()) return false;
  if (keyPreview_ && OnKeyUp) {
    OnKeyUp(*this, key, shift);
    if (key == keys::None) return true;
  }
  Control* focused = app_.FocusedControl();
  if (focused != nullptr && focused->OwnerForm() == this && focused->Kind() == ControlKind::Edit) {
    static_cast<Edit*>(focused)->KeyUpEvent(key, shift);
  }
  return true;
}

bool Form::PressKey(int key, Shift shift) {
  if (!KeyDown(key, shift)) return false;
  return KeyUp(key, shift);
}

bool Form::DialogKey(int key, Shift shift) {
  if ((shift & kAlt) != 0) {
    if (key == keys::F4) return Close();
    Control* target = AcceleratorTarget(*this, key);
    if (target == nullptr) return false;
    if (target->Kind() == ControlKind::Button) return static_cast<Button*>(target)->Click();
    return static_cast<ToolButton*>(target)->Click();
  }
  if (key == keys::Tab && (shift & kCtrl) == 0) {
    Control* focused = app_.FocusedControl();
    if (focused != nullptr && focused->OwnerForm() != this) focused = nullptr;
    Control* next = NextFocusable(*this, focused, (shift & kShift) != 0);
    return next != nullptr && app_.SetFocus(*next);
  }
  if (shift != kNoShift) return false;
  if (key == keys::Enter) {
    Control* focused = app_.FocusedControl();
    if (focused != nullptr && focused->OwnerForm() == this &&
        focused->Kind() == ControlKind::Button) {
      return static_cast<Button*>(focused)->Click();
    }
    return defaultButton_ != nullptr && defaultButton_->Click();
  }
  if (key == keys::Escape) return cancelButton_ != nullptr && cancelButton_->Click();
  return false;
}

}  // namespace ui
