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
// line, after the transcript of the lines before it.

#include "engine/calc.h"
#include "numbers/errors.h"
#include "tools/key_script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using basecalc::BaseIndex;
using basecalc::CalcState;
using basecalc::keyscript::Calculator;
using basecalc::keyscript::Key;
using basecalc::keyscript::SkipSpaces;

// A script line that cannot be played; what() says why.
class MalformedLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- Parsing -------------------------------------------------------------

constexpr char kSpace = ' ';

std::vector<Key> ParseKeys(std::string_view arguments) {
    std::vector<Key> keys;
    for (const auto token : basecalc::keyscript::SplitTokens(arguments)) {
        const auto key = basecalc::keyscript::KeyFromCaption(token);
        if (!key) throw MalformedLine("unknown key '" + std::string(token) + "'");
        keys.push_back(*key);
    }
    return keys;
}

BaseIndex ParseBaseIndex(std::string_view arguments) {
    const auto index = basecalc::keyscript::ParseBaseIndex(arguments);
    if (!index) throw MalformedLine("expected one decimal integer in the 32-bit range");
    return *index;
}

// "sep C": exactly one character after the single space.
char ParseSeparator(std::string_view rest) {
    if (rest.size() != 2 || rest.front() != kSpace) throw MalformedLine("expected one character");
    return rest[1];
}

// The text of "set" and "type": everything after the single space that
// follows the command word; nothing at all gives the empty text.
std::string_view ParseText(std::string_view rest) {
    if (!rest.empty()) rest.remove_prefix(1); // the command word ends at a space
    return rest;
}

// ---- Playing -------------------------------------------------------------

void PrintDisplay(const Calculator& calc) { std::cout << '"' << calc.display << "\"\n"; }

void PrintDisplay(const Calculator& calc, const basecalc::CalcError& error) {
    std::cout << '"' << calc.display << "\" ! " << error.ClassName() << ": " << error.Message() << '\n';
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

// Typing at the end of the display: the window's key filter decides, and an
// admitted backspace deletes the last character as the display would.
void Type(Calculator& calc, std::string_view text) {
    constexpr char backspace = 8;
    for (const char c : text) {
        if (!basecalc::DisplayAdmits(c, calc.format)) continue;
        if (c == backspace) {
            if (!calc.display.empty()) calc.display.pop_back();
        } else {
            calc.display.push_back(c);
        }
    }
}

// C's %a form as glibc writes it: 0x1.4p+2, 0x0p+0, -0x0p+0.
std::string HexFloat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

void PrintState(const CalcState& s) {
    std::cout << "state operand1=" << HexFloat(s.operand1) << " operand2=" << HexFloat(s.operand2)
              << " resultValue=" << HexFloat(s.resultValue) << " opCode=" << s.opCode
              << " newEntry=" << s.newEntry << " commaEntered=" << s.commaEntered
              << " commaReset=" << s.commaReset << " operatorPressed=" << s.operatorPressed << '\n';
}

bool IsSkipped(std::string_view line) {
    const auto text = SkipSpaces(line);
    return text.empty() || text.front() == '#';
}

// Parses one line fully before playing it, so a malformed line has no effect.
void PlayLine(Calculator& calc, std::string_view line) {
    line = SkipSpaces(line);
    const auto wordEnd = std::min(line.find(kSpace), line.size());
    const std::string_view word = line.substr(0, wordEnd);
    const std::string_view rest = line.substr(wordEnd);

    if (word == "keys") {
        for (const Key& key : ParseKeys(rest)) PressAndPrint(calc, key);
    } else if (word == "src") {
        calc.sourceBase = ParseBaseIndex(rest);
        basecalc::SourceBaseChanged(calc.display);
        PrintDisplay(calc);
    } else if (word == "dst") {
        calc.targetBase = ParseBaseIndex(rest);
        PrintDisplay(calc);
    } else if (word == "set") {
        calc.display = std::string(ParseText(rest));
        PrintDisplay(calc);
    } else if (word == "type") {
        Type(calc, ParseText(rest));
        PrintDisplay(calc);
    } else if (word == "sep") {
        calc.format.decimalSeparator = ParseSeparator(rest);
        PrintDisplay(calc);
    } else if (word == "state") {
        if (!rest.empty()) throw MalformedLine("'state' takes nothing after it");
        PrintState(calc.state);
    } else {
        throw MalformedLine("unknown command '" + std::string(word) + "'");
    }
}

// Lines end at LF only; a final line without LF still counts.
std::vector<std::string> ReadLines(std::istream& in) {
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < all.size()) {
        const auto end = std::min(all.find('\n', start), all.size());
        lines.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

int main() {
    Calculator calc;
    const auto lines = ReadLines(std::cin);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsSkipped(lines[i])) continue;
        try {
            PlayLine(calc, lines[i]);
        } catch (const MalformedLine& error) {
            std::cout.flush();
            std::cerr << "calc-keys: line " << i + 1 << ": " << error.what() << '\n';
            return 2;
        }
    }
    std::cout.flush();
    return 0;
}
