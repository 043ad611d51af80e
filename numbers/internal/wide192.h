#pragma once
// An unsigned 192-bit integer in three 64-bit words, and the full product of
// two 128-bit integers: the fixed-point steps of the exponential and the
// logarithm, which carry well over twice the 64 bits of their results. Plain
// integer code on every CPU; constexpr so that their tables are built by the
// compiler.

#include "numbers/internal/wide.h"

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>

namespace basecalc::detail {

class Uint192 {
public:
    constexpr Uint192() = default;
    // Widenings, implicit like any integer's.
    constexpr Uint192(std::uint64_t low) : words_{low, 0, 0} {}
    constexpr Uint192(Uint128 low) : words_{low.Low(), low.High(), 0} {}
    constexpr Uint192(std::uint64_t high, std::uint64_t middle, std::uint64_t low)
        : words_{low, middle, high} {}

    // Word 0 is the least significant.
    [[nodiscard]] constexpr std::uint64_t Word(std::size_t i) const { return words_[i]; }

    // Number of significant bits; 0 for zero.
    [[nodiscard]] constexpr int BitWidth() const {
        for (int i = 2; i >= 0; --i) {
            if (words_[Index(i)] != 0) return 64 * i + static_cast<int>(std::bit_width(words_[Index(i)]));
        }
        return 0;
    }

    // The 128 bits from bit `from` up: (x >> from) cut to 128 bits, 0 <= from < 192.
    [[nodiscard]] constexpr Uint128 Bits(int from) const {
        const Uint192 shifted = *this >> from;
        return {shifted.words_[1], shifted.words_[0]};
    }
    // The bits below bit n, 0 <= n <= 192.
    [[nodiscard]] constexpr Uint192 LowBits(int n) const {
        if (n >= 192) return *this;
        return *this - ((*this >> n) << n);
    }

    // Shifts by 0..191 bits.
    friend constexpr Uint192 operator<<(Uint192 a, int n) {
        Uint192 r;
        const int words = n / 64;
        const int bits = n % 64;
        for (int i = 2; i >= words; --i) {
            std::uint64_t w = a.words_[Index(i - words)] << bits;
            if (bits != 0 && i - words - 1 >= 0) w |= a.words_[Index(i - words - 1)] >> (64 - bits);
            r.words_[Index(i)] = w;
        }
        return r;
    }
    friend constexpr Uint192 operator>>(Uint192 a, int n) {
        Uint192 r;
        const int words = n / 64;
        const int bits = n % 64;
        for (int i = 0; i + words <= 2; ++i) {
            std::uint64_t w = a.words_[Index(i + words)] >> bits;
            if (bits != 0 && i + words + 1 <= 2) w |= a.words_[Index(i + words + 1)] << (64 - bits);
            r.words_[Index(i)] = w;
        }
        return r;
    }

    // Sums and differences modulo 2^192 (so a difference below zero is its
    // two's complement).
    friend constexpr Uint192 operator+(Uint192 a, Uint192 b) {
        Uint192 r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint64_t s = a.words_[i] + b.words_[i];
            r.words_[i] = s + carry;
            carry = (s < a.words_[i] ? 1U : 0U) + (r.words_[i] < s ? 1U : 0U);
        }
        return r;
    }
    friend constexpr Uint192 operator-(Uint192 a, Uint192 b) {
        Uint192 r;
        std::uint64_t borrow = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint64_t d = a.words_[i] - b.words_[i];
            r.words_[i] = d - borrow;
            borrow = (a.words_[i] < b.words_[i] ? 1U : 0U) + (d < borrow ? 1U : 0U);
        }
        return r;
    }

    // The product with a 64-bit word, modulo 2^192.
    friend constexpr Uint192 operator*(Uint192 a, std::uint64_t m) {
        Uint192 r;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            const Uint128 p = Uint128::Multiply(a.words_[i], m) + Uint128(carry);
            r.words_[i] = p.Low();
            carry = p.High();
        }
        return r;
    }

    // The quotient by d, 0 < d < 2^32, rounded toward zero.
    [[nodiscard]] constexpr Uint192 DividedBy(std::uint32_t d) const {
        // Long division in 32-bit digits: the remainder stays below d, so each
        // partial dividend fits 64 bits.
        Uint192 q;
        std::uint64_t remainder = 0;
        for (int i = 2; i >= 0; --i) {
            const std::uint64_t w = words_[Index(i)];
            const std::uint64_t high = (remainder << 32) | (w >> 32);
            const std::uint64_t qHigh = high / d;
            remainder = high % d;
            const std::uint64_t low = (remainder << 32) | (w & 0xFFFFFFFFU);
            const std::uint64_t qLow = low / d;
            remainder = low % d;
            q.words_[Index(i)] = (qHigh << 32) | qLow;
        }
        return q;
    }

    friend constexpr bool operator==(Uint192 a, Uint192 b) = default;
    friend constexpr std::strong_ordering operator<=>(Uint192 a, Uint192 b) {
        for (std::size_t i = 3; i-- > 0;) {
            if (a.words_[i] != b.words_[i]) return a.words_[i] <=> b.words_[i];
        }
        return std::strong_ordering::equal;
    }

private:
    static constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    std::array<std::uint64_t, 3> words_{}; // least significant first
};

// The full 256-bit product of two 128-bit integers, as its high and low halves.
struct Product256 {
    Uint128 high;
    Uint128 low;
};
constexpr Product256 MultiplyFull(Uint128 a, Uint128 b) {
    const Uint128 lowLow = Uint128::Multiply(a.Low(), b.Low());
    const Uint128 lowHigh = Uint128::Multiply(a.Low(), b.High());
    const Uint128 highLow = Uint128::Multiply(a.High(), b.Low());
    const Uint128 highHigh = Uint128::Multiply(a.High(), b.High());
    // The middle column: two 128-bit products and the carry from the lowest word.
    const Uint128 middle1 = lowHigh + Uint128(lowLow.High());
    const Uint128 middle = middle1 + highLow;
    const std::uint64_t carry = (middle1 < lowHigh ? 1U : 0U) + (middle < middle1 ? 1U : 0U);
    return {highHigh + Uint128(carry, middle.High()), Uint128(middle.Low(), lowLow.Low())};
}

// floor(a × b / 2^128).
constexpr Uint128 MultiplyHigh(Uint128 a, Uint128 b) { return MultiplyFull(a, b).high; }

// floor(a × b / 2^192): the schoolbook product in six words, of which the top
// three are kept.
constexpr Uint192 MultiplyHigh(Uint192 a, Uint192 b) {
    std::array<std::uint64_t, 6> sum{};
    for (std::size_t i = 0; i < 3; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            // a_i b_j + sum_k + carry < 2^128: the row's running total never overflows.
            const Uint128 p = Uint128::Multiply(a.Word(i), b.Word(j)) + Uint128(sum[i + j]) + Uint128(carry);
            sum[i + j] = p.Low();
            carry = p.High();
        }
        sum[i + 3] = carry;
    }
    return {sum[5], sum[4], sum[3]};
}

} // namespace basecalc::detail
