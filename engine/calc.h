#pragma once
// The calculator's state and the meaning of every key, as plain operations on
// the state and the display text. Nothing here knows of the window.

#include "numbers/format.h"
#include "numbers/positional.h"

#include "numbers/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basecalc {

// The remembered operation of the operator keys, a 32-bit value.
enum OpCode : std::int32_t { opNone = 0, opAdd = 1, opSubtract = 2, opMultiply = 3, opDivide = 4 };

// One per program. Every field starts at zero; the creator sets newEntry to 1
// before the first key (the window does it on creation). Never reset as a
// whole. The four flags only ever hold 0 or 1.
struct CalcState {
    double operand1 = 0.0;    // read by the last operator key whose reading succeeded
    double operand2 = 0.0;    // read by the last result key whose reading succeeded
    double resultValue = 0.0; // the last result
    OpCode opCode = opNone;
    std::int32_t newEntry = 0;        // the next digit key empties the display first
    std::int32_t commaEntered = 0;    // a comma was entered since the last comma reset
    std::int32_t commaReset = 0;      // the next comma key clears commaEntered first
    std::int32_t operatorPressed = 0; // some operator key was pressed since start
};

// "+", "-", "*", "/": reads the display in sourceBase into operand1 (kept for
// an index that selects no base), remembers code, sets newEntry and commaReset.
// The display is unchanged. operatorPressed is set before the reading, so a
// failed reading leaves it 1 and everything else as it was.
// Throws what ReadInBase throws (EConvertError, EOverflow).
//   kBinary, display "-1": throws EConvertError "'-' is not a valid floating
//   point value"; operatorPressed is 1, opCode unchanged
void OperatorKey(CalcState& state, const std::string& display, BaseIndex sourceBase, OpCode code,
                 NumberFormat format);

// "=": reads the display into operand2 (kept for a base outside 0..3),
// applies opCode to operand1 and operand2 (the exact result rounded to the
// 64-bit significand, then to double) into resultValue, sets newEntry and
// commaReset, and writes resultValue in targetBase. Until the first operator
// key, resultValue is a copy of operand2: the display's value is converted.
// A targetBase outside 0..3 leaves the display as it was.
// Throws, in this order of steps:
//   - what ReadInBase throws; nothing has changed;
//   - EZeroDivide (x / 0), EInvalidOp (0 / 0), EOverflow (a result that
//     rounds to infinity): operand2 is updated, nothing else;
//   - EInvalidOp from writing in bases 2, 8, 16 (from 2^63 up, below -2^63):
//     the state is updated and the display is empty.
//   decimal: 2 + 3 = = =  shows 5, 7, 9
//   decimal source, binary target: 2 + 3 = =  shows 101, 1100111
//   decimal: 6 / 0 =  throws EZeroDivide, the display keeps "0"
void ResultKey(CalcState& state, std::string& display, BaseIndex sourceBase, BaseIndex targetBase,
               NumberFormat format);

// Why a key refused, in place of its exception: the error's kind and, for
// EConvertError, the part of the display it names (a view into the display,
// valid while the display is unchanged; empty for the other kinds).
// AppendErrorMessage and ThrowCalcError (numbers/errors.h) give its text and
// its exception.
struct KeyRefusal {
    CalcErrorKind error = CalcErrorKind::ConvertError;
    std::string_view rejected;
};

// ResultKey without the exception, for a caller that converts many numbers
// and reports each refusal as it goes: the same steps, state and display,
// and the refusal in place of the throw. ResultKey is this and a throw.
//   new calculator, hexadecimal to decimal, display "FF"  gives no refusal, display "255"
//   new calculator, binary source, display "1x2"  gives refusal ConvertError naming "x"
std::optional<KeyRefusal> TryResultKey(CalcState& state, std::string& display, BaseIndex sourceBase,
                                       BaseIndex targetBase, NumberFormat format);

// "0".."9", "A".."F": empties the display when newEntry is 1, appends the
// character when sourceBase admits it, clears newEntry. Cannot fail.
//   octal, display "17": "7" gives "177", "8" leaves "17"
//   newEntry 1, display "5": "3" gives "3", newEntry 0
void DigitKey(CalcState& state, std::string& display, BaseIndex sourceBase, char digit);

// ",": appends "," unless a comma was entered since the last operator,
// result or clear key. Cannot fail.
//   display "1": "," gives "1,", a second "," leaves "1,"
void CommaKey(CalcState& state, std::string& display);

// "+/-": reads the display as decimal text whatever the source base, rounds
// to double, negates and writes the decimal text form. Throws EConvertError
// or EOverflow and then leaves the display unchanged. Uses no state.
//   "12" -> "-12",  "0" -> "0",  "1E" -> "-1",  "1F" throws EConvertError
void SignKey(std::string& display, NumberFormat format);

// "CA": empties the display and sets commaReset. Cannot fail.
//   display "1,5": "CA" gives "", and then "," gives ","
void ClearKey(CalcState& state, std::string& display);

// "DEL": removes the display's last character, if any. Cannot fail.
//   "12," gives "12",  "" gives ""
void DeleteKey(std::string& display);

// A change of the source base list: empties the display. Cannot fail.
//   "FF" gives ""
void SourceBaseChanged(std::string& display);

// The display's key filter: whether a typed character reaches the display.
// Admits backspace (8), '-', '.', '0'..'9', 'A'..'F', 'a'..'f' and the
// current decimal separator; drops everything else.
//   DisplayAdmits('f', {}) == true    DisplayAdmits('g', {}) == false
//   DisplayAdmits(',', {.decimalSeparator = ','}) == true    DisplayAdmits(',', {}) == false
bool DisplayAdmits(char typed, NumberFormat format);

} // namespace basecalc
