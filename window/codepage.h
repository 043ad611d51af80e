#pragma once
// The engine's display text is single-byte Windows-1251, the code page of the
// interface's language; the widgets hold Unicode. These two functions are the
// only crossing between them.

#include "host/codepage_char.h"

#include <QString>

#include <string>
#include <string_view>

namespace basecalc {

// Unicode to Windows-1251, one byte per code point. A code point that the code
// page lacks (an emoji, a Greek letter) becomes '?', so a surrogate pair gives
// one byte and a later DEL never cuts a character in half.
//   ToCodePage(u"12,5")  == "12,5"
//   ToCodePage(u"Я")     == "\xDF"
//   ToCodePage(u"1😀")   == "1?"
std::string ToCodePage(QStringView text);

// Whether ToCodePage(text) == bytes, without building the bytes.
//   SameInCodePage(u"1😀", "1?") == true     SameInCodePage(u"12", "1") == false
bool SameInCodePage(QStringView text, std::string_view bytes);

// Windows-1251 to Unicode. The one byte the code page leaves undefined (0x98)
// gives U+FFFD; ToCodePage never produces it.
//   FromCodePage("\xDF") == u"Я"
QString FromCodePage(std::string_view text);

} // namespace basecalc
