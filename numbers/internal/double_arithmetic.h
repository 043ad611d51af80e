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
// nearest, ties to even: kGeneralPath when the leading bit lies outside the
// normal doubles. A carry from the rounding out of the top field gives the
// infinity's encoding.
//
// The two roundings are done as one. Let r be the part below the last of the
// 53 bits, in units of that bit. Rounding to 64 bits first moves r to a
// multiple of 2^-11, and it lands on exactly 1/2 for every r from
// 1/2 - 2^-12 to 1/2 + 2^-12, both ends included (a tie at 64 bits goes to
// the even neighbour, which is 1/2 there). So the result rounds up for r
// above that band, down below it, and to even inside it. With r × 2^64 in a
// word whose last bit also carries whether anything below it is nonzero,
// the band's ends (both even) compare as the exact r would.
inline std::uint64_t RoundTwiceToDouble(std::uint64_t sign, std::int64_t field, std::uint64_t high,
                                        std::uint64_t low) {
    constexpr std::uint64_t kBandTop = (std::uint64_t{1} << 63) + (std::uint64_t{1} << 52);
    constexpr std::uint64_t kBandWidth = std::uint64_t{1} << 53; // top - bottom
    const std::uint64_t q = high >> 11;                          // 2^52 .. 2^53 - 1
    const std::uint64_t r =
        high << 53 | low >> 11 | static_cast<std::uint64_t>((low & 0x7FF) != 0);
    // Above the band, or (odd) at its bottom or above: r > top - odd × (width + 1).
    const auto up = static_cast<std::uint64_t>(r > kBandTop - ((q & 1) * (kBandWidth + 1)));
    if (!IsNormalField(field)) return kGeneralPath;
    return sign | ((static_cast<std::uint64_t>(field) << kDoubleFractionBits) + (q - (std::uint64_t{1} << 52)) + up);
}

// a + b for two normal doubles: the larger significand with its leading bit
// at bit 61 of the high word, the smaller one shifted right by the distance
// of the exponents into the low word, so that the sum or difference of the
// two words is exact before it is rounded. From a distance of 56 on, the
// result is the larger operand whatever the smaller one is, so distances
// beyond 63 are taken as 63.
inline std::uint64_t AddNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    // The larger magnitude first: for finite doubles the bits order them.
    const std::uint64_t magnitudeA = bitsA & ~kDoubleSignBit;
    const std::uint64_t magnitudeB = bitsB & ~kDoubleSignBit;
    const bool swap = magnitudeB > magnitudeA;
    const std::uint64_t x = swap ? bitsB : bitsA; // with its sign, which the result takes
    const std::uint64_t xMagnitude = swap ? magnitudeB : magnitudeA;
    const std::uint64_t y = swap ? magnitudeA : magnitudeB;
    // The operands such that no result leaves the normal doubles before it
    // is rounded: x below the top binade (a sum can reach it, no further),
    // y at least 2^53 ulps above the subnormals (a difference cannot cancel
    // more than 53 bits). Both tests on the words' top bits at once.
    constexpr std::uint64_t kBelowTopBinade = kDoubleSignBit - (std::uint64_t{0x7FE} << kDoubleFractionBits);
    constexpr std::uint64_t kAboveSubnormals = std::uint64_t{54} << kDoubleFractionBits;
    if (((xMagnitude + kBelowTopBinade) | (y - kAboveSubnormals)) >> 63 != 0) return kGeneralPath;
    const std::uint64_t fieldX = xMagnitude >> kDoubleFractionBits;
    const std::uint64_t distance = fieldX - (y >> kDoubleFractionBits);
    const int d = static_cast<int>(distance < 63 ? distance : 63);
    const std::uint64_t large = (x << 11 | kDoubleSignBit) >> 2;
    const std::uint64_t small = (y << 11 | kDoubleSignBit) >> 2;
    const std::uint64_t smallHigh = small >> d;
    const std::uint64_t smallLow = small << 1 << (63 - d); // the bits shifted out; 0 for d = 0
    // Signs that differ subtract: the two words of small negated, as their
    // complement plus one. large >= small, so the result is not negative.
    const std::uint64_t subtract = (bitsA ^ bitsB) >> 63;
    const std::uint64_t minus = 0 - subtract;
    const std::uint64_t low = (smallLow ^ minus) + subtract;
    const std::uint64_t high = large + (smallHigh ^ minus) + static_cast<std::uint64_t>(low < subtract);
    if (high == 0) return kGeneralPath; // an exact cancellation to +0
    // The leading bit to bit 62: the sum's is at 62 or 61, a difference's at
    // 61 or below.
    const int shift = std::countl_zero(high) - 1;
    const std::uint64_t normalizedHigh = high << shift | low >> 1 >> (63 - shift);
    const std::uint64_t normalizedLow = low << shift;
    // Rounded as RoundTwiceToDouble does, by adding below the 53rd bit the
    // amount that carries into it exactly when the result rounds up. With r
    // the 74 bits below that bit, as a fraction of it, the even one carries
    // from r > 1/2 + 2^-12 on, the odd one from r >= 1/2 - 2^-12 on:
    // 2^73 - 2^62 - 1 when even, 2^73 + 2^62 when odd, whose low words are
    // each other's complement.
    const std::uint64_t odd = normalizedHigh >> 10 & 1;
    const std::uint64_t lowSum = normalizedLow + (0xBFFF'FFFF'FFFF'FFFF ^ (0 - odd));
    const std::uint64_t rounded =
        normalizedHigh + (0x1FF + odd) + static_cast<std::uint64_t>(lowSum < normalizedLow);
    // The sign and field of x, less the shift; rounded >> 10 is 2^52 .. 2^53,
    // and its leading bit adds the one that the leading bit's move to 62 took.
    return (((x >> kDoubleFractionBits) - static_cast<std::uint64_t>(shift)) << kDoubleFractionBits) +
           (rounded >> 10);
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
