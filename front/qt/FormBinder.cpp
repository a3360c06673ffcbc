#include "front/qt/FormBinder.h"

#include <QCloseEvent>
#include <algorithm>
#include <functional>

#include "front/qt/Pictures.h"
#include "front/qt/QtLook.h"

namespace front_qt {

namespace {

class FormWindow : public QWidget {
 public:
  std::function<void()> onClose;

 protected:
  // The close box and the window manager's close ask the form; the window
  // follows the form's visibility, so the event itself is always refused.
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (onClose) onClose();
  }
};

// Kinds drawn on their parent's surface rather than in a window of their
// own: they lie beneath every sibling that has one, as on the desktop the
// windows were designed for.
bool IsGraphic(ui::ControlKind k) {
  return k == ui::ControlKind::Label || k == ui::ControlKind::Shape || k == ui::ControlKind::Image;
}

}  // namespace

FormBinder::FormBinder(ui::Form& form, BindContext& ctx)
    : Binder(form, new FormWindow, ctx), form_(form) {
  static_cast<FormWindow*>(window())->onClose = [this] { Forward([this] { form_.Close(); }); };

  // Controls in declaration order, parents first; no recursion, however
  // deep the panels nest.
  std::vector<std::pair<ui::Control*, QWidget*>> todo;
  for (auto it = form.Children().rbegin(); it != form.Children().rend(); ++it)
    todo.emplace_back(*it, window());
  while (!todo.empty()) {
    auto [control, parent] = todo.back();
    todo.pop_back();
    std::unique_ptr<Binder> b = MakeBinder(*control, parent, ctx);
    if (b == nullptr) continue;
    QWidget* w = b->widget() != nullptr ? b->widget() : parent;
    for (auto it = control->Children().rbegin(); it != control->Children().rend(); ++it)
      todo.emplace_back(*it, w);
    children_.push_back(std::move(b));
  }
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    if (IsGraphic((*it)->control().Kind()) && (*it)->widget() != nullptr) (*it)->widget()->lower();
  }
  for (auto& b : children_)
    b->MirrorAll();
  ChainTabOrder();
  MirrorAll();
}

FormBinder::~FormBinder() {
  // Widgets report their own going (focus moves, selections clear); none
  // of that is user input.
  BindContext::Scope scope(ctx_);
  delete window();
}

QWidget* FormBinder::WidgetOf(const ui::Control& control) const {
  if (&control == &form_) return window();
  for (const auto& b : children_) {
    if (&b->control() == &control) return b->widget();
  }
  return nullptr;
}

void FormBinder::DetachAll() {
  Detach();
  for (auto& b : children_)
    b->Detach();
}

void FormBinder::ChainTabOrder() {
  // The ui layer's order: depth first, siblings by TabOrder, ties in
  // declaration order.
  std::vector<QWidget*> chain;
  std::vector<ui::Control*> stack{&form_};
  while (!stack.empty()) {
    ui::Control* c = stack.back();
    stack.pop_back();
    QWidget* w = c != &form_ ? WidgetOf(*c) : nullptr;
    if (w != nullptr && w->focusPolicy() != Qt::NoFocus) chain.push_back(w);
    std::vector<ui::Control*> kids = c->Children();
    std::stable_sort(kids.begin(), kids.end(),
                     [](ui::Control* a, ui::Control* b) { return a->TabOrder() < b->TabOrder(); });
    stack.insert(stack.end(), kids.rbegin(), kids.rend());
  }
  for (size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void FormBinder::Mirror(const ui::Change& c) {
  QWidget* w = window();
  switch (c.property) {
    case ui::Property::Bounds: {
      const ui::Rect& r = form_.Bounds();
      if (r.width > 0 && r.height > 0) {
        // Fixed size: the windows were laid out to the pixel. The size is
        // the client area's, the place the whole window's with its frame
        // (move, not setGeometry): a window placed at (0, 0) keeps its
        // title bar and close box on the screen.
        w->setFixedSize(r.width, r.height);
        w->move(r.left, r.top);
      }
      break;
    }
    case ui::Property::Visible:
      if (form_.Visible()) {
        w->show();
        w->raise();
        w->activateWindow();
      } else {
        w->hide();
      }
      break;
    case ui::Property::Caption:
      w->setWindowTitle(ToQt(form_.Caption()));
      break;
    case ui::Property::Look: {
      Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::MSWindowsFixedSizeDialogHint;
      if (form_.HasCloseBox()) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
      if (w->windowFlags() != flags) {
        bool shown = w->isVisible();
        w->setWindowFlags(flags);  // hides the window
        if (shown) w->show();
      }
      w->setWindowIcon(form_.IconId().empty() ? QIcon() : AppIcon());
      break;
    }
    case ui::Property::Modal: {
      // While shown modally, no other window of the program takes input.
      Qt::WindowModality modality = form_.IsModal() ? Qt::ApplicationModal : Qt::NonModal;
      if (w->windowModality() != modality) {
        bool shown = w->isVisible();
        if (shown) w->hide();
        w->setWindowModality(modality);
        if (shown) w->show();
      }
      break;
    }
    case ui::Property::Enabled:
      w->setEnabled(form_.Enabled());
      break;
    default:
      Binder::Mirror(c);
  }
}

void FormBinder::MirrorColours() {
  QPalette palette = window()->palette();
  SetPaletteColour(palette, QPalette::Window, form_.Background());
  SetPaletteColour(palette, QPalette::WindowText, form_.Foreground());
  window()->setPalette(palette);
}

}  // namespace front_qt
