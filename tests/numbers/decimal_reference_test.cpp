// DecimalToExtended, and ReadInBase in decimal, against MPFR's correctly
// rounded values on seeded random and constructed hard texts.
//
// DecimalToExtended must give the text's value rounded once to 64 bits;
// ReadInBase must round that extended value to a double (a second rounding,
// which texts just beside a point halfway between two doubles expose).

#include "numbers/decimal.h"
#include "numbers/positional.h"
#include "tests/support/matches.h"
#include "tests/support/mpfr_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace basecalc::test {
namespace {

constexpr std::uint64_t kSeed = 0x6261736563616c63; // fixed: every run sees the same texts
constexpr int kMaxReported = 10;                    // mismatches shown before a test gives up

// One text as the code under test sees it, and its value in MPFR's spelling.
struct Case {
    std::string text;
    char separator;
    CanonicalDecimal value;
};

class TextMaker {
public:
    explicit TextMaker(std::uint64_t seed) : rng_(seed) {}

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    std::uint64_t Bits() { return rng_(); }

    std::string Digits(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + Uniform(0, 9));
        return s;
    }

    // Spells the value out with the grammar's freedoms: spaces, an explicit
    // plus, either exponent letter, exponent sign and leading zeros, an
    // exponent left out when it is 0.
    Case Spell(const CanonicalDecimal& v) {
        Case c;
        c.separator = Chance(0.5) ? ',' : '.';
        c.value = v;
        std::string& t = c.text;
        if (Chance(0.1)) t += std::string(static_cast<std::size_t>(Uniform(1, 3)), ' ');
        if (v.negative) t += '-';
        else if (Chance(0.1)) t += '+';
        t += v.intDigits;
        const bool needSeparator = v.intDigits.empty() || !v.fracDigits.empty();
        if (needSeparator || Chance(0.2)) t += c.separator;
        t += v.fracDigits;
        if (v.exponent != 0 || Chance(0.2)) {
            t += Chance(0.5) ? 'E' : 'e';
            if (v.exponent < 0) t += '-';
            else if (Chance(0.2)) t += '+';
            if (v.exponent != 0 || Chance(0.5)) {
                if (Chance(0.1)) t += std::string(static_cast<std::size_t>(Uniform(1, 4)), '0');
                t += std::to_string(std::labs(v.exponent));
            }
        }
        if (Chance(0.1)) t += std::string(static_cast<std::size_t>(Uniform(1, 3)), ' ');
        return c;
    }

    // Short random mantissas over exponents that reach every range: the
    // doubles, the edges of the double range and of the extended range.
    Case Random() {
        CanonicalDecimal v;
        v.negative = Chance(0.3);
        v.intDigits = Digits(Uniform(0, 21));
        v.fracDigits = Digits(Uniform(v.intDigits.empty() ? 1 : 0, 21));
        switch (Uniform(0, 5)) {
        case 0: v.exponent = Uniform(-30, 30); break;
        case 1: v.exponent = Uniform(-345, 330); break;
        case 2: v.exponent = Uniform(300, 312) * long{Chance(0.5) ? 1 : -1}; break;
        case 3: v.exponent = Uniform(4900, 4960); break;
        case 4: v.exponent = Uniform(-4999, -4920); break;
        default: v.exponent = Uniform(-4999, 4999); break;
        }
        return Spell(v);
    }

    // Mantissas of tens to hundreds of digits.
    Case LongMantissa() {
        CanonicalDecimal v;
        v.negative = Chance(0.3);
        const int total = Uniform(30, 700);
        const int split = Uniform(0, total);
        const std::string all = Digits(total);
        v.intDigits = all.substr(0, static_cast<std::size_t>(split));
        v.fracDigits = all.substr(static_cast<std::size_t>(split));
        v.exponent = Chance(0.7) ? Uniform(-330, 310) - split : Uniform(-4990, 4990);
        if (std::labs(v.exponent) > 4999) v.exponent = 0;
        return Spell(v);
    }

    // The exact decimal digits placed around the point at random, with the
    // exponent that keeps the value (kept within the grammar's 4999).
    Case Place(const ExactDecimal& d, bool negative) {
        CanonicalDecimal v;
        v.negative = negative;
        const long len = static_cast<long>(d.digits.size());
        const long lo = std::max(0L, d.exponent - 4999);
        const long hi = std::min(len, d.exponent + 4999);
        const long k = lo + static_cast<long>(Bits() % static_cast<std::uint64_t>(hi - lo + 1));
        v.intDigits = d.digits.substr(0, static_cast<std::size_t>(k));
        v.fracDigits = d.digits.substr(static_cast<std::size_t>(k));
        v.exponent = d.exponent - k;
        return Spell(v);
    }

    std::mt19937_64 rng_;
};

// Digits just below and just above an exact midpoint: its first n digits, and
// those plus one unit in the last place.
std::pair<ExactDecimal, ExactDecimal> Beside(const ExactDecimal& mid, std::size_t n) {
    ExactDecimal below{mid.digits.substr(0, n), mid.exponent};
    ExactDecimal above = below;
    int i = static_cast<int>(n) - 1;
    while (i >= 0 && above.digits[static_cast<std::size_t>(i)] == '9')
        above.digits[static_cast<std::size_t>(i--)] = '0';
    if (i < 0) {
        above.digits = "1" + above.digits;
        ++above.exponent;
    } else {
        ++above.digits[static_cast<std::size_t>(i)];
    }
    return {below, above};
}

class DecimalReference : public ::testing::Test {
protected:
    TextMaker make{kSeed};
    int reported = 0;
    // How many texts met each fate, to show the inputs reach every range.
    struct {
        int refused = 0, overflow = 0, belowDoubles = 0, subnormalDouble = 0, normal = 0;
    } seen;

    // True while the test should go on.
    bool Check(const Case& c) {
        const std::optional<Extended> extended = ExtendedOf(c.value);
        const std::optional<Failure> refusal =
            extended ? std::nullopt : std::optional<Failure>(ConvertError(c.text));
        const auto got = Capture([&] { return DecimalToExtended(c.text, NumberFormat{c.separator}); });
        const auto firstCheck =
            Matches(got, extended, refusal, SameValue<Extended>, [](Extended v) { return Hex(v); });

        std::optional<std::optional<double>> asDouble;
        std::optional<Failure> readFailure = refusal;
        if (extended) {
            const std::optional<double> d = DoubleOf(*extended);
            if (d) asDouble = d;
            else readFailure = OverflowError();
            if (!d) ++seen.overflow;
            else if (*d == 0 && !extended->IsZero()) ++seen.belowDoubles;
            else if (std::fabs(*d) < 0x1p-1022 && *d != 0) ++seen.subnormalDouble;
            else ++seen.normal;
        } else {
            ++seen.refused;
        }
        const auto read = Capture([&] { return ReadInBase(c.text, kDecimal, NumberFormat{c.separator}); });
        const auto secondCheck = Matches(
            read, asDouble, readFailure,
            [](const std::optional<double>& a, const std::optional<double>& b) {
                return a && b && SameValue(*a, *b);
            },
            [](const std::optional<double>& v) { return v ? Hex(*v) : std::string("no value"); });

        if (firstCheck && secondCheck) return true;
        const std::string where = "seed " + std::to_string(kSeed) + ", text " + Quote(c.text, 120) +
                                  " separator '" + c.separator + "' (MPFR read " +
                                  Quote(c.value.Text(), 120) + ")";
        if (!firstCheck) ADD_FAILURE() << "DecimalToExtended: " << firstCheck.message() << "\n  " << where;
        if (!secondCheck) ADD_FAILURE() << "ReadInBase decimal: " << secondCheck.message() << "\n  " << where;
        if (++reported < kMaxReported) return true;
        ADD_FAILURE() << "stopping after " << kMaxReported << " mismatches";
        return false;
    }

    // Midpoint (2m+1) × 2^(e-1) of m × 2^e and (m+1) × 2^e: the exact text when
    // it has few enough digits, then texts just beside it.
    bool CheckMidpoint(std::uint64_t m, long e) {
        const bool negative = make.Chance(0.3);
        const auto mid = ExactDigitsOf(m >> 63, (m << 1) | 1, e - 1, 4900);
        if (mid && !Check(make.Place(*mid, negative))) return false;
        // 40 digits are enough to tell the texts apart from the midpoint at
        // any exponent, and few enough that the deepest subnormal is quick.
        const auto near = mid ? *mid : *ExactDigitsOf(m >> 63, (m << 1) | 1, e - 1, 20000);
        if (near.digits.size() <= 40) return true;
        const auto [below, above] = Beside(near, static_cast<std::size_t>(make.Uniform(25, 40)));
        return Check(make.Place(below, negative)) && Check(make.Place(above, negative));
    }
};

TEST_F(DecimalReference, RandomTexts) {
    for (int i = 0; i < 30000; ++i)
        if (!Check(make.Random())) return;
    EXPECT_GT(seen.refused, 1000);
    EXPECT_GT(seen.overflow, 1000);
    EXPECT_GT(seen.belowDoubles, 1000);
    EXPECT_GT(seen.subnormalDouble, 100);
    EXPECT_GT(seen.normal, 10000);
}

TEST_F(DecimalReference, LongMantissas) {
    for (int i = 0; i < 1500; ++i)
        if (!Check(make.LongMantissa())) return;
}

// Halfway between two extended values: exact midpoints must round to even,
// texts a little beside them to the nearer neighbour.
TEST_F(DecimalReference, HalfwayBetweenExtendedValues) {
    for (int i = 0; i < 2500; ++i) {
        const std::uint64_t m = make.Bits() | (1ULL << 63);
        // Exponents where the exact midpoint is short enough to spell out...
        const long e = make.Chance(0.8) ? make.Uniform(-6900, 16300) : make.Uniform(-16445, 16320);
        if (!CheckMidpoint(m, e)) return;
    }
    // ...and the ends of the range: around the largest value, where a tie
    // rounds to infinity, around the smallest normal and among subnormals.
    const std::uint64_t top = ~0ULL;
    if (!CheckMidpoint(top, 16320) || !CheckMidpoint(top - 1, 16320)) return;
    if (!CheckMidpoint(1ULL << 63, -16445) || !CheckMidpoint((1ULL << 63) - 1, -16445)) return;
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t m = make.Chance(0.5) ? make.Bits() >> make.Uniform(1, 63) : 1;
        if (!CheckMidpoint(m | (m == 0), -16445)) return;
    }
}

// Halfway between two doubles: an exact midpoint reads as the extended
// midpoint and then rounds to even; texts beside it by less than half an
// extended unit first round onto the midpoint and then to even as well.
TEST_F(DecimalReference, HalfwayBetweenDoubles) {
    for (int i = 0; i < 2500; ++i) {
        // m × 2^e for a random double, m of 53 bits (fewer for subnormals).
        const long e = make.Chance(0.1) ? -1074 : make.Uniform(-1074, 971);
        std::uint64_t m = make.Bits() >> 11;
        if (e > -1074) m |= 1ULL << 52;
        if (m == 0) m = 1;
        const bool negative = make.Chance(0.3);
        const auto mid = *ExactDigitsOf(0, (m << 1) | 1, e - 1, 4900);
        if (!Check(make.Place(mid, negative))) return;
        if (mid.digits.size() > 30) {
            const auto [below, above] = Beside(mid, static_cast<std::size_t>(make.Uniform(19, 30)));
            if (!Check(make.Place(below, negative)) || !Check(make.Place(above, negative))) return;
        }
    }
    // The midpoint above the largest double, where a tie overflows.
    const std::uint64_t largest = (1ULL << 53) - 1;
    const auto mid = *ExactDigitsOf(0, (largest << 1) | 1, 970, 4900);
    Check(make.Place(mid, false));
    const auto [below, above] = Beside(mid, 30);
    Check(make.Place(below, false));
    Check(make.Place(above, true));
}

} // namespace
} // namespace basecalc::test
