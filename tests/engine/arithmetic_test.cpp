// The result key's arithmetic: the exact result of the two doubles rounded to
// the 64-bit significand, then rounded again to double at the store.
//
// The operands are put into the state directly and the display is not read
// (source base -1) or written (target base -1), so only the arithmetic runs.

#include "engine/calc.h"
#include "numbers/errors.h"

#include "tests/support/mpfr_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace basecalc {
namespace {

constexpr BaseIndex kNoBase = -1;

// resultValue after "=" with operand1, the operation and operand2 pending.
double Compute(double operand1, OpCode code, double operand2) {
    CalcState state{.newEntry = 1};
    state.operand1 = operand1;
    state.operand2 = operand2;
    state.opCode = code;
    state.operatorPressed = 1;
    std::string display = "kept";
    ResultKey(state, display, kNoBase, kNoBase, {});
    EXPECT_EQ(display, "kept");
    return state.resultValue;
}

// Cases where the first rounding lands exactly on a tie between two doubles,
// which the second rounding breaks to even. Rounding the exact result once,
// as double arithmetic does, gives `onceRounded` instead.
struct DoubleRounding {
    const char* name;
    double operand1;
    OpCode code;
    double operand2;
    double expected;
    double onceRounded;
};

const DoubleRounding kDoubleRounding[] = {
    // 1 + 2^-53 + 2^-64: the 2^-64 is half an extended unit, the tie goes to
    // 1 + 2^-53, which is half a double unit above 1.
    {"SumJustAboveHalfUnit", 1.0, opAdd, 0x1.002p-53, 1.0, 0x1.0000000000001p+0},
    // (1 + 2^-52) - (2^-53 - 2^-64) is the same exact value as the sum above.
    {"DifferenceJustAboveHalfUnit", 0x1.0000000000001p+0, opSubtract, 0x1.ffcp-54, 1.0, 0x1.0000000000001p+0},
    // (1 + 2^-26 + 2^-38)(1 + 2^-27) = 1 + 2^-26 + 2^-27 + 2^-38 + 2^-53 + 2^-65.
    {"ProductJustAboveHalfUnit", 0x1.0000004004p+0, opMultiply, 0x1.0000002p+0, 0x1.0000006004p+0,
     0x1.0000006004001p+0},
    // 895360 / 266521, found by an exact search over small integer quotients.
    {"QuotientJustAboveHalfUnit", 895360.0, opDivide, 266521.0, 0x1.ae01f81556c9cp+1, 0x1.ae01f81556c9dp+1},
};

void PrintTo(const DoubleRounding& c, std::ostream* os) { *os << c.name; }

class RoundsTwice : public testing::TestWithParam<DoubleRounding> {};

TEST_P(RoundsTwice, ToExtendedThenToDouble) {
    const DoubleRounding& c = GetParam();
    EXPECT_EQ(Compute(c.operand1, c.code, c.operand2), c.expected);
    EXPECT_NE(c.expected, c.onceRounded);
}

INSTANTIATE_TEST_SUITE_P(Engine, RoundsTwice, testing::ValuesIn(kDoubleRounding),
                         [](const auto& row) { return std::string(row.param.name); });

// The reference: the exact result rounded to the extended format, then to
// double; no value means overflow.
std::optional<double> Reference(double operand1, OpCode code, double operand2) {
    return test::TwiceRounded(operand1, "?+-*/"[code], operand2);
}

// Random doubles over the whole range, subnormals included, and pairs whose
// exponents are close enough for the sums to cancel.
class RandomOperands {
public:
    explicit RandomOperands(std::uint64_t seed) : engine_(seed) {}
    double Next(int minExponent, int maxExponent) {
        std::uniform_int_distribution<std::uint64_t> significand(0, (std::uint64_t{1} << 53) - 1);
        std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
        std::bernoulli_distribution negative(0.5);
        const double magnitude =
            std::ldexp(static_cast<double>(significand(engine_)), exponent(engine_) - 52);
        return negative(engine_) ? -magnitude : magnitude;
    }

private:
    std::mt19937_64 engine_;
};

TEST(ResultKeyArithmetic, MatchesTheExactResultRoundedTwice) {
    RandomOperands random(20240611);
    int compared = 0;
    for (int i = 0; i < 40000; ++i) {
        const auto code = static_cast<OpCode>(opAdd + i % 4);
        const bool nearby = i % 3 == 0;
        const double a = random.Next(-1074, 1023);
        const double b =
            nearby ? std::ldexp(random.Next(-2, 2), std::ilogb(a == 0 ? 1.0 : a)) : random.Next(-1074, 1023);
        if (code == opDivide && b == 0.0) continue;
        const auto expected = Reference(a, code, b);
        if (!expected) {
            EXPECT_THROW(Compute(a, code, b), EOverflow) << std::hexfloat << a << " op" << code << " " << b;
        } else {
            ASSERT_EQ(Compute(a, code, b), *expected) << std::hexfloat << a << " op" << code << " " << b;
            ++compared;
        }
    }
    EXPECT_GT(compared, 30000); // most pairs stay in range
}

// The overflow test comes after both roundings. Half a unit above the largest
// double is a tie that goes to infinity; just under half a unit still lands
// on that tie at the first rounding, when the shortfall is below half an
// extended unit (2^959 here).
TEST(ResultKeyArithmetic, OverflowIsJudgedOnTheTwiceRoundedResult) {
    constexpr double kMax = 0x1.fffffffffffffp+1023;
    const struct {
        const char* name;
        double operand2;
        bool overflows;
    } cases[] = {
        {"HalfUnit", 0x1p+970, true},
        {"HalfUnitLessADoubleUnitOfIt", 0x1.fffffffffffffp+969, true},
        {"HalfUnitLessAnExtendedUnit", 0x1.ff8p+969, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalcState state{.newEntry = 0};
        state.operand1 = kMax;
        state.operand2 = c.operand2;
        state.opCode = opAdd;
        state.operatorPressed = 1;
        state.resultValue = 5.0;
        std::string display = "x";
        if (c.overflows) {
            EXPECT_THROW(ResultKey(state, display, kNoBase, kNoBase, {}), EOverflow);
            EXPECT_EQ(state.resultValue, 5.0);
            EXPECT_EQ(state.newEntry, 0);
            EXPECT_EQ(state.commaReset, 0);
        } else {
            ResultKey(state, display, kNoBase, kNoBase, {});
            EXPECT_EQ(state.resultValue, kMax);
        }
        EXPECT_EQ(display, "x");
        EXPECT_EQ(!Reference(kMax, opAdd, c.operand2).has_value(), c.overflows);
    }
}

} // namespace
} // namespace basecalc
