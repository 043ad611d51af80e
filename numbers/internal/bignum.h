#pragma once
// A minimal unsigned big integer for the exact decimal conversions: just the
// operations they need, on 32-bit limbs, least significant first.

#include "numbers/internal/wide.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc::detail {

class BigUint {
public:
    BigUint() = default;
    explicit BigUint(std::uint64_t value);

    // The integer written by a string of decimal digits ('0'..'9' only).
    static BigUint FromDecimalDigits(std::string_view digits);

    [[nodiscard]] bool IsZero() const { return limbs_.empty(); }
    // Number of significant bits; 0 for zero.
    [[nodiscard]] std::int64_t BitLength() const;
    // Whether any of the bits below position `count` is set.
    [[nodiscard]] bool AnyBitBelow(std::int64_t count) const;
    // The bits from position `low` up to `low + 127`, as one number.
    [[nodiscard]] Uint128 BitsFrom(std::int64_t low) const;

    void MultiplySmall(std::uint32_t factor);
    void MultiplyByPowerOf10(std::int64_t exponent);
    void MultiplyByPowerOf5(std::int64_t exponent);
    void ShiftLeft(std::int64_t bits);
    void ShiftRightOne();
    // *this -= other; requires *this >= other.
    void Subtract(const BigUint& other);

    // Decimal digits without leading zeros ("0" for zero).
    [[nodiscard]] std::string ToDecimalDigits() const;

    friend std::strong_ordering operator<=>(const BigUint& a, const BigUint& b);
    friend bool operator==(const BigUint& a, const BigUint& b) = default;

private:
    // Divides by `divisor` in place and returns the remainder.
    std::uint32_t DivideSmall(std::uint32_t divisor);
    void Trim();

    std::vector<std::uint32_t> limbs_;
};

} // namespace basecalc::detail
