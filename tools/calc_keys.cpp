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
using basecalc::NumberFormat;

// A script line that cannot be played; what() says why.
class MalformedLine : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the window holds: the state, the display text, the two base lists and
// the locale's separator. It starts like the program: a new state, an empty
// display, both lists on decimal, separator '.'.
struct Calculator {
    CalcState state{.newEntry = 1};
    std::string display;
    BaseIndex sourceBase = 2;
    BaseIndex targetBase = 2;
    NumberFormat format{'.'};
};

// One button, as the window binds it: the operation and its argument.
struct Key {
    enum Kind { Digit, Comma, Sign, Clear, Delete, Operator, Result } kind;
    char digit = 0;         // Digit: '0'..'9', 'A'..'F'
    std::int32_t code = 0;  // Operator: 1..4
};

// ---- Parsing -------------------------------------------------------------

constexpr char kSpace = ' ';

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && text.front() == kSpace) text.remove_prefix(1);
    return text;
}

// Splits at runs of spaces; empty tokens are dropped.
std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (text = SkipSpaces(text); !text.empty(); text = SkipSpaces(text)) {
        const auto end = std::min(text.find(kSpace), text.size());
        tokens.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return tokens;
}

// A button caption to its key. Captions are case-sensitive: the letter
// buttons carry capitals.
Key ParseKey(std::string_view token) {
    if (token.size() == 1) {
        const char c = token.front();
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) return {Key::Digit, c};
        switch (c) {
        case ',': return {Key::Comma};
        case '+': return {Key::Operator, 0, basecalc::opAdd};
        case '-': return {Key::Operator, 0, basecalc::opSubtract};
        case '*': return {Key::Operator, 0, basecalc::opMultiply};
        case '/': return {Key::Operator, 0, basecalc::opDivide};
        case '=': return {Key::Result};
        default: break;
        }
    }
    if (token == "+/-") return {Key::Sign};
    if (token == "CA") return {Key::Clear};
    if (token == "DEL") return {Key::Delete};
    throw MalformedLine("unknown key '" + std::string(token) + "'");
}

std::vector<Key> ParseKeys(std::string_view arguments) {
    std::vector<Key> keys;
    for (const auto token : SplitTokens(arguments)) keys.push_back(ParseKey(token));
    return keys;
}

// One decimal integer in the 32-bit range, optionally signed, with spaces
// around it: "3", " -1", "+2", "2147483647".
BaseIndex ParseBaseIndex(std::string_view arguments) {
    const auto tokens = SplitTokens(arguments);
    if (tokens.size() != 1) throw MalformedLine("expected one integer");
    std::string_view digits = tokens.front();
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) throw MalformedLine("expected one integer");
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') throw MalformedLine("expected one integer");
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{1} << 31) throw MalformedLine("integer outside the 32-bit range");
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) throw MalformedLine("integer outside the 32-bit range");
    return static_cast<BaseIndex>(value);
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

void Press(Calculator& calc, const Key& key) {
    auto& [state, display, sourceBase, targetBase, format] = calc;
    switch (key.kind) {
    case Key::Digit: basecalc::DigitKey(state, display, sourceBase, key.digit); break;
    case Key::Comma: basecalc::CommaKey(state, display); break;
    case Key::Sign: basecalc::SignKey(display, format); break;
    case Key::Clear: basecalc::ClearKey(state, display); break;
    case Key::Delete: basecalc::DeleteKey(display); break;
    case Key::Operator: basecalc::OperatorKey(state, display, sourceBase, key.code, format); break;
    case Key::Result: basecalc::ResultKey(state, display, sourceBase, targetBase, format); break;
    }
}

// A key press and its transcript line; an error is reported and play goes on,
// as the window goes on after its error box.
void PressAndPrint(Calculator& calc, const Key& key) {
    try {
        Press(calc, key);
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
