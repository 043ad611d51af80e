// Exp and Log against MPFR, on seeded arguments over the whole range that the
// positional weights use: every k × ln b (rounded, as the reading forms it)
// whose weight is finite in bases 2, 8 and 16 and a few beyond, and random
// arguments across that interval and at its edges; for Log, positive values
// from the smallest subnormal to the largest finite value, most densely near 1.
//
// Each result is checked against the header's bound (error below 0.5 + 2^-58
// units in the last place of the exact value) and compared with MPFR's
// correctly rounded one. The largest error and the results that are not
// correctly rounded are printed.

#include "numbers/extended.h"
#include "numbers/extended_math.h"
#include "tests/support/mpfr_number.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

constexpr std::uint64_t kSeed = 0x65787020616e6420; // fixed: every run sees the same arguments
constexpr int kMaxReported = 20;

// Under the sanitizers the run looks for memory and undefined-behaviour
// faults rather than for accuracy, and a tenth of the random arguments reach
// every path of the code as well as all of them.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShare = 10;
#else
constexpr int kShare = 1;
#endif

// The bound of the header, 0.5 + 2^-58 units in the last place, as its excess
// over one half (0.5 + 2^-58 itself has no double).
constexpr double kBoundExcessUlps = 0x1p-58;

using MpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) rounded once to the extended format, subnormals included.
Extended CorrectlyRounded(MpfrFunction f, Extended x) {
    Number arg(64);
    Number y(64);
    SetExtended(arg.get(), x);
    const ExponentRange range(kExtendedEmin, kExtendedEmax);
    int t = f(y.get(), arg.get(), MPFR_RNDN);
    t = mpfr_check_range(y.get(), t, MPFR_RNDN);
    mpfr_subnormalize(y.get(), t, MPFR_RNDN);
    return ToExtended(y.get());
}

// The correctly rounded f(x), and by how much the error of `got` exceeds half
// a unit in the last place of f(x) (negative when it is below).
struct Verdict {
    Extended correctlyRounded;
    double excessUlps;
};

Verdict Judge(MpfrFunction f, Extended x, Extended got) {
    // f(x) to 160 bits, rounded to the extended format from there. That second
    // rounding can only go wrong where the 160-bit value is itself a halfway
    // point; those few are rounded from x directly.
    Number arg(64);
    Number exact(160);
    SetExtended(arg.get(), x);
    const bool inexact = f(exact.get(), arg.get(), MPFR_RNDN) != 0;
    Number rounded(64);
    {
        const ExponentRange range(kExtendedEmin, kExtendedEmax);
        int t = mpfr_set(rounded.get(), exact.get(), MPFR_RNDN);
        t = mpfr_check_range(rounded.get(), t, MPFR_RNDN);
        mpfr_subnormalize(rounded.get(), t, MPFR_RNDN);
    }
    Verdict v{ToExtended(rounded.get()), 0};
    if (mpfr_zero_p(exact.get())) {
        v.excessUlps = got.IsZero() ? -0.5 : 1e300;
        return v;
    }
    const long lsb = LsbExponent(exact.get());
    Number g(64);
    SetExtended(g.get(), got);
    Number error(256);
    if (mpfr_inf_p(rounded.get())) {
        v.excessUlps = got.IsInf() && got.Negative() == v.correctlyRounded.Negative() ? -0.5 : 1e300;
        return v;
    }
    mpfr_sub(error.get(), rounded.get(), exact.get(), MPFR_RNDN); // exact: 256 bits span both
    mpfr_mul_2si(error.get(), error.get(), -lsb, MPFR_RNDN);
    Number half(2);
    mpfr_set_ui_2exp(half.get(), 1, -1, MPFR_RNDN);
    if (inexact && mpfr_cmpabs(error.get(), half.get()) == 0) v.correctlyRounded = CorrectlyRounded(f, x);
    if (!mpfr_number_p(g.get())) {
        v.excessUlps = 1e300;
        return v;
    }
    mpfr_sub(error.get(), g.get(), exact.get(), MPFR_RNDN);
    mpfr_mul_2si(error.get(), error.get(), -lsb, MPFR_RNDN);
    mpfr_abs(error.get(), error.get(), MPFR_RNDN);
    mpfr_sub_d(error.get(), error.get(), 0.5, MPFR_RNDN);
    v.excessUlps = mpfr_get_d(error.get(), MPFR_RNDN);
    return v;
}

// ln x, through log1p(x - 1) between 1/2 and 2, where x - 1 is exact and
// MPFR's log1p is the quicker.
int MpfrLog(mpfr_ptr y, mpfr_srcptr x, mpfr_rnd_t rnd) {
    if (mpfr_cmp_d(x, 0.5) < 0 || mpfr_cmp_ui(x, 2) > 0) return mpfr_log(y, x, rnd);
    Number t(128);
    mpfr_sub_ui(t.get(), x, 1, MPFR_RNDN); // exact: x has 64 bits and x - 1 at most 65
    return mpfr_log1p(y, t.get(), rnd);
}

// An error given by its excess over half a unit: "0.5 - 3.61e-20".
std::string ShowError(double excessUlps) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "0.5 %c %.3g", excessUlps < 0 ? '-' : '+', std::fabs(excessUlps));
    return buffer;
}

// Runs the function over the arguments, checks every result against the
// bound and prints the figures.
void Measure(const char* name, Extended (*ours)(Extended), MpfrFunction reference,
             const std::vector<Extended>& arguments) {
    double maxExcess = -0.5;
    Extended worst;
    long notCorrectlyRounded = 0;
    int failures = 0;
    for (const Extended x : arguments) {
        const Extended got = ours(x);
        const Verdict v = Judge(reference, x, got);
        if (v.excessUlps > maxExcess) {
            maxExcess = v.excessUlps;
            worst = x;
        }
        if (!SameBits(got, v.correctlyRounded) && ++notCorrectlyRounded <= kMaxReported) {
            std::printf("  %s(%s) = %s, correctly rounded %s, error %s ulp\n", name, Hex(x).c_str(),
                        Hex(got).c_str(), Hex(v.correctlyRounded).c_str(), ShowError(v.excessUlps).c_str());
        }
        if (v.excessUlps >= kBoundExcessUlps && failures++ < kMaxReported) {
            ADD_FAILURE() << name << "(" << Hex(x) << ") = " << Hex(got) << ", correctly rounded "
                          << Hex(v.correctlyRounded) << ": error 0.5 + " << v.excessUlps << " ulp";
        }
    }
    std::printf("%s: %zu arguments, largest error %s ulp (at %s), %ld not correctly rounded\n", name,
                arguments.size(), ShowError(maxExcess).c_str(), Hex(worst).c_str(), notCorrectlyRounded);
    EXPECT_LT(maxExcess, kBoundExcessUlps);
}

class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : rng_(seed) {}

    std::uint64_t Bits() { return rng_(); }
    std::int64_t Uniform(std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
    }

    // A normal value with a random significand: ±significand × 2^exponent2.
    Extended Random(bool negative, std::int64_t leadingExponent) {
        const std::uint64_t m = Bits() | (std::uint64_t{1} << 63);
        return Extended::FromWide(negative, m, leadingExponent - 63, false);
    }
    // Uniform in [-magnitude, magnitude]: an integer part and 64 fraction bits.
    Extended UniformUpTo(std::int64_t magnitude) {
        const auto whole = static_cast<std::uint64_t>(Uniform(0, magnitude - 1));
        return Extended::FromWide(Bits() % 2 == 0, detail::Uint128(whole, Bits()), -64, false);
    }
    // m × 2^e for an m within `steps` units of the last place of 2^e's own.
    Extended Near(Extended x, int steps) {
        const auto delta = Uniform(-steps, steps);
        const std::uint64_t m = x.Significand() + static_cast<std::uint64_t>(delta);
        if ((m >> 63) == 0) return x;
        return Extended::FromBits(x.Negative(), x.BiasedExponent(), m);
    }

private:
    std::mt19937_64 rng_;
};

Extended Integer(std::uint64_t n) { return Extended::FromWide(false, n, 0, false); }

// k × ln b rounded once, as the reading forms the exponent of its weights.
Extended TimesK(Extended lnB, std::int64_t k) {
    Number a(64);
    Number product(64);
    SetExtended(a.get(), lnB);
    mpfr_mul_si(product.get(), a.get(), static_cast<long>(k), MPFR_RNDN);
    return ToExtended(product.get());
}

// The arguments run as four tests of about half a million each (over a
// million for each function), so that they share the test machine's cores.

TEST(ExtendedMathReference, ExpAtTheWeightsAndTheEdges) {
    std::vector<Extended> args;
    Arguments gen(kSeed);
    // Every weight exponent whose weight is finite, and a few beyond either end.
    for (const std::uint64_t base : {2U, 8U, 16U}) {
        const Extended lnB = Log(Integer(base));
        ASSERT_TRUE(SameBits(lnB, CorrectlyRounded(mpfr_log, Integer(base))));
        const double perStep = std::log(static_cast<double>(base));
        const auto first = static_cast<std::int64_t>(-11400 / perStep) - 4;
        const auto last = static_cast<std::int64_t>(11357 / perStep) + 4;
        for (std::int64_t k = first; k <= last; ++k) args.push_back(TimesK(lnB, k));
    }
    // Magnitudes spread evenly in their exponent, down to where e^x rounds to 1.
    for (int n = 0; n < 400000 / kShare; ++n) {
        args.push_back(gen.Random(gen.Bits() % 2 == 0, gen.Uniform(-68, 13)));
    }
    // Near the edges: overflow, the first subnormal results, the middle of
    // them, underflow to zero, and the halfway points of the reduction by ln 2.
    for (const double edge : {11356.523406294143949, -11355.137111933024059, -11377.3, -11399.498531488860559,
                              0.34657359027997265, -0.34657359027997265}) {
        const auto scaled = static_cast<std::uint64_t>(std::fabs(edge) * 0x1p50);
        const Extended center = Extended::FromWide(edge < 0, scaled, -50, false);
        for (int n = 0; n < 8000 / kShare; ++n) args.push_back(gen.Near(center, 1 << 20));
    }
    // Short arguments near 0, where 1 + x + x²/2 can fall exactly on a point
    // halfway between two extended values and the next term decides.
    for (std::uint64_t j = 1; j < 2000; ++j) {
        for (const int e : {-66, -65, -64, -63, -60, -40, -33, -32, -20, -13}) {
            args.push_back(Extended::FromWide(false, j, e, false));
            args.push_back(Extended::FromWide(true, j, e, false));
        }
    }
    Measure("Exp at the weights and the edges", Exp, mpfr_exp, args);
}

TEST(ExtendedMathReference, ExpUniform) {
    std::vector<Extended> args;
    Arguments gen(kSeed + 1);
    // Uniform over the interval the weights span.
    for (int n = 0; n < 500000 / kShare; ++n) args.push_back(gen.UniformUpTo(11400));
    Measure("Exp uniform over [-11400, 11400]", Exp, mpfr_exp, args);
}

TEST(ExtendedMathReference, LogOverTheWholeRange) {
    std::vector<Extended> args;
    Arguments gen(kSeed + 2);
    // Normal values of every exponent.
    for (int n = 0; n < 450000 / kShare; ++n) args.push_back(gen.Random(false, gen.Uniform(-16382, 16383)));
    // Subnormals of every length.
    for (int n = 0; n < 50000 / kShare; ++n) {
        const int bits = static_cast<int>(gen.Uniform(1, 63));
        const std::uint64_t significand = (gen.Bits() >> (64 - bits)) | (std::uint64_t{1} << (bits - 1));
        args.push_back(Extended::FromBits(false, 0, significand));
    }
    // Powers of two and their neighbours, and the integers.
    for (int e = -16445; e <= 16383; e += 7) {
        args.push_back(Extended::FromWide(false, 1, e, false));
        const auto step = static_cast<std::uint64_t>(gen.Uniform(1, 3));
        args.push_back(Extended::FromWide(false, (std::uint64_t{1} << 63) + step, e - 63, false));
        args.push_back(Extended::FromWide(false, 0 - step, e - 64, false));
    }
    for (std::uint64_t n = 2; n < 5000; ++n) args.push_back(Integer(n));
    Measure("Log over the whole range", Log, MpfrLog, args);
}

TEST(ExtendedMathReference, LogNearOne) {
    std::vector<Extended> args;
    Arguments gen(kSeed + 3);
    // Between 1/2 and 2, then within 2^-12, 2^-30 and 2^-50 of 1, where ln x
    // is small and every bit of x - 1 counts.
    for (int n = 0; n < 250000 / kShare; ++n) args.push_back(gen.Random(false, gen.Uniform(-1, 0)));
    for (const int width : {12, 30, 50}) {
        for (int n = 0; n < 84000 / kShare; ++n) {
            const Extended offset =
                gen.Random(n % 2 == 0, -static_cast<std::int64_t>(gen.Uniform(width, 64)));
            Number one(64);
            Number sum(64);
            Number d(64);
            mpfr_set_ui(one.get(), 1, MPFR_RNDN);
            SetExtended(d.get(), offset);
            mpfr_add(sum.get(), one.get(), d.get(), MPFR_RNDN);
            args.push_back(ToExtended(sum.get()));
        }
    }
    // 1 + j 2^-63 and 1 - j 2^-64 for short j, also shifted up by 2^20 and
    // 2^31 or 2^32, where t - t²/2 can fall exactly halfway between two
    // extended values and t³/3 decides.
    for (std::uint64_t j = 1; j < 3000; ++j) {
        args.push_back(Extended::FromWide(false, (std::uint64_t{1} << 63) + j, -63, false));
        args.push_back(Extended::FromWide(false, 0 - j, -64, false));
        args.push_back(Extended::FromWide(false, (std::uint64_t{1} << 63) + (j << 20), -63, false));
        args.push_back(Extended::FromWide(false, 0 - (j << 20), -64, false));
        args.push_back(Extended::FromWide(false, (std::uint64_t{1} << 63) + (j << 31), -63, false));
        args.push_back(Extended::FromWide(false, 0 - (j << 32), -64, false));
    }
    Measure("Log near 1", Log, MpfrLog, args);
}

} // namespace
} // namespace basecalc::test
