// A top-level window: caption, icon, modal result, showing (plain or modal
// through the application's Driver), the close request, and the keyboard
// dispatch that gives Enter to the default button and Esc to the cancel
// button. A form registers with its Application for its whole life; the
// controls declared in a derived form are its members:
//
//   class MsgForm : public ui::Form {
//    public:
//     explicit MsgForm(ui::Application& app);
//     ui::Label MsgLabel{this, "MsgLabel"};
//     ui::Button Enter{this, "Enter"};
//     ui::Button Cancel{this, "Cancel"};
//   };
#pragma once

#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

class Button;

class Form : public Control {
 public:
  Form(Application& app, std::string name);
  ~Form() override;

  ControlKind Kind() const override { return ControlKind::Form; }
  Application& app() const { return app_; }

  // The caption of a form is its title-bar text (SetCaption of Control).
  const std::string& IconId() const { return iconId_; }
  void SetIconId(const std::string& id);
  // Whether the title bar shows a close box (Alt+F4 raises the close request
  // either way, as on the desktop).
  bool HasCloseBox() const { return hasCloseBox_; }
  void SetHasCloseBox(bool v);
  // With key preview the form's key events run before the focused control's;
  // a handler that sets the key to 0 consumes it.
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }

  // Enter clicks this button unless the focus is on another button; Esc
  // clicks the cancel button. A button declared as default sets itself here.
  Button* DefaultButton() const { return defaultButton_; }
  void SetDefaultButton(Button* b) { defaultButton_ = b; }
  Button* CancelButton() const { return cancelButton_; }
  void SetCancelButton(Button* b) { cancelButton_ = b; }

  // Raises OnCreate once; later calls do nothing. A derived form calls it at
  // the end of its constructor, when its controls exist.
  void Create();

  // Show() (SetVisible(true)) shows the form without blocking; OnShow runs
  // each time the form goes from hidden to visible.
  // Shows the form modally: the modal result is reset to 0, OnShow runs, the
  // first control in tab order takes the focus, and the Driver runs until a
  // handler sets a modal result other than 0 (or the form is closed, which
  // gives 2). The form is then hidden, the focus returns where it was, and
  // the result is returned. A form already shown modally gives 0 at once.
  // When the driver cannot go on (a headless script ran out) the result is 2.
  int ShowModal();
  bool IsModal() const { return modal_; }
  int ModalResult() const { return modalResult_; }
  // Setting a non-zero result ends the modal showing; 0 keeps it open.
  void SetModalResult(int result);

  // The close request of the title-bar close box and Alt+F4, and the
  // program's own request to close. OnCloseQuery may refuse it. When allowed,
  // a modal form gets modal result 2 (cancel) unless it already has a result,
  // and a plain form is hidden; OnClose follows. Closing never ends the
  // application. Returns whether the form closed.
  bool Close();

  // Keyboard input, as a front-end reports it. Key down: the form's OnKeyDown
  // first with key preview, then the focused control (an open list editor
  // takes Enter and Esc; a folder list opens its highlighted folder on Enter;
  // an edit box raises its own OnKeyDown), then dialog
  // keys: Enter clicks the focused button or else the default button, Esc the
  // cancel button, Alt+letter the button whose caption marks that letter,
  // Alt+F4 is the close request, Tab and Shift+Tab move the focus in tab
  // order. Key up: the form's OnKeyUp with key preview,
  // then the focused control's. Input to a form that another modal form
  // blocks is ignored. Returns whether the form took the key.
  bool KeyDown(int key, Shift shift = kNoShift);
  bool KeyUp(int key, Shift shift = kNoShift);
  // KeyDown then KeyUp.
  bool PressKey(int key, Shift shift = kNoShift);

  // Whether user input reaches this form now: no other form is shown
  // modally on top of it.
  bool AcceptsInput() const;

  // Handlers. Key handlers may set `key` to 0 to consume it.
  NotifyEvent OnCreate;
  NotifyEvent OnShow;
  std::function<void(Form& sender, bool& allow)> OnCloseQuery;
  NotifyEvent OnClose;
  std::function<void(Form& sender, int& key, Shift shift)> OnKeyDown;
  std::function<void(Form& sender, int& key, Shift shift)> OnKeyUp;

 private:
  bool DialogKey(int key, Shift shift);
  void VisibleChanged() override;

  Application& app_;
  std::string iconId_;
  bool hasCloseBox_ = true;
  bool keyPreview_ = false;
  Button* defaultButton_ = nullptr;
  Button* cancelButton_ = nullptr;
  bool created_ = false;
  bool modal_ = false;
  int modalResult_ = kModalNone;
};

}  // namespace ui
