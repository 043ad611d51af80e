#pragma once
// What every exact reference built on MPFR needs: a number that frees itself,
// MPFR's global exponent range narrowed for one rounding, and the ranges that
// make MPFR round like the extended and the double formats.

#include <stdint.h>  // before mpfr.h, which then declares its intmax_t functions

#include <mpfr.h>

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

} // namespace basecalc::test
