// calc-keys: plays a script of key presses against the calculator engine and
// prints a transcript, one line per key or command.
//
//   $ printf 'keys 2 + 3 =\nstate\n' | calc-keys
//   "2"
//   "2"
//   "3"
//   "5"
//   state operand1=0x1p+1 operand2=0x1.8p+1 resultValue=0x1.4p+2 opCode=1 ...
//
// Exit status 0 for a well-formed script, whatever the calculator raised;
// 2 with one line on stderr naming the line number at the first malformed
// line, after the transcript of what came before it. The script is played as
// it is read: the keys of a `keys` line before an unknown one have been
// pressed and printed. 1 when the script cannot be read, memory runs out or
// the transcript cannot be written (which stops the play at once). A
// non-blocking standard input or output is waited for.
//
// The display and the error messages (which may quote it) are written with
// their control characters, backslashes and bytes above 126 escaped as
// AppendEscaped (tools/printable.h) does: "\x1B[2J" for ESC [ 2 J, "\r" for
// CR, "\\" for a backslash, "\xC6" for the code page's Cyrillic letter. So a
// script cannot drive the terminal that shows its transcript, and each
// transcript line stays one line.

#include "cli/line_io.h"
#include "engine/calc.h"
#include "host/error_text.h"
#include "numbers/errors.h"
#include "tools/key_script.h"
#include "tools/printable.h"
#include "tools/script_reader.h"

#include <unistd.h>

#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using basecalc::BlockWriter;
using basecalc::keyscript::Calculator;
using basecalc::keyscript::Key;
using basecalc::keyscript::ScriptReader;
using basecalc::keyscript::Step;

// Text of the script's making, as the transcript shows it: escaped.
std::string Shown(std::string_view text) {
    std::string shown;
    basecalc::AppendEscaped(shown, text, '\0', basecalc::UpperBytes::Escaped);
    return shown;
}

void PrintDisplay(BlockWriter& out, const Calculator& calc) {
    out.Append('"');
    out.Append(Shown(calc.display));
    out.Append("\"\n");
}

void PrintDisplay(BlockWriter& out, const Calculator& calc, const basecalc::CalcError& error) {
    out.Append('"');
    out.Append(Shown(calc.display));
    out.Append("\" ! ");
    out.Append(error.ClassName());
    out.Append(": ");
    out.Append(Shown(error.Message()));
    out.Append('\n');
}

// A key press and its transcript line; an error is reported and play goes on,
// as the window goes on after its error box.
void PressAndPrint(BlockWriter& out, Calculator& calc, const Key& key) {
    try {
        basecalc::keyscript::Press(calc, key);
    } catch (const basecalc::CalcError& error) {
        PrintDisplay(out, calc, error);
        return;
    }
    PrintDisplay(out, calc);
}

void Play(BlockWriter& out, Calculator& calc, const Step& step) {
    switch (step.kind) {
    case Step::PressKey: PressAndPrint(out, calc, step.key); break;
    case Step::SourceBase:
        calc.sourceBase = step.index;
        basecalc::SourceBaseChanged(calc.display);
        PrintDisplay(out, calc);
        break;
    case Step::TargetBase:
        calc.targetBase = step.index;
        PrintDisplay(out, calc);
        break;
    case Step::SetText:
        if (step.first) calc.display.clear();
        calc.display.append(step.text);
        if (step.last) PrintDisplay(out, calc);
        break;
    case Step::TypeText:
        basecalc::keyscript::Type(calc, step.text);
        if (step.last) PrintDisplay(out, calc);
        break;
    case Step::Separator:
        calc.format.decimalSeparator = step.separator;
        PrintDisplay(out, calc);
        break;
    case Step::ShowState:
        out.Append(basecalc::keyscript::StateLine(calc.state));
        out.Append('\n');
        break;
    case Step::Malformed:
    case Step::End: break;
    }
}

// The transcript so far, then one line on standard error; the line is
// written even when the transcript cannot be.
int Fail(BlockWriter& out, const ScriptReader& reader, const std::string& message, int status) {
    try {
        out.Flush();
    } catch (const basecalc::OutputFailed&) {
        // The line below says what went wrong first.
    }
    basecalc::FdSink err(STDERR_FILENO);
    static_cast<void>(
        err.Write("calc-keys: line " + std::to_string(reader.LineNumber()) + ": " + message + '\n'));
    return status;
}

} // namespace

int main() {
    // Standard input and output as they are, non-blocking ones waited for.
    basecalc::FdSource in(STDIN_FILENO);
    basecalc::FdSink transcript(STDOUT_FILENO);
    BlockWriter out(transcript);
    Calculator calc;
    ScriptReader reader([&in](char* buffer, std::size_t size) { return in.Read(buffer, size); });
    try {
        for (Step step = reader.Next(); step.kind != Step::End; step = reader.Next()) {
            if (step.kind == Step::Malformed) return Fail(out, reader, step.message, 2);
            Play(out, calc, step);
        }
        out.Flush();
    } catch (const basecalc::InputFailed& failed) {
        return Fail(out, reader, std::string("cannot read the script: ") + std::strerror(failed.error), 1);
    } catch (const basecalc::OutputFailed& failed) {
        return Fail(out, reader, std::string("cannot write the transcript: ") + failed.sink->Reason(), 1);
    } catch (const std::bad_alloc&) {
        return Fail(out, reader, std::string(basecalc::kOutOfMemoryWords), 1);
    } catch (const std::length_error&) {
        return Fail(out, reader, "the display would be longer than a string can be", 1);
    }
    return 0;
}
