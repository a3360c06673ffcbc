// The titles of the top-level windows on Windows, read through the W
// functions and handed on as UTF-8.
#include <windows.h>

#include "platform/win/WideText.h"
#include "platform/win/WinServices.h"

namespace platform::win {
namespace {

BOOL CALLBACK AddTitle(HWND window, LPARAM param) {
  auto* titles = reinterpret_cast<std::vector<std::string>*>(param);
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return TRUE;
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  if (got > 0) titles->push_back(Utf8FromWide(std::wstring_view(text.data(), size_t(got))));
  return TRUE;
}

class WinWindows final : public Windows {
 public:
  std::vector<std::string> TopLevelTitles(const Path&, std::string_view) override {
    std::vector<std::string> titles;
    EnumWindows(AddTitle, reinterpret_cast<LPARAM>(&titles));
    return titles;
  }
};

}  // namespace

std::unique_ptr<Windows> NewWinWindows() {
  return std::make_unique<WinWindows>();
}

}  // namespace platform::win
