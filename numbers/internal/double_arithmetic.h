#pragma once
// The short paths of + - × ÷ on two doubles (AddDoubles and its kin in
// numbers/extended.h), inline so that a caller's loop keeps them without a
// call: operands of ordinary magnitudes, straight from their 53-bit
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

// The short paths below take random operands at full speed only without a
// branch on their bits: every choice between two values is a select, and
// the few branches are taken by about one pair in a hundred.

// The short paths give a double's bits, or 0 (a zero, which none of them
// makes) when the general path must decide.
inline constexpr std::uint64_t kGeneralPath = 0;

// Rounding twice, to 64 bits and then to 53, as rounding once. Let r be the
// part of a value below the last of its 53 bits, in units of that bit.
// Rounding to 64 bits moves r to a multiple of 2^-11, and it lands on
// exactly 1/2 for every r from 1/2 - 2^-12 to 1/2 + 2^-12 (a tie at 64 bits
// goes to the even neighbour, which is 1/2 there); the second rounding then
// goes to the even 53-bit neighbour. Outside that band both roundings go the
// way one rounding to nearest goes: up above it, down below it, a carry out
// of the top included.
//
// The short paths hold their result with its leading bit at bit 62 of a
// word, r in the ten bits below the 53, and what the word leaves out within
// `slack` units of its last bit either way. Away from the band by more than
// that, rounding the word once to 53 bits is right; near it the general path
// decides, unless the word is exact: then only an exact half lies in the
// band, a tie, which goes to even.
template <std::uint64_t kSlack>
constexpr bool NearHalf(std::uint64_t word) {
    return (word & 0x3FF) - (0x200 - kSlack) <= 2 * kSlack;
}
// The 53 bits rounded: 2^52 .. 2^53, whose leading bit adds one to the
// field. An exact half goes to the even neighbour; near the band only an
// exact word gets here.
constexpr std::uint64_t RoundedTop(std::uint64_t word) { return (word + 0x1FF + (word >> 10 & 1)) >> 10; }

// ifSet where mask is all ones, ifClear where it is 0: a choice that the
// compiler keeps free of a branch, where a ternary on random operands may
// become one that fails half the time.
constexpr std::uint64_t Select(std::uint64_t mask, std::uint64_t ifSet, std::uint64_t ifClear) {
    return ifClear ^ ((ifSet ^ ifClear) & mask);
}

// A normal double's significand with its leading bit at bit 63.
constexpr std::uint64_t SignificandAt63(std::uint64_t bits) { return bits << 11 | kDoubleSignBit; }

// a + b for two normal doubles: the larger significand with its leading bit
// at bit 62 of a word, the smaller one shifted right by the distance of the
// exponents and its bits below the word dropped, so that the sum or
// difference of the two words lies within one unit of the exact one.
inline std::uint64_t AddNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    // The larger magnitude first: for finite doubles the bits order them.
    const std::uint64_t magnitudeA = bitsA & ~kDoubleSignBit;
    const std::uint64_t magnitudeB = bitsB & ~kDoubleSignBit;
    const std::uint64_t swap = 0 - static_cast<std::uint64_t>(magnitudeB > magnitudeA);
    const std::uint64_t x = Select(swap, bitsB, bitsA); // with its sign, which the result takes
    // The operands such that no result leaves the normal doubles before it
    // is rounded: both below the top binade (a sum can reach it, no
    // further), both at least 2^53 ulps above the subnormals (a difference
    // cannot cancel more than 53 bits).
    const std::uint64_t fieldA = magnitudeA >> kDoubleFractionBits;
    const std::uint64_t fieldB = magnitudeB >> kDoubleFractionBits;
    constexpr std::uint64_t kLowestField = 54;
    constexpr std::uint64_t kFields = 0x7FE - kLowestField;
    if (fieldA - kLowestField >= kFields || fieldB - kLowestField >= kFields) return kGeneralPath;
    // Each significand at bit 63, shifted right one further than the
    // distance of the exponents, both ways at once, so that the shift need
    // not wait for the larger one to be chosen. From a distance of 63 on, the
    // shifted word is 0: it still lies within one unit.
    const std::uint64_t distanceAB = fieldA - fieldB + 1;
    const std::uint64_t distanceBA = fieldB - fieldA + 1;
    const std::uint64_t significandA = SignificandAt63(bitsA);
    const std::uint64_t significandB = SignificandAt63(bitsB);
    const std::uint64_t shiftedA = significandA >> (distanceBA & 63);
    const std::uint64_t shiftedB = significandB >> (distanceAB & 63);
    const std::uint64_t large = SignificandAt63(x) >> 1;
    // A shift of 64 or more: the exponents differ by 63 or more either way.
    const auto far = static_cast<std::uint64_t>(fieldA - fieldB + 62 > 124);
    const std::uint64_t small = Select(swap, shiftedA, shiftedB) & (far - 1);
    // Signs that differ subtract, small's complement plus one; large >=
    // small, so the result is not negative, and below 2^64 either way.
    const std::uint64_t minus = 0 - ((bitsA ^ bitsB) >> 63);
    const std::uint64_t sum = (large - minus) + (small ^ minus);
    // The leading bit to bit 63: a sum's is at 63 or 62, and a difference's
    // at 62 or 61 unless the operands are less than two binades apart.
    // 2 >> (sum >> 62) is 2, 1, 0, 0 for the leading bit at 61, 62, 63.
    int shift = 2 >> (sum >> 62);
    std::uint64_t normalized = sum << shift;
    if (normalized < kDoubleSignBit) {
        // More cancelled: no bit was dropped, and the difference has at most
        // 53 bits, exact at any shift.
        if (sum == 0) return kGeneralPath; // +0
        shift = std::countl_zero(sum);
        normalized = sum << shift;
    }
    // At bit 62, the dropped unit is at most two units of the word, and the
    // bit shifted out at most one. Operands less than ten binades apart drop
    // nothing: the word is exact, and a tie in it is a true one.
    const std::uint64_t word = normalized >> 1;
    const auto exact = static_cast<std::uint64_t>(fieldA - fieldB + 9 <= 18);
    if ((static_cast<std::uint64_t>(NearHalf<2>(word)) & (exact ^ 1)) != 0) return kGeneralPath;
    // The sign and field of x, less the shift; the rounded 53 bits add the
    // one that the leading bit's move from 62 to 63 takes, and never make 0.
    const std::uint64_t result =
        (((x >> kDoubleFractionBits) - static_cast<std::uint64_t>(shift)) << kDoubleFractionBits) +
        RoundedTop(word);
    if (result == kGeneralPath) __builtin_unreachable();
    return result;
}

// Magnitudes from 2^-510 to below 2^512: a product or a quotient of two of
// them is a normal double before it is rounded.
constexpr bool InProductRange(std::uint64_t magnitude) {
    constexpr std::uint64_t kLowest = std::uint64_t{1023 - 510} << kDoubleFractionBits;
    constexpr std::uint64_t kWidth = std::uint64_t{1022} << kDoubleFractionBits;
    return magnitude - kLowest < kWidth;
}

// a × b: the 106-bit product of the significands is exact in 128 bits, and
// its high word, with the leading bit moved to 62, leaves out less than one
// unit.
inline std::uint64_t MultiplyNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    const std::uint64_t magnitudeA = bitsA & ~kDoubleSignBit;
    const std::uint64_t magnitudeB = bitsB & ~kDoubleSignBit;
    if (!InProductRange(magnitudeA) || !InProductRange(magnitudeB)) return kGeneralPath;
    const std::uint64_t product = Uint128::Multiply(SignificandAt63(bitsA), SignificandAt63(bitsB)).High();
    // In [2^62, 2^64): at bit 63 the leading bit moves one to the right.
    const std::uint64_t top = product >> 63;
    const std::uint64_t word = product >> top;
    if (NearHalf<1>(word)) return kGeneralPath;
    const std::uint64_t field =
        (magnitudeA >> kDoubleFractionBits) + (magnitudeB >> kDoubleFractionBits) - 1023 + top;
    return ((bitsA ^ bitsB) & kDoubleSignBit) | (((field - 1) << kDoubleFractionBits) + RoundedTop(word));
}

// a / b: a 64-bit quotient with its leading bit at 63, which the move to 62
// leaves within one unit (the remainder is not needed).
inline std::uint64_t DivideNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    const std::uint64_t magnitudeA = bitsA & ~kDoubleSignBit;
    const std::uint64_t magnitudeB = bitsB & ~kDoubleSignBit;
    if (!InProductRange(magnitudeA) || !InProductRange(magnitudeB)) return kGeneralPath;
    const std::uint64_t n = SignificandAt63(bitsA);
    const std::uint64_t d = SignificandAt63(bitsB);
    // n / d in [1, 2): (n / 2) × 2^64 / d; in (1/2, 1): n × 2^64 / d. The
    // high word is below d either way, so the quotient fits 64 bits.
    const auto one = static_cast<std::uint64_t>(n >= d);
    const std::uint64_t word = DivideWide(n >> one, 0, d).quotient >> 1;
    if (NearHalf<1>(word)) return kGeneralPath;
    const std::uint64_t field =
        (magnitudeA >> kDoubleFractionBits) - (magnitudeB >> kDoubleFractionBits) + 1022 + one;
    return ((bitsA ^ bitsB) & kDoubleSignBit) | (((field - 1) << kDoubleFractionBits) + RoundedTop(word));
}

// The general paths: the operation on Extended values, rounded to double,
// from and to the doubles' bits.
std::uint64_t AddOnExtended(std::uint64_t a, std::uint64_t b);
std::uint64_t SubtractOnExtended(std::uint64_t a, std::uint64_t b);
std::uint64_t MultiplyOnExtended(std::uint64_t a, std::uint64_t b);
std::uint64_t DivideOnExtended(std::uint64_t a, std::uint64_t b);

// a - b on the short path: a + (-b).
inline std::uint64_t SubtractNormalDoubles(std::uint64_t bitsA, std::uint64_t bitsB) {
    return AddNormalDoubles(bitsA, bitsB ^ kDoubleSignBit);
}

// One operation on two doubles: the short path's double, or the general
// path's where the short one left the choice to it.
using DoubleOperation = std::uint64_t (*)(std::uint64_t, std::uint64_t);
template <DoubleOperation Short, DoubleOperation General>
double ShortOrGeneral(double a, double b) {
    const std::uint64_t x = BitsOf(a);
    const std::uint64_t y = BitsOf(b);
    const std::uint64_t shortPath = Short(x, y);
    return DoubleFromBits(shortPath != kGeneralPath ? shortPath : General(x, y));
}

} // namespace basecalc::detail
