#pragma once
// The text of an error as the user reads it, in the error box and on the
// command line alike.

#include <string>
#include <string_view>

namespace basecalc {

// The message as the box shows it: a final "." is added when the message is
// not empty and its last character's code is above that of "." (a letter, a
// digit, ':' or '?'), never after ".", ")", "'" or a space. Codes are those of
// the single-byte text, so a Cyrillic letter (0xC0 and up) counts as above.
//   BoxText("Floating point overflow")                  == "Floating point overflow."
//   BoxText("'x' is not a valid floating point value")  == "... value."
//   BoxText("Done.") == "Done."     BoxText("") == ""
std::string BoxText(std::string_view message);

// Whether BoxText appends that ".".
bool TakesFinalDot(std::string_view message);

// The message of the window's box when memory runs out during a key or in a
// box of its own.
inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory";

} // namespace basecalc
