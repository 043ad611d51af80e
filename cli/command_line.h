#pragma once
// The program's command line: help, version, and the conversion of numbers
// without a window. Plain C++ with no Qt, read before any display is needed,
// so every option works with no X server and no Wayland compositor. With no
// argument (or only the toolkit's own options) the program is the window.

#include "cli/line_io.h"
#include "numbers/format.h"
#include "numbers/positional.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {

// What the arguments ask for.
struct CommandLine {
    enum class Mode {
        Window,  // no option of ours: start the window (the toolkit reads its own options)
        Help,    // -h, --help
        Version, // --version
        Convert, // --from and/or --to
        Misuse,  // an unknown option, a bad base or a stray argument: message holds the line
    };
    Mode mode = Mode::Window;
    BaseIndex from = 2; // the list positions of the engine: 0 binary .. 3 hexadecimal
    BaseIndex to = 2;
    // The numbers given after the options; none means one number per line of
    // standard input.
    std::vector<std::string> numbers;
    // Misuse: the whole line for standard error, without the final newline.
    std::string message;
    // Whether the toolkit's options name a platform or an X display
    // (-platform NAME, -display NAME), so that the window may start where the
    // environment names no display.
    bool displayChosen = false;
};

// Reads the arguments after the program name. Options of the toolkit
// (-platform NAME, -style NAME, -style=NAME, --platform NAME, ...) are left
// for the window and skipped here with their values. "--" ends the options;
// an argument that starts with "-" and then a digit, "." or "," is a number,
// so negative decimal numbers need no "--".
//   {}                                 -> Window
//   {"-platform", "offscreen"}         -> Window, displayChosen
//   {"--from", "16", "FF"}             -> Convert, from 3 (16), to 2 (10), numbers {"FF"}
//   {"--to=2", "-5"}                   -> Convert, from 2 (10), to 0 (2), numbers {"-5"}
//   {"--frm"}                          -> Misuse: "basecalc: unknown option '--frm'; see 'basecalc --help'"
//   {"--from", "3"}                    -> Misuse: the base is named
//   {"FF"}                             -> Misuse: a number without --from or --to
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The text that the display shows after "=" is pressed on a new calculator
// whose display holds text (the engine's single-byte text), with the source
// and target bases given: the conversion of the window, nothing else.
// Throws what the result key throws (CalcError and its kinds).
//   ConvertNumber("FF", 3, 2, {'.'})  == "255"
//   ConvertNumber("101,1", 0, 3, {'.'}) == "5,8"
//   ConvertNumber("1,5", 2, 0, {'.'}) throws EConvertError "'1,5' is not a valid floating point value"
std::string ConvertNumber(const std::string& text, BaseIndex from, BaseIndex to, NumberFormat format);

// ConvertNumber on `display` itself, whose room is reused: the result
// replaces the text; after a throw it holds what the display would.
void ConvertInPlace(std::string& display, BaseIndex from, BaseIndex to, NumberFormat format);

// Runs a command line whose mode is not Window and gives the exit status:
//   Help, Version: the usage or "basecalc VERSION" on out, 0;
//   Misuse: the message on err, 2;
//   Convert: each number (or each line of in, a final CR dropped) converted
//   and printed on its own line of out; a number that fails prints
//   "basecalc: " and the error's text as the error box shows it on err, its
//   control characters and backslashes escaped as AppendEscaped
//   (tools/printable.h) escapes them, and the next one goes on; 0 when all
//   converted, 1 when any failed. An error line is never split between
//   writes, and the lines of out and err keep their order.
// Whatever the mode: when out cannot be written, the run stops at once with
// "basecalc: error writing standard output: REASON" on err, 1; when err
// cannot, it stops, 1; when in cannot be read, "basecalc: error reading
// standard input: REASON", 1; when memory runs out, what was converted is
// written and then "basecalc: out of memory", 1.
// Output goes out in blocks, and before each read of in that might wait.
// Text crosses in UTF-8 and is the code page inside, as in the window.
int RunCommandLine(const CommandLine& commandLine, ByteSource& in, ByteSink& out, ByteSink& err,
                   NumberFormat format);

// The same over C++ streams (the tests' strings); a failed write of out
// has no reason to give.
int RunCommandLine(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
                   NumberFormat format);

// RunCommandLine on the standard streams, with the locale's decimal separator.
int RunCommandLine(const CommandLine& commandLine);

} // namespace basecalc
