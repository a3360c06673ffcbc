#include "platform/win/CommandLine.h"

#include <windows.h>
// windows.h first: the shell header builds on it.
#include <shellapi.h>

#include "platform/win/WideText.h"

namespace platform::win {

std::vector<std::string> ArgumentsOf(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(commandLine, &count);
  if (!args) return {};
  std::vector<std::string> out;
  for (int i = 1; i < count; ++i)
    out.push_back(Utf8FromWide(args[i]));
  LocalFree(args);
  return out;
}

std::vector<std::string> ProcessArguments() {
  return ArgumentsOf(GetCommandLineW());
}

std::wstring QuotedArgument(std::wstring_view arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring_view::npos)
    return std::wstring(arg);
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: doubled there, and the quote
    // itself escaped.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

}  // namespace platform::win
