// A small form with one control of each kind the Win32 smoke tests drive
// through the native windows, and a fixture that binds it with the Win32
// driver. Input is sent as Windows sends it (messages to the windows, keys
// through the driver's routing), and checked on the ui side and on the
// window side.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "front/win32/Win32Driver.h"
#include "front/win32/WinLook.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/ListView.h"
#include "ui/PictureIds.h"
#include "ui/ProgressBar.h"
#include "ui/RichEdit.h"
#include "ui/Shape.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"
#include "ui/TreeView.h"

namespace win32_test {

constexpr ui::Colour kGround = 0x494949;

class SmokeForm : public ui::Form {
 public:
  explicit SmokeForm(ui::Application& app, std::string name = "SmokeForm")
      : ui::Form(app, std::move(name)) {
    SetBounds(40, 40, 420, 320);
    SetCaption("Próba okna");
    SetBackground(kGround);
    Next.SetBounds(8, 8, 90, 25);
    Next.SetCaption("&Dalej");
    Next.SetDefault(true);
    Quit.SetBounds(104, 8, 90, 25);
    Quit.SetCaption("Anuluj (Alt-&x)");
    Quit.SetCancel(true);
    Info.SetBounds(200, 12, 200, 16);
    Info.SetForeground(ui::kColourWhite);
    Info.SetCaption("Zażółć gęślą jaźń");
    Lit.SetBounds(8, 40, 12, 12);
    Unlit.SetBounds(8, 56, 12, 12);
    for (ui::Shape* s : {&Lit, &Unlit}) {
      s->SetFigure(ui::ShapeType::Circle);
      s->SetPenColour(ui::kColourLime);
      s->SetBrushColour(ui::kColourLime);
    }
    Unlit.SetBrush(ui::BrushStyle::DiagonalCross);
    Progress.SetBounds(30, 40, 200, 10);
    Progress.SetBackground(kGround);
    Progress.SetBarColour(0x00CCBB);
    Progress.SetMax(200);
    Progress.SetPosition(100);
    Name.SetBounds(240, 36, 170, 21);
    Rows.SetBounds(8, 80, 200, 120);
    Rows.AddColumn("Nazwa", 120);
    Rows.AddColumn("Ilość", 60, ui::Alignment::Right);
    Rows.SetImagesId(ui::pictures::kKinds);
    for (const char* caption : {"Jabłko", "Gruszka", "Śliwka"})
      Rows.Add(caption).SetImageIndex(0);
    Options.SetBounds(216, 80, 196, 120);
    Options.SetImagesId(ui::pictures::kOptions);
    Options.Add("Program Zuvo", 0).SetImageIndex(0);
    Options.Add("Skróty", 0).SetImageIndex(2);
    Options.Add("Na pulpicie", 1).SetImageIndex(2);
    Options.Node(1).SetExpanded(true);
    Options.Node(0).SetBold(true);
    Tools.SetBounds(8, 210, 67, 104);
    Tools.SetButtonSize(67, 52);
    Add.SetCaption("&Nowa nazwa");
    Licence.SetBounds(216, 210, 196, 100);
    Licence.LoadRtf(R"({\rtf1\ansi\ansicpg1250\deff0{\fonttbl{\f0\fswiss Arial;}})"
                    R"(\b Umowa\b0\par Program jest bezp\'b3atny dla ka\'bfdego.\par})");
    Create();
  }

  ui::Button Next{this, "Next"};
  ui::Button Quit{this, "Quit"};
  ui::Label Info{this, "Info"};
  ui::Shape Lit{this, "Lit"};
  ui::Shape Unlit{this, "Unlit"};
  ui::ProgressBar Progress{this, "Progress"};
  ui::Edit Name{this, "Name"};
  ui::ListView Rows{this, "Rows"};
  ui::TreeView Options{this, "Options"};
  ui::ToolBar Tools{this, "Tools"};
  ui::ToolButton Add{&Tools, "Add"};
  ui::RichEdit Licence{this, "Licence"};
};

class Win32FormTest : public ::testing::Test {
 protected:
  Win32FormTest() {
    window = driver.Bind(form);
    form.Show();
    Pump();
  }
  ~Win32FormTest() override { driver.UnbindAll(); }

  HWND WindowOf(const ui::Control& c) const { return driver.WindowOf(c); }

  // Lets the messages posted so far run, as the message loop would.
  void Pump() { driver.ProcessPendingEvents(); }

  // A key pressed and released in `hwnd`, delivered through the driver's
  // routing as the message loop delivers it.
  void Key(HWND hwnd, WPARAM vk, bool alt = false) {
    for (UINT m :
         {alt ? UINT(WM_SYSKEYDOWN) : UINT(WM_KEYDOWN), alt ? UINT(WM_SYSKEYUP) : UINT(WM_KEYUP)}) {
      MSG msg{hwnd, m, vk, alt ? LPARAM(1) << 29 : 0, 0, {0, 0}};
      driver.Deliver(msg);
    }
    Pump();
  }

  // A left click at a point of the window's client area.
  static void Click(HWND hwnd, int x, int y) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }

  // The client area as the window draws it (WM_PRINTCLIENT), as 0xRRGGBB.
  static std::vector<uint32_t> Shot(HWND hwnd, int& width) {
    RECT r;
    GetClientRect(hwnd, &r);
    width = r.right;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    std::vector<uint32_t> out(static_cast<uint32_t*>(bits),
                              static_cast<uint32_t*>(bits) + r.right * r.bottom);
    for (uint32_t& p : out)
      p &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
    ReleaseDC(nullptr, screen);
    return out;
  }

  front_win32::Win32Driver driver;
  ui::Application app{driver};
  SmokeForm form{app};
  HWND window = nullptr;
};

}  // namespace win32_test
