// Windows tests only: what a .LNK file leads to, read back through the
// shell's own link object, as Explorer would follow it.
#pragma once

#include <windows.h>
// windows.h first: the shell headers build on it.
#include <objbase.h>
#include <shlobj.h>

#include <string>

namespace testenv {

struct LinkTarget {
  std::wstring path, folder;
};

// Empty fields when the file is no link the shell can load.
inline LinkTarget ResolveLink(const std::wstring& link) {
  LinkTarget out;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* shellLink = nullptr;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shellLink))) &&
      SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
    // The item list, as the shell follows it; the link's ANSI copy of the
    // path may have lost letters the code page lacks.
    wchar_t buf[MAX_PATH] = {};
    PIDLIST_ABSOLUTE items = nullptr;
    if (SUCCEEDED(shellLink->GetIDList(&items)) && items) {
      if (SHGetPathFromIDListW(items, buf)) out.path = buf;
      CoTaskMemFree(items);
    }
    buf[0] = L'\0';
    if (SUCCEEDED(shellLink->GetWorkingDirectory(buf, MAX_PATH))) out.folder = buf;
  }
  if (file) file->Release();
  if (shellLink) shellLink->Release();
  CoUninitialize();
  return out;
}

}  // namespace testenv
