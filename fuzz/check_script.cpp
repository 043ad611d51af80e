#include "fuzz/check_support.h"
#include "fuzz/checks.h"

#include "engine/calc.h"
#include "numbers/decimal.h"
#include "numbers/positional.h"
#include "tools/key_script.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc::fuzz {

namespace {

using keyscript::Calculator;
using keyscript::Key;
using keyscript::KeyFromCaption;
using keyscript::ParseBaseIndex;
using keyscript::SkipSpaces;
using keyscript::SplitTokens;

// ---- The reference model ------------------------------------------------
// Each key written out from its contract, the failures included: what an
// operation changed before its failing step stays, nothing after it runs.

bool SourceAdmits(BaseIndex base, char digit) {
    if (digit == '0' || digit == '1') return true;
    if (digit >= '2' && digit <= '7') return base != kBinary;
    if (digit == '8' || digit == '9') return base != kBinary && base != kOctal;
    return base == kHexadecimal;  // 'A'..'F'
}

// Reads the display for an operand: keeps `operand` for a base outside 0..3.
std::optional<Failure> ReadOperand(const Calculator& c, double& operand) {
    if (!IsBase(c.sourceBase)) return std::nullopt;
    std::optional<double> value;
    auto failure = Run("ReadInBase", [&] { value = ReadInBase(c.display, c.sourceBase, c.format); });
    if (!failure) operand = *value;
    return failure;
}

std::optional<Failure> ModelOperator(Calculator& c, OpCode code) {
    c.state.operatorPressed = 1;
    if (auto failure = ReadOperand(c, c.state.operand1)) return failure;  // opCode, flags, display kept
    c.state.opCode = code;
    c.state.newEntry = 1;
    c.state.commaReset = 1;
    return std::nullopt;
}

// The pending operation on the exact operands, rounded to 64 bits, then to double.
std::optional<Failure> Compute(const CalcState& s, double& result) {
    const long double a = s.operand1;
    const long double b = s.operand2;
    long double exact = 0;
    switch (s.opCode) {
    case opAdd: exact = a + b; break;
    case opSubtract: exact = a - b; break;
    case opMultiply: exact = a * b; break;
    case opDivide:
        if (b == 0) return a == 0 ? InvalidOpError() : ZeroDivideError();
        exact = a / b;
        break;
    default: return std::nullopt;  // nothing pending: resultValue kept
    }
    const auto rounded = static_cast<double>(exact);
    if (std::isinf(rounded)) return OverflowError();
    result = rounded;
    return std::nullopt;
}

std::optional<Failure> ModelResult(Calculator& c) {
    if (auto failure = ReadOperand(c, c.state.operand2)) return failure;  // nothing changed
    double result = c.state.resultValue;
    if (auto failure = Compute(c.state, result)) return failure;  // operand2 new, all else kept
    c.state.resultValue = result;
    c.state.newEntry = 1;
    c.state.commaReset = 1;
    if (c.state.operatorPressed == 0) c.state.resultValue = c.state.operand2;
    if (!IsBase(c.targetBase)) return std::nullopt;  // the display keeps its text
    if (c.targetBase != 2) c.display.clear();         // a refusal leaves it empty
    std::optional<std::string> text;
    auto failure = Run("WriteInBase", [&] { text = WriteInBase(c.state.resultValue, c.targetBase, c.format); });
    if (!failure) c.display = *text;
    return failure;
}

std::optional<Failure> ModelSign(Calculator& c) {
    long double value = 0;
    if (auto failure = Run("DecimalToExtended", [&] { value = DecimalToExtended(c.display, c.format); })) {
        return failure;
    }
    const auto rounded = static_cast<double>(value);
    if (std::isinf(rounded)) return OverflowError();
    std::string text;
    static_cast<void>(Run("DecimalText", [&] { text = DecimalText(-rounded, c.format); }));
    c.display = text;
    return std::nullopt;
}

std::optional<Failure> Model(Calculator& c, const Key& key) {
    switch (key.kind) {
    case Key::Digit:
        if (c.state.newEntry == 1) c.display.clear();
        if (SourceAdmits(c.sourceBase, key.digit)) c.display += key.digit;
        c.state.newEntry = 0;
        return std::nullopt;
    case Key::Comma:
        if (c.state.commaReset == 1) {
            c.state.commaEntered = 0;
            c.state.commaReset = 0;
        }
        if (c.state.commaEntered == 0) c.display += ',';
        c.state.commaEntered = 1;
        return std::nullopt;
    case Key::Sign: return ModelSign(c);
    case Key::Clear:
        c.display.clear();
        c.state.commaReset = 1;
        return std::nullopt;
    case Key::Delete:
        if (!c.display.empty()) c.display.pop_back();
        return std::nullopt;
    case Key::Operator: return ModelOperator(c, key.code);
    case Key::Result: return ModelResult(c);
    }
    return std::nullopt;
}

// ---- The engine ---------------------------------------------------------

std::optional<Failure> PressEngine(Calculator& c, const Key& key) {
    return Run("key", [&] { keyscript::Press(c, key); });
}

std::string StateText(const Calculator& c) {
    const CalcState& s = c.state;
    return "operand1=" + Hex(s.operand1) + " operand2=" + Hex(s.operand2) + " resultValue=" + Hex(s.resultValue) +
           " opCode=" + std::to_string(s.opCode) + " newEntry=" + std::to_string(s.newEntry) +
           " commaEntered=" + std::to_string(s.commaEntered) + " commaReset=" + std::to_string(s.commaReset) +
           " operatorPressed=" + std::to_string(s.operatorPressed) + " display=" + Quote(c.display);
}

bool SameState(const CalcState& a, const CalcState& b) {
    return SameValue(a.operand1, b.operand1) && SameValue(a.operand2, b.operand2) &&
           SameValue(a.resultValue, b.resultValue) && a.opCode == b.opCode && a.newEntry == b.newEntry &&
           a.commaEntered == b.commaEntered && a.commaReset == b.commaReset &&
           a.operatorPressed == b.operatorPressed;
}

// What holds after every key: finite doubles, flags 0 or 1, an opCode of
// 0..4 and never a pending operation without a pressed operator key.
void CheckInvariants(const Calculator& c, std::string_view after) {
    const CalcState& s = c.state;
    const auto flag = [](std::int32_t f) { return f == 0 || f == 1; };
    const bool ok = std::isfinite(s.operand1) && std::isfinite(s.operand2) && std::isfinite(s.resultValue) &&
                    flag(s.newEntry) && flag(s.commaEntered) && flag(s.commaReset) &&
                    flag(s.operatorPressed) && s.opCode >= 0 && s.opCode <= 4 &&
                    (s.opCode == 0 || s.operatorPressed == 1);
    if (!ok) Fail("state invariant after " + std::string(after), StateText(c));
}

std::string KeyName(const Key& key) {
    switch (key.kind) {
    case Key::Digit: return std::string(1, key.digit);
    case Key::Comma: return ",";
    case Key::Sign: return "+/-";
    case Key::Clear: return "CA";
    case Key::Delete: return "DEL";
    case Key::Operator: return std::string(1, "?+-*/"[key.code]);
    case Key::Result: return "=";
    }
    return "?";
}

void PressAndCompare(Calculator& calc, const Key& key) {
    Calculator expected = calc;
    const auto expectedFailure = Model(expected, key);
    const Calculator before = calc;
    const auto failure = PressEngine(calc, key);
    const std::string name = "key " + KeyName(key) + " (source " + std::to_string(before.sourceBase) + ", target " +
                             std::to_string(before.targetBase) + ", separator " +
                             Quote(std::string_view(&before.format.decimalSeparator, 1)) + ")";
    if (failure != expectedFailure || !SameState(calc.state, expected.state) || calc.display != expected.display) {
        Fail(name, "before:   " + StateText(before) + "\n  expected: " + StateText(expected) + " " +
                       Describe(expectedFailure) + "\n  got:      " + StateText(calc) + " " + Describe(failure));
    }
    CheckInvariants(calc, name);
}

// ---- The script ---------------------------------------------------------

// The display's key filter, and a typed backspace that deletes.
void Type(Calculator& calc, std::string_view text) {
    constexpr char backspace = 8;
    for (const char c : text) {
        const bool admitted = c == backspace || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
                              (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == calc.format.decimalSeparator;
        bool filtered = false;
        static_cast<void>(Run("DisplayAdmits", [&] { filtered = DisplayAdmits(c, calc.format); }));
        if (filtered != admitted) Fail("DisplayAdmits", Quote(std::string_view(&c, 1)));
        if (!admitted) continue;
        if (c != backspace) {
            calc.display += c;
        } else if (!calc.display.empty()) {
            calc.display.pop_back();
        }
    }
}

// One script line; a malformed one is skipped whole.
void PlayLine(Calculator& calc, std::string_view line) {
    line = SkipSpaces(line);
    if (line.empty() || line.front() == '#') return;
    const auto wordEnd = std::min(line.find(' '), line.size());
    const std::string_view word = line.substr(0, wordEnd);
    const std::string_view rest = line.substr(wordEnd);
    const std::string_view text = rest.empty() ? rest : rest.substr(1);

    if (word == "keys") {
        std::vector<Key> keys;
        for (const auto token : SplitTokens(rest)) {
            const auto key = KeyFromCaption(token);
            if (!key) return;
            keys.push_back(*key);
        }
        for (const Key& key : keys) PressAndCompare(calc, key);
    } else if (word == "src" || word == "dst") {
        const auto index = ParseBaseIndex(rest);
        if (!index) return;
        if (word == "dst") {
            calc.targetBase = *index;
            return;
        }
        calc.sourceBase = *index;
        const CalcState before = calc.state;
        const auto failure = Run("SourceBaseChanged", [&] { SourceBaseChanged(calc.display); });
        if (failure || !calc.display.empty() || !SameState(before, calc.state)) {
            Fail("SourceBaseChanged", StateText(calc) + " " + Describe(failure));
        }
    } else if (word == "set") {
        calc.display = std::string(text);
    } else if (word == "type") {
        Type(calc, text);
    } else if (word == "sep") {
        if (rest.size() == 2 && rest.front() == ' ') calc.format.decimalSeparator = rest[1];
    } else if (word == "state") {
        CheckInvariants(calc, "state");
    }
}

} // namespace

void CheckScriptInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    Calculator calc;
    std::size_t start = 0;
    while (start < script.size()) {
        const auto end = std::min(script.find('\n', start), script.size());
        PlayLine(calc, script.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace basecalc::fuzz
