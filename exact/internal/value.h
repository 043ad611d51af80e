#pragma once
// The exact value of a number's text: a sign and a fraction in lowest
// terms over GMP, and the bound on its size checked before it is built.

#include "exact/exact_number.h"
#include "exact/internal/big.h"
#include "exact/internal/grammar.h"

#include <cstdint>

namespace basecalc::exact::internal {

// GMP's numbers stay within what the bound of digits needs: a number of
// kMaxDigits hexadecimal digits, and a little for the estimates' rounding.
inline constexpr std::uint64_t kWorkBits = 4 * std::uint64_t{kMaxDigits} + 1024;

inline bool PowerOfTwo(int base) { return base != 10; }
// log2 of a base that is a power of two.
inline unsigned BitsPerDigit(int base) { return base == 2 ? 1 : base == 8 ? 3 : 4; }

// A number: its sign, and its magnitude over a denominator, in lowest terms.
struct Value {
    bool negative = false;
    Big numerator;
    Big denominator{1};
    // An integer written in decimal may keep a factor 10^tens apart, to be
    // written as zeros: 1e1000000 then needs neither 10^1000000 nor GMP's
    // decimal writing of it.
    std::uint64_t tens = 0;
};

inline bool IsInteger(const Value& value) { return mpz_cmp_ui(value.denominator.get(), 1) == 0; }

// Whether the integer part, told from the text alone, can be within the
// bound of digits: a text of 2^24 decimal digits is refused as binary before
// GMP reads it. Its integer digits, d of them after any leading zeros, are
// at least b^(d-1), times B^e for the exponent.
bool IntegerPartMayFit(const ParsedNumber& n, int target);

// The text's value is C / G * B^x: C the digits as one integer (with a
// group of m digits: the digits with the group, less those without it), G
// = b^m - 1 (1 without a group), B = 10 for decimal digits and 2 for the
// others, and x the exponent less the fraction's digits (times log2 b). G
// has no factor 2 or 5, so the powers of 2 and 5 left in the denominator
// follow from C's alone, and the result's size is known before any power
// is built: 2^e2 5^e5 times C without its 2s and 5s, over G.
struct Plan {
    Big core;  // C without its factors 2 (and 5 when B is 10)
    Big group; // G
    std::int64_t e2 = 0;
    std::int64_t e5 = 0;
};

// Reads the digits into C and G, and finds C's powers of 2 and 5.
void StartPlan(const ParsedNumber& n, Plan& plan);

// Whether the value's numbers stay within the work's bound and its result
// within the bound of digits, as far as they can be told from the plan: the
// integer digits at least, and the fraction's when its expansion surely
// ends (no group, and a denominator of 2s and 5s for decimal, of 2s only
// otherwise). What only the reduction can tell is checked on writing.
bool WithinBound(const Plan& plan, int target);

// The value from the plan, which it empties; with `keepTens`, an integer's
// factor 10^k stays apart in `tens`.
void FinishValue(const ParsedNumber& n, Plan& plan, bool keepTens, Value& value);

} // namespace basecalc::exact::internal
