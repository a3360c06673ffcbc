// The Windows command line: Polish folder names arrive whole, and what the
// shell's launch quotes is read back unchanged.
#include "platform/win/CommandLine.h"

#include <gtest/gtest.h>

#include "platform/win/WideText.h"

namespace {

using platform::win::ArgumentsOf;
using platform::win::QuotedArgument;

// ArgumentsOf drops the first element, the program name. Each remaining argument comes back as
// UTF-8, and a quoted argument that holds spaces stays one element.
TEST(CommandLineTest, ArgumentsArriveAsUtf8) {
  EXPECT_EQ(
      ArgumentsOf(L"ZuvoSetup.exe --silent \"C:\\Moje programy\\Zuvo \u017C\u00F3\u0142\u0107\""),
      (std::vector<std::string>{"--silent",
                                "C:\\Moje programy\\Zuvo \xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"}));
  // A line with only the program name yields an empty vector, not an error.
  EXPECT_EQ(ArgumentsOf(L"ZuvoSetup.exe"), std::vector<std::string>{});
}

// Round trip: each case is quoted and appended after a program name, and parsing must return the
// exact list. The list includes an empty string, a trailing backslash, embedded quotes,
// backslashes before a quote, non-ASCII text and a tab.
TEST(CommandLineTest, QuotedArgumentsReadBackUnchanged) {
  const std::vector<std::string> cases = {
      "plain",
      "",
      "Moje programy",
      "C:\\Moje programy\\",
      "say \"hi\"",
      "a\\\\\"b",
      "\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 x",
      "tab\there",
  };
  std::wstring line = L"prog.exe";
  for (const std::string& c : cases)
    line += L" " + QuotedArgument(platform::win::WideFromUtf8(c));
  EXPECT_EQ(ArgumentsOf(line.c_str()), cases);
}

}  // namespace
