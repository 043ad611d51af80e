/*
 * Builds the texts that the command line prints about itself: usage, version, and the lines for
 * misuse and for failed input or output. Nothing here writes to a stream; each function returns a
 * string or appends to the caller's, and RunCommandLine decides which stream takes it and with
 * what exit status. The failure, version and no-window texts end with their own newline, while a
 * misuse message does not.
 */
#include "cli/messages.h"

#include "tools/printable.h"

#include <cstring>

#ifndef BASECALC_VERSION
#error "BASECALC_VERSION must be defined by the build"
#endif

namespace basecalc {

// Appends without clearing, so words already in `out` stay in front of the quotation. `text` must
// not view into `out`: the first append may move its storage and leave the view dangling.
void AppendQuoted(std::string& out, std::string_view text) {
    out += '\'';
    AppendEscaped(out, text, '\'', UpperBytes::Utf8);
    out += '\'';
}

// Has no newline at its end, because RunCommandLine adds one when it prints a misuse message. For
// "bad base" the result is: basecalc: bad base; see 'basecalc --help'.
std::string MisuseMessage(std::string_view what) {
    std::string line(kProgram);
    line += ": ";
    line += what;
    line += "; see '";
    line += kProgram;
    line += " --help'";
    return line;
}

std::string UsageText(char localePoint) {
    // The program's name, the limits and the defaults are spelled out in this text, not taken from
    // constants, so a change to any of them must be made here too.
    std::string text =
        "Usage: basecalc [OPTION...] [--] [NUMBER...]\n"
        "       basecalc [TOOLKIT-OPTION...]\n"
        "       basecalc --help | --version\n"
        "\n"
        "Converts each NUMBER, or each line of standard input when none is given,\n"
        "exactly from one base into another. With no NUMBER and no OPTION, opens the\n"
        "calculator window, which needs a display (DISPLAY or WAYLAND_DISPLAY);\n"
        "toolkit options such as -platform NAME and -style NAME are passed to it.\n"
        "\n"
        "  -f, --from BASE  read in BASE: 2, 8, 10, 16, bin, oct, dec or hex; when\n"
        "                   omitted, 10 or the base of a 0x, 0o or 0b prefix\n"
        "  -t, --to BASE    write in BASE (10 when omitted); also -f16, --from=16\n"
        "      --digits N   at most N fraction digits, 1 to 1000000 (64 when omitted)\n"
        "      --lower      small hexadecimal digits\n"
        "      --prefix     0x, 0o or 0b before the digits (none in base 10)\n"
        "      --bits N     signed N-bit integers, N from 1 to 65536: in 2, 8 and 16\n"
        "                   the N-bit pattern (two's complement), in 10 the value\n"
        "      --as-window  read and write as the window's \"=\" does\n"
        "      --           end of options: every later argument is a NUMBER\n"
        "  -h, --help       print this help and exit\n"
        "      --version    print the version and exit\n"
        "\n"
        "A NUMBER is an optional sign, an optional prefix 0x, 0o or 0b, the digits of\n"
        "the base (\"_\" between two of them is ignored), \".\" and a fraction";
    // The text stops in mid-sentence so that a second point can be named. ExactPoint gives "."
    // when the locale adds none, and the note is left out. With "," the line ends in "(here" and
    // the next starts with: also ","), a.
    if (localePoint != '.') {
        text += " (here\nalso \"";
        text += localePoint;
        text += "\")";
    }
    // Starts with the comma that carries on the sentence, whether or not the note came before it.
    text +=
        ", a\n"
        "repeating group in parentheses, and an exponent: e and a power of 10 in\n"
        "decimal, p and a power of 2 in hexadecimal. A leading 0 is no octal mark.\n"
        "A fraction that ends is written whole, one that repeats with its group in\n"
        "parentheses; beyond N digits it is cut, not rounded, and \"...\" follows.\n"
        "A NUMBER that starts with \"-\" and a digit or \".\" needs no \"--\" before it.\n"
        "\n"
        "Examples:\n"
        "  basecalc 0xff                                255\n"
        "  basecalc --from 16 --to 10 FFFFFFFFFFFFFFFF  18446744073709551615\n"
        "  basecalc -f hex -t dec -FF                   -255\n"
        "  basecalc -f16 1.8                            1.5\n"
        "  basecalc --to 2 0.1                          0.0(0011)\n"
        "  basecalc --from 2 '0.0(0011)'                0.1\n"
        "  basecalc --digits 5 '0.(142857)'             0.14285...\n"
        "  basecalc --to hex --lower 3054               bee\n"
        "  basecalc --to 16 --prefix 255                0xFF\n"
        "  basecalc --bits 8 --from 16 FF               -1\n"
        "  basecalc --bits 32 --to 16 -1                FFFFFFFF\n"
        "  basecalc 0x1.8p+3                            12\n"
        "  basecalc --from 16 -- -f                     -15\n"
        "  basecalc --as-window -f16 FFFFFFFFFFFFFFFF   1.84467440737096E19\n"
        "  printf '7\\n\\n10\\n' | basecalc --to 2         111, an empty line, 1010\n"
        "\n"
        "Output line N answers NUMBER N, or line N of the input. A NUMBER that fails\n"
        "leaves its line empty and says why on standard error, its control\n"
        "characters escaped (\\t, \\r, \\x1B, \\\\ for \"\\\"); a blank line stays blank.\n"
        "Exit status: 0 when every number was converted; 1 when one failed, or the\n"
        "output could not be written, or memory ran out; 2 for a wrong command line.\n";
    return text;
}

// Starting from a std::string makes each + join text; between a plain pointer and a character it
// would be pointer arithmetic.
std::string VersionText() { return std::string(kProgram) + ' ' + BASECALC_VERSION + '\n'; }

std::string ReadFailureLine(int error) {
    std::string line(kProgram);
    line += ": error reading standard input";
    // 0 means the source knew no reason, as with StreamSource; strerror(0) would then name a
    // success as the cause.
    if (error != 0) line += std::string(": ") + std::strerror(error);
    return line + '\n';
}

// Printed with status 2 when RunCommandLine is handed the Window mode, which it cannot serve.
std::string NoWindowLine() { return std::string(kProgram) + ": no window from the command line\n"; }

// `reason` comes from the sink's Reason(), and an empty one drops the colon too. The newline must
// be in the string, since LastWords hands it straight to the sink.
std::string WriteFailureLine(std::string_view reason) {
    std::string line(kProgram);
    line += ": error writing standard output";
    if (!reason.empty()) line += ": " + std::string(reason);
    return line + '\n';
}

} // namespace basecalc
