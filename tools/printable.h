#pragma once
// Text from outside, made safe to show in a message or a transcript: whatever
// bytes it holds, what is written stays readable on one line, and no byte of
// it can reach a terminal as a control character.

#include <cstddef>
#include <string>
#include <string_view>

namespace basecalc {

// What becomes of the bytes above 126 (DEL and the upper half).
enum class UpperBytes {
    Escaped, // \xNN like any other byte outside the printable ASCII range
    Kept,    // as they are, for UTF-8 text whose C1 range cannot occur (DEL is still escaped)
    Utf8,    // kept where they form a UTF-8 character other than a C1 control
             // (U+0080..U+009F), \xNN otherwise: for bytes from outside (a path,
             // an argument) that may be UTF-8 or anything else
};

// Appends `text` to `out` escaped so that every byte can be told: a backslash
// (and `quote`, when it is not NUL) gets a backslash before it; NUL, tab, LF
// and CR show as \0, \t, \n, \r; ESC, BEL and every other byte below 32, and
// DEL, as \xNN with two capital hexadecimal digits; bytes above 127 as
// `upper` says.
//   AppendEscaped(s, "1\x1B[2J", '\0', UpperBytes::Escaped)  appends  1\x1B[2J
//   AppendEscaped(s, "a\\b\a", '\0', UpperBytes::Escaped)     appends  a\\b\x07
//   AppendEscaped(s, "\xD0\x96\r", '\0', UpperBytes::Kept)    appends  \xD0\x96 as is, then \r
//   AppendEscaped(s, "\xD0\x96\xC2\x9B\xD0", '\0', UpperBytes::Utf8)
//                                 appends  \xD0\x96 as is (Ж), then \xC2\x9B (U+009B) and \xD0 (cut short)
void AppendEscaped(std::string& out, std::string_view text, char quote, UpperBytes upper);

// `text` between two `quote` characters, escaped by AppendEscaped with the
// upper bytes escaped too. `length` is the length of the whole text, of
// which `text` is the start; when it is longer, "... (N characters)" follows
// the closing quote.
//   Printable("a\r", 2, '\'')      gives  'a\r'
//   Printable("\xE9t\xE9", 3, '"') gives  "\xE9t\xE9"
//   Printable("ABC", 90, '\'')     gives  'ABC'... (90 characters)
std::string Printable(std::string_view text, std::size_t length, char quote);

} // namespace basecalc
