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
// the transcript cannot be written.
//
// The display and the error messages (which may quote it) are written with
// their control characters, backslashes and bytes above 126 escaped as
// AppendEscaped (tools/printable.h) does: "\x1B[2J" for ESC [ 2 J, "\r" for
// CR, "\\" for a backslash, "\xC6" for the code page's Cyrillic letter. So a
// script cannot drive the terminal that shows its transcript, and each
// transcript line stays one line.

#include "engine/calc.h"
#include "numbers/errors.h"
#include "tools/key_script.h"
#include "tools/printable.h"
#include "tools/script_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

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

void PrintDisplay(const Calculator& calc) { std::cout << '"' << Shown(calc.display) << "\"\n"; }

void PrintDisplay(const Calculator& calc, const basecalc::CalcError& error) {
    std::cout << '"' << Shown(calc.display) << "\" ! " << error.ClassName() << ": " << Shown(error.Message())
              << '\n';
}

// A key press and its transcript line; an error is reported and play goes on,
// as the window goes on after its error box.
void PressAndPrint(Calculator& calc, const Key& key) {
    try {
        basecalc::keyscript::Press(calc, key);
    } catch (const basecalc::CalcError& error) {
        PrintDisplay(calc, error);
        return;
    }
    PrintDisplay(calc);
}

void Play(Calculator& calc, const Step& step) {
    switch (step.kind) {
    case Step::PressKey: PressAndPrint(calc, step.key); break;
    case Step::SourceBase:
        calc.sourceBase = step.index;
        basecalc::SourceBaseChanged(calc.display);
        PrintDisplay(calc);
        break;
    case Step::TargetBase:
        calc.targetBase = step.index;
        PrintDisplay(calc);
        break;
    case Step::SetText:
        if (step.first) calc.display.clear();
        calc.display.append(step.text);
        if (step.last) PrintDisplay(calc);
        break;
    case Step::TypeText:
        basecalc::keyscript::Type(calc, step.text);
        if (step.last) PrintDisplay(calc);
        break;
    case Step::Separator:
        calc.format.decimalSeparator = step.separator;
        PrintDisplay(calc);
        break;
    case Step::ShowState: std::cout << basecalc::keyscript::StateLine(calc.state) << '\n'; break;
    case Step::Malformed:
    case Step::End: break;
    }
}

// Standard input, read as it comes.
std::size_t ReadInput(char* buffer, std::size_t size) {
    const std::size_t n = std::fread(buffer, 1, size, stdin);
    if (n == 0 && std::ferror(stdin))
        throw std::system_error(errno, std::generic_category(), "cannot read the script");
    return n;
}

int Fail(const ScriptReader& reader, const std::string& message, int status) {
    std::cout.flush();
    std::cerr << "calc-keys: line " << reader.LineNumber() << ": " << message << '\n';
    return status;
}

} // namespace

int main() {
    std::ios::sync_with_stdio(false);
    Calculator calc;
    ScriptReader reader(ReadInput);
    try {
        for (Step step = reader.Next(); step.kind != Step::End; step = reader.Next()) {
            if (step.kind == Step::Malformed) return Fail(reader, step.message, 2);
            Play(calc, step);
        }
    } catch (const std::system_error& error) {
        return Fail(reader, error.what(), 1);
    } catch (const std::bad_alloc&) {
        return Fail(reader, "out of memory", 1);
    } catch (const std::length_error&) {
        return Fail(reader, "the display would be longer than a string can be", 1);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "calc-keys: line " << reader.LineNumber() << ": cannot write the transcript\n";
        return 1;
    }
    return 0;
}
