// The result key with and without its exception: TryResultKey, which the
// command line's conversion calls, and ResultKey, which the window's "=" calls,
// end each step with the same state and display, and the refusal is the error
// thrown: a result, and a refusal at each step (the reading, the operation,
// the writing).

#include "engine/calc.h"
#include "numbers/errors.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <bit>
#include <optional>
#include <string>

namespace basecalc::test {
namespace {

struct Case {
    const char* name;
    CalcState state;
    const char* display;
    BaseIndex source;
    BaseIndex target;
    std::optional<Failure> refusal;
    const char* shown; // the display after the key
};

// Every field, the doubles by their bits, so that a sign of zero counts.
void ExpectSameState(const CalcState& a, const CalcState& b, const char* name) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.operand1), std::bit_cast<std::uint64_t>(b.operand1)) << name;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.operand2), std::bit_cast<std::uint64_t>(b.operand2)) << name;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a.resultValue), std::bit_cast<std::uint64_t>(b.resultValue))
        << name;
    EXPECT_EQ(a.opCode, b.opCode) << name;
    EXPECT_EQ(a.newEntry, b.newEntry) << name;
    EXPECT_EQ(a.commaEntered, b.commaEntered) << name;
    EXPECT_EQ(a.commaReset, b.commaReset) << name;
    EXPECT_EQ(a.operatorPressed, b.operatorPressed) << name;
}

TEST(TryResultKey, IsResultKeyWithoutTheThrow) {
    const CalcState fresh{.newEntry = 1};
    const CalcState divide{.operand1 = 6, .opCode = opDivide, .operatorPressed = 1};
    const CalcState zeroOver{.opCode = opDivide, .operatorPressed = 1};
    const CalcState huge{.operand1 = 1e308, .opCode = opMultiply, .operatorPressed = 1};
    const CalcState add{.operand1 = 2, .opCode = opAdd, .operatorPressed = 1};
    const Case cases[] = {
        {"hex_to_decimal", fresh, "FF", kHexadecimal, kDecimal, {}, "255"},
        {"binary_fraction", fresh, "101,1", kBinary, kHexadecimal, {}, "5,8"},
        {"no_target_keeps_display", fresh, "12", kDecimal, -1, {}, "12"},
        {"no_source_reads_nothing", add, "12", -1, kDecimal, {}, "2"},
        {"pending_add", add, "3", kDecimal, kBinary, {}, "101"},
        {"negative_zero", fresh, "-0", kDecimal, kDecimal, {}, "0"},
        {"read_refused", fresh, "1x2", kBinary, kDecimal, ConvertError("x"), "1x2"},
        {"read_refused_decimal", fresh, "1Q", kDecimal, kDecimal, ConvertError("1Q"), "1Q"},
        {"read_overflow", fresh, "1E400", kDecimal, kDecimal, OverflowError(), "1E400"},
        {"zero_divide", divide, "0", kDecimal, kDecimal, ZeroDivideError(), "0"},
        {"invalid_divide", zeroOver, "0", kDecimal, kDecimal, InvalidOpError(), "0"},
        {"product_overflow", huge, "1E10", kDecimal, kDecimal, OverflowError(), "1E10"},
        {"write_refused", fresh, "1E20", kDecimal, kOctal, InvalidOpError(), ""},
    };
    for (const Case& row : cases) {
        CalcState thrown = row.state;
        std::string thrownDisplay = row.display;
        std::optional<Failure> raised;
        try {
            ResultKey(thrown, thrownDisplay, row.source, row.target, {});
        } catch (const CalcError& error) {
            raised = FailureOf(error);
        }

        CalcState returned = row.state;
        std::string returnedDisplay = row.display;
        const std::optional<KeyRefusal> refusal =
            TryResultKey(returned, returnedDisplay, row.source, row.target, {});
        std::optional<Failure> refused;
        if (refusal) refused = FailureOf(refusal->error, refusal->rejected);

        EXPECT_EQ(Describe(refused), Describe(row.refusal)) << row.name;
        EXPECT_EQ(Describe(raised), Describe(row.refusal)) << row.name;
        EXPECT_EQ(returnedDisplay, row.shown) << row.name;
        EXPECT_EQ(thrownDisplay, row.shown) << row.name;
        ExpectSameState(returned, thrown, row.name);
    }
}

} // namespace
} // namespace basecalc::test
