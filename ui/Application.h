// The application object: the forms that exist, which control has the
// keyboard focus, the stack of modally shown forms, the title and icon, and
// the Driver that runs events. There is no global instance: the program (or
// each test) makes one and hands it to its forms, which must not outlive it.
#pragma once

#include <string>
#include <vector>

#include "ui/Driver.h"

namespace ui {

class Control;
class Form;

class Application {
 public:
  explicit Application(Driver& driver) : driver_(driver) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  Driver& driver() const { return driver_; }

  // Taskbar title and the icon that forms may take.
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& t) { title_ = t; }
  const std::string& IconId() const { return iconId_; }
  void SetIconId(const std::string& id) { iconId_ = id; }

  // The forms, in creation order.
  const std::vector<Form*>& Forms() const { return forms_; }
  Form* FindForm(const std::string& name) const;

  // The control with the keyboard focus, or null. The layer owns the focus:
  // tool buttons never take it, so a handler run by a tool button sees the
  // control that had it before the click.
  Control* FocusedControl() const { return focused_; }
  // Moves the focus; false when the control cannot take it (then nothing
  // changes). The control that loses it is told first (an open list editor
  // ends as confirmed), then both raise a Focus change, then the control
  // raises OnEnter when it was not already its form's focused control.
  bool SetFocus(Control& control);
  void ClearFocus();

  // Forms shown modally, the innermost last.
  std::vector<Form*> ModalStack() const;
  Form* TopModalForm() const;

  // Lets pending input run (through the driver).
  void ProcessPendingEvents() { driver_.ProcessPendingEvents(); }
  // Runs the main loop until Terminate.
  void Run() { driver_.Run(*this); }
  // Asks the main loop to end; the closing of windows alone never does.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

 private:
  friend class Form;
  friend class Control;
  void AddForm(Form* f) { forms_.push_back(f); }
  void RemoveForm(Form* f);
  // A modal showing remembers where the focus was, to give it back.
  void PushModal(Form* f);
  Control* PopModal(Form* f);
  // A control is going away, or is no longer showing or enabled.
  void ControlGone(Control* c);
  void ControlBlocked(Control* c);

  Driver& driver_;
  std::string title_;
  std::string iconId_;
  std::vector<Form*> forms_;
  struct Modal {
    Form* form;
    Control* savedFocus;
  };
  std::vector<Modal> modalStack_;
  Control* focused_ = nullptr;
  // Each form's focused control, kept while another form has the focus, so
  // that giving the focus back raises no OnEnter. Pointers are only compared.
  struct Active {
    const Form* form;
    const Control* control;
  };
  std::vector<Active> active_;
  // Remembers control as its form's focused control; whether it was not.
  bool Enter(const Control& control);
  void Leave(const Control* control);
  bool terminated_ = false;
};

}  // namespace ui
