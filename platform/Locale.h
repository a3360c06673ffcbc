// What the user's locale says about presentation. Only the short date format
// so far; the default everywhere is the Polish one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The pattern used when the locale gives none or one we cannot follow.
inline constexpr const char* kDefaultShortDateFormat = "dd.MM.yyyy";

// The user's short date format as a pattern of d, dd, M, MM, yy, yyyy and
// literal separators, e.g. "dd.MM.yyyy". On POSIX it is the date format of
// the locale named by LC_ALL, else LC_TIME, else LANG; the "C" and "POSIX"
// locales, a locale that cannot be loaded, or a format we cannot follow give
// kDefaultShortDateFormat.
std::string ShortDateFormat();

// Translates a C library date format (as strftime takes it) into such a
// pattern: %d -> dd, %e -> d, %m -> MM, %Y -> yyyy, %y -> yy, %D and %F as
// their parts; other characters stay literal. Empty when the format holds
// anything else (month names, weekdays), a literal d, M or y, or lacks the
// day, the month or the year.
std::string DatePatternFromStrftime(std::string_view format);

// Checks a Windows short date format (LOCALE_SSHORTDATE) and gives it back
// when it holds only d, dd, M, MM, yy, yyyy and separators, with a day, a
// month and a year; empty otherwise (day or month names, eras, quotes).
std::string DatePatternFromWindows(std::string_view format);

}  // namespace platform
