#include "tests/support/mpfr_reference.h"

#include <stdint.h>  // before mpfr.h, which then declares its intmax_t functions

#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace basecalc::test {
namespace {

// MPFR's exponent range is global; this narrows it for one rounding and puts
// the previous range back afterwards.
class ExponentRange {
public:
    ExponentRange(mpfr_exp_t emin, mpfr_exp_t emax)
        : savedMin_(mpfr_get_emin()), savedMax_(mpfr_get_emax()) {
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

// MPFR keeps significands in [1/2, 1): a format with p-bit significands whose
// smallest normal is 2^(n-1) and smallest subnormal 2^(n-p) has emin = n - p + 1
// for mpfr_subnormalize, and emax one above the largest binary exponent.
//   extended: p = 64, smallest normal 2^-16382, largest below 2^16384
//   double:   p = 53, smallest normal 2^-1022,  largest below 2^1024
constexpr mpfr_exp_t kExtendedEmin = -16381 - 64 + 1;
constexpr mpfr_exp_t kExtendedEmax = 16384;
constexpr mpfr_exp_t kDoubleEmin = -1021 - 53 + 1;
constexpr mpfr_exp_t kDoubleEmax = 1024;

// The fields of x, which holds an extended value (64 bits, subnormalized in
// the extended range), read off exactly: MPFR's x = 0.1b... × 2^e has its
// leading bit at 2^(e - 1) and its 64 significand bits as the integer
// |x| × 2^(64 - e).
Extended FieldsOf(mpfr_ptr x) {
    const bool negative = mpfr_signbit(x) != 0;
    if (mpfr_zero_p(x)) return Extended::FromBits(negative, 0, 0);
    const mpfr_exp_t e = mpfr_get_exp(x);
    Number scaled(64);
    mpfr_abs(scaled.get(), x, MPFR_RNDN);
    mpfr_mul_2si(scaled.get(), scaled.get(), 64 - e, MPFR_RNDN);
    const auto significand = static_cast<std::uint64_t>(mpfr_get_uj(scaled.get(), MPFR_RNDN));
    const long field = static_cast<long>(e) - 1 + Extended::kExponentBias;
    if (field >= 1) return Extended::FromBits(negative, static_cast<std::uint16_t>(field), significand);
    // A subnormal: the bits shifted out are zero after mpfr_subnormalize.
    return Extended::FromBits(negative, 0, significand >> (1 - field));
}

ExactDecimal DigitsOfExact(mpfr_ptr x, std::size_t digitsEnough) {
    mpfr_exp_t e = 0;
    char* s = mpfr_get_str(nullptr, &e, 10, digitsEnough, x, MPFR_RNDN);
    std::string digits(s[0] == '-' ? s + 1 : s);
    mpfr_free_str(s);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return {digits, static_cast<long>(e)};
}

} // namespace

std::string CanonicalDecimal::Text() const {
    return std::string(negative ? "-" : "") + (intDigits.empty() ? "0" : intDigits) + "." +
           (fracDigits.empty() ? "0" : fracDigits) + "e" + std::to_string(exponent);
}

std::optional<Extended> ExtendedOf(const CanonicalDecimal& text) {
    Number x(64);
    {
        ExponentRange range(kExtendedEmin, kExtendedEmax);
        const std::string s = text.Text();
        char* end = nullptr;
        int t = mpfr_strtofr(x.get(), s.c_str(), &end, 10, MPFR_RNDN);
        if (end == nullptr || *end != '\0') throw std::logic_error("MPFR did not read " + s);
        t = mpfr_check_range(x.get(), t, MPFR_RNDN);
        mpfr_subnormalize(x.get(), t, MPFR_RNDN);
    }
    if (mpfr_inf_p(x.get())) return std::nullopt;
    return FieldsOf(x.get());
}

std::optional<double> DoubleOf(Extended value) {
    // The finite value significand × 2^lsb, exactly.
    Number exact(64);
    const long lsb = std::max<long>(value.BiasedExponent(), 1) - Extended::kExponentBias - 63;
    mpfr_set_uj_2exp(exact.get(), value.Significand(), lsb, MPFR_RNDN);
    if (value.Negative()) mpfr_neg(exact.get(), exact.get(), MPFR_RNDN);
    Number x(53);
    {
        ExponentRange range(kDoubleEmin, kDoubleEmax);
        int t = mpfr_set(x.get(), exact.get(), MPFR_RNDN);
        t = mpfr_check_range(x.get(), t, MPFR_RNDN);
        mpfr_subnormalize(x.get(), t, MPFR_RNDN);
    }
    if (mpfr_inf_p(x.get())) return std::nullopt;
    return mpfr_get_d(x.get(), MPFR_RNDN);
}

ExactDecimal ExactDigits(double value) {
    Number x(53);
    mpfr_set_d(x.get(), std::fabs(value), MPFR_RNDN);
    // A double has at most 767 significant decimal digits (2^-1074 × (2^53 - 1)).
    return DigitsOfExact(x.get(), 800);
}

std::optional<ExactDecimal> ExactDigitsOf(std::uint64_t mHigh, std::uint64_t mLow, long e,
                                          std::size_t maxDigits) {
    Number x(128);
    mpfr_set_uj_2exp(x.get(), mHigh, 64, MPFR_RNDN);
    {
        Number low(64);
        mpfr_set_uj(low.get(), mLow, MPFR_RNDN);
        mpfr_add(x.get(), x.get(), low.get(), MPFR_RNDN);  // exact: 128 bits suffice
    }
    mpfr_mul_2si(x.get(), x.get(), e, MPFR_RNDN);
    // m × 2^e with e < 0 has about log10(m) + |e| × log10(5) significant
    // digits; with e >= 0 it is an integer of about (bits + e) × log10(2).
    const double bits = mHigh != 0 ? 64 + std::log2(static_cast<double>(mHigh)) + 1
                                   : std::log2(static_cast<double>(mLow)) + 1;
    const double estimate = e < 0 ? bits * 0.30103 + static_cast<double>(-e) * 0.69898
                                  : (bits + static_cast<double>(e)) * 0.30103;
    const auto enough = static_cast<std::size_t>(estimate) + 10;
    if (enough > maxDigits + 10) return std::nullopt;
    ExactDecimal d = DigitsOfExact(x.get(), enough);
    if (d.digits.size() > maxDigits) return std::nullopt;
    return d;
}

// Adds one in the last place of the digits d (value 0.d × 10^e); a carry out
// of all nines gives "1" followed by zeros, one decade up.
void IncrementLast(std::string& d, long& e) {
    auto i = static_cast<long>(d.size()) - 1;
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
        d = "1" + d.substr(0, d.size() - 1);
        ++e;
    } else {
        ++d[static_cast<std::size_t>(i)];
    }
}

std::string ReferenceDecimalText(double value, char separator) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    ExactDecimal exact = ExactDigits(value);
    std::string d = exact.digits;
    long e = exact.exponent;

    // Round to 18 significant digits, ties to even.
    if (d.size() > 18) {
        const std::string rest = d.substr(18);
        const bool above = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        d.resize(18);
        if (above || (tie && (d.back() - '0') % 2 == 1)) IncrementLast(d, e);
    }
    d.resize(18, '0');
    // Cut to 15 by the 16th digit.
    const bool up = d[15] >= '5';
    d.resize(15);
    if (up) IncrementLast(d, e);
    while (d.size() > 1 && d.back() == '0') d.pop_back();

    std::string out = value < 0 ? "-" : "";
    if (e > 15 || e < -3) {
        out += d[0];
        if (d.size() > 1) out += separator + d.substr(1);
        out += "E" + std::to_string(e - 1);
    } else if (e >= 1) {
        const auto ie = static_cast<std::size_t>(e);
        std::string whole = d.substr(0, std::min(ie, d.size()));
        whole.resize(ie, '0');
        out += whole;
        if (d.size() > ie) out += separator + d.substr(ie);
    } else {
        out += "0";
        out += separator;
        out += std::string(static_cast<std::size_t>(-e), '0') + d;
    }
    return out;
}

std::optional<double> TwiceRounded(double a, char op, double b) {
    // 64 bits and MPFR's wide exponent range round like the extended format
    // here: the results of two doubles lie far inside its normal range.
    Number x(64), y(64), r(64);
    mpfr_set_d(x.get(), a, MPFR_RNDN);
    mpfr_set_d(y.get(), b, MPFR_RNDN);
    switch (op) {
    case '+': mpfr_add(r.get(), x.get(), y.get(), MPFR_RNDN); break;
    case '-': mpfr_sub(r.get(), x.get(), y.get(), MPFR_RNDN); break;
    case '*': mpfr_mul(r.get(), x.get(), y.get(), MPFR_RNDN); break;
    case '/': mpfr_div(r.get(), x.get(), y.get(), MPFR_RNDN); break;
    default: throw std::logic_error(std::string("no operation '") + op + "'");
    }
    // mpfr_get_d rounds to nearest even, into the subnormals too.
    const double result = mpfr_get_d(r.get(), MPFR_RNDN);
    if (std::isinf(result)) return std::nullopt;
    return result;
}

} // namespace basecalc::test
