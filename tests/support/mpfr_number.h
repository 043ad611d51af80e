#pragma once
// What every exact reference built on MPFR needs: a number that frees itself,
// MPFR's global exponent range narrowed for one rounding, the ranges that
// make MPFR round like the extended and the double formats, and extended
// values into MPFR and back.

#include "numbers/extended.h"

#include <cstdint> // before mpfr.h, which then declares its intmax_t functions

#include <mpfr.h>

#include <algorithm>

namespace basecalc::test {

// An MPFR number of a fixed precision, freed at the end of its scope.
class Number {
public:
    explicit Number(mpfr_prec_t precision) { mpfr_init2(x_, precision); }
    ~Number() { mpfr_clear(x_); }
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return x_; }

private:
    mpfr_t x_;
};

// MPFR's exponent range is global; this narrows it for one rounding and puts
// the previous range back afterwards.
class ExponentRange {
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax) : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
        mpfr_set_emin(emin);
        mpfr_set_emax(emax);
    }
    ~ExponentRange() {
        mpfr_set_emin(savedMin_);
        mpfr_set_emax(savedMax_);
    }
    ExponentRange(const ExponentRange&) = delete;
    ExponentRange& operator=(const ExponentRange&) = delete;

private:
    mpfr_exp_t savedMin_, savedMax_;
};

// MPFR keeps significands in [1/2, 1): a format with p-bit significands whose
// smallest normal is 2^(n-1) and smallest subnormal 2^(n-p) has emin = n - p + 1
// for mpfr_subnormalize, and emax one above the largest binary exponent.
//   extended: p = 64, smallest normal 2^-16382, largest below 2^16384
//   double:   p = 53, smallest normal 2^-1022,  largest below 2^1024
inline constexpr mpfr_exp_t kExtendedEmin = -16381 - 64 + 1;
inline constexpr mpfr_exp_t kExtendedEmax = 16384;
inline constexpr mpfr_exp_t kDoubleEmin = -1021 - 53 + 1;
inline constexpr mpfr_exp_t kDoubleEmax = 1024;

// x into out (of 64 bits or more), exactly: an extended value has 64 bits.
inline void SetExtended(mpfr_ptr out, Extended x) {
    if (x.IsNaN()) {
        mpfr_set_nan(out);
    } else if (x.IsInf()) {
        mpfr_set_inf(out, x.Negative() ? -1 : 1);
    } else if (x.IsZero()) {
        mpfr_set_zero(out, x.Negative() ? -1 : 1);
    } else {
        const int field = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
        mpfr_set_uj_2exp(out, x.Significand(), Extended::kMinLsbExponent + field - 1, MPFR_RNDN);
        if (x.Negative()) mpfr_neg(out, out, MPFR_RNDN);
    }
}

// The exponent of the last bit of the extended binade holding |v| (v finite,
// non-zero); the subnormals share the smallest.
inline long LsbExponent(mpfr_ptr v) {
    return std::max<long>(mpfr_get_exp(v) - 1 - 63, Extended::kMinLsbExponent);
}

// v, already an extended value (64 bits, subnormalized in the extended
// range), as one, exactly.
inline Extended ToExtended(mpfr_ptr v) {
    if (mpfr_nan_p(v)) return Extended::DefaultNaN();
    const bool negative = mpfr_signbit(v) != 0;
    if (mpfr_inf_p(v)) return Extended::Infinity(negative);
    if (mpfr_zero_p(v)) return Extended::FromBits(negative, 0, 0);
    const long lsb = LsbExponent(v);
    Number scaled(64);
    mpfr_mul_2si(scaled.get(), v, -lsb, MPFR_RNDN);
    mpfr_abs(scaled.get(), scaled.get(), MPFR_RNDN);
    const std::uint64_t m = mpfr_get_uj(scaled.get(), MPFR_RNDN);
    const auto field = static_cast<std::uint16_t>((m >> 63) != 0 ? lsb - Extended::kMinLsbExponent + 1 : 0);
    return Extended::FromBits(negative, field, m);
}

} // namespace basecalc::test
