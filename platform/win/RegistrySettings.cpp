// The settings store on Windows: string values under HKEY_CURRENT_USER,
// through the W functions. Key paths, names and values are UTF-8 here and
// UTF-16 in the registry, so a folder with Polish letters reads back as it
// was written whatever the ANSI code page.
#include <windows.h>

#include "platform/win/WideText.h"
#include "platform/win/WinServices.h"

namespace platform::win {
namespace {

class RegistrySettings final : public Settings {
 public:
  std::string ReadString(std::string_view key, std::string_view name) override {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str(), 0, KEY_QUERY_VALUE, &h) !=
        ERROR_SUCCESS)
      return {};
    const std::wstring value = WideFromUtf8(name);
    std::string out;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(h, value.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
      DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
      if (RegQueryValueExW(h, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()),
                           &got) == ERROR_SUCCESS) {
        // The stored text need not end in a null; it ends at the first one.
        text.resize(std::min<size_t>(got / sizeof(wchar_t), text.size()));
        const size_t end = text.find(L'\0');
        if (end != std::wstring::npos) text.resize(end);
        out = Utf8FromWide(text);
      }
    }
    RegCloseKey(h);
    return out;
  }

  SettingsWrite WriteString(std::string_view key, std::string_view name,
                            std::string_view value) override {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, WideFromUtf8(key).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &h,
                        nullptr) != ERROR_SUCCESS)
      return SettingsWrite::kKeyUnavailable;
    const std::wstring text = WideFromUtf8(value);
    const LONG rc = RegSetValueExW(h, WideFromUtf8(name).c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()),
                                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? SettingsWrite::kWritten : SettingsWrite::kFailed;
  }
};

}  // namespace

std::unique_ptr<Settings> NewRegistrySettings() {
  return std::make_unique<RegistrySettings>();
}

}  // namespace platform::win
