// No floating-point status flag may outlive an engine operation, whether it
// completes or fails: an inexact or overflowing step of one key must never be
// seen by the next one.

#include "engine/calc.h"
#include "numbers/errors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <functional>
#include <ostream>
#include <string>

namespace basecalc {
namespace {

// Plays calculator keys one at a time on a new state and fails if the floating-point status
// register shows any flag afterwards. Three factories, for the result, operator and sign keys,
// pack the inputs into callables that share one signature, so the table can hold them side by side
// with whether each must throw. The fixture turns each row into a test, which clears the flags,
// runs the callable, catches a CalcError and then reads the flags.
struct FlagsCase {
    const char* name;
    // Runs one operation on a calculator prepared by the case; may throw.
    std::function<void(CalcState&, std::string&)> operation;
    bool throws;
};

constexpr NumberFormat kPoint{'.'};

// A pending operation with operand1 as given; the display then holds the
// second operand.
std::function<void(CalcState&, std::string&)> Result(double operand1, OpCode code, std::string secondOperand,
                                                     BaseIndex target) {
    // Captured by copy, because the table keeps the callable long after these parameters are gone.
    return [=](CalcState& state, std::string& display) {
        // The fields are set directly, so operand1 keeps its exact bits, such as 0x1p-1070, with
        // no reading of text in between.
        state.operand1 = operand1;
        state.opCode = code;
        state.operatorPressed = 1;
        display = secondOperand;
        ResultKey(state, display, kDecimal, target, kPoint);
    };
}

std::function<void(CalcState&, std::string&)> Operator(std::string text, BaseIndex source) {
    return [=](CalcState& state, std::string& display) {
        display = text;
        OperatorKey(state, display, source, opAdd, kPoint);
    };
}

std::function<void(CalcState&, std::string&)> Sign(std::string text) {
    return [=](CalcState&, std::string& display) {
        display = text;
        SignKey(display, kPoint);
    };
}

void PrintTo(const FlagsCase& c, std::ostream* os) { *os << c.name; }

// 1E-200 times 1E-200 is 1E-400, below the smallest double, and must complete; 1E200 times 1E200
// is 1E400, above the largest, and must throw.
const FlagsCase kFlagsCases[] = {
    {"InexactQuotient", Result(1.0, opDivide, "3", kDecimal), false},
    {"UnderflowingProduct", Result(1e-200, opMultiply, "1E-200", kDecimal), false},
    {"SubnormalSum", Result(0x1p-1070, opAdd, "-2.2250738585072014E-308", kDecimal), false},
    {"OverflowingProduct", Result(1e200, opMultiply, "1E200", kDecimal), true},
    {"OverflowingSum", Result(0x1.fffffffffffffp+1023, opAdd, "1E292", kDecimal), true},
    {"DivisionByZero", Result(6.0, opDivide, "0", kDecimal), true},
    {"ZeroByZero", Result(0.0, opDivide, "-0", kDecimal), true},
    {"WriterRefusesBinary", Result(1e10, opMultiply, "1E9", kBinary), true},
    {"InexactHexFraction", Result(0.1, opAdd, "0", kHexadecimal), false},
    {"DecimalReadingUnderflows", Operator("1E-400", kDecimal), false},
    {"DecimalReadingOverflows", Operator("2E308", kDecimal), true},
    {"PositionalReadingOverflows", Operator("1" + std::string(1024, '0'), kBinary), true},
    {"PositionalWeightBeyondExtended", Operator(std::string(16385, '0'), kBinary), true},
    {"PositionalInexactSum", Operator("1" + std::string(60, '1'), kBinary), false},
    {"SignOfInexactDecimal", Sign("0.1"), false},
    {"SignOverflows", Sign("1E400"), true},
    {"SignRefusesText", Sign("1F"), true},
};

class NoFlagOutlivesTheOperation : public testing::TestWithParam<FlagsCase> {};

TEST_P(NoFlagOutlivesTheOperation, WhetherItCompletesOrFails) {
    const FlagsCase& c = GetParam();
    CalcState state{.newEntry = 1};
    std::string display;
    // Flags are sticky and belong to the thread, so one left by an earlier test would be blamed on
    // this row.
    std::feclearexcept(FE_ALL_EXCEPT);
    bool threw = false;
    try {
        c.operation(state, display);
    } catch (const CalcError&) {
        threw = true;
    }
    // Read ahead of the assertions, so that nothing they compute can add a flag.
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(raised, 0) << "flags left set: " << std::hex << raised;
    EXPECT_EQ(threw, c.throws);
}

INSTANTIATE_TEST_SUITE_P(Engine, NoFlagOutlivesTheOperation, testing::ValuesIn(kFlagsCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace basecalc
