#pragma once
// An unsigned 128-bit integer in two 64-bit words, for the few wide steps of
// the extended arithmetic and the decimal conversions. Plain integer code on
// every CPU: 32-bit targets have no native 128-bit type. Only the product of
// two words uses the compiler's 128-bit type where there is one; the result
// is the same exact integer either way.

#include <bit>
#include <compare>
#include <cstdint>

namespace basecalc::detail {

class Uint128 {
public:
    constexpr Uint128() = default;
    constexpr Uint128(std::uint64_t low)
        : low_(low) {} // NOLINT(google-explicit-constructor): a widening like any integer's
    constexpr Uint128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    [[nodiscard]] constexpr std::uint64_t High() const { return high_; }
    [[nodiscard]] constexpr std::uint64_t Low() const { return low_; }
    // Number of significant bits; 0 for zero.
    [[nodiscard]] constexpr int BitWidth() const {
        return static_cast<int>(high_ != 0 ? 64 + std::bit_width(high_) : std::bit_width(low_));
    }

    // Shifts by 0..127 bits.
    friend constexpr Uint128 operator<<(Uint128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {a.low_ << (n - 64), 0};
        return {(a.high_ << n) | (a.low_ >> (64 - n)), a.low_ << n};
    }
    friend constexpr Uint128 operator>>(Uint128 a, int n) {
        if (n == 0) return a;
        if (n >= 64) return {0, a.high_ >> (n - 64)};
        return {a.high_ >> n, (a.low_ >> n) | (a.high_ << (64 - n))};
    }
    friend constexpr Uint128 operator&(Uint128 a, Uint128 b) { return {a.high_ & b.high_, a.low_ & b.low_}; }
    friend constexpr Uint128 operator|(Uint128 a, Uint128 b) { return {a.high_ | b.high_, a.low_ | b.low_}; }
    friend constexpr Uint128 operator+(Uint128 a, Uint128 b) {
        const std::uint64_t low = a.low_ + b.low_;
        return {a.high_ + b.high_ + (low < a.low_ ? 1U : 0U), low};
    }
    friend constexpr Uint128 operator-(Uint128 a, Uint128 b) {
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1U : 0U), a.low_ - b.low_};
    }
    Uint128& operator<<=(int n) { return *this = *this << n; }
    Uint128& operator>>=(int n) { return *this = *this >> n; }
    Uint128& operator|=(Uint128 b) { return *this = *this | b; }
    Uint128& operator+=(Uint128 b) { return *this = *this + b; }
    Uint128& operator-=(Uint128 b) { return *this = *this - b; }

    friend constexpr bool operator==(Uint128 a, Uint128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Uint128 a, Uint128 b) {
        if (a.high_ != b.high_) return a.high_ <=> b.high_;
        return a.low_ <=> b.low_;
    }

    // The full product of two 64-bit words: one multiplication where the
    // compiler has a 128-bit integer type (64-bit CPUs), else the same
    // product from four 32-bit halves. Both give the same exact integer.
    static constexpr Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
        __extension__ using Native = unsigned __int128;
        const Native p = static_cast<Native>(a) * b;
        return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
        return MultiplyInHalves(a, b);
#endif
    }

    // The full product of two 64-bit words from 32 x 32 -> 64 products, on
    // every target (the tests compare it with Multiply).
    static constexpr Uint128 MultiplyInHalves(std::uint64_t a, std::uint64_t b) {
        // Four 32 x 32 -> 64 products, added with their carries.
        const std::uint64_t aLow = a & 0xFFFFFFFFU;
        const std::uint64_t aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xFFFFFFFFU;
        const std::uint64_t bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t highHigh = aHigh * bHigh;
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFU) + (highLow & 0xFFFFFFFFU);
        return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xFFFFFFFFU)};
    }

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace basecalc::detail
