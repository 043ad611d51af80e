// + - × ÷ on two doubles (AddDoubles and its kin): the short path on the
// 53-bit significands against the general one through Extended, on the edges
// of rounding twice (to 64 bits, then to 53) and on seeded random pairs; on
// x86 also against the x87 itself. BASECALC_X87_PAIRS sets the pairs per
// operation of the x87 comparison (10^6 by default).

#include "numbers/extended.h"
#include "tests/support/through_extended.h"
#include "tests/support/x87.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace basecalc::test {
namespace {

constexpr double kInf = HUGE_VAL;
constexpr double kMax = 0x1.fffffffffffffp+1023;

std::string Bits(double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (0x%016" PRIx64 ")", d, std::bit_cast<std::uint64_t>(d));
    return buf;
}

double Ours(char op, double a, double b) {
    switch (op) {
    case '+': return AddDoubles(a, b);
    case '-': return SubtractDoubles(a, b);
    case '*': return MultiplyDoubles(a, b);
    default: return DivideDoubles(a, b);
    }
}

struct Row {
    const char* name;
    char op;
    double a;
    double b;
    double expected;
};

// Where rounding once to 53 bits would give another double, the row says so.
constexpr std::array<Row, 31> kRows = {{
    {"tie at 53 bits, down to even", '+', 1, 0x1p-53, 1},
    {"tie at 53 bits, up to even", '+', 0x1.0000000000001p0, 0x1p-53, 0x1.0000000000002p0},
    {"sticky lost at 64 bits leaves a tie (once: up)", '+', 1, 0x1.0000000000001p-53, 1},
    {"64-bit rounding up makes a tie (once: down)", '+', 0x1.0000000000001p0, 0x1.ffcp-54,
     0x1.0000000000002p0},
    {"the same as a difference", '-', 0x1.0000000000001p0, -0x1.ffcp-54, 0x1.0000000000002p0},
    {"carry out of the significand", '+', 0x1.fffffffffffffp0, 0x1p-53, 2},
    {"cancellation to one bit", '-', 1, 0x1.fffffffffffffp-1, 0x1p-53},
    {"exact cancellation is +0", '-', -0x1.8p3, -0x1.8p3, 0},
    {"x + (-x) is +0", '+', -0x1.8p3, 0x1.8p3, 0},
    {"1 - 2^-63 at 64 bits, then up", '+', 1, -0x1p-63, 1},
    {"a tie at 64 bits", '+', 1, 0x1p-64, 1},
    {"above the tie at 64 bits", '+', 1, 0x1.8p-64, 1},
    {"below 1 by 1.5 × 2^-64", '+', 1, -0x1.8p-64, 1},
    {"operands 63 binades apart", '+', 0x1.fffffffffffffp0, 0x1.fffffffffffffp-63, 0x1.fffffffffffffp0},
    {"64-bit rounding makes a tie, carry out (once: down)", '+', 0x1.fffffffffffffp0, 0x1.fffffffffffffp-54,
     2},
    {"operands 64 binades apart", '-', 1, 0x1.fffffffffffffp-64, 1},
    {"a difference a binade down, near a tie below its last bit", '-', 0x1.000000000005ep+0,
     0x1.2fbff92fcf69p-44, 0x1.ffffffffffe5cp-1},
    {"the same, 15 binades apart", '-', 0x1.000000000003dp+0, 0x1.5ba8fd56f5fffp-15, 0x1.fffa915c0aabcp-1},
    {"a carry 10 binades apart drops the last bit, just above a tie", '+', 0x1.ffc0000000001p0,
     0x1.0000000000001p-10, 0x1.0000000000001p1},
    {"product: sticky lost at 64 bits (once: up)", '*', 0x1.0000002p0, 0x1.0000004000002p0,
     0x1.0000006000002p0},
    {"product, operands swapped", '*', 0x1.0000002000002p0, 0x1.0000004p0, 0x1.0000006000002p0},
    {"quotient 1/3", '/', 1, 3, 0x1.5555555555555p-2},
    {"quotient just below 2", '/', 0x1.fffffffffffffp0, 0x1.0000000000001p0, 0x1.ffffffffffffdp0},
    {"smallest normal product", '*', 0x1p-511, 0x1p-511, 0x1p-1022},
    {"product rounds onto the smallest normal", '*', 0x1.fffffffffffffp-512, 0x1.0000000000001p-511,
     0x1p-1022},
    {"quotient rounds up from the subnormals", '/', 0x1.fffffffffffffp-1022, 2, 0x1p-1022},
    {"largest finite product", '*', 0x1.fffffffffffffp1022, 2, kMax},
    {"largest finite, a tie at 64 bits kept", '+', kMax, 0x1p959, kMax},
    {"largest finite plus half an ulp overflows", '+', kMax, 0x1p970, kInf},
    {"rounded to 64 bits, half an ulp (once: largest)", '+', kMax, 0x1.fffffffffffffp969, kInf},
    {"quotient beyond the largest", '/', kMax, 0x1.fffffffffffffp-1, kInf},
}};

TEST(DoubleArithmetic, EdgesOfRoundingTwice) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const auto expected = std::bit_cast<std::uint64_t>(row.expected);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Ours(row.op, row.a, row.b)), expected)
            << Bits(Ours(row.op, row.a, row.b));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ThroughExtended(row.op, row.a, row.b)), expected)
            << Bits(ThroughExtended(row.op, row.a, row.b));
        // The result turns its sign with the operands' (a zero stays +0).
        if (row.expected == 0) continue;
        const bool sum = row.op == '+' || row.op == '-';
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Ours(row.op, -row.a, sum ? -row.b : row.b)),
                  std::bit_cast<std::uint64_t>(-row.expected));
    }
}

// Doubles that reach every path: mostly normal values with exponents near
// each other, at the ends of the range and far apart, fractions with long
// runs of ones or zeros (ties, carries, cancellations); now and then a zero,
// a subnormal, an infinity or a NaN.
class DoubleSource {
public:
    explicit DoubleSource(std::uint64_t seed) : rng_(seed) {}

    double Next(double other) {
        const std::uint64_t r = rng_();
        const std::uint64_t sign = (r & 1) << 63;
        const std::uint64_t otherField = std::bit_cast<std::uint64_t>(other) >> 52 & 0x7FF;
        std::uint64_t field = 0;
        switch (r >> 1 & 7) {
        case 0: field = 1 + rng_() % 2046; break;
        case 1: field = (otherField + (rng_() % 160) - 80) & 0x7FF; break; // near, sometimes far
        case 2: field = rng_() % 2 == 0 ? 1 + rng_() % 64 : 2046 - rng_() % 64; break;
        case 3: field = rng_() % 32 == 0 ? (rng_() % 2 == 0 ? 0 : 0x7FF) : otherField; break;
        default: field = (otherField + (rng_() % 5) - 2) & 0x7FF; break;
        }
        std::uint64_t fraction = rng_() & ((std::uint64_t{1} << 52) - 1);
        switch (r >> 4 & 3) {
        case 0: fraction = fraction >> (rng_() % 53); break; // zeros on top
        case 1:
            fraction = ((std::uint64_t{1} << 52) - 1) & ~(fraction >> (rng_() % 53));
            break;                                                             // ones on top
        case 2: fraction &= ~((std::uint64_t{1} << (rng_() % 53)) - 1); break; // zeros below
        default: break;
        }
        return std::bit_cast<double>(sign | field << 52 | fraction);
    }

private:
    std::mt19937_64 rng_;
};

constexpr std::array<char, 4> kOps = {'+', '-', '*', '/'};

TEST(DoubleArithmetic, SameAsThroughExtendedOnRandomPairs) {
    for (const char op : kOps) {
        DoubleSource source(0x646f75626c65 + static_cast<std::uint64_t>(op));
        int mismatches = 0;
        for (int i = 0; i < 200000; ++i) {
            const double a = source.Next(1);
            const double b = source.Next(a);
            const auto ours = std::bit_cast<std::uint64_t>(Ours(op, a, b));
            const auto reference = std::bit_cast<std::uint64_t>(ThroughExtended(op, a, b));
            if (ours != reference && ++mismatches <= 10) {
                ADD_FAILURE() << Bits(a) << ' ' << op << ' ' << Bits(b) << ": " << Bits(Ours(op, a, b))
                              << ", through Extended " << Bits(ThroughExtended(op, a, b));
            }
        }
        EXPECT_EQ(mismatches, 0) << op;
    }
}

// Pairs whose exact result lies near one half of its last bit, where
// rounding to 64 bits and then to 53 may differ from rounding once and the
// short paths must leave the choice to the general one: the 64-bit result
// ends in bits near 0x400. Drawn from the random pairs, about one in sixty.
TEST(DoubleArithmetic, SameAsThroughExtendedNearATie) {
    for (const char op : kOps) {
        DoubleSource source(0x6e656172 + static_cast<std::uint64_t>(op));
        int nearTie = 0;
        int mismatches = 0;
        for (int i = 0; i < 400000; ++i) {
            const double a = source.Next(1);
            const double b = source.Next(a);
            const Extended x = Extended::FromDouble(a);
            const Extended y = Extended::FromDouble(b);
            const Extended exact = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
            const std::uint64_t ending = exact.Significand() & 0x7FF;
            if (!exact.IsFinite() || ending < 0x400 - 16 || ending > 0x400 + 16) continue;
            ++nearTie;
            const auto ours = std::bit_cast<std::uint64_t>(Ours(op, a, b));
            const auto reference = std::bit_cast<std::uint64_t>(exact.ToDouble());
            if (ours != reference && ++mismatches <= 10) {
                ADD_FAILURE() << Bits(a) << ' ' << op << ' ' << Bits(b) << ": " << Bits(Ours(op, a, b))
                              << ", through Extended " << Bits(exact.ToDouble());
            }
        }
        EXPECT_EQ(mismatches, 0) << op;
        EXPECT_GT(nearTie, 2000) << op;
    }
}

#ifdef BASECALC_HAS_X87

std::uint64_t X87PairCount() {
    const char* text = std::getenv("BASECALC_X87_PAIRS");
    return text == nullptr || *text == '\0' ? 1000000 : std::strtoull(text, nullptr, 0);
}

TEST(AgainstX87OnDoubles, SameBitsOnRandomPairs) {
    const X87Scope scope;
    const std::uint64_t count = X87PairCount();
    for (const char op : kOps) {
        DoubleSource source(0x78383764 + static_cast<std::uint64_t>(op));
        std::uint64_t mismatches = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            const double a = source.Next(1);
            const double b = source.Next(a);
            const double x87 = ToDoubleOnX87(OnX87(op, FromDoubleOnX87(a), FromDoubleOnX87(b)));
            const double ours = Ours(op, a, b);
            if (std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(x87) &&
                ++mismatches <= 10) {
                ADD_FAILURE() << Bits(a) << ' ' << op << ' ' << Bits(b) << ": x87 " << Bits(x87) << ", ours "
                              << Bits(ours);
            }
        }
        EXPECT_EQ(mismatches, 0U) << op << ", of " << count << " pairs";
    }
}

#endif

} // namespace
} // namespace basecalc::test
