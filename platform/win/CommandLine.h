// The command line on Windows, in both directions: the arguments this process
// was given, read from the UTF-16 command line (never from the ANSI argv,
// which loses the letters the code page lacks), and one argument quoted so
// that a started program reads it back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::win {

// The arguments of commandLine after the program name, as UTF-8, split as the
// C runtime splits them.
std::vector<std::string> ArgumentsOf(const wchar_t* commandLine);

// The arguments of this process (GetCommandLineW), as ArgumentsOf.
std::vector<std::string> ProcessArguments();

// arg quoted for a command line, where needed, as the C runtime reads it.
std::wstring QuotedArgument(std::wstring_view arg);

}  // namespace platform::win
