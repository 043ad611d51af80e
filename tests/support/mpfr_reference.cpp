/*
 * Computes reference results with MPFR, to hold other conversions and arithmetic against.
 * Conversions to the extended and double formats round inside a narrowed exponent range and then
 * adjust for subnormals, and a result that overflows comes back as an empty optional. Decimal
 * texts start from the exact digits of the value, and their rounding is done by hand on the digit
 * string. Digits and exponent travel together as 0.digits × 10^exponent, so any carry that
 * lengthens the number must raise the exponent too.
 */
#include "tests/support/mpfr_reference.h"

#include "tests/support/mpfr_number.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace basecalc::test {
namespace {

// The digits are exact only if `digitsEnough` covers the whole expansion; with fewer, MPFR would
// round. The sign is dropped and trailing zeros are trimmed, but one digit is kept.
ExactDecimal DigitsOfExact(mpfr_ptr x, std::size_t digitsEnough) {
    mpfr_exp_t e = 0;
    // MPFR allocates this string, so it is copied before mpfr_free_str releases it.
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
        // `t` tells on which side of the exact value the rounding fell. mpfr_subnormalize needs it
        // to round a subnormal as if once from the exact value, so the three calls must stay in
        // this order.
        t = mpfr_check_range(x.get(), t, MPFR_RNDN);
        mpfr_subnormalize(x.get(), t, MPFR_RNDN);
    }
    if (mpfr_inf_p(x.get())) return std::nullopt;
    return ToExtended(x.get());
}

// An infinite value gives nothing, just like a finite one that rounds past the largest double.
std::optional<double> DoubleOf(Extended value) {
    Number exact(64);
    SetExtended(exact.get(), value);
    Number x(53);
    {
        ExponentRange range(kDoubleEmin, kDoubleEmax);
        int t = mpfr_set(x.get(), exact.get(), MPFR_RNDN);
        // `exact` was set under the wider range, so its copy can have an exponent no double has;
        // this turns such a copy into an overflow or underflow.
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
        mpfr_add(x.get(), x.get(), low.get(), MPFR_RNDN); // exact: 128 bits suffice
    }
    mpfr_mul_2si(x.get(), x.get(), e, MPFR_RNDN);
    // m × 2^e with e < 0 has about log10(m) + |e| × log10(5) significant
    // digits; with e >= 0 it is an integer of about (bits + e) × log10(2).
    const double bits = mHigh != 0 ? 64 + std::log2(static_cast<double>(mHigh)) + 1
                                   : std::log2(static_cast<double>(mLow)) + 1;
    // For 2^-1 `bits` is 1 and the estimate 0.30103 + 0.69898, so 11 digits are requested and "5"
    // remains after trimming.
    const double estimate = e < 0 ? bits * 0.30103 + static_cast<double>(-e) * 0.69898
                                  : (bits + static_cast<double>(e)) * 0.30103;
    const auto enough = static_cast<std::size_t>(estimate) + 10;
    // Refuses on the estimate before a long conversion is made; the check below counts the digits
    // really left.
    if (enough > maxDigits + 10) return std::nullopt;
    ExactDecimal d = DigitsOfExact(x.get(), enough);
    if (d.digits.size() > maxDigits) return std::nullopt;
    return d;
}

// Adds one in the last place of the digits d (value 0.d × 10^e); a carry out
// of all nines gives "1" followed by zeros, one decade up.
void IncrementLast(std::string& d, long& e) {
    // The length never changes: "129" becomes "130", and "999" becomes "100" with `e` one higher.
    auto i = static_cast<long>(d.size()) - 1;
    while (i >= 0 && d[static_cast<std::size_t>(i)] == '9') d[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
        d = "1" + d.substr(0, d.size() - 1);
        ++e;
    } else {
        ++d[static_cast<std::size_t>(i)];
    }
}

// Rounds twice, to 18 digits and then to 15. For 2.0 / 3.0 the digits 666666666666666629|659...
// become 666666666666666630, the 16th digit 6 rounds up, and the text is 0,666666666666667.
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
        const bool above =
            rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = rest[0] == '5' && !above;
        d.resize(18);
        if (above || (tie && (d.back() - '0') % 2 == 1)) IncrementLast(d, e);
    }
    // Short expansions are padded so that the 16th digit exists.
    d.resize(18, '0');
    // Cut to 15 by the 16th digit.
    const bool up = d[15] >= '5';
    d.resize(15);
    if (up) IncrementLast(d, e);
    while (d.size() > 1 && d.back() == '0') d.pop_back();

    std::string out = value < 0 ? "-" : "";
    // With the point before the first digit, the written exponent is e - 1: 1e20 has e = 21.
    // 0.0001 has e = -3 and is still written out, while 0.00001 becomes 1E-5.
    if (e > 15 || e < -3) {
        out += d[0];
        if (d.size() > 1) out += separator + d.substr(1);
        out += "E" + std::to_string(e - 1);
    } else if (e >= 1) {
        const auto ie = static_cast<std::size_t>(e);
        std::string whole = d.substr(0, std::min(ie, d.size()));
        // Restores zeros trimmed from an integer: "12" with e = 4 gives 1200.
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

// Rounds to 64 bits and then to 53, which can differ from rounding once: 1 + (2^-53 + 2^-78) first
// loses the 2^-78, and the tie that remains goes to 1 instead of 1 + 2^-52.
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
    // Covers overflow and a non-zero number divided by zero; 0 / 0 is a NaN and is returned as
    // one.
    if (std::isinf(result)) return std::nullopt;
    return result;
}

} // namespace basecalc::test
