// The Windows shell: the user's special folders, .LNK shortcuts written by the
// shell's link object (IShellLinkW saved through IPersistFile), and starting a
// program through the shell's execute. Wide strings throughout.
#include <windows.h>
// windows.h first: the shell headers build on it.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/PathText.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WideText.h"
#include "platform/win/WinServices.h"

namespace platform::win {
namespace {

// COM for the calling thread, for as long as this lives. A thread that already
// has COM in another mode still works with the link object.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

// Releases a COM interface on every way out.
template <typename T>
class ComPtr {
 public:
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

class WinShell final : public Shell {
 public:
  Result<Path> SpecialFolderPath(SpecialFolder which) override {
    wchar_t buf[MAX_PATH] = {};
    const HRESULT hr =
        SHGetFolderPathW(nullptr, static_cast<int>(which), nullptr, SHGFP_TYPE_CURRENT, buf);
    if (FAILED(hr) || buf[0] == L'\0')
      return Status::Error("cannot find the special folder " +
                           std::to_string(static_cast<int>(which)));
    return Path(buf);
  }

  Status CreateShortcut(std::string_view linkName, const Path& folder, SpecialFolder where,
                        std::string_view programFileName) override {
    auto place = SpecialFolderPath(where);
    if (!place.ok()) return place.status();
    const Path link = place.value() / (WideFromUtf8(linkName) + L".LNK");
    const Path program = folder / WideFromUtf8(programFileName);
    ComScope com;
    ComPtr<IShellLinkW> shellLink;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(shellLink.Out()))))
      return Status::Error("cannot make a shell link object");
    if (FAILED(shellLink->SetPath(program.c_str())) ||
        FAILED(shellLink->SetWorkingDirectory(folder.c_str())) ||
        FAILED(shellLink->SetIconLocation(program.c_str(), 0)))
      return Status::Error("cannot set up the shortcut to " + Utf8FromPath(program));
    ComPtr<IPersistFile> file;
    if (FAILED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Out()))))
      return Status::Error("the shell link object cannot be saved");
    if (FAILED(file->Save(link.c_str(), TRUE)))
      return Status::Error("cannot write the shortcut " + Utf8FromPath(link));
    const DWORD a = GetFileAttributesW(link.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))
      return Status::Error("the shortcut " + Utf8FromPath(link) + " is not there");
    return Status::Ok();
  }

  Status LaunchProgram(const Path& program, const std::vector<std::string>& args,
                       const Path& workingFolder) override {
    std::wstring parameters;
    for (const std::string& a : args) {
      if (!parameters.empty()) parameters += L' ';
      parameters += QuotedArgument(WideFromUtf8(a));
    }
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = program.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = workingFolder.empty() ? nullptr : workingFolder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info))
      return Status::Error("cannot start " + Utf8FromPath(program) + ": error " +
                           std::to_string(GetLastError()));
    if (info.hProcess) CloseHandle(info.hProcess);
    return Status::Ok();
  }
};

}  // namespace

std::unique_ptr<Shell> NewWinShell() {
  return std::make_unique<WinShell>();
}

}  // namespace platform::win
