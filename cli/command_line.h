#pragma once
// Running the command line without a window: help, version, misuse, and the
// conversion of numbers, one output line for each, with the policy of the
// input and output (blocks, order, failures). Plain C++ with no Qt, so every
// option works with no X server and no Wayland compositor.

#include "cli/line_io.h"
#include "cli/options.h"
#include "numbers/format.h"

#include <iosfwd>

namespace basecalc {

// Runs a command line whose mode is not Window and gives the exit status:
//   Help, Version: the usage or "basecalc VERSION" on out, 0;
//   Misuse: the message on err, 2, even when err cannot be written;
//   Convert: each number, or each line of in (a final CR dropped), converted
//   exactly (exact/exact_number.h), or as the window does with asWindow,
//   and printed on its own line of out, so that output line N answers
//   number N or input line N. A number that fails leaves its line empty and
//   prints "basecalc: " and the reason on err (the number quoted with its
//   control characters escaped), and the next one goes on; a blank line (no
//   more than spaces and tabs) gives an empty line and no message. 0 when all
//   converted, 1 when any failed. An error line is never split between
//   writes, and the lines of out and err keep their order.
// Whatever the mode: when out cannot be written, the run stops at once with
// "basecalc: error writing standard output: REASON" on err, 1; when err
// cannot, it stops, 1; when in cannot be read, "basecalc: error reading
// standard input: REASON", 1; when memory runs out, what was converted is
// written and then kOutOfMemoryLine ("basecalc: out of memory"), 1.
// Output goes out in blocks, and before each read of in that might wait.
// `format` holds the locale's decimal separator: the window's, and a second
// point for the exact reading when it is another ASCII character.
int RunCommandLine(const CommandLine& commandLine, ByteSource& in, ByteSink& out, ByteSink& err,
                   NumberFormat format);

// The same over C++ streams (the tests' strings); a failed write of out
// has no reason to give.
int RunCommandLine(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
                   NumberFormat format);

// RunCommandLine on the standard streams.
int RunCommandLine(const CommandLine& commandLine, NumberFormat format);

// The point that the exact reading takes beside ".": the locale's separator
// when it is a single ASCII character, else ".".
//   ExactPoint({','}) == ','    ExactPoint({'\xB7'}) == '.'
char ExactPoint(NumberFormat format);

} // namespace basecalc
