// The RTF documents' bytes of their code page become Unicode escapes, and
// nothing else of the document changes.
#include "front/win32/RtfText.h"

#include <gtest/gtest.h>

namespace win32_test {
namespace {

TEST(RtfText, BytesOfTheCodePageBecomeUnicodeEscapes) {
  struct Case {
    const char* name;
    const char* rtf;
    const char* expected;
  } cases[] = {
      {"Polish letters of 1250", R"({\rtf1\ansi\ansicpg1250 bezp\'b3atny, \'bf\'f3\'b3\'e6\'8c})",
       R"({\rtf1\ansi\ansicpg1250 bezp\u322?atny, \u380?\u243?\u322?\u263?\u346?})"},
      {"upper-case hex digits", R"({\rtf1\ansicpg1250 \'A5})", R"({\rtf1\ansicpg1250 \u260?})"},
      {"no code page: 1252", R"({\rtf1\ansi \'e9})", R"({\rtf1\ansi \u233?})"},
      {"escaped backslash before a quote", R"({\rtf1\ansicpg1250 a\\'b3})",
       R"({\rtf1\ansicpg1250 a\\'b3})"},
      {"escaped braces and control words", R"({\rtf1\ansicpg1250\b \{x\}\par})",
       R"({\rtf1\ansicpg1250\b \{x\}\par})"},
      {"a broken byte stays", R"({\rtf1\ansicpg1250 \'zz \'b})", R"({\rtf1\ansicpg1250 \'zz \'b})"},
      {"another page through the system's table", R"({\rtf1\ansicpg1252 \'80})",
       R"({\rtf1\ansicpg1252 \u8364?})"},
  };
  // The case name in the message shows which rule failed.
  for (const Case& c : cases)
    EXPECT_EQ(front_win32::WithUnicodeEscapes(c.rtf), c.expected) << c.name;
}

}  // namespace
}  // namespace win32_test
