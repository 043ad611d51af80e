#pragma once
// Conversions between decimal text and values.

#include "numbers/extended.h"
#include "numbers/format.h"
#include "numbers/fp_strict.h"

#include <string>
#include <string_view>

namespace basecalc {

// Decimal text to the correctly rounded extended value (64-bit significand,
// ties to even, subnormals kept).
//
// Grammar: spaces (code 32 only), an optional sign, a mantissa of digits with
// at most one decimal separator (a lone separator is 0), an optional exponent
// ("E" or "e", optional sign, digits; none counts as 0), trailing spaces.
// Exponent digits are taken while the exponent so far is below 500; the digit
// that brings it to 500 or more is the last allowed, so "0E4999" reads 0 and
// "0E5000" is refused.
//
// Throws EConvertError (the whole text quoted) when the text is outside the
// grammar, when the value rounds beyond the extended range, or when the
// mantissa's digits read as one integer do.
//
//   DecimalToExtended("1E3", {'.'})    == Extended::FromInteger(1000)
//   DecimalToExtended(" -0 ", {'.'})   is -0 (negative zero)
//   DecimalToExtended(",", {','})      is +0
//   DecimalToExtended("0.1", {'.'})    == 0xc.ccccccccccccccdp-7, 0.1 to 64 bits
//   DecimalToExtended("1E4933", {'.'})    throws EConvertError
Extended DecimalToExtended(std::string_view text, NumberFormat format);

// A value's decimal text: the exact value rounded to 18 significant digits
// (ties to even), then cut to 15 by the 16th digit (5 or more rounds up),
// trailing zeros dropped; scientific form when the decimal exponent is above
// 15 or below -3. Never fails; a non-finite value gives "INF", "-INF", "NAN".
//
//   DecimalText(2.0 / 3, {','})  == "0,666666666666667"
//   DecimalText(1e15, {'.'})      == "1E15"
//   DecimalText(1.5e-5, {','})    == "1,5E-5"
//   DecimalText(-0.0, {'.'})      == "0"
std::string DecimalText(double value, NumberFormat format);

} // namespace basecalc
