#pragma once
// Windows-1251, the single-byte code page of the engine's display text, one
// character at a time, and the UTF-8 text of a terminal to and from it. Plain
// C++: the command line converts with these before any Qt object exists.

#include <string>
#include <string_view>

namespace basecalc {

// One code point to its byte, '?' when the code page lacks it.
//   ToCodePageChar(U'7') == '7'    ToCodePageChar(U'Я') == '\xDF'    ToCodePageChar(U'😀') == '?'
char ToCodePageChar(char32_t codePoint);

// One byte to its code point. The one byte the code page leaves undefined
// (0x98) gives U+FFFD; ToCodePageChar never produces it.
//   FromCodePageChar('\xDF') == U'Я'
char32_t FromCodePageChar(char byte);

// UTF-8 to the code page, one byte per code point, as the window turns typed
// text into the display text. A malformed sequence (a stray continuation
// byte, a cut or over-long sequence, a surrogate) gives one '?' per byte.
//   Utf8ToCodePage("1,5")      == "1,5"
//   Utf8ToCodePage("\u0416")   == "\xC6"   (Ж)
//   Utf8ToCodePage("\xFF" "1") == "?1"
std::string Utf8ToCodePage(std::string_view utf8);

// The code page to UTF-8; the undefined byte 0x98 gives U+FFFD.
//   CodePageToUtf8("'\xC6' is") == "'Ж' is"
std::string CodePageToUtf8(std::string_view text);

// Utf8ToCodePage on `text` itself (the code page text is never longer).
void Utf8ToCodePageInPlace(std::string& text);

// CodePageToUtf8(text) appended to `out`.
void AppendCodePageAsUtf8(std::string& out, std::string_view text);

} // namespace basecalc
