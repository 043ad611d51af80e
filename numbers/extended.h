#pragma once
// The 80-bit extended format (64-bit significand with an explicit leading
// bit, 15-bit exponent, subnormals, signed zero) and its arithmetic, done
// with integers: every CPU and every floating-point environment gives the
// same bits. Every operation rounds to nearest, ties to even.
//
// Non-numbers behave as on the x87: an invalid operation (inf - inf, 0 × inf,
// 0 / 0, inf / inf, or an operand in an encoding the x87 does not support:
// an unnormal, a pseudo-infinity, a pseudo-NaN) gives DefaultNaN(); a NaN
// operand gives that NaN made quiet (of two, the quiet one over a signaling
// one, then the larger significand, then the positive one); a nonzero
// finite value divided by zero gives an infinity with the sign of the
// quotient. x + (-x) is +0, (-0) + (-0) is -0.
//
//   Extended::FromInteger(1) / Extended::FromInteger(3)  == 0xa.aaaaaaaaaaaaaabp-5
//   (Extended::FromDouble(0x1p-1074) * Extended::FromDouble(0x1p-1074)).ToDouble() == 0
//   Extended::FromInteger(0) / Extended::FromInteger(0)  is DefaultNaN()

#include "numbers/fp_strict.h"
#include "numbers/internal/double_arithmetic.h"
#include "numbers/internal/wide.h"

#include <bit>
#include <compare>
#include <cstdint>

namespace basecalc {

class Extended {
public:
    // The encoding's constants. A value with biased exponent e (1..32766) is
    // significand × 2^(e - kExponentBias - 63); e = 0 holds zero and the
    // subnormals, significand × 2^kMinLsbExponent; e = 32767 the infinities
    // (significand 2^63) and NaNs.
    static constexpr int kSignificandBits = 64;
    static constexpr std::int32_t kExponentBias = 16383;
    static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;
    static constexpr std::int64_t kMinLsbExponent = -16445; // 1 - 16383 - 63
    static constexpr std::int64_t kMaxExponent = 16383;     // of the leading bit of the largest finite value

    constexpr Extended() = default; // +0

    // From the three fields of the encoding, as they are.
    static constexpr Extended FromBits(bool negative, std::uint16_t biasedExponent,
                                       std::uint64_t significand) {
        Extended x;
        x.signExponent_ = (negative ? 0x8000U : 0U) | (biasedExponent & 0x7FFFU);
        x.significand_ = significand;
        return x;
    }
    static constexpr Extended Infinity(bool negative) {
        return FromBits(negative, kMaxBiasedExponent, 1ULL << 63);
    }
    // The NaN that an invalid operation gives (the x87's "indefinite").
    static constexpr Extended DefaultNaN() { return FromBits(true, kMaxBiasedExponent, 3ULL << 62); }

    // Exact: every double is an extended value. A NaN keeps its sign and
    // payload and is made quiet.
    static Extended FromDouble(double value);
    static Extended FromInteger(std::int64_t value); // exact

    // (negative ? -1 : 1) × (q + f) × 2^exponent2 with 0 <= f < 1, where f > 0
    // exactly when `sticky`: rounded to nearest, ties to even, to a normal or
    // subnormal value or zero; infinity when it rounds beyond the largest
    // finite value. With `sticky`, q must reach below the result's last bit
    // (any q of 65 bits or more does): f alone does not tell on which side of
    // a half it lies.
    static Extended FromWide(bool negative, detail::Uint128 q, std::int64_t exponent2, bool sticky);

    [[nodiscard]] constexpr bool Negative() const { return (signExponent_ & 0x8000U) != 0; }
    [[nodiscard]] constexpr std::uint16_t BiasedExponent() const {
        return static_cast<std::uint16_t>(signExponent_ & 0x7FFFU);
    }
    [[nodiscard]] constexpr std::uint64_t Significand() const { return significand_; }

    // The classes go by the exponent field and the fraction (the bits below
    // the leading one), whatever the leading bit: IsInf and IsNaN also hold
    // for a pseudo-infinity and a pseudo-NaN (exponent field all ones, leading
    // bit clear), IsFinite for an unnormal. No operation gives those, and
    // every operation refuses them as invalid operands (DefaultNaN()).
    //   Extended::FromBits(false, 0x7FFF, 0).IsInf()        (a pseudo-infinity)
    //   Extended::FromBits(false, 0x7FFF, 1).IsNaN()        (a pseudo-NaN)
    //   Extended::FromBits(false, 0x3FFF, 1).IsFinite()     (an unnormal)
    [[nodiscard]] constexpr bool IsZero() const { return BiasedExponent() == 0 && significand_ == 0; }
    [[nodiscard]] constexpr bool IsFinite() const { return BiasedExponent() != kMaxBiasedExponent; }
    [[nodiscard]] constexpr bool IsInf() const { return !IsFinite() && (significand_ << 1) == 0; }
    [[nodiscard]] constexpr bool IsNaN() const { return !IsFinite() && (significand_ << 1) != 0; }

    // Rounded to the nearest double, ties to even, subnormals kept; an
    // infinity when it rounds beyond the largest double (callers test for it
    // before they store). A NaN keeps its sign and the top of its payload and
    // is made quiet; an unsupported encoding gives the double's default NaN.
    //
    //   Extended::FromWide(false, (1ULL << 53) + 1, 0, false).ToDouble() == 0x1p53  (a tie, to even)
    //   Extended::FromWide(false, 1, -1075, false).ToDouble()              == 0       (a tie, to even)
    [[nodiscard]] double ToDouble() const;

    constexpr Extended operator-() const { return FromBits(!Negative(), BiasedExponent(), significand_); }
    friend Extended operator+(Extended a, Extended b);
    friend Extended operator-(Extended a, Extended b);
    friend Extended operator*(Extended a, Extended b);
    friend Extended operator/(Extended a, Extended b);

    // IEEE comparison: -0 == +0, NaN unordered.
    friend bool operator==(Extended a, Extended b);
    friend std::partial_ordering operator<=>(Extended a, Extended b);

private:
    // FromDouble and ToDouble for what their inline short paths leave: zeros,
    // subnormals, infinities, NaNs, and values that round outside the normal
    // doubles.
    static Extended FromOtherDouble(double value);
    [[nodiscard]] double ToOtherDouble() const;

    std::uint64_t significand_ = 0;
    // The sign and the biased exponent, in the low 16 bits of a whole word:
    // with a 16-bit member a returned value is put together in memory, two
    // bytes stored and eight loaded back, which stalls every operation.
    std::uint64_t signExponent_ = 0;
};

// + - × ÷ on two doubles as the engine applies them: the exact result rounded
// to the 64-bit significand, then to double, subnormals kept and an infinity
// beyond the largest double, the same bits as
// (Extended::FromDouble(a) + Extended::FromDouble(b)).ToDouble() and so on.
// Operands of ordinary magnitudes take a short path on their 53-bit
// significands that builds no Extended value, unless the result lies near a
// tie below its last bit; everything else goes that way.
//
//   AddDoubles(1, 0x1p-53)               == 1                    (a tie at 53 bits, to even)
//   AddDoubles(1, 0x1.8p-53)             == 0x1.0000000000001p0
//   AddDoubles(1, 0x1.0000000000001p-53) == 1                    (2^-105 lost at 64 bits: a tie)
inline double AddDoubles(double a, double b) {
    return detail::ShortOrGeneral<detail::AddNormalDoubles, detail::AddOnExtended>(a, b);
}
inline double SubtractDoubles(double a, double b) {
    return detail::ShortOrGeneral<detail::SubtractNormalDoubles, detail::SubtractOnExtended>(a, b);
}
inline double MultiplyDoubles(double a, double b) {
    return detail::ShortOrGeneral<detail::MultiplyNormalDoubles, detail::MultiplyOnExtended>(a, b);
}
inline double DivideDoubles(double a, double b) {
    return detail::ShortOrGeneral<detail::DivideNormalDoubles, detail::DivideOnExtended>(a, b);
}

// A normal double in a few shifts: the biases differ by 16383 - 1023, the
// significand gains its leading bit and 11 zeros below.
inline Extended Extended::FromDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const std::uint64_t field = bits >> 52 & 0x7FF;
    if (field - 1 < 0x7FE) { // 1..2046: normal
        return FromBits((bits >> 63) != 0, static_cast<std::uint16_t>(field + (kExponentBias - 1023)),
                        bits << 11 | std::uint64_t{1} << 63);
    }
    return FromOtherDouble(value);
}

// A normal value that rounds among the normal doubles or just beyond them,
// in a few shifts: the 11 bits below a double's last one to nearest, ties to
// even. A carry out of the 53 bits moves into the exponent field, and from
// the top field on to the infinity's encoding.
inline double Extended::ToDouble() const {
    const std::int64_t field = std::int64_t{BiasedExponent()} - (kExponentBias - 1023);
    if ((significand_ >> 63) == 0 || field < 1 || field > 0x7FE) return ToOtherDouble();
    constexpr std::uint64_t kHalf = 0x400;
    const std::uint64_t rest = significand_ & 0x7FF;
    std::uint64_t q = significand_ >> 11; // 2^52 .. 2^53 - 1, then up to 2^53
    q += static_cast<std::uint64_t>(rest > kHalf) | (static_cast<std::uint64_t>(rest == kHalf) & (q & 1));
    const std::uint64_t sign = Negative() ? std::uint64_t{1} << 63 : 0;
    return std::bit_cast<double>(
        sign | ((static_cast<std::uint64_t>(field) << 52) + (q - (std::uint64_t{1} << 52))));
}

} // namespace basecalc
