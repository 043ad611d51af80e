#include "engine/calc.h"

#include "numbers/decimal.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/internal/double_bits.h"

namespace basecalc {

namespace {

// Bases 2, 8 and 16: the writer empties the display before it starts, so a
// refused value leaves the display empty.
bool IsPositionalBase(BaseIndex base) { return PositionalRadix(base).has_value(); }

// The characters a digit or letter key may append in the source base.
// Binary admits 0-1, octal 0-7, decimal 0-9, hexadecimal 0-9 and A-F; an index
// outside 0..3 selects no base and admits 0-9.
bool SourceBaseAdmits(BaseIndex sourceBase, char digit) {
    int value = 0;
    if (digit >= '0' && digit <= '9') value = digit - '0';
    else if (digit >= 'A' && digit <= 'F') value = digit - 'A' + 10;
    else return false;
    return value < (IsBase(sourceBase) ? kBaseRadix[static_cast<std::size_t>(sourceBase)] : 10);
}

// Rounds an extended value to double for a store: a value that became
// infinite is refused before the store.
double StoreAsDouble(Extended value) {
    const double stored = value.ToDouble();
    if (detail::IsInfiniteDouble(stored)) throw EOverflow();
    return stored;
}

// The exact result of two doubles, rounded to the 64-bit significand of the
// extended format and then, for the store, to double; or the error the
// operation raises. Operands are always finite, so the extended result is
// finite too (the largest quotient, max double over the smallest subnormal,
// is about 3.6e631); only the rounding to double can overflow.
struct Applied {
    double value = 0.0;
    std::optional<CalcErrorKind> refusal;
};
Applied Apply(OpCode opCode, double operand1, double operand2) {
    double result = 0.0;
    switch (opCode) {
    case opAdd: result = AddDoubles(operand1, operand2); break;
    case opSubtract: result = SubtractDoubles(operand1, operand2); break;
    case opMultiply: result = MultiplyDoubles(operand1, operand2); break;
    case opDivide:
        if (detail::IsZeroDouble(operand2)) {
            return {0.0,
                    detail::IsZeroDouble(operand1) ? CalcErrorKind::InvalidOp : CalcErrorKind::ZeroDivide};
        }
        result = DivideDoubles(operand1, operand2);
        break;
    default: break; // not reached: the caller checks for a pending operation
    }
    if (detail::IsInfiniteDouble(result)) return {0.0, CalcErrorKind::Overflow};
    return {result, std::nullopt};
}

bool IsPendingOperation(OpCode opCode) { return opCode >= opAdd && opCode <= opDivide; }

} // namespace

void OperatorKey(CalcState& state, const std::string& display, BaseIndex sourceBase, OpCode code,
                 NumberFormat format) {
    // Set before the reading: a failed reading still counts as a pressed
    // operator, which ends the base conversion mode of the result key.
    state.operatorPressed = 1;
    if (const auto value = ReadInBase(display, sourceBase, format)) state.operand1 = *value;
    state.opCode = code;
    state.newEntry = 1;
    state.commaReset = 1;
}

std::optional<KeyRefusal> TryResultKey(CalcState& state, std::string& display, BaseIndex sourceBase,
                                       BaseIndex targetBase, NumberFormat format) {
    // Step 1: the second operand; a base outside 0..3 keeps the old one.
    const ReadOutcome read = TryReadInBase(display, sourceBase, format);
    if (read.refusal) return KeyRefusal{read.refusal->error, read.refusal->rejected};
    if (read.value) state.operand2 = *read.value;

    // Step 2: the pending operation. A failure leaves resultValue, the flags
    // and the display as they were.
    if (IsPendingOperation(state.opCode)) {
        const Applied applied = Apply(state.opCode, state.operand1, state.operand2);
        if (applied.refusal) return KeyRefusal{*applied.refusal, {}};
        state.resultValue = applied.value;
    }

    // Step 3: the next digit starts a new number, the next comma is allowed.
    state.newEntry = 1;
    state.commaReset = 1;

    // Step 4: before any operator key "=" converts the display's own value.
    if (state.operatorPressed == 0) state.resultValue = state.operand2;

    // Step 5: the result in the target base; no target keeps the display.
    if (IsPositionalBase(targetBase)) display.clear();
    WriteOutcome written = TryWriteInBase(state.resultValue, targetBase, format);
    if (written.refusal) return KeyRefusal{*written.refusal, {}};
    if (written.text) display = std::move(*written.text);
    return std::nullopt;
}

void ResultKey(CalcState& state, std::string& display, BaseIndex sourceBase, BaseIndex targetBase,
               NumberFormat format) {
    if (const auto refusal = TryResultKey(state, display, sourceBase, targetBase, format)) {
        ThrowCalcError(refusal->error, refusal->rejected);
    }
}

void DigitKey(CalcState& state, std::string& display, BaseIndex sourceBase, char digit) {
    if (state.newEntry == 1) display.clear();
    if (SourceBaseAdmits(sourceBase, digit)) display.push_back(digit);
    // Even a refused digit ends the new-number state.
    state.newEntry = 0;
}

void CommaKey(CalcState& state, std::string& display) {
    if (state.commaReset == 1) {
        state.commaEntered = 0;
        state.commaReset = 0;
    }
    if (state.commaEntered == 0) display.push_back(',');
    state.commaEntered = 1;
}

void SignKey(std::string& display, NumberFormat format) {
    // DecimalToExtended refuses values beyond the extended range; what lies
    // between that and the double range overflows here. Nothing is written
    // until the new text is complete, so a failure keeps the display.
    const double value = StoreAsDouble(DecimalToExtended(display, format));
    display = DecimalText(detail::Negated(value), format);
}

void ClearKey(CalcState& state, std::string& display) {
    display.clear();
    state.commaReset = 1;
}

void DeleteKey(std::string& display) {
    if (!display.empty()) display.pop_back();
}

void SourceBaseChanged(std::string& display) { display.clear(); }

bool DisplayAdmits(char typed, NumberFormat format) {
    constexpr char backspace = 8;
    if (typed == backspace || typed == '-' || typed == '.') return true;
    if (typed >= '0' && typed <= '9') return true;
    if (typed >= 'A' && typed <= 'F') return true;
    if (typed >= 'a' && typed <= 'f') return true;
    return typed == format.decimalSeparator;
}

} // namespace basecalc
