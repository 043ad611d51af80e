#pragma once
// The text of an error as the user reads it, in the error box and on the
// command line alike.

#include <algorithm>
#include <array>
#include <cstddef>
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

// The program's name, the first word of each of its lines on standard error.
inline constexpr std::string_view kProgram = "basecalc";

// The message of the window's box when memory runs out during a key or in a
// box of its own (BoxText adds the final ".").
inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory";

namespace detail {

// kOutOfMemoryMessage as a line on standard error: the program's name, ": ",
// the message with its first letter in lower case, and a newline. Built when
// compiled, so that saying it allocates nothing.
constexpr std::size_t kOutOfMemoryLineSize = kProgram.size() + 2 + kOutOfMemoryMessage.size() + 1;
constexpr std::array<char, kOutOfMemoryLineSize> OutOfMemoryLineChars() {
    std::array<char, kOutOfMemoryLineSize> line{};
    auto* at = std::copy(kProgram.begin(), kProgram.end(), line.begin());
    *at++ = ':';
    *at++ = ' ';
    char* const words = at;
    at = std::copy(kOutOfMemoryMessage.begin(), kOutOfMemoryMessage.end(), at);
    *at = '\n';
    if (*words >= 'A' && *words <= 'Z') *words = static_cast<char>(*words - 'A' + 'a');
    return line;
}
inline constexpr std::array<char, kOutOfMemoryLineSize> kOutOfMemoryLineChars = OutOfMemoryLineChars();

} // namespace detail

// The one line of the command line, and of the window when not even its box
// can be made, when memory runs out.
inline constexpr std::string_view kOutOfMemoryLine(detail::kOutOfMemoryLineChars.data(),
                                                   detail::kOutOfMemoryLineChars.size());
static_assert(kOutOfMemoryLine == "basecalc: out of memory\n");

// The words of that line alone, for a line of another program's form:
//   kOutOfMemoryWords == "out of memory"
inline constexpr std::string_view kOutOfMemoryWords =
    kOutOfMemoryLine.substr(kProgram.size() + 2, kOutOfMemoryMessage.size());

} // namespace basecalc
