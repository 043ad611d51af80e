// The engine does no floating-point arithmetic: its values are worked in
// integers, and a double is only ever stored, copied and read by its bits.
// So no operation raises a floating-point status flag, none clears the flags
// its caller has raised, and none gives another result when the rounding
// mode is changed. (tests/fpenv plays the transcripts under environments
// that only a preloaded library can set: flush-to-zero, unmasked traps.)

#include "engine/calc.h"
#include "numbers/errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace basecalc {
namespace {

struct FpCase {
    const char* name;
    // Runs one operation on a calculator prepared by the case; may throw.
    std::function<void(CalcState&, std::string&)> operation;
    bool throws;
};

constexpr NumberFormat kPoint{'.'};

// A pending operation with operand1 as given; the display then holds the
// second operand.
std::function<void(CalcState&, std::string&)> Result(double operand1, OpCode code,
                                                     const std::string& secondOperand, BaseIndex target) {
    return [=](CalcState& state, std::string& display) {
        state.operand1 = operand1;
        state.opCode = code;
        state.operatorPressed = 1;
        display = secondOperand;
        ResultKey(state, display, kDecimal, target, kPoint);
    };
}

// "=" before any operator key: the display's own value converted.
std::function<void(CalcState&, std::string&)> Convert(const std::string& text, BaseIndex source,
                                                      BaseIndex target) {
    return [=](CalcState& state, std::string& display) {
        display = text;
        ResultKey(state, display, source, target, kPoint);
    };
}

std::function<void(CalcState&, std::string&)> Operator(const std::string& text, BaseIndex source) {
    return [=](CalcState& state, std::string& display) {
        display = text;
        OperatorKey(state, display, source, opAdd, kPoint);
    };
}

std::function<void(CalcState&, std::string&)> Sign(const std::string& text) {
    return [=](CalcState&, std::string& display) {
        display = text;
        SignKey(display, kPoint);
    };
}

void PrintTo(const FpCase& c, std::ostream* os) { *os << c.name; }

const FpCase kFpCases[] = {
    {"InexactQuotient", Result(1.0, opDivide, "3", kDecimal), false},
    {"UnderflowingProduct", Result(1e-200, opMultiply, "1E-200", kDecimal), false},
    {"SubnormalSum", Result(0x1p-1070, opAdd, "-2.2250738585072014E-308", kDecimal), false},
    {"SubnormalTieToEven", Result(0x1p-1074, opDivide, "2", kHexadecimal), false},
    {"OverflowingProduct", Result(1e200, opMultiply, "1E200", kDecimal), true},
    {"OverflowingSum", Result(0x1.fffffffffffffp+1023, opAdd, "1E292", kDecimal), true},
    {"DivisionByZero", Result(6.0, opDivide, "0", kDecimal), true},
    {"ZeroByZero", Result(0.0, opDivide, "-0", kDecimal), true},
    {"WriterRefusesBinary", Result(1e10, opMultiply, "1E9", kBinary), true},
    {"InexactHexFraction", Result(0.1, opAdd, "0", kHexadecimal), false},
    {"SmallestSubnormalInDecimal", Convert("5E-324", kDecimal, kDecimal), false},
    {"NegativeSubnormalInBinary", Convert("-4E-320", kDecimal, kBinary), false},
    {"SubnormalReadInHex", Convert("0," + std::string(268, '0') + "1", kHexadecimal, kDecimal), false},
    {"DecimalReadingUnderflows", Operator("1E-400", kDecimal), false},
    {"DecimalReadingOverflows", Operator("2E308", kDecimal), true},
    {"PositionalReadingOverflows", Operator("1" + std::string(1024, '0'), kBinary), true},
    {"PositionalWeightBeyondExtended", Operator(std::string(16385, '0'), kBinary), true},
    {"PositionalInexactSum", Operator("1" + std::string(60, '1'), kBinary), false},
    {"SignOfInexactDecimal", Sign("0.1"), false},
    {"SignOfSubnormal", Sign("5E-324"), false},
    {"SignOverflows", Sign("1E400"), true},
    {"SignRefusesText", Sign("1F"), true},
};

// What an operation leaves: the display, the state's fields by their bits,
// and whether it threw.
struct Outcome {
    std::string display;
    std::uint64_t operand1 = 0;
    std::uint64_t operand2 = 0;
    std::uint64_t resultValue = 0;
    bool threw = false;
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << std::hex << "display \"" << o.display << "\" operand1 " << o.operand1 << " operand2 " << o.operand2
        << " resultValue " << o.resultValue << (o.threw ? " threw" : "");
}

Outcome Play(const FpCase& c) {
    CalcState state{.newEntry = 1};
    Outcome outcome;
    try {
        c.operation(state, outcome.display);
    } catch (const CalcError&) {
        outcome.threw = true;
    }
    outcome.operand1 = std::bit_cast<std::uint64_t>(state.operand1);
    outcome.operand2 = std::bit_cast<std::uint64_t>(state.operand2);
    outcome.resultValue = std::bit_cast<std::uint64_t>(state.resultValue);
    return outcome;
}

class EngineFpState : public testing::TestWithParam<FpCase> {
protected:
    void TearDown() override {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
    }
};

TEST_P(EngineFpState, RaisesNoFlag) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Outcome outcome = Play(GetParam());
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(raised, 0) << "flags raised: " << std::hex << raised;
    EXPECT_EQ(outcome.threw, GetParam().throws);
}

TEST_P(EngineFpState, LeavesTheCallersFlags) {
    std::feraiseexcept(FE_ALL_EXCEPT);
    const int before = std::fetestexcept(FE_ALL_EXCEPT);
    Play(GetParam());
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), before);
}

TEST_P(EngineFpState, SameOutcomeInEveryRoundingMode) {
    const Outcome nearest = Play(GetParam());
    EXPECT_EQ(nearest.threw, GetParam().throws);
    for (const int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        const Outcome outcome = Play(GetParam());
        std::fesetround(FE_TONEAREST);
        EXPECT_EQ(outcome, nearest) << "rounding mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, EngineFpState, testing::ValuesIn(kFpCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace basecalc
