// Text services on Windows-1250 bytes, independent of the machine's locale.
// Item names and texts are CP1250; user-interface strings are UTF-8, and the
// conversion between them happens here and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include "platform/Status.h"

namespace cp1250 {

// Lossless: the five bytes CP1250 leaves unassigned (0x81 0x83 0x88 0x90 0x98)
// become U+0081, U+0083, U+0088, U+0090, U+0098, and come back from them.
std::string ToUtf8(std::string_view text);

// Fails, naming the character and its byte offset in the UTF-8 input, when the
// input is not valid UTF-8 or holds a character without a CP1250 form.
platform::Result<std::string> FromUtf8(std::string_view utf8);

// For text typed by a user: every character without a CP1250 form becomes '?',
// visibly, instead of being dropped. `replaced` tells whether that happened.
std::string FromUtf8Replacing(std::string_view utf8, bool* replaced = nullptr);

// Case mapping of single CP1250 bytes; every letter of the code page, the
// Polish ones included. Non-letters map to themselves.
unsigned char ToLower(unsigned char c);
unsigned char ToUpper(unsigned char c);
bool IsLetter(unsigned char c);
bool IsDigit(unsigned char c);

std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);

// Name equality: equal with letter case folded; diacritics count (a != ą);
// no trimming or other normalisation.
bool NamesEqual(std::string_view a, std::string_view b);

// Polish alphabetical order (a < ą < b < c < ć ...), letter case ignored at
// first and used only to break ties. Negative, 0 or positive.
// The rule, character by character:
//  - blanks, punctuation and symbols (among themselves in byte order) come
//    before digits, digits before letters;
//  - letters follow the Polish alphabet a ą b c ć d e ę f g h i j k l ł m n ń
//    o ó p q r s ś t u v w x y z ź ż; the other letters of the code page are
//    letters of their own, each right after its base letter and before the
//    Polish one (a á â ă ä ą, s š ş ß ś, z ž ź ż), and µ after ż;
//  - a shorter text that is the start of a longer one comes first;
//  - when all that ties, the first difference in case decides, small first.
int Collate(std::string_view a, std::string_view b);

// Appends the order key of text: two bytes per character, so that comparing
// two keys byte by byte (as unsigned bytes) orders their texts as Collate
// does before its tie of letter case. Equal keys leave only that tie; a
// sort then compares keys in one buffer instead of weighing every character
// anew at every comparison.
void AppendCollationKey(std::string_view text, std::string& key);

}  // namespace cp1250
