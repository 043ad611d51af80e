#pragma once
// Text from outside, made safe to show in a one-line message: whatever bytes
// it holds, the message stays one readable line of bounded length.

#include <cstddef>
#include <string>
#include <string_view>

namespace basecalc {

// `text` between two `quote` characters, escaped so that every byte can be
// told: a backslash and the quote get a backslash before them; NUL, tab, LF
// and CR show as \0, \t, \n, \r; any other byte below 32 or above 126 as
// \xNN. `length` is the length of the whole text, of which `text` is the
// start; when it is longer, "... (N characters)" follows the closing quote.
//   Printable("a\r", 2, '\'')      gives  'a\r'
//   Printable("\xE9t\xE9", 3, '"') gives  "\xE9t\xE9"
//   Printable("ABC", 90, '\'')     gives  'ABC'... (90 characters)
std::string Printable(std::string_view text, std::size_t length, char quote);

} // namespace basecalc
