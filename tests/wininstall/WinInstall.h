// What the install tests share: the destination folder with Polish letters
// and spaces, the nine files of a fresh installation, and programs started
// and waited for through the W functions.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wininstall {

inline const std::wstring kDest = L"C:\\Moje programy\\Zuvo \u017C\u00F3\u0142\u0107";
inline const char* const kDestUtf8 = "C:\\Moje programy\\Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87";

// Each file of a fresh installation and where the payload's own copy lies.
struct InstalledFile {
  std::wstring name;
  std::wstring payloadCopy;
};
std::vector<InstalledFile> NineFiles();

// Starts program with args (each quoted as needed) in folder (empty: this
// one's); null on failure. The caller closes the handle.
HANDLE Start(const std::wstring& program, const std::vector<std::wstring>& args,
             const std::wstring& folder = {});

// The exit code, or -1 when it did not end within timeoutMs.
long WaitForExit(HANDLE process, DWORD timeoutMs);

// The whole file; empty when it cannot be read.
std::string ReadAll(const std::wstring& path);

// Names of the files (not folders) in folder, sorted.
std::vector<std::wstring> FileNames(const std::wstring& folder);

// Wide text of a UTF-8 build path (defines of this build are UTF-8).
std::wstring Wide(const char* utf8);

}  // namespace wininstall
