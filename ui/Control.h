// The base of every control: the state a front-end draws (name, bounds,
// visibility, enabled state, caption, hint, colours, font), the parent/child
// links, and one generic change notice that front-end binders subscribe to.
//
// Ownership: a control does not own its parent or its children. Forms declare
// their controls as members, parents before children, so that children are
// destroyed first; a parent that goes first detaches the children left.
// Behaviour lives in the forms' handlers; binders only mirror state.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Types.h"

namespace ui {

class Application;
class Form;

// Lets generic binders pick their mapping without a cast chain.
enum class ControlKind {
  Form,
  Button,
  Label,
  Panel,
  Shape,
  ProgressBar,
  Timer,
  Image,
  TreeView,
  ListView,
  Memo,
  RichEdit,
  Edit,
  DriveList,
  FolderList,
  ToolBar,
  ToolButton,
};

class Control;
using NotifyEvent = std::function<void(Control& sender)>;
using ChangeObserver = std::function<void(Control& control, const Change& change)>;

class Control {
 public:
  // `parent` may be null only for a form. The child appears last among the
  // parent's children (the order is also the default tab order).
  Control(Control* parent, std::string name);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  virtual ControlKind Kind() const = 0;
  const std::string& Name() const { return name_; }

  Control* Parent() const { return parent_; }
  const std::vector<Control*>& Children() const { return children_; }
  // The form this control sits on (itself for a form); null when detached.
  Form* OwnerForm() const { return form_; }
  // The application of the owner form; null when detached.
  Application* App() const;

  // Every setter below raises one change notice when the value really
  // changes, and nothing when it does not.
  const Rect& Bounds() const { return bounds_; }
  void SetBounds(const Rect& r);
  void SetBounds(int left, int top, int width, int height) {
    SetBounds({left, top, width, height});
  }
  void SetLeft(int v) { SetBounds({v, bounds_.top, bounds_.width, bounds_.height}); }
  void SetTop(int v) { SetBounds({bounds_.left, v, bounds_.width, bounds_.height}); }
  void SetWidth(int v) { SetBounds({bounds_.left, bounds_.top, v, bounds_.height}); }
  void SetHeight(int v) { SetBounds({bounds_.left, bounds_.top, bounds_.width, v}); }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every parent up to (not including) the form: the user can
  // see the control whenever its form is shown.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  // Enabled with every parent up to (not including) the form.
  bool EffectivelyEnabled() const;

  // UTF-8. Button and tool-button captions keep "&" before the accelerator
  // letter; labels and dialogs break lines at "\r".
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& text);
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);

  Colour Background() const { return background_; }
  void SetBackground(Colour c);
  Colour Foreground() const { return foreground_; }
  void SetForeground(Colour c);

  const ui::Font& Font() const { return font_; }
  void SetFont(const ui::Font& f);

  // Lower numbers come first when the focus moves with Tab or when a form
  // looks for its first control; ties keep the declaration order.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order);
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  // Whether user input reaches the control now: showing, effectively
  // enabled, and its form not blocked by another form shown modally.
  bool TakesInput() const;

  // Whether the control can take the keyboard focus now: a focusable kind,
  // showing and effectively enabled.
  bool CanFocus() const;
  // Moves the focus here; false when the control cannot take it.
  bool SetFocus();
  bool Focused() const;

  // Raised when the control becomes its form's focused control: the focus
  // moved to it from another control of the form, or from none. Not raised
  // when the focus merely comes back to it because a form shown modally over
  // its form closed (the form's focused control did not change).
  NotifyEvent OnEnter;

  // Binders subscribe here; observers run in subscription order, after the
  // state has changed. Returns an id for Unsubscribe.
  int Subscribe(ChangeObserver observer);
  void Unsubscribe(int id);

 protected:
  // Kinds that can hold the focus override this (buttons, lists, edit boxes).
  virtual bool Focusable() const { return false; }
  // Called after the focus left this control (for example to end an edit).
  virtual void FocusLost() {}
  // Called after Visible changed.
  virtual void VisibleChanged() {}
  // Called after the bounds changed.
  virtual void BoundsChanged() {}

  void Notify(const Change& change);
  void Notify(Property p, int index = -1) { Notify(Change{p, index}); }
  // Assigns and notifies only when the value differs.
  template <typename T>
  bool Assign(T& field, const T& value, Property p) {
    if (field == value) return false;
    field = value;
    Notify(p);
    return true;
  }

 private:
  friend class Application;
  void RemoveChild(Control* child);
  void AfterShownOrEnabledChanged();

  friend class Form;
  Control* parent_;
  Form* form_ = nullptr;
  std::vector<Control*> children_;
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::string caption_;
  std::string hint_;
  bool showHint_ = false;
  Colour background_ = kColourDefault;
  Colour foreground_ = kColourDefault;
  ui::Font font_;
  int tabOrder_ = 0;
  int tag_ = 0;
  struct Observer {
    int id;
    ChangeObserver fn;
  };
  std::vector<Observer> observers_;
  int nextObserverId_ = 1;
  int notifyDepth_ = 0;
};

}  // namespace ui
