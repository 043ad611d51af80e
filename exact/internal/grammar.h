#pragma once
// The terminal's grammar of a number (exact/exact_number.h describes it),
// read into its parts without any arithmetic.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace basecalc::exact::internal {

// An exponent's magnitude is kept up to this, and beyond it as this: any
// exponent of 2^40 makes a number far beyond the bound of digits, unless the
// digits are all zero, when the exponent does not matter.
inline constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

struct ParsedNumber {
    bool negative = false;
    int base = 10; // the base the digits are in, after any prefix
    // Every digit kept, as its value from 0 to 15 (what GMP's mpn_set_str
    // reads): the integer's as written (leading zeros too), then the
    // fraction's, then the repeating group's; "_" dropped.
    std::string digits;
    std::size_t integerLength = 0;
    std::size_t fractionLength = 0;
    std::size_t groupLength = 0; // 0 when there is no group
    bool hasPoint = false;
    bool hasExponent = false;
    std::int64_t exponent = 0;     // a power of 10 (base 10) or of 2 (base 16), capped at ±kExponentCap
    std::string_view exponentText; // the exponent's sign and digits as written
    std::size_t digitCount = 0;    // every digit of the mantissa, leading zeros included, kept or not
};

// Where reading stopped: the byte that does not fit, or the end of the text
// when the text stops before a number is complete.
struct ParseFailure {
    std::size_t position = 0; // a byte offset into the trimmed text
    bool atEnd = false;
    int base = 10; // the base in force there
};

// `text` without the spaces and tabs around it.
std::string_view Trimmed(std::string_view text);

// Reads `text` (already trimmed) in `base`, a prefix setting the base unless
// `baseGiven`; `localePoint` is a second point besides ".", or '.'. Keeps the
// first `keep` digits only, counting the others: a number with more digits
// than the bound is refused by its count, after its grammar is checked,
// without holding them. Returns false and fills `failure` when the text is
// not a number.
//   "-0x1_F.8p+3" in base 10 gives negative, base 16, "1F", "8", exponent 3
//   "789" in base 8 fails at byte 1
bool ParseNumber(std::string_view text, int base, bool baseGiven, char localePoint, std::size_t keep,
                 ParsedNumber& number, ParseFailure& failure);

} // namespace basecalc::exact::internal
