#pragma once
// The short paths of + - × ÷ on two doubles (AddDoubles and its kin in
// numbers/extended.h), inline so that a caller's loop keeps them without a
// call: two normal operands with a normal result, straight from their 53-bit
// significands to the double, rounded to 64 bits and then to 53. Everything
// else goes to the general paths through Extended.

#include "numbers/internal/double_bits.h"
#include "numbers/internal/wide.h"

#include <bit>
#include <cstdint>

namespace basecalc::detail {

// (high × 2^64 + low) / divisor for divisor >= 2^63 and high < divisor:
// the 64-bit quotient and the remainder, by schoolbook division on 32-bit
// digits (Knuth's algorithm D, the two-digit case).
struct QuotientRemainder {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

inline QuotientRemainder DivideWide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
#if defined(__x86_64__)
    // One instruction where the CPU divides 128 by 64 bits; high < divisor,
    // so the quotient fits 64 bits and the division cannot fault.
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    __asm__("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(low), "d"(high), "r"(divisor) : "cc");
    return {quotient, remainder};
#else
    constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & 0xFFFFFFFFU;
    // One quotient digit of (partial × 2^32 + next) / divisor, partial <
    // divisor: the estimate from the top digits is at most two too large.
    auto digit = [&](std::uint64_t partial, std::uint64_t next, std::uint64_t& rest) {
        std::uint64_t q = partial / d1;
        std::uint64_t r = partial - q * d1;
        while (q >= kDigit || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= kDigit) break;
        }
        // Exact modulo 2^64: the true remainder is below the divisor.
        rest = (partial << 32 | next) - q * divisor;
        return q;
    };
    std::uint64_t middle = 0;
    std::uint64_t remainder = 0;
    const std::uint64_t q1 = digit(high, low >> 32, middle);
    const std::uint64_t q0 = digit(middle, low & 0xFFFFFFFFU, remainder);
    return {q1 << 32 | q0, remainder};
#endif
}

// A double's fields, read from its bits.
struct DoubleFields {
    std::uint64_t sign;        // the sign bit in place
    std::int64_t field;        // the biased exponent
    std::uint64_t significand; // 2^52 .. 2^53 - 1 for a normal value
};

inline DoubleFields FieldsOf(std::uint64_t bits) {
    return {bits & kDoubleSignBit, static_cast<std::int64_t>(bits >> kDoubleFractionBits & 0x7FF),
            (bits & kDoubleFractionMask) | std::uint64_t{1} << kDoubleFractionBits};
}

inline bool IsNormalField(std::int64_t field) { return static_cast<std::uint64_t>(field - 1) < 0x7FE; }
// The same as 0 or 1, so that several tests combine with & into one branch.
inline std::uint64_t NormalFieldBit(std::int64_t field) { return IsNormalField(field) ? 1 : 0; }

// The short paths below take random operands at full speed only without a
// branch on their bits: every choice between two values is a select.

// The short paths give a double's bits, or 0 (a zero, which none of them
// makes) when the general path must decide.
inline constexpr std::uint64_t kGeneralPath = 0;

// The value (high + low / 2^64) × 2^(field - 1023 - 63), high with its top
// bit set and nothing below low, rounded to 64 bits and then to 53, each to
// nearest, ties to even: kGeneralPath when the result's leading bit lies
// outside the normal doubles. A carry from the second rounding out of the
// top field gives the infinity's encoding.
inline std::uint64_t RoundTwiceToDouble(std::uint64_t sign, std::int64_t field, std::uint64_t high,
                                        std::uint64_t low) {
    constexpr std::uint64_t kHalf64 = std::uint64_t{1} << 63;
    const std::uint64_t up64 =
        static_cast<std::uint64_t>(low > kHalf64) | (static_cast<std::uint64_t>(low == kHalf64) & (high & 1));
    std::uint64_t s = high + up64;
    if (s < high) { // all 64 bits were ones: 2^64, one binade up
        s = kHalf64;
        ++field;
    }
    if (!IsNormalField(field)) return kGeneralPath;
    constexpr std::uint64_t kHalf53 = 0x400;
    const std::uint64_t rest = s & 0x7FF;
    std::uint64_t q = s >> 11; // 2^52 .. 2^53 - 1, then up to 2^53
    q += static_cast<std::uint64_t>(rest > kHalf53) | (static_cast<std::uint64_t>(rest == kHalf53) & (q & 1));
    return sign |
           ((static_cast<std::uint64_t>(field) << kDoubleFractionBits) + (q - (std::uint64_t{1} << 52)));
}

// a + b for two normal doubles whose exponents differ by less than 64: the
// larger significand with its leading bit at bit 62 of the high word, the
// smaller one shifted right by the distance into the low word, so that the
// sum or difference of the two words is exact before it is rounded.
inline std::uint64_t AddNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    // The larger magnitude first: for finite doubles the bits order them.
    const std::uint64_t swap =
        0 - static_cast<std::uint64_t>((bitsB & ~kDoubleSignBit) > (bitsA & ~kDoubleSignBit));
    const std::uint64_t differ = (bitsA ^ bitsB) & swap;
    const DoubleFields x = FieldsOf(bitsA ^ differ);
    const DoubleFields y = FieldsOf(bitsB ^ differ);
    const auto distance = static_cast<std::uint64_t>(x.field - y.field);
    if ((NormalFieldBit(x.field) & NormalFieldBit(y.field) & static_cast<std::uint64_t>(distance < 64)) == 0)
        return kGeneralPath;
    const int d = static_cast<int>(distance);
    const std::uint64_t large = x.significand << 10;
    const std::uint64_t small = y.significand << 10;
    const std::uint64_t smallHigh = small >> d;
    const std::uint64_t smallLow = small << 1 << (63 - d); // the bits shifted out; 0 for d = 0
    // Signs that differ subtract: the two words of small negated, with the
    // borrow from the low word. large >= small, so the result is not negative.
    const std::uint64_t minus = 0 - ((x.sign ^ y.sign) >> 63);
    const std::uint64_t low = (smallLow ^ minus) - minus;
    const std::uint64_t high =
        large + ((smallHigh ^ minus) - minus) - (minus & static_cast<std::uint64_t>(smallLow != 0));
    if (high == 0) return kGeneralPath; // a cancellation to below 2^64 of these units, or to +0
    const int shift = std::countl_zero(high);
    const std::uint64_t normalizedHigh = high << shift | low >> 1 >> (63 - shift);
    return RoundTwiceToDouble(x.sign, x.field + 1 - shift, normalizedHigh, low << shift);
}

// a × b for two normal doubles: the 106-bit product of the significands,
// exact in the top of 128 bits.
inline std::uint64_t MultiplyNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    const DoubleFields x = FieldsOf(bitsA);
    const DoubleFields y = FieldsOf(bitsB);
    if ((NormalFieldBit(x.field) & NormalFieldBit(y.field)) == 0) return kGeneralPath;
    const Uint128 p = Uint128::Multiply(x.significand << 11, y.significand << 11);
    // The product lies in [2^126, 2^128): one bit to the left below 2^127.
    const std::uint64_t top = p.High() >> 63;
    const std::uint64_t shift = 1 - top;
    const std::uint64_t high = p.High() << shift | (p.Low() >> 63 & shift);
    return RoundTwiceToDouble(x.sign ^ y.sign, x.field + y.field - 1023 + static_cast<std::int64_t>(top),
                              high, p.Low() << shift);
}

// a / b for two normal doubles: a 64-bit quotient with its top bit set, and
// the remainder against half the divisor as the bits below it.
inline std::uint64_t DivideNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    const DoubleFields x = FieldsOf(bitsA);
    const DoubleFields y = FieldsOf(bitsB);
    if ((NormalFieldBit(x.field) & NormalFieldBit(y.field)) == 0) return kGeneralPath;
    const std::uint64_t d = y.significand << 11;
    // n / d in [1, 2): n × 2^63 / d; in (1/2, 1): n × 2^64 / d. The high
    // word is below d either way, so the quotient fits 64 bits.
    const auto one = static_cast<std::uint64_t>(x.significand >= y.significand);
    const QuotientRemainder f = DivideWide(x.significand << (11 - one), 0, d);
    const std::uint64_t r = f.remainder;
    // 3/4 above a half, 1/2 at it, 1/2^64 below it but not 0.
    const auto above = static_cast<std::uint64_t>(r > d - r);
    const auto atOrAbove = static_cast<std::uint64_t>(r >= d - r);
    const std::uint64_t rest =
        above << 62 | atOrAbove << 63 | (static_cast<std::uint64_t>(r != 0) & (atOrAbove ^ 1));
    return RoundTwiceToDouble(x.sign ^ y.sign, x.field - y.field + 1022 + static_cast<std::int64_t>(one),
                              f.quotient, rest);
}

// The general paths: the operation on Extended values, rounded to double.
double AddOnExtended(double a, double b);
double SubtractOnExtended(double a, double b);
double MultiplyOnExtended(double a, double b);
double DivideOnExtended(double a, double b);

} // namespace basecalc::detail
