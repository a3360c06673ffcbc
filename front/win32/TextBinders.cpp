// Binders of the text kinds: the memo and the one-line edit box (native
// edit controls) and the rich-text box (the native RichEdit control, which
// reads the RTF documents itself).
#include <windows.h>

#include <richedit.h>

#include "front/win32/KindBinders.h"
#include "front/win32/RtfText.h"
#include "front/win32/WinLook.h"

namespace front_win32 {

namespace {

// Keeps a multiline edit control and its ui::Memo in step both ways: edits in the control become
// the memo's lines, and Content changes in the memo are written back into the control.
class MemoBinder : public Binder {
 public:
  MemoBinder(ui::Memo& m, HWND parent, BindContext& ctx)
      : Binder(m,
               CreateNative(L"EDIT", parent,
                            ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP,
                            WS_EX_CLIENTEDGE),
               ctx),
        memo_(m) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // The control's text is split on CRLF. For example, "a\r\nb\r\n" gives {"a", "b", ""}, and
    // empty text gives a single empty line, so the line count is always one more than the number
    // of CRLFs.
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
      Forward([this] {
        std::string text = TextOf(hwnd());
        std::vector<std::string> lines;
        size_t start = 0;
        for (;;) {
          size_t end = text.find("\r\n", start);
          // When no CRLF is left, end is npos, and substr with npos takes the rest of the text as
          // the last line.
          lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
          if (end == std::string::npos) break;
          start = end + 2;
        }
        memo_.SetLines(std::move(lines));
      });
      // Answering true marks the notification as handled; every other message falls through to
      // Binder::ParentMessage.
      result = 0;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool TakesFocus() const override { return true; }
  // Caption changes are neither applied here nor passed to Binder::Mirror, so the memo's text is
  // the only thing written into the window.
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Content) {
      // What the user just typed comes back unchanged: leave the caret be.
      std::string text = memo_.Text();
      if (TextOf(hwnd()) != text) SetWindowTextW(hwnd(), Wide(text).c_str());
    } else if (c.property == ui::Property::Look) {
      SendMessageW(hwnd(), EM_SETREADONLY, memo_.ReadOnly(), 0);
    } else if (c.property != ui::Property::Caption) {
      Binder::Mirror(c);
    }
  }

 private:
  ui::Memo& memo_;
};

// The RTF document, handed to the control in pieces.
struct RtfSource {
  // Points at a document owned by the caller, which must outlive the EM_STREAMIN call; done counts
  // the bytes already copied out.
  const std::string* bytes;
  size_t done;
};

// Each call copies as many of the remaining bytes as fit in the buffer. A 10000-byte document with
// a 4096-byte buffer is read as 4096, 4096, 1808 and then 0, and the zero-byte read ends the
// stream. Returning 0 reports no error.
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<RtfSource*>(cookie);
  size_t n = std::min(size_t(size), source->bytes->size() - source->done);
  memcpy(buffer, source->bytes->data() + source->done, n);
  source->done += n;
  *read = LONG(n);
  return 0;
}

const wchar_t* RichEditClass() {
  // The static load runs only once and its result is ignored; the library must be loaded before a
  // window of RICHEDIT_CLASSW can be created.
  static const bool loaded = LoadLibraryW(L"riched20.dll") != nullptr;
  (void)loaded;
  return RICHEDIT_CLASSW;
}

class RichEditBinder : public Binder {
 public:
  RichEditBinder(ui::RichEdit& r, HWND parent, BindContext& ctx)
      : Binder(r,
               CreateNative(RichEditClass(), parent,
                            ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP,
                            WS_EX_CLIENTEDGE),
               ctx),
        rich_(r) {}

 protected:
  bool TakesFocus() const override { return true; }
  void Mirror(const ui::Change& c) override {
    switch (c.property) {
      case ui::Property::Content: {
        // The document and source live on this frame, which is enough because SendMessageW returns
        // only after the stream has been read.
        const std::string document = WithUnicodeEscapes(rich_.Rtf());
        RtfSource source{&document, 0};
        EDITSTREAM stream{};
        stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
        stream.pfnCallback = &ReadRtf;
        // SF_RTF without SFF_SELECTION replaces the whole content with the streamed document.
        SendMessageW(hwnd(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
        // A document is read from its start.
        SendMessageW(hwnd(), EM_SETSEL, 0, 0);
        SendMessageW(hwnd(), EM_SCROLLCARET, 0, 0);
        break;
      }
      case ui::Property::Look:
        SendMessageW(hwnd(), EM_SETREADONLY, rich_.ReadOnly(), 0);
        ShowScrollBar(hwnd(), SB_VERT, TRUE);
        break;
      case ui::Property::Colours:
        // A nonzero wParam makes the control use the system window colour and ignore lParam, so
        // the default colour needs no explicit COLORREF.
        SendMessageW(hwnd(), EM_SETBKGNDCOLOR, rich_.Background() == ui::kColourDefault,
                     LPARAM(ToColorRef(rich_.Background(), GetSysColor(COLOR_WINDOW))));
        break;
      case ui::Property::Caption:
      case ui::Property::Font:
        break;  // the document carries its own
      default:
        Binder::Mirror(c);
    }
  }

 private:
  ui::RichEdit& rich_;
};

// The one-line counterpart of MemoBinder: the text goes across whole, with no line splitting.
class EditBinder : public Binder {
 public:
  EditBinder(ui::Edit& e, HWND parent, BindContext& ctx)
      : Binder(e, CreateNative(L"EDIT", parent, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE),
               ctx),
        edit_(e) {}

  bool ParentMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override {
    // Typing, pasting and deleting reach the ui as the new text.
    if (msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE) {
      Forward([this] { edit_.SetText(TextOf(hwnd())); });
      result = 0;
      return true;
    }
    return Binder::ParentMessage(msg, wp, lp, result);
  }

 protected:
  bool TakesFocus() const override { return true; }
  void Mirror(const ui::Change& c) override {
    if (c.property == ui::Property::Value) {
      // The window is rewritten only when its text differs, so text that came from the control
      // itself is not set again.
      if (TextOf(hwnd()) != edit_.Text()) SetWindowTextW(hwnd(), Wide(edit_.Text()).c_str());
    } else if (c.property == ui::Property::Look) {
      SendMessageW(hwnd(), EM_SETREADONLY, edit_.ReadOnly(), 0);
    } else if (c.property != ui::Property::Caption) {
      Binder::Mirror(c);
    }
  }

 private:
  ui::Edit& edit_;
};

}  // namespace

// Each factory creates the native window in its binder's constructor and hands the caller sole
// ownership of the binder.
std::unique_ptr<Binder> BindMemo(ui::Memo& c, HWND parent, BindContext& ctx) {
  return std::make_unique<MemoBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindRichEdit(ui::RichEdit& c, HWND parent, BindContext& ctx) {
  return std::make_unique<RichEditBinder>(c, parent, ctx);
}
std::unique_ptr<Binder> BindEdit(ui::Edit& c, HWND parent, BindContext& ctx) {
  return std::make_unique<EditBinder>(c, parent, ctx);
}

}  // namespace front_win32
