#include "fuzz/check_support.h"
#include "fuzz/checks.h"

#include "engine/calc.h"
#include "numbers/decimal.h"
#include "numbers/positional.h"
#include "tests/support/through_extended.h"
#include "tests/support/x87.h"
#include "tools/key_script.h"
#include "tools/script_reader.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace basecalc::fuzz {

namespace {

using keyscript::Calculator;
using keyscript::Key;
using keyscript::ScriptReader;
using keyscript::Step;

// ---- The reference model ------------------------------------------------
// Each key written out from its contract, the failures included: what an
// operation changed before its failing step stays, nothing after it runs.

// A digit below the base's radix; an index that selects no base takes 0-9.
bool SourceAdmits(BaseIndex base, char digit) {
    const int value = digit <= '9' ? digit - '0' : digit - 'A' + 10;
    return value < (IsBase(base) ? kBaseRadix[static_cast<std::size_t>(base)] : 10);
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
    if (auto failure = ReadOperand(c, c.state.operand1)) return failure; // opCode, flags, display kept
    c.state.opCode = code;
    c.state.newEntry = 1;
    c.state.commaReset = 1;
    return std::nullopt;
}

// a op b rounded to 64 bits, then to double: on x86 by the x87 itself,
// elsewhere by Extended, which its digest test holds to the x87's bits. Its
// twin for the tests with MPFR: TwiceRounded in tests/support/mpfr_reference.h.
double TwiceRounded(double a, char op, double b) {
#ifdef BASECALC_HAS_X87
    const test::X87Scope scope;
    return test::ToDoubleOnX87(test::OnX87(op, test::FromDoubleOnX87(a), test::FromDoubleOnX87(b)));
#else
    return test::ThroughExtended(op, a, b);
#endif
}

// The pending operation on the exact operands, rounded to 64 bits, then to double.
std::optional<Failure> Compute(const CalcState& s, double& result) {
    const double a = s.operand1;
    const double b = s.operand2;
    char op = 0;
    switch (s.opCode) {
    case opAdd: op = '+'; break;
    case opSubtract: op = '-'; break;
    case opMultiply: op = '*'; break;
    case opDivide:
        if (b == 0) return a == 0 ? InvalidOpError() : ZeroDivideError();
        op = '/';
        break;
    default: return std::nullopt; // nothing pending: resultValue kept
    }
    const double rounded = TwiceRounded(a, op, b);
    if (std::isinf(rounded)) return OverflowError();
    result = rounded;
    return std::nullopt;
}

std::optional<Failure> ModelResult(Calculator& c) {
    if (auto failure = ReadOperand(c, c.state.operand2)) return failure; // nothing changed
    double result = c.state.resultValue;
    if (auto failure = Compute(c.state, result)) return failure; // operand2 new, all else kept
    c.state.resultValue = result;
    c.state.newEntry = 1;
    c.state.commaReset = 1;
    if (c.state.operatorPressed == 0) c.state.resultValue = c.state.operand2;
    if (!IsBase(c.targetBase)) return std::nullopt; // the display keeps its text
    if (c.targetBase != 2) c.display.clear();       // a refusal leaves it empty
    std::optional<std::string> text;
    auto failure =
        Run("WriteInBase", [&] { text = WriteInBase(c.state.resultValue, c.targetBase, c.format); });
    if (!failure) c.display = *text;
    return failure;
}

std::optional<Failure> ModelSign(Calculator& c) {
    Extended value;
    if (auto failure = Run("DecimalToExtended", [&] { value = DecimalToExtended(c.display, c.format); })) {
        return failure;
    }
    const double rounded = value.ToDouble();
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
    return keyscript::StateLine(c.state) + " display=" + Quote(c.display);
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

void PressAndCompare(Calculator& calc, const Key& key) {
    Calculator expected = calc;
    const auto expectedFailure = Model(expected, key);
    const Calculator before = calc;
    const auto failure = PressEngine(calc, key);
    const std::string name = "key " + std::string(keyscript::Caption(key)) + " (source " +
                             std::to_string(before.sourceBase) + ", target " +
                             std::to_string(before.targetBase) + ", separator " +
                             Quote(std::string_view(&before.format.decimalSeparator, 1)) + ")";
    if (failure != expectedFailure || !SameState(calc.state, expected.state) ||
        calc.display != expected.display) {
        Fail(name, "before:   " + StateText(before) + "\n  expected: " + StateText(expected) + " " +
                       Describe(expectedFailure) + "\n  got:      " + StateText(calc) + " " +
                       Describe(failure));
    }
    CheckInvariants(calc, name);
}

// ---- The script ---------------------------------------------------------

// The display's key filter, written out from its contract, and a typed
// backspace that deletes.
void ModelType(Calculator& calc, std::string_view text) {
    constexpr char backspace = 8;
    for (const char c : text) {
        const bool admitted = c == backspace || c == '-' || c == '.' || (c >= '0' && c <= '9') ||
                              (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') ||
                              c == calc.format.decimalSeparator;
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

void ChangeSourceBase(Calculator& calc, BaseIndex index) {
    calc.sourceBase = index;
    const CalcState before = calc.state;
    const auto failure = Run("SourceBaseChanged", [&] { SourceBaseChanged(calc.display); });
    if (failure || !calc.display.empty() || !SameState(before, calc.state)) {
        Fail("SourceBaseChanged", StateText(calc) + " " + Describe(failure));
    }
}

} // namespace

// The script as the player reads it; where a line turns out malformed, its
// steps before that stand and the rest of it is skipped.
void CheckScriptInput(const std::uint8_t* data, std::size_t size) {
    ScriptReader reader(std::string_view(reinterpret_cast<const char*>(data), size));
    Calculator calc;
    for (Step step = reader.Next(); step.kind != Step::End; step = reader.Next()) {
        switch (step.kind) {
        case Step::PressKey: PressAndCompare(calc, step.key); break;
        case Step::SourceBase: ChangeSourceBase(calc, step.index); break;
        case Step::TargetBase: calc.targetBase = step.index; break;
        case Step::SetText:
            if (step.first) calc.display.clear();
            calc.display += step.text;
            break;
        case Step::TypeText: ModelType(calc, step.text); break;
        case Step::Separator: calc.format.decimalSeparator = step.separator; break;
        case Step::ShowState: CheckInvariants(calc, "state"); break;
        case Step::Malformed:
        case Step::End: break;
        }
    }
}

} // namespace basecalc::fuzz
