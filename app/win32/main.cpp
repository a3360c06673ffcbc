// Zuvo.exe: the read-only viewer of a data folder on Windows. Without
// arguments it shows the data files of the folder it was started from; the
// arguments, joined with single spaces, may name another folder. The
// arguments and folders are read through the W functions, so Polish letters
// in them survive whatever the system's code page is.
#include <windows.h>

#include <string>
#include <vector>

#include "app/ViewedFolder.h"
#include "app/ViewerData.h"
#include "app/win32/WinViewerWindow.h"
#include "data/DateText.h"
#include "platform/Env.h"
#include "platform/Locale.h"
#include "platform/PathText.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WideText.h"

namespace {

// The folder holding this program.
std::string ProgramFolder() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return platform::Utf8FromPath(platform::Path(name).parent_path());
}

std::string CurrentFolder() {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return {};
  std::wstring folder(length, L'\0');
  folder.resize(GetCurrentDirectoryW(length, folder.data()));
  return platform::win::Utf8FromWide(folder);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  const platform::Path folder =
      viewer::FolderToView(platform::win::ProcessArguments(), ProgramFolder(), CurrentFolder());
  viewer::WinViewerWindow window(viewer::LoadViewerData(platform::DefaultEnv(), folder),
                                 platform::ShortDateFormat(), NowAsDateTime());
  if (!window.Create(show, true)) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
