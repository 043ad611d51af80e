#pragma once
// Reading and writing the display text in one of the calculator's four bases.

#include "numbers/format.h"

#include <optional>
#include <string>
#include <string_view>

namespace basecalc {

// The position of a base in the base lists: 0 binary, 1 octal, 2 decimal,
// 3 hexadecimal. Any other value selects no base.
using BaseIndex = int;

// Reads the text in the base. Decimal goes through DecimalToExtended and is
// rounded to double. Binary, octal and hexadecimal are a positional sum with
// ',' as the point: each digit times expl(k * logl(base)), added left to right
// in extended precision and rounded to double after every addition.
//
// Returns no value for a base outside 0..3. Throws EConvertError naming the
// whole text (decimal) or the one character without a digit value
// (positional), and EOverflow when the value is beyond the double range.
//
//   ReadInBase("A,8", 3, {})   == 10.5
//   ReadInBase("101,1", 0, {}) == 5.5
//   ReadInBase("", 1, {})      == 0
//   ReadInBase("19", 0, {})    == 11     (digits above the base count at face value)
//   ReadInBase("-1", 3, {})    throws EConvertError "'-' is not a valid floating point value"
std::optional<double> ReadInBase(std::string_view text, BaseIndex base, NumberFormat format);

// Writes the value in the base. Decimal gives DecimalText. Binary, octal and
// hexadecimal give the exact expansion: "-" for a negative value, the integer
// digits, then "," and the fraction digits when there is a fraction; capital
// letters for 10..15, no trailing zero.
//
// Returns no text for a base outside 0..3. Throws EInvalidOp in bases 2, 8, 16
// when the value truncated toward zero does not fit a signed 64-bit integer
// (from 2^63 up, below -2^63, infinities and NaN).
//
//   WriteInBase(171.6875, 3, {}) == "AB,B"
//   WriteInBase(0.5, 0, {})      == "0,1"
//   WriteInBase(-2.5, 0, {})     == "-10,1"
//   WriteInBase(1e20, 1, {})     throws EInvalidOp
std::optional<std::string> WriteInBase(double value, BaseIndex base, NumberFormat format);

} // namespace basecalc
