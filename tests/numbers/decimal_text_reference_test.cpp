// DecimalText against the two-step rounding worked out from MPFR's exact
// decimal expansion of the double, on seeded random doubles.

#include "numbers/decimal.h"
#include "tests/support/matches.h"
#include "tests/support/mpfr_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace basecalc::test {
namespace {

constexpr std::uint64_t kSeed = 0x7465787466726d; // fixed: every run sees the same values
constexpr int kMaxReported = 10;

class DecimalTextReference : public ::testing::Test {
protected:
    std::mt19937_64 rng{kSeed};
    int reported = 0;

    bool Check(double value) {
        const char sep = (rng() & 1) != 0 ? ',' : '.';
        const std::string expected = ReferenceDecimalText(value, sep);
        const auto got = Capture([&] { return DecimalText(value, NumberFormat{sep}); });
        const auto ok = Matches(got, std::optional<std::string>(expected), std::optional<Failure>(),
                                std::equal_to<>(), [](const std::string& t) { return Quote(t); });
        if (ok) return true;
        const ExactDecimal exact = ExactDigits(value);
        ADD_FAILURE() << ok.message() << "\n  DecimalText(" << Hex(value) << ") separator '" << sep
                      << "', seed " << kSeed << "; exact digits 0." << exact.digits.substr(0, 30) << "... E"
                      << exact.exponent;
        if (++reported < kMaxReported) return true;
        ADD_FAILURE() << "stopping after " << kMaxReported << " mismatches";
        return false;
    }

    double Finite() {
        for (;;) {
            const double v = std::bit_cast<double>(rng());
            if (std::isfinite(v)) return v;
        }
    }
};

// Bit patterns cover the whole range evenly by exponent, subnormals included.
TEST_F(DecimalTextReference, RandomBitPatterns) {
    for (int i = 0; i < 60000; ++i)
        if (!Check(Finite())) return;
}

// Magnitudes from 1E-6 to 1E17, where the fixed form and its edges lie.
TEST_F(DecimalTextReference, FixedFormRange) {
    std::uniform_real_distribution<double> exponent(-6.0, 17.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::pow(10.0, exponent(rng)) * ((rng() & 1) != 0 ? -1 : 1);
        if (!Check(v)) return;
    }
}

// Values whose exact digits fit one 64-bit word: integers below 2^64, and
// fractions of few bits (m / 2^k with m × 5^k below 2^64), and just beyond
// that, where the digits need a big integer again.
TEST_F(DecimalTextReference, ValuesOfFewDigits) {
    for (int i = 0; i < 20000; ++i) {
        const int bits = 1 + static_cast<int>(rng() % 64);
        const double integer = static_cast<double>(rng() >> (64 - bits));
        const int k = static_cast<int>(rng() % 30);
        const double fraction = std::ldexp(static_cast<double>(rng() >> (44 + rng() % 20)), -k);
        const double sign = (rng() & 1) != 0 ? -1 : 1;
        if (!Check(sign * integer) || !Check(sign * fraction)) return;
    }
}

// Beside every power of ten: where the rounding carries into a new leading
// digit and can change the exponent and the form.
TEST_F(DecimalTextReference, BesidePowersOfTen) {
    for (int k = -323; k <= 308; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "1e%d", k);
        const double p = std::strtod(text, nullptr);
        double below = p, above = p;
        for (int step = 0; step < 6; ++step) {
            if (!Check(below) || !Check(above)) return;
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
}

// Doubles next to a decimal whose digits 16 to 19 are 4995 to 4999: there the
// rounding to 18 digits carries into the 16th, and rounding once to 15
// digits would give another result.
TEST_F(DecimalTextReference, CarryFromDigit18) {
    int carries = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t head = 100000000000000ULL + rng() % 900000000000000ULL;
        const int tail = 4995 + static_cast<int>(rng() % 5);
        const int e = static_cast<int>(rng() % 630) - 324;
        char text[64];
        std::snprintf(text, sizeof text, "%llu%de%d", static_cast<unsigned long long>(head), tail, e);
        const double v = std::strtod(text, nullptr);
        for (double x : {std::nextafter(v, 0.0), v, std::nextafter(v, HUGE_VAL)}) {
            if (x == 0 || !std::isfinite(x)) continue;
            const ExactDecimal d = ExactDigits(x);
            if (d.digits.size() > 18 && d.digits.compare(15, 3, "499") == 0 && d.digits[18] >= '5') ++carries;
            if (!Check(x)) return;
        }
    }
    // The inputs are only worth their time if many of them hit the case.
    EXPECT_GT(carries, 100);
}

} // namespace
} // namespace basecalc::test
