#include "numbers/extended_math.h"

#include "numbers/internal/non_numbers.h"
#include "numbers/internal/wide192.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

namespace basecalc {

namespace {

using detail::MultiplyFull;
using detail::MultiplyHigh;
using detail::Uint128;
using detail::Uint192;

// --- Constants, worked out by the compiler ----------------------------------
//
// Every table entry is a series summed with 184 fraction bits; the sums lose
// a few units of 2^-184, far below the 2^-176 (or 2^-127) they are rounded to.

constexpr int kSeriesBits = 184;
// The fixed point of the argument reductions and of the logarithm tables.
constexpr int kFixedBits = 176;

constexpr Uint192 OneAt(int bits) { return Uint192(1) << bits; }

// A value with kSeriesBits fraction bits, rounded to nearest to `bits` < kSeriesBits.
constexpr Uint192 RoundSeries(Uint192 x, int bits) {
    const int drop = kSeriesBits - bits;
    return (x + OneAt(drop - 1)) >> drop;
}

// e^(±a/b) for 0 <= a/b < 1, 0 < b, from its Taylor series. A negative
// argument sums the even and the odd terms apart, so every step stays
// unsigned.
constexpr Uint192 ExpOfRatio(std::uint32_t a, std::uint32_t b, bool negative) {
    Uint192 even = OneAt(kSeriesBits);
    Uint192 odd;
    Uint192 term = OneAt(kSeriesBits);
    for (std::uint32_t k = 1; term != Uint192(); ++k) {
        // term × a stays below 2^191: term <= 2^184 and a < 2^7 in every use.
        term = (term * a).DividedBy(b * k);
        if (k % 2 == 0) {
            even = even + term;
        } else {
            odd = odd + term;
        }
    }
    return negative ? even - odd : even + odd;
}

// ln(p / q) for q < p <= 2q, as 2 atanh(z) = 2 (z + z^3/3 + z^5/5 + ...) with
// z = (p - q) / (p + q) <= 1/3.
constexpr Uint192 LnOfRatio(std::uint32_t p, std::uint32_t q) {
    const std::uint32_t d = p - q;
    const std::uint32_t s = p + q;
    // zPower × d² stays below 2^191: zPower <= z 2^184 and z d² = d³/s < 2^7
    // for every ratio below.
    Uint192 zPower = (OneAt(kSeriesBits) * d).DividedBy(s);
    Uint192 sum = zPower;
    for (std::uint32_t n = 3; zPower != Uint192(); n += 2) {
        zPower = (zPower * (std::uint64_t{d} * d)).DividedBy(s * s);
        sum = sum + zPower.DividedBy(n);
    }
    return sum + sum;
}

constexpr Uint128 ToFraction127(Uint192 series) { return RoundSeries(series, 127).Bits(0); }

// ln 2 with kFixedBits fraction bits.
constexpr Uint192 kLn2 = RoundSeries(LnOfRatio(2, 1), kFixedBits);

// round(2^28 / ln 2): enough for the nearest multiple of ln 2 to an argument
// below 2^14 in magnitude, give or take a fraction far below one half.
constexpr std::uint64_t kInvLn2Q28 = 387270501;

// Exponential. The reduced argument r, |r| < 0.347, is shifted by 3/8 into
// [0, 3/4) and split as j/64 + i/4096 + s with s < 2^-12:
//   e^r = e^((j - 24)/64) × e^(i/4096) × e^s.
constexpr std::uint32_t kExpShift64ths = 24;
constexpr std::size_t kExpCoarseSize = 48;
constexpr std::size_t kExpFineSize = 64;

constexpr std::array<Uint128, kExpCoarseSize> kExpCoarse = [] {
    std::array<Uint128, kExpCoarseSize> table{};
    for (std::uint32_t j = 0; j < kExpCoarseSize; ++j) {
        const bool negative = j < kExpShift64ths;
        const std::uint32_t a = negative ? kExpShift64ths - j : j - kExpShift64ths;
        table[j] = ToFraction127(ExpOfRatio(a, 64, negative));
    }
    return table;
}();

constexpr std::array<Uint128, kExpFineSize> kExpFine = [] {
    std::array<Uint128, kExpFineSize> table{};
    for (std::uint32_t i = 0; i < kExpFineSize; ++i) table[i] = ToFraction127(ExpOfRatio(i, 4096, false));
    return table;
}();

// 1/k! for k = 0..9 with 127 fraction bits: e^s to well below 2^-128 for
// s < 2^-12, whose next term s^10/10! is below 2^-141.
constexpr std::array<Uint128, 10> kExpSeries = [] {
    std::array<Uint128, 10> c{};
    Uint192 term = OneAt(kSeriesBits);
    for (std::uint32_t k = 0; k < c.size(); ++k) {
        if (k > 0) term = term.DividedBy(k);
        c[k] = ToFraction127(term);
    }
    return c;
}();

// Logarithm. A significand m in [1/√2, √2) is split as
//   m = (j/64) × (1 + i/4096) × (1 + t)     for m >= 1, t < 2^-12, or
//   m = (j/64) × (1 - i/4096) × (1 - t)     for m < 1,  t < 1/4007,
// rounding j and i toward 1 so that the three logarithms share one sign and
// none cancels another.
constexpr std::uint32_t kLogUpFirst = 64;   // j for m >= 1: 64..90 (90.51 = 64√2)
constexpr std::uint32_t kLogDownFirst = 46; // j for m < 1:  46..64 (45.25 = 64/√2)
constexpr std::size_t kLogUpCoarseSize = 27;
constexpr std::size_t kLogDownCoarseSize = 19;
constexpr std::size_t kLogUpFineSize = 64;   // i < 4096/64
constexpr std::size_t kLogDownFineSize = 90; // i < 4096/46

template <std::size_t N, class Ratio>
constexpr std::array<Uint192, N> LogTable(Ratio ratio) {
    std::array<Uint192, N> table{};
    for (std::uint32_t n = 0; n < N; ++n) {
        const auto [p, q] = ratio(n);
        table[n] = p == q ? Uint192() : RoundSeries(LnOfRatio(p, q), kFixedBits);
    }
    return table;
}
struct Ratio {
    std::uint32_t p, q;
};
// ln(j/64) and ln(64/j), ln((4096 + i)/4096) and ln(4096/(4096 - i)): all >= 0.
constexpr auto kLogUpCoarse = LogTable<kLogUpCoarseSize>([](std::uint32_t n) {
    return Ratio{kLogUpFirst + n, 64};
});
constexpr auto kLogDownCoarse = LogTable<kLogDownCoarseSize>([](std::uint32_t n) {
    return Ratio{64, kLogDownFirst + n};
});
constexpr auto kLogUpFine = LogTable<kLogUpFineSize>([](std::uint32_t n) { return Ratio{4096 + n, 4096}; });
constexpr auto kLogDownFine = LogTable<kLogDownFineSize>([](std::uint32_t n) {
    return Ratio{4096, 4096 - n};
});

// 1/(k + 1) for k = 0..10 with 127 fraction bits: ln(1 ± t) = ±t Σ (∓t)^k/(k + 1),
// whose first term left out, t^11/12, is below 2^-131 t for t < 1/4007.
constexpr std::array<Uint128, 11> kLogSeries = [] {
    std::array<Uint128, 11> c{};
    for (std::uint32_t k = 0; k < c.size(); ++k) c[k] = ToFraction127(OneAt(kSeriesBits).DividedBy(k + 1));
    return c;
}();

// Near 0 and near 1 the results are 1 + x + x²/2 + ... and t - t²/2 + ...,
// whose leading terms fall exactly on or halfway between extended values for
// short arguments; the terms after them decide the rounding, so these series
// are summed with 191 fraction bits and kept to the last bit of their own
// size.
//   e^x - 1 = x Σ x^k/(k + 1)!   for |x| < 2^-12, k = 0..13 (x^14/15! < 2^-208 x)
//   ±ln(1 ± t) = t Σ (∓t)^k/(k + 1)   for t < 2^-11.9, k = 0..16 (t^17/18 < 2^-206 t)
constexpr int kNearBits = 191;
constexpr Uint192 kNearOne = OneAt(kNearBits);

constexpr std::array<Uint192, 14> kExpm1Near = [] {
    std::array<Uint192, 14> c{};
    c[0] = kNearOne;
    for (std::uint32_t k = 1; k < c.size(); ++k) c[k] = c[k - 1].DividedBy(k + 1);
    return c;
}();

constexpr std::array<Uint192, 17> kLog1pNear = [] {
    std::array<Uint192, 17> c{};
    for (std::uint32_t k = 0; k < c.size(); ++k) c[k] = kNearOne.DividedBy(k + 1);
    return c;
}();

// Σ (±a)^k c_k by Horner's rule, 191 fraction bits, for a with 203 fraction
// bits below 2^-11.9: each step a × sum stays below c_k, so an alternating
// sum stays unsigned.
template <std::size_t N>
Uint192 NearSeries(const std::array<Uint192, N>& c, Uint192 a, bool alternating) {
    Uint192 sum = c.back();
    for (std::size_t k = N - 1; k-- > 0;) {
        const Uint192 step = MultiplyHigh(a, sum) >> 11; // 203 + 191 - 192 - 11 = 191
        sum = alternating ? c[k] - step : c[k] + step;
    }
    return sum;
}

// floor(√2 × 2^63): significands from here up are read as half of twice the value.
constexpr std::uint64_t kSqrt2Q63 = 0xB504F333F9DE6484;

// --- Reading and rounding -----------------------------------------------------

constexpr Extended kOne = Extended::FromBits(false, Extended::kExponentBias, std::uint64_t{1} << 63);

// A finite non-zero value as significand × 2^exponent with the significand's
// top bit set. A pseudo-denormal (exponent field 0, top bit set) has the value
// of exponent field 1, like on the x87.
struct Normalized {
    std::uint64_t significand;
    std::int64_t exponent;
};
Normalized Normalize(Extended x) {
    const int field = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
    const int shift = std::countl_zero(x.Significand());
    return {x.Significand() << shift, Extended::kMinLsbExponent + (field - 1) - shift};
}

bool IsOne(Extended x) {
    return !x.Negative() && x.BiasedExponent() == kOne.BiasedExponent() &&
           x.Significand() == kOne.Significand();
}

// (negative ? -1 : 1) × magnitude × 2^-fractionBits, rounded once. The
// magnitude is an approximation of a transcendental number, never exact.
Extended RoundFixed(bool negative, Uint192 magnitude, int fractionBits) {
    const int width = magnitude.BitWidth();
    const int drop = width > 128 ? width - 128 : 0;
    return Extended::FromWide(negative, magnitude.Bits(drop), drop - fractionBits, true);
}

// --- Exponential ------------------------------------------------------------

// e^x for 2^-65 <= |x| < 2^-12, as 1 + (e^x - 1).
Extended ExpNearZero(bool negative, Normalized x) {
    const Uint192 a = Uint192(x.significand) << static_cast<int>(x.exponent + 203);   // exact
    const Uint192 expm1 = MultiplyHigh(a, NearSeries(kExpm1Near, a, negative)) >> 11; // 191 fraction bits
    return RoundFixed(false, negative ? kNearOne - expm1 : kNearOne + expm1, kNearBits);
}

// e^x for 2^-12 <= |x| < 11400, x = significand × 2^exponent.
Extended ExpReduced(bool negative, Normalized x) {
    // |x| with kFixedBits fraction bits, exactly: its last bit is 2^-75 or above.
    const Uint192 magnitude = Uint192(x.significand) << static_cast<int>(x.exponent + kFixedBits);

    // Step 1: n, the multiple of ln 2 nearest x, from 34 bits of |x|.
    const std::uint64_t top = magnitude.Bits(kFixedBits - 20).Low();
    const auto nMagnitude = static_cast<std::int64_t>((top * kInvLn2Q28 + (std::uint64_t{1} << 47)) >> 48);
    const std::int64_t n = negative ? -nMagnitude : nMagnitude;

    // Step 2: r = x - n ln 2, shifted by 3/8 into [0, 3/4), in two's complement.
    const Uint192 multiple = kLn2 * static_cast<std::uint64_t>(nMagnitude);
    const Uint192 shift = (Uint192(kExpShift64ths) << kFixedBits) >> 6;
    const Uint192 shifted = (negative ? multiple - magnitude : magnitude - multiple) + shift;

    // Step 3: the split j/64 + i/4096 + s.
    const auto j = static_cast<std::size_t>(shifted.Bits(kFixedBits - 6).Low());
    const auto i = static_cast<std::size_t>(shifted.LowBits(kFixedBits - 6).Bits(kFixedBits - 12).Low());
    const Uint128 s = shifted.LowBits(kFixedBits - 12).Bits(kFixedBits - 140); // 140 fraction bits
    assert(j < kExpCoarseSize && i < kExpFineSize);

    // Step 4: e^s by Horner's rule, 127 fraction bits.
    Uint128 series = kExpSeries.back();
    for (std::size_t k = kExpSeries.size() - 1; k-- > 0;) {
        series = kExpSeries[k] + (MultiplyHigh(s, series) >> 12); // 140 + 127 - 128 - 12 = 127
    }

    // Step 5: the three factors (126, then 125 fraction bits), and 2^n.
    const Uint128 product = MultiplyHigh(MultiplyHigh(kExpCoarse[j], kExpFine[i]), series);
    return Extended::FromWide(false, product, n - 125, true);
}

// --- Logarithm --------------------------------------------------------------

// The split of a significand m in [1/√2, √2) into table indices and the
// remaining t, with 139 fraction bits.
struct LogSplit {
    bool down; // m < 1: ln m <= 0
    std::uint32_t j, i;
    Uint128 t;
};

LogSplit SplitUp(std::uint64_t significand) {
    // m = significand / 2^63 in [1, √2); j = floor(64 m), i = floor(4096 (64 m / j - 1)).
    const auto j = static_cast<std::uint32_t>(significand >> 57);
    const std::uint64_t rest = significand - (std::uint64_t{j} << 57); // 64 m - j, over 2^57
    const auto i = static_cast<std::uint32_t>((rest >> 45) / j);
    // t = (4096 (64 m - j) - i j) / (j (4096 + i)), exactly a quotient of integers.
    const Uint128 numerator = (Uint128(rest) << 12) - (Uint128(std::uint64_t{i} * j) << 57);
    const Uint192 t = (Uint192(numerator) << 82).DividedBy(j * (4096 + i));
    return {false, j, i, t.Bits(0)};
}

LogSplit SplitDown(std::uint64_t significand) {
    // m = significand / 2^64 in [1/√2, 1); j = ceil(64 m), i = floor(4096 (1 - 64 m / j)).
    const std::uint64_t floorJ = significand >> 58;
    const auto j = static_cast<std::uint32_t>(floorJ + ((significand << 6) != 0 ? 1 : 0));
    // j - 64 m, over 2^58 (modulo 2^64, which j = 64 reaches)
    const std::uint64_t rest = (std::uint64_t{j} << 58) - significand;
    const auto i = static_cast<std::uint32_t>((rest >> 46) / j);
    // t = (4096 (j - 64 m) - i j) / (j (4096 - i)).
    const Uint128 numerator = (Uint128(rest) << 12) - (Uint128(std::uint64_t{i} * j) << 58);
    const Uint192 t = (Uint192(numerator) << 81).DividedBy(j * (4096 - i));
    return {true, j, i, t.Bits(0)};
}

// ln(1 + t) for the up split, -ln(1 - t) for the down one: t × Σ (∓t)^k/(k + 1),
// 139 + 127 fraction bits.
detail::Product256 LogSeries(const LogSplit& split) {
    Uint128 series = kLogSeries.back();
    for (std::size_t k = kLogSeries.size() - 1; k-- > 0;) {
        const Uint128 step = MultiplyHigh(split.t, series) >> 11; // t × series, 127 fraction bits
        series = split.down ? kLogSeries[k] + step : kLogSeries[k] - step;
    }
    return MultiplyFull(split.t, series);
}

// ln x for positive finite x = significand × 2^exponent.
Extended LogPositive(Normalized x) {
    // x = m × 2^e with m in [1/√2, √2).
    const bool down = x.significand >= kSqrt2Q63;
    const std::int64_t e = x.exponent + (down ? 64 : 63);
    const LogSplit split = down ? SplitDown(x.significand) : SplitUp(x.significand);

    if (e == 0 && split.j == 64 && split.i == 0) {
        // x itself is within 2^-12 of 1 and t = |x - 1| exactly: ln x is the
        // series alone, summed with all its relative precision.
        const Uint192 t = Uint192(split.t) << 64; // 203 fraction bits
        const int shift = 192 - t.BitWidth();
        const Uint192 lnX = MultiplyHigh(t << shift, NearSeries(kLog1pNear, t, !down));
        return RoundFixed(down, lnX, 202 + shift);
    }

    // |ln m| with kFixedBits fraction bits: the two table terms and the series.
    const detail::Product256 series = LogSeries(split);
    const Uint192 seriesFixed = (Uint192(series.high) << 38) + Uint192(series.low >> 90);
    const Uint192 coarse =
        down ? kLogDownCoarse[split.j - kLogDownFirst] : kLogUpCoarse[split.j - kLogUpFirst];
    const Uint192 fine = down ? kLogDownFine[split.i] : kLogUpFine[split.i];
    const Uint192 lnM = coarse + fine + seriesFixed;
    if (e == 0) return RoundFixed(down, lnM, kFixedBits);

    // e ln 2 ± ln m: |e ln 2| >= 0.69 outweighs |ln m| < 0.35, so the sign is e's.
    const bool negative = e < 0;
    const Uint192 multiple = kLn2 * static_cast<std::uint64_t>(negative ? -e : e);
    const Uint192 sum = negative == down ? multiple + lnM : multiple - lnM;
    return RoundFixed(negative, sum, kFixedBits);
}

} // namespace

Extended Exp(Extended x) {
    if (const auto nan = detail::NotANumberResult(x)) return *nan;
    if (x.IsInf()) return x.Negative() ? Extended() : x;
    if (x.IsZero()) return kOne;
    const Normalized n = Normalize(x);
    const std::int64_t leading = n.exponent + 63;
    // Below 2^-65, e^x is within half a unit of 1 on either side.
    if (leading < -65) return kOne;
    // 11357 > 16384 ln 2, the top of the extended range, and 11400 > 16446 ln 2,
    // below which e^x is under half the smallest subnormal.
    const Uint192 magnitude =
        leading < 14 ? Uint192(n.significand) << static_cast<int>(n.exponent + 160) : Uint192(11400) << 160;
    if (!x.Negative() && magnitude >= Uint192(11357) << 160) return Extended::Infinity(false);
    if (x.Negative() && magnitude >= Uint192(11400) << 160) return Extended();
    return leading < -12 ? ExpNearZero(x.Negative(), n) : ExpReduced(x.Negative(), n);
}

Extended Log(Extended x) {
    if (const auto nan = detail::NotANumberResult(x)) return *nan;
    if (x.IsZero()) return Extended::Infinity(true);
    if (x.Negative()) return Extended::FromBits(false, Extended::kMaxBiasedExponent, std::uint64_t{3} << 62);
    if (x.IsInf()) return x;
    if (IsOne(x)) return Extended();
    return LogPositive(Normalize(x));
}

} // namespace basecalc
