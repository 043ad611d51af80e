#pragma once
// Reading and writing the display text in one of the calculator's four bases.

#include "numbers/errors.h"
#include "numbers/format.h"
#include "numbers/fp_strict.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace basecalc {

// The position of a base in the base lists. Any other value selects no base
// (a list with nothing selected gives -1); each operation says what it does
// with such an index.
using BaseIndex = int;

inline constexpr BaseIndex kBinary = 0;
inline constexpr BaseIndex kOctal = 1;
inline constexpr BaseIndex kDecimal = 2;
inline constexpr BaseIndex kHexadecimal = 3;

// The radix of each base, by BaseIndex: the one table of the bases' order.
inline constexpr std::array<int, 4> kBaseRadix = [] {
    std::array<int, 4> radix{};
    radix[kBinary] = 2;
    radix[kOctal] = 8;
    radix[kDecimal] = 10;
    radix[kHexadecimal] = 16;
    return radix;
}();

// Whether the index selects one of the four bases.
constexpr bool IsBase(BaseIndex base) {
    return base >= 0 && base < static_cast<BaseIndex>(kBaseRadix.size());
}

// The radix of a positional base: binary, octal and hexadecimal are read and
// written digit by digit with ',' as the point. No value for decimal, which
// has its own text form, nor for an index that selects no base.
//
//   PositionalRadix(kOctal)   == 8
//   PositionalRadix(kDecimal) == std::nullopt
//   PositionalRadix(-1)       == std::nullopt
constexpr std::optional<int> PositionalRadix(BaseIndex base) {
    if (!IsBase(base) || base == kDecimal) return std::nullopt;
    return kBaseRadix[static_cast<std::size_t>(base)];
}

// Reads the text in the base. Decimal goes through DecimalToExtended and is
// rounded to double. Binary, octal and hexadecimal are a positional sum with
// ',' as the point: each digit times the weight Exp(k × Log(base)) of its
// position (extended_math.h), added left to right in extended precision and
// rounded to double after every addition.
//
// Returns no value for an index that selects no base. Throws EConvertError naming the
// whole text (decimal) or the one character without a digit value
// (positional), and EOverflow when the value is beyond the double range.
//
//   ReadInBase("A,8", kHexadecimal, {}) == 10.5
//   ReadInBase("101,1", kBinary, {})    == 5.5
//   ReadInBase("", kOctal, {})          == 0
//   ReadInBase("19", kBinary, {})       == 11     (digits above the base count at face value)
//   ReadInBase("-1", kHexadecimal, {})  throws EConvertError "'-' is not a valid floating point value"
std::optional<double> ReadInBase(std::string_view text, BaseIndex base, NumberFormat format);

// Why a reading refuses its text: the error ReadInBase raises for it, and
// for EConvertError the part of the text read that the message names (a
// view into that text, valid while it is).
struct ReadRefusal {
    CalcErrorKind error = CalcErrorKind::ConvertError; // ConvertError or Overflow
    std::string_view rejected;                         // empty for Overflow
};

// What TryReadInBase gives: ReadInBase's value, or the refusal in place of
// its exception.
struct ReadOutcome {
    std::optional<double> value;        // no value for an index that selects no base, or a refusal
    std::optional<ReadRefusal> refusal; // set exactly when ReadInBase throws
};

// ReadInBase without the exception: the same value, or the refusal that
// ReadInBase throws as AppendErrorMessage and ThrowCalcError (errors.h) turn
// it into the error's text and exception. For a caller that reads many texts
// and reports each refusal as it goes; ReadInBase is this and a throw.
//
//   TryReadInBase("A,8", kHexadecimal, {})  gives value 10.5
//   TryReadInBase("12", -1, {})             gives neither value nor refusal
//   TryReadInBase("1x2", kBinary, {})       gives refusal ConvertError naming "x"
//   TryReadInBase("1,5", kDecimal, {'.'})   gives refusal ConvertError naming "1,5"
//   TryReadInBase("1E400", kDecimal, {'.'}) gives refusal Overflow
ReadOutcome TryReadInBase(std::string_view text, BaseIndex base, NumberFormat format);

// Writes the value in the base. Decimal gives DecimalText. Binary, octal and
// hexadecimal give the exact expansion: "-" for a negative value, the integer
// digits, then "," and the fraction digits when there is a fraction; capital
// letters for 10..15, no trailing zero.
//
// Returns no text for an index that selects no base. Throws EInvalidOp in bases 2, 8, 16
// when the value truncated toward zero does not fit a signed 64-bit integer
// (from 2^63 up, below -2^63, infinities and NaN).
//
//   WriteInBase(171.6875, kHexadecimal, {}) == "AB,B"
//   WriteInBase(0.5, kBinary, {})           == "0,1"
//   WriteInBase(-2.5, kBinary, {})          == "-10,1"
//   WriteInBase(1e20, kOctal, {})           throws EInvalidOp
std::optional<std::string> WriteInBase(double value, BaseIndex base, NumberFormat format);

// What TryWriteInBase gives: WriteInBase's text, or the error it throws.
struct WriteOutcome {
    std::optional<std::string> text;      // no text for an index that selects no base, or a refusal
    std::optional<CalcErrorKind> refusal; // InvalidOp, set exactly when WriteInBase throws
};

// WriteInBase without the exception: the same text, or the refusal that
// WriteInBase throws (ThrowCalcError, AppendErrorMessage in errors.h give
// the error and its text). WriteInBase is this and a throw.
//
//   TryWriteInBase(171.6875, kHexadecimal, {}) gives text "AB,B"
//   TryWriteInBase(1e20, kOctal, {})           gives refusal InvalidOp
//   TryWriteInBase(1e20, kDecimal, {'.'})      gives text "1E20"
//   TryWriteInBase(1, -1, {})                  gives neither text nor refusal
WriteOutcome TryWriteInBase(double value, BaseIndex base, NumberFormat format);

} // namespace basecalc
