#pragma once
// Exact answers from MPFR, independent of the code under test: the correctly
// rounded extended and double values of a decimal text, the exact decimal
// digits of a double, the decimal text form built from those digits, and the
// result key's arithmetic.

#include "numbers/extended.h"

#include <cstdint>
#include <optional>
#include <string>

namespace basecalc::test {

// A decimal text in the one spelling MPFR is given: digits, '.', digits, 'e',
// exponent (for example "-12.5e-3"). Nothing else: no spaces, no lone point.
struct CanonicalDecimal {
    bool negative = false;
    std::string intDigits;  // may be empty
    std::string fracDigits; // may be empty
    long exponent = 0;
    std::string Text() const;
};

// The text's value rounded once to the x87 extended format (64-bit
// significand, ties to even, subnormals down to 2^-16445); empty when it
// rounds to infinity. Its twin without MPFR, for the fuzz replay:
// DecimalValue in fuzz/oracles.h.
std::optional<Extended> ExtendedOf(const CanonicalDecimal& text);

// The extended value rounded once to a double (ties to even, subnormals);
// empty when that overflows.
std::optional<double> DoubleOf(Extended value);

// The exact decimal expansion of |value| (finite, non-zero): significant
// digits without trailing zeros, and E with |value| = 0.digits × 10^E.
struct ExactDecimal {
    std::string digits;
    long exponent = 0;
};
ExactDecimal ExactDigits(double value);

// The decimal text form worked out from the exact digits: round to 18
// significant digits (ties to even), cut to 15 by the 16th digit, drop
// trailing zeros, then the fixed or the scientific form. Its twin:
// DecimalTextOf in fuzz/oracles.h.
std::string ReferenceDecimalText(double value, char separator);

// The exact decimal expansion of m × 2^e as digits and E (value = 0.digits ×
// 10^E), m > 0; empty when it has more than maxDigits significant digits.
std::optional<ExactDecimal> ExactDigitsOf(std::uint64_t mHigh, std::uint64_t mLow, long e,
                                          std::size_t maxDigits);

// The exact a op b (op one of '+', '-', '*', '/'; b not 0 for '/') rounded
// to the extended format, then to double, both ties to even; empty when the
// double overflows. TwiceRounded(1.0, '+', 0x1.002p-53) gives 1.0, where
// rounding once would give 0x1.0000000000001p+0. Its twin without MPFR:
// TwiceRounded in fuzz/check_script.cpp.
std::optional<double> TwiceRounded(double a, char op, double b);

} // namespace basecalc::test
