#include "numbers/extended.h"

#include "numbers/internal/double_arithmetic.h"
#include "numbers/internal/double_bits.h"
#include "numbers/internal/non_numbers.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <functional>
#include <optional>

namespace basecalc {

using detail::DivideWide;
using detail::Kind;
using detail::KindOf;
using detail::NotANumberResult;
using detail::QuotientRemainder;
using detail::Uint128;

namespace {

// std::bit_width gives an unsigned count in some libraries: keep the
// exponent arithmetic signed.
int BitWidth(std::uint64_t x) { return static_cast<int>(std::bit_width(x)); }

// A value on a grid of `bits` significant bits whose last bit is never below
// 2^minLsb: significand × 2^lsb, the significand 0 for zero.
struct Rounded {
    std::uint64_t significand = 0;
    std::int64_t lsb = 0;
};

// (q + f) × 2^exponent2 with 0 <= f < 1 (f > 0 exactly when `sticky`),
// rounded to nearest, ties to even, onto the grid of `bits` (1..64)
// significant bits that ends at 2^minLsb: the extended format with 64 and
// 2^-16445, the double with 53 and 2^-1074.
Rounded RoundToGrid(Uint128 q, std::int64_t exponent2, bool sticky, int bits, std::int64_t minLsb) {
    if (q == 0) return {0, minLsb}; // f < 1 alone is below half the last bit
    const std::int64_t top = q.BitWidth() - 1 + exponent2;
    std::int64_t lsb = std::max(top - (bits - 1), minLsb);
    const std::int64_t shift = lsb - exponent2;

    // A sticky fraction needs a bit of q below the last bit to round against.
    assert(shift > 0 || !sticky);
    std::uint64_t m = 0; // the significand, in units of 2^lsb
    if (shift <= 0) {
        m = q.Low() << -shift; // exact: q has at most `bits` bits here
    } else if (shift < 128) {
        const int s = static_cast<int>(shift);
        m = (q >> s).Low();
        const Uint128 rest = q & ((Uint128(1) << s) - 1);
        const Uint128 half = Uint128(1) << (s - 1);
        if (rest > half || (rest == half && (sticky || (m & 1) != 0))) {
            const std::uint64_t full = bits == 64 ? UINT64_MAX : (std::uint64_t{1} << bits) - 1;
            if (m == full) {
                // The carry runs out of the significand: 2^bits × 2^lsb.
                m = std::uint64_t{1} << (bits - 1);
                ++lsb;
            } else {
                ++m;
            }
        }
    } else if (shift == 128) {
        // Everything is below the last bit; q is more than half of it only
        // when q's top bit is the half and another bit or f is set.
        const Uint128 half = Uint128(1) << 127;
        if (q > half || (q == half && sticky)) m = 1;
    }
    // Otherwise the value is below half the last bit: zero.
    return {m, lsb};
}

// A finite value as significand × 2^exponent, exact.
struct Unpacked {
    bool negative = false;
    std::uint64_t significand = 0;
    std::int64_t exponent = 0;
};

// The subnormals (exponent field 0) share the last bit of exponent field 1.
Unpacked Unpack(Extended x) {
    const std::int64_t field = std::max<std::int64_t>(x.BiasedExponent(), 1);
    return {x.Negative(), x.Significand(), field - 1 + Extended::kMinLsbExponent};
}

// The same value with the significand's leading bit at bit 63; not for zero.
Unpacked Normalized(Unpacked u) {
    const int shift = std::countl_zero(u.significand);
    u.significand <<= shift;
    u.exponent -= shift;
    return u;
}

// |a| < |b| for two nonzero finite values.
bool MagnitudeBelow(Unpacked a, Unpacked b) {
    const Unpacked na = Normalized(a);
    const Unpacked nb = Normalized(b);
    if (na.exponent != nb.exponent) return na.exponent < nb.exponent;
    return na.significand < nb.significand;
}

// The sum of two nonzero finite values.
Extended AddFinite(Unpacked x, Unpacked y) {
    if (MagnitudeBelow(x, y)) std::swap(x, y);
    // Step 1: the larger operand with 63 guard bits below its last bit, so
    // that the sum of two such numbers still fits 128 bits.
    const Uint128 large = Uint128(x.significand) << 63;
    const std::int64_t exponent = x.exponent - 63;
    // Step 2: the smaller one on the same grid; the bits that fall off it
    // only count as a sticky fraction. A distance of 127 or more shifts all
    // of it out.
    const std::int64_t distance = x.exponent - y.exponent;
    Uint128 small;
    bool sticky = false;
    if (distance < 127) {
        const Uint128 aligned = Uint128(y.significand) << 63;
        const int d = static_cast<int>(distance);
        small = aligned >> d;
        sticky = d > 0 && (aligned & ((Uint128(1) << d) - 1)) != 0;
    } else {
        sticky = y.significand != 0;
    }
    // Step 3: add or subtract. The large operand has 127 bits before the
    // shift and the small one less when bits fall off, so a difference with a
    // sticky fraction still has all the bits the rounding needs:
    // large - (small + f) = (large - small - 1) + (1 - f).
    if (x.negative == y.negative) return Extended::FromWide(x.negative, large + small, exponent, sticky);
    const Uint128 difference = large - small - (sticky ? 1U : 0U);
    if (difference == 0 && !sticky) return {}; // exact cancellation gives +0
    return Extended::FromWide(x.negative, difference, exponent, sticky);
}

Extended Add(Extended a, Extended b) {
    if (const auto nan = NotANumberResult(a, b)) return *nan;
    if (a.IsInf() || b.IsInf()) {
        if (a.IsInf() && b.IsInf() && a.Negative() != b.Negative()) return Extended::DefaultNaN();
        return a.IsInf() ? a : b;
    }
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // Zeros: (-0) + (-0) is -0, any other sum of zeros +0. A zero added to a
    // number leaves the number, in its canonical encoding.
    if (a.IsZero() && b.IsZero()) return Extended::FromBits(a.Negative() && b.Negative(), 0, 0);
    if (b.IsZero()) return Extended::FromWide(x.negative, x.significand, x.exponent, false);
    if (a.IsZero()) return Extended::FromWide(y.negative, y.significand, y.exponent, false);
    return AddFinite(x, y);
}

// The quotient of two nonzero finite values: at least 65 quotient bits and
// the remainder as the sticky fraction.
Extended DivideFinite(bool negative, Unpacked x, Unpacked y) {
    const Unpacked n = Normalized(x);
    const Unpacked d = Normalized(y);
    // Step 1: the integer part of n / d, 0 or 1, since both lie in [2^63, 2^64).
    const bool one = n.significand >= d.significand;
    const std::uint64_t rest = one ? n.significand - d.significand : n.significand;
    // Step 2: the next 64 quotient bits; 64 more when the integer part is 0.
    const QuotientRemainder first = DivideWide(rest, 0, d.significand);
    const std::int64_t exponent = n.exponent - d.exponent - 64;
    if (one) {
        return Extended::FromWide(negative, Uint128(1, first.quotient), exponent, first.remainder != 0);
    }
    const QuotientRemainder second = DivideWide(first.remainder, 0, d.significand);
    return Extended::FromWide(negative, Uint128(first.quotient, second.quotient), exponent - 64,
                              second.remainder != 0);
}

// The order of two numbers' magnitudes (infinities above everything finite).
std::strong_ordering CompareMagnitudes(Extended a, Extended b) {
    if (a.IsInf() || b.IsInf()) return a.IsInf() <=> b.IsInf();
    if (a.IsZero() || b.IsZero()) return !a.IsZero() <=> !b.IsZero();
    const Unpacked na = Normalized(Unpack(a));
    const Unpacked nb = Normalized(Unpack(b));
    if (na.exponent != nb.exponent) return na.exponent <=> nb.exponent;
    return na.significand <=> nb.significand;
}

// The double's encoding: 52 stored significand bits, exponent bias 1023.
constexpr int kDoubleFractionBits = 52;
constexpr std::int64_t kDoubleMinLsbExponent = -1074; // the last bit of the smallest subnormal
constexpr std::int64_t kDoubleMaxExponent = 1023;     // of the leading bit of the largest finite
constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleExponentMask = std::uint64_t{0x7FF} << kDoubleFractionBits;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << (kDoubleFractionBits - 1);
constexpr std::uint64_t kDoubleDefaultNaN = kDoubleSignBit | kDoubleExponentMask | kDoubleQuietBit;

// The short paths of the four operations, for two normal operands (leading
// bit set, biased exponent 1..32766) whose result is normal too: the exact
// result in 128 bits, rounded once to nearest, ties to even, at 64 bits.
// Each gives false when an operand or the result lies outside that, and the
// general path decides; the result goes to `out` (a bool and an out
// parameter: an optional of 24 bytes would come back through memory).
// Which operand is larger, whether the signs differ, where the leading bit
// lands and which way the rounding goes are as good as random from one
// operation to the next: each is worked out as a value to select with, not
// a branch to mispredict.
bool IsNormal(Extended x) { return (x.Significand() >> 63) != 0 && x.BiasedExponent() != 0 && x.IsFinite(); }

// q (64 bits) and the bits below it, `rest` over 2^64, plus the sticky bit,
// rounded to nearest, ties to even, with leading-bit exponent `biased`
// (biased form) into `out`; false outside the normal range.
bool RoundNormal(bool negative, std::uint64_t q, std::uint64_t rest, bool sticky, std::int64_t biased,
                 Extended& out) {
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    const auto tie =
        static_cast<std::uint64_t>(rest == kHalf) & (static_cast<std::uint64_t>(sticky) | (q & 1));
    const std::uint64_t up = static_cast<std::uint64_t>(rest > kHalf) | tie;
    const std::uint64_t rounded = q + up;
    // The carry runs out of all ones: 2^64 is 2^63 one binade up.
    const auto carry = static_cast<std::uint64_t>(rounded < q);
    biased += static_cast<std::int64_t>(carry);
    if (biased < 1 || biased >= Extended::kMaxBiasedExponent) return false;
    out = Extended::FromBits(negative, static_cast<std::uint16_t>(biased), rounded | carry << 63);
    return true;
}

// The leading bit of a 128-bit value from bit 126 or below up to bit 127,
// when it lies at bit 64 or above: the value shifted, and the shift; no
// value below.
struct Normalized128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    int shift = 0;
};

bool NormalizeHigh(Uint128 x, Normalized128& out) {
    if (x.High() == 0) return false;
    const int shift = std::countl_zero(x.High());
    // (low >> 1) >> (63 - shift) is low >> (64 - shift), also for shift 0.
    out = {x.High() << shift | (x.Low() >> 1) >> (63 - shift), x.Low() << shift, shift};
    return true;
}

bool MultiplyNormal(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    const Uint128 p = Uint128::Multiply(a.Significand(), b.Significand());
    const auto shift = static_cast<int>(1 - (p.High() >> 63));
    const std::uint64_t high = p.High() << shift | (p.Low() >> 63) * static_cast<std::uint64_t>(shift);
    const std::int64_t biased =
        std::int64_t{a.BiasedExponent()} + b.BiasedExponent() - Extended::kExponentBias + 1 - shift;
    return RoundNormal(a.Negative() != b.Negative(), high, p.Low() << shift, false, biased, out);
}

bool AddNormal(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    // x the larger magnitude, y the other.
    // One 80-bit key per magnitude, exponent above significand.
    const bool swap =
        Uint128(a.BiasedExponent(), a.Significand()) < Uint128(b.BiasedExponent(), b.Significand());
    const std::uint64_t xs = swap ? b.Significand() : a.Significand();
    const std::uint64_t ys = swap ? a.Significand() : b.Significand();
    const int xe = swap ? b.BiasedExponent() : a.BiasedExponent();
    const bool xNegative = swap ? b.Negative() : a.Negative();
    const int distance = xe - (swap ? a.BiasedExponent() : b.BiasedExponent());
    // From 66 binades apart y is below a quarter of x's last unit, even of
    // the unit below x when x is a power of two: x is the rounded sum.
    if (distance >= 66) {
        out = swap ? b : a;
        return true;
    }
    if (distance > 63) return false;
    // Both on 128 bits with 63 below x's last bit, nothing shifted out: the
    // sum is exact before its one rounding. A difference adds -small.
    const Uint128 large(xs >> 1, xs << 63);
    const Uint128 small((ys >> 1) >> distance, ys << (63 - distance));
    const std::uint64_t negate = 0 - static_cast<std::uint64_t>(a.Negative() != b.Negative());
    const Uint128 sum = large + (Uint128(small.High() ^ negate, small.Low() ^ negate) + Uint128(negate & 1));
    Normalized128 n;
    if (!NormalizeHigh(sum, n)) {
        if (sum != 0) return false; // cancelled down to below 2^64: the general path
        out = Extended();           // exact cancellation gives +0
        return true;
    }
    // `large` had the leading bit at bit 126.
    return RoundNormal(xNegative, n.high, n.low, false, std::int64_t{xe} + 1 - n.shift, out);
}

bool DivideNormal(Extended a, Extended b, Extended& out) {
    if (!IsNormal(a) || !IsNormal(b)) return false;
    const std::uint64_t n = a.Significand();
    const std::uint64_t d = b.Significand();
    const std::int64_t biased =
        std::int64_t{a.BiasedExponent()} - b.BiasedExponent() + Extended::kExponentBias;
    // n / d in [1, 2) when n >= d: 1, then the 64 bits of (n - d) / d, whose
    // last one and the remainder lie below the result's last bit. In
    // [1/2, 1) otherwise: the 64 bits of n / d, and the remainder against
    // half of d, as a rest of 3/4, 1/2, 1/2^64 or 0.
    const bool one = n >= d;
    const QuotientRemainder f = DivideWide(one ? n - d : n, 0, d);
    const std::uint64_t r = f.remainder;
    const std::uint64_t halfRest = r > d - r    ? std::uint64_t{3} << 62
                                   : r == d - r ? std::uint64_t{1} << 63
                                                : r != 0;
    const std::uint64_t q = one ? std::uint64_t{1} << 63 | f.quotient >> 1 : f.quotient;
    const std::uint64_t rest = one ? f.quotient << 63 : halfRest;
    return RoundNormal(a.Negative() != b.Negative(), q, rest, one && r != 0, biased - (one ? 0 : 1), out);
}

} // namespace

Extended Extended::FromWide(bool negative, Uint128 q, std::int64_t exponent2, bool sticky) {
    const Rounded r = RoundToGrid(q, exponent2, sticky, kSignificandBits, kMinLsbExponent);
    if (r.significand == 0) return FromBits(negative, 0, 0);
    const std::int64_t leading = BitWidth(r.significand) - 1 + r.lsb;
    if (leading > kMaxExponent) return Infinity(negative);
    // A full significand is normal; a subnormal's lsb is the last subnormal bit.
    const auto biased =
        static_cast<std::uint16_t>((r.significand >> 63) != 0 ? r.lsb - kMinLsbExponent + 1 : 0);
    return FromBits(negative, biased, r.significand);
}

Extended Extended::FromOtherDouble(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & kDoubleSignBit) != 0;
    const auto field = static_cast<std::int64_t>((bits & kDoubleExponentMask) >> kDoubleFractionBits);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    if (field == 0x7FF) {
        if (fraction == 0) return Infinity(negative);
        // The payload moves to the top of the significand; the x87 makes a
        // signaling NaN quiet as it loads it.
        return FromBits(negative, kMaxBiasedExponent,
                        std::uint64_t{3} << 62 | fraction << (kSignificandBits - 1 - kDoubleFractionBits));
    }
    if (field == 0) return FromWide(negative, fraction, kDoubleMinLsbExponent, false); // zero, subnormal
    return FromWide(negative, fraction | std::uint64_t{1} << kDoubleFractionBits,
                    field + kDoubleMinLsbExponent - 1, false);
}

Extended Extended::FromInteger(std::int64_t value) {
    // The magnitude in unsigned arithmetic: -(-2^63) does not fit int64.
    const auto bits = static_cast<std::uint64_t>(value);
    return FromWide(value < 0, value < 0 ? 0 - bits : bits, 0, false);
}

double Extended::ToOtherDouble() const {
    const std::uint64_t sign = Negative() ? kDoubleSignBit : 0;
    switch (KindOf(*this)) {
    case Kind::kUnsupported: return std::bit_cast<double>(kDoubleDefaultNaN);
    case Kind::kInfinity: return std::bit_cast<double>(sign | kDoubleExponentMask);
    case Kind::kQuietNaN:
    case Kind::kSignalingNaN: {
        // The payload's top bits, made quiet.
        const std::uint64_t payload =
            (significand_ >> (kSignificandBits - 1 - kDoubleFractionBits)) & kDoubleFractionMask;
        return std::bit_cast<double>(sign | kDoubleExponentMask | kDoubleQuietBit | payload);
    }
    case Kind::kFinite: break;
    }
    const Unpacked u = Unpack(*this);
    const Rounded r =
        RoundToGrid(u.significand, u.exponent, false, kDoubleFractionBits + 1, kDoubleMinLsbExponent);
    if (r.significand == 0) return std::bit_cast<double>(sign);
    if (BitWidth(r.significand) - 1 + r.lsb > kDoubleMaxExponent) {
        return std::bit_cast<double>(sign | kDoubleExponentMask);
    }
    // A full significand is normal, its leading bit implied; a subnormal has
    // exponent field 0.
    const bool normal = (r.significand >> kDoubleFractionBits) != 0;
    const auto field = static_cast<std::uint64_t>(normal ? r.lsb - kDoubleMinLsbExponent + 1 : 0);
    return std::bit_cast<double>(sign | field << kDoubleFractionBits | (r.significand & kDoubleFractionMask));
}

Extended operator+(Extended a, Extended b) {
    if (Extended sum; AddNormal(a, b, sum)) return sum;
    return Add(a, b);
}

Extended operator-(Extended a, Extended b) {
    if (Extended difference; AddNormal(a, -b, difference)) return difference;
    // A NaN operand keeps its sign: decide before negating.
    if (const auto nan = NotANumberResult(a, b)) return *nan;
    return Add(a, -b);
}

Extended operator*(Extended a, Extended b) {
    if (Extended product; MultiplyNormal(a, b, product)) return product;
    if (const auto nan = NotANumberResult(a, b)) return *nan;
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf() || b.IsInf()) {
        if (a.IsZero() || b.IsZero()) return Extended::DefaultNaN();
        return Extended::Infinity(negative);
    }
    // The full 128-bit product is exact; one rounding.
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    return Extended::FromWide(negative, Uint128::Multiply(x.significand, y.significand),
                              x.exponent + y.exponent, false);
}

Extended operator/(Extended a, Extended b) {
    if (Extended quotient; DivideNormal(a, b, quotient)) return quotient;
    if (const auto nan = NotANumberResult(a, b)) return *nan;
    const bool negative = a.Negative() != b.Negative();
    if (a.IsInf()) return b.IsInf() ? Extended::DefaultNaN() : Extended::Infinity(negative);
    if (b.IsInf()) return Extended::FromBits(negative, 0, 0);
    if (b.IsZero()) return a.IsZero() ? Extended::DefaultNaN() : Extended::Infinity(negative);
    if (a.IsZero()) return Extended::FromBits(negative, 0, 0);
    return DivideFinite(negative, Unpack(a), Unpack(b));
}

bool operator==(Extended a, Extended b) { return std::is_eq(a <=> b); }

std::partial_ordering operator<=>(Extended a, Extended b) {
    if (NotANumberResult(a, b)) return std::partial_ordering::unordered;
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.Negative() != b.Negative())
        return b.Negative() ? std::partial_ordering::greater : std::partial_ordering::less;
    // Between two negatives the larger magnitude is the smaller number.
    return a.Negative() ? CompareMagnitudes(b, a) : CompareMagnitudes(a, b);
}

namespace detail {

namespace {

// a op b with both made Extended values, the result rounded to double.
template <typename Operation>
std::uint64_t OnExtended(std::uint64_t a, std::uint64_t b, Operation operation) {
    return BitsOf(operation(Extended::FromDouble(DoubleFromBits(a)), Extended::FromDouble(DoubleFromBits(b)))
                      .ToDouble());
}

} // namespace

std::uint64_t AddOnExtended(std::uint64_t a, std::uint64_t b) { return OnExtended(a, b, std::plus<>()); }
std::uint64_t SubtractOnExtended(std::uint64_t a, std::uint64_t b) {
    return OnExtended(a, b, std::minus<>());
}
std::uint64_t MultiplyOnExtended(std::uint64_t a, std::uint64_t b) {
    return OnExtended(a, b, std::multiplies<>());
}
std::uint64_t DivideOnExtended(std::uint64_t a, std::uint64_t b) {
    return OnExtended(a, b, std::divides<>());
}

} // namespace detail

} // namespace basecalc
