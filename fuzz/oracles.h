#pragma once
// Independent references for the conversions, written from their contracts
// rather than from the library's code: the decimal grammar with its value
// found bit by bit by exact integer comparisons, the exact base-2^m
// expansion of a double taken from its bits, the decimal text form built on
// printf's exact 18-digit rounding, and bounds for a positional reading.

#include "numbers/extended.h"
#include "numbers/format.h"

#include <optional>
#include <string>
#include <string_view>

namespace basecalc::fuzz {

// The extended value of decimal text, or no value when the text is refused:
// outside the grammar (spaces, sign, mantissa with the separator, exponent
// whose digits are taken while below 500, spaces), beyond the extended
// range, or with mantissa digits that as one integer are. Its twin, for the
// tests that have MPFR: ExtendedOf in tests/support/mpfr_reference.h.
std::optional<Extended> DecimalValue(std::string_view text, NumberFormat format);

// The decimal text form: 18 significant digits to nearest, cut to 15 by the
// 16th digit, trailing zeros dropped, scientific outside 1E-4 .. 1E15. Its
// twin: ReferenceDecimalText in tests/support/mpfr_reference.h.
std::string DecimalTextOf(double value, NumberFormat format);

// The exact text of a finite value with |value| < 2^63 in radix 2, 8 or 16:
// "-" for a negative value, integer digits, "," and fraction digits.
std::string PositionalTextOf(double value, int radix);

// What a positional reading of a text must give, computed from the text:
// the sum of digit times radix^k with each term exact and the sum in
// extended precision, which is within additions * 2^-64 of the exact value.
struct PositionalExpectation {
    std::optional<char> invalid; // the first character without a digit value that is reached
    bool mayOverflow = false;    // a partial sum reaches within 2^-30 of 2^1024
    bool mustOverflow = false;   // a partial sum exceeds 2^1024 by 2^-30, or a weight the extended range
    Extended sum;                // the sum of the positions before `invalid` or the overflow
    int additions = 0;           // nonzero digits in that sum
    bool exact = false;          // every digit below the radix, at most 53 significant bits, normal range
};

PositionalExpectation ExpectPositional(std::string_view text, int radix, NumberFormat format);

} // namespace basecalc::fuzz
