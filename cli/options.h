#pragma once
// The program's arguments: what they ask for (the window, the help, the
// version or a conversion) and the conversion's options. Plain C++ with no
// Qt, read before any display is needed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {

// What the arguments ask for.
struct CommandLine {
    enum class Mode {
        Window,  // no option of ours and no number: start the window (the toolkit reads its own options)
        Help,    // -h, --help
        Version, // --version
        Convert, // a number, or an option of the conversion
        Misuse,  // an unknown option, a bad value, a missing one: message holds the line
    };
    Mode mode = Mode::Window;
    int from = 10;           // the source base: 2, 8, 10 or 16
    bool fromGiven = false;  // -f or --from was given (a prefix must then agree with it)
    int to = 10;             // the target base
    std::size_t digits = 64; // --digits: the fraction-digit budget, 1 .. 10^6
    bool lower = false;      // --lower: small hexadecimal digits
    bool prefix = false;     // --prefix: 0x, 0o, 0b before the digits
    int bits = 0;            // --bits: signed integers of that many bits; 0 for any number
    bool asWindow = false;   // --as-window: each number read and written as the window's "=" does
    // The numbers given as arguments; none means one number per line of
    // standard input.
    std::vector<std::string> numbers;
    // Misuse: the whole line for standard error, without the final newline;
    // the argument it names is quoted with its bytes escaped.
    std::string message;
    // Whether the toolkit's options name a platform or an X display
    // (-platform NAME, -display NAME), so that the window may start where the
    // environment names no display.
    bool displayChosen = false;
};

// Reads the arguments after the program name.
// - Options: -h/--help, --version; -f BASE, -fBASE, --from BASE,
//   --from=BASE, and the same for -t/--to, a BASE being 2, 8, 10, 16, bin,
//   oct, dec or hex; --digits N (1 to 1000000), --bits N (1 to 65536), both
//   also with "="; --lower, --prefix, --as-window. The last of an option
//   given twice counts. --as-window writes as the window does, so --digits,
//   --lower, --prefix and --bits are refused beside it.
// - "--" ends the options: every later argument is a number.
// - An argument that starts with "-" and then a decimal digit, a digit of
//   the source base (the last --from anywhere before "--"), "." or the
//   locale's `localePoint` is a negative number; "-" alone is a number too.
//   Any other argument that starts with "-" is an option: ours, the
//   toolkit's (-platform NAME, -style NAME, -style=NAME, --platform NAME,
//   ..., skipped here with their values) or an unknown one.
// - A number or one of the conversion's options makes a conversion; with
//   neither, the program is the window.
// The first misuse ends the reading; its message is
// "basecalc: WHAT; see 'basecalc --help'", naming the argument quoted.
//   {}                                -> Window
//   {"-platform", "offscreen"}        -> Window, displayChosen
//   {"0xff"}                          -> Convert, from 10, to 10, numbers {"0xff"}
//   {"-f", "hex", "-t2", "-FF"}       -> Convert, from 16 (given), to 2, numbers {"-FF"}
//   {"--to=16", "--", "-f"}           -> Convert, to 16, numbers {"-f"}
//   {"--frm", "16", "FF"}             -> Misuse "basecalc: unknown option '--frm'; see 'basecalc --help'"
//   {"--from", "3"}                   -> Misuse, the base named
//   {"--digits", "0"}                 -> Misuse, the value named
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, char localePoint = '.');

} // namespace basecalc
