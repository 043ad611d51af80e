#pragma once
// The program's own words: the usage, the misuse of its command line, and
// the lines that say why a run stopped. Text from outside (an argument, a
// number) is quoted through AppendQuoted, so that no byte of it reaches the
// terminal as a control character or starts a line of its own.

#include "host/error_text.h" // kProgram, kOutOfMemoryLine

#include <string>
#include <string_view>

namespace basecalc {

// Appends `text` between single quotes, escaped as AppendEscaped
// (tools/printable.h) escapes outside text, so that whatever it holds stays
// on one line and shows every byte: UTF-8 letters as they are, C1 controls
// and bytes that are not UTF-8 as \xNN:
//   AppendQuoted(s, "--frm")          appends  '--frm'
//   AppendQuoted(s, "\r\nbasecalc:")  appends  '\r\nbasecalc:'
//   AppendQuoted(s, "it's\x1B")       appends  'it\'s\x1B'
void AppendQuoted(std::string& out, std::string_view text);

// The line of a wrong command line (without the final newline):
//   MisuseMessage("unknown option '-x'") == "basecalc: unknown option '-x'; see 'basecalc --help'"
std::string MisuseMessage(std::string_view what);

// The usage that --help prints. `localePoint` is the locale's decimal
// separator, named when it is not ".". Every line fits 80 columns.
std::string UsageText(char localePoint);

// "basecalc VERSION\n".
std::string VersionText();

// The lines of a run that stops, each with its newline; that of memory
// running out is kOutOfMemoryLine, which the window writes too.
std::string ReadFailureLine(int error);                // "basecalc: error reading standard input: REASON"
std::string WriteFailureLine(std::string_view reason); // "basecalc: error writing standard output: REASON"
std::string NoWindowLine(); // "basecalc: no window from the command line", for a caller that asks for one

} // namespace basecalc
