// RTF documents for the native RichEdit control. Our documents carry their
// letters as \'hh bytes of the code page the header names (\ansicpg1250);
// a RichEdit that reads such bytes in the font's character set or the
// process's ANSI code page instead (Wine's does) shows "ł" as "³". Spelled
// as Unicode escapes (\uN?), the letters read the same in every RichEdit.
#pragma once

#include <string>
#include <string_view>

namespace front_win32 {

// The document with every \'hh byte of its code page written as \uN? (the
// '?' for readers without Unicode). Only single-byte code pages are
// rewritten; \\, \{ and \} stay as they are. A document without \ansicpg is
// read as Windows-1252, as RTF says.
std::string WithUnicodeEscapes(std::string_view rtf);

}  // namespace front_win32
