// Exp and Log: their special values, the edges of their ranges and the
// logarithms of the positional bases, each row with its exact expected bits
// (worked out with 400-bit arithmetic and rounded to nearest once).

#include "numbers/extended_math.h"
#include "numbers/extended.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// ±m × 2^e, exactly (m has at most 64 bits; e = -16445 spells a subnormal).
Extended Value(std::uint64_t m, std::int64_t e) { return Extended::FromWide(false, m, e, false); }
// Flips the sign bit and leaves the exponent field and significand alone, so it also makes -0,
// -infinity and a NaN of the other sign with the same payload, with no arithmetic that could round
// or quiet the value.
Extended Negated(Extended x) {
    return Extended::FromBits(!x.Negative(), x.BiasedExponent(), x.Significand());
}

// The integer bit, which this format stores explicitly. A normal significand has it set, so kTop
// is the smallest one, and kTop + 1 scaled by 2^-63 is 1 + 2^-63, the value next above 1.
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
const Extended kZero = Extended();
const Extended kOne = Value(1, 0);
const Extended kInf = Extended::Infinity(false);
// Bit 62 marks the NaN as quiet; the low bits 0x1234 are a payload, there to show that it survives
// the call.
const Extended kQuietNaN = Extended::FromBits(false, 0x7FFF, kTop | (std::uint64_t{1} << 62) | 0x1234);
// With bit 62 clear the NaN is signaling, and the nonzero payload keeps it from being an infinity.
// Its set sign bit lets the rows check that quieting changes bit 62 alone.
const Extended kSignalingNaN = Extended::FromBits(true, 0x7FFF, kTop | 0x1234);
// A nonzero exponent field with the integer bit clear, an encoding the x87 treats as an invalid
// operand.
const Extended kUnnormal = Extended::FromBits(false, 0x4000, 0x1234);
const Extended kPseudoInfinity = Extended::FromBits(false, 0x7FFF, 0);
// The logarithm of a negative number, as the x87 library gives it.
const Extended kPositiveNaN = Extended::FromBits(false, 0x7FFF, 3 * (kTop >> 1));

// The name appears only in the failure message; the expected value is held to the last bit, with
// no tolerance.
struct Row {
    const char* name;
    Extended x;
    Extended expected;
};

void CheckRows(Extended (*f)(Extended), const char* fName, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Compared by bits because a comparison by value would take +0 for -0 and would never find
        // a NaN equal to itself. A failed row does not stop the ones after it.
        const Extended got = f(row.x);
        EXPECT_TRUE(SameBits(got, row.expected)) << row.name << ": " << fName << Hex(row.x) << " gave "
                                                 << Hex(got) << ", expected " << Hex(row.expected);
    }
}

TEST(ExtendedExp, SpecialValues) {
    const std::vector<Row> rows = {
        {"plus zero", kZero, kOne},
        {"minus zero", Negated(kZero), kOne},
        {"plus infinity", kInf, kInf},
        {"minus infinity is plus zero", Negated(kInf), kZero},
        {"a quiet NaN comes back as it is", kQuietNaN, kQuietNaN},
        {"a signaling NaN comes back quiet", kSignalingNaN,
         Extended::FromBits(true, 0x7FFF, kTop | (std::uint64_t{1} << 62) | 0x1234)},
        {"an unnormal is invalid", kUnnormal, Extended::DefaultNaN()},
        {"a pseudo-infinity is invalid", kPseudoInfinity, Extended::DefaultNaN()},
    };
    CheckRows(Exp, "Exp", rows);
}

TEST(ExtendedExp, RangeEdges) {
    // The spacing of values is 2^-63 above 1 and 2^-64 below it. For x = 2^-64, e^x = 1 + 2^-64 +
    // 2^-129 + ..., just past halfway, so it must round up; without the x²/2 term it would be a
    // tie and go to even, to 1. At the upper end 11356.5 / ln 2 is about 16383.97, below the limit
    // of 16384, while 11357 gives 16384.69. At the lower end -11399 gives about 2^-16445.28, above
    // half the smallest subnormal (2^-16446), and -11400 gives 2^-16446.72, below it.
    const std::vector<Row> rows = {
        {"e", kOne, Value(0xadf85458a2bb4a9b, -62)},
        {"1/e", Negated(kOne), Value(0xbc5ab1b16779be35, -65)},
        {"e^-0.5", Negated(Value(1, -1)), Value(0x9b4597e37cb04ff4, -64)},
        {"2^-66 rounds to 1", Value(1, -66), kOne},
        {"-2^-66 rounds to 1", Negated(Value(1, -66)), kOne},
        {"-2^-65 is halfway below 1 and a little above: 1", Negated(Value(1, -65)), kOne},
        {"2^-64 is halfway above 1 and a little above: the next value", Value(1, -64), Value(kTop + 1, -63)},
        {"-2^-64 gives the value below 1", Negated(Value(1, -64)), Value(~std::uint64_t{0}, -64)},
        {"the smallest subnormal argument", Value(1, -16445), kOne},
        {"11356.5 is just inside the range", Value(22713, -1), Value(0xfa13dba329dd768d, 16320)},
        {"11357 overflows", Value(11357, 0), kInf},
        {"2^16000 overflows", Value(1, 16000), kInf},
        {"the largest finite value overflows", Value(~std::uint64_t{0}, 16320), kInf},
        {"-11355 is subnormal", Negated(Value(11355, 0)), Value(0x92cf78ab801959c5, -16445)},
        {"-11399 rounds up to the smallest subnormal", Negated(Value(11399, 0)), Value(1, -16445)},
        {"-11400 underflows to plus zero", Negated(Value(11400, 0)), kZero},
        {"-2^16000 underflows to plus zero", Negated(Value(1, 16000)), kZero},
    };
    CheckRows(Exp, "Exp", rows);
}

TEST(ExtendedLog, SpecialValues) {
    // A NaN has to be recognised before the sign is tested, or the negative ones would come out as
    // kPositiveNaN. Zero likewise: -0 has its sign set but gives -infinity, as +0 does.
    const std::vector<Row> rows = {
        {"one is plus zero", kOne, kZero},
        {"plus zero", kZero, Negated(kInf)},
        {"minus zero", Negated(kZero), Negated(kInf)},
        {"plus infinity", kInf, kInf},
        {"minus infinity is invalid", Negated(kInf), kPositiveNaN},
        {"minus one is invalid", Negated(kOne), kPositiveNaN},
        {"the smallest negative subnormal is invalid", Negated(Value(1, -16445)), kPositiveNaN},
        {"a quiet NaN comes back as it is", kQuietNaN, kQuietNaN},
        {"a signaling NaN comes back quiet", kSignalingNaN,
         Extended::FromBits(true, 0x7FFF, kTop | (std::uint64_t{1} << 62) | 0x1234)},
        {"an unnormal is invalid", kUnnormal, Extended::DefaultNaN()},
        {"a pseudo-infinity is invalid", kPseudoInfinity, Extended::DefaultNaN()},
        {"a negative NaN keeps its sign", Negated(kQuietNaN), Negated(kQuietNaN)},
    };
    CheckRows(Log, "Log", rows);
}

TEST(ExtendedLog, BasesAndRangeEdges) {
    // ln 16 is 4 ln 2, so it has the significand of ln 2 with an exponent 2 higher; the largest
    // finite value, just under 2^16384, gives 2^14 ln 2 in the same way. Just above 1, ln(1 +
    // 2^-63) is 2^-63 - 2^-127 to within rounding, which is 2^64 - 1 units of 2^-127. Just below
    // 1, the second term, 2^-129, is a quarter of a unit and rounds away.
    const std::vector<Row> rows = {
        {"ln 2", Value(2, 0), Value(0xb17217f7d1cf79ac, -64)},
        {"ln 8", Value(8, 0), Value(0x851591f9dd5b9b41, -62)},
        {"ln 16", Value(16, 0), Value(0xb17217f7d1cf79ac, -62)},
        {"ln 10", Value(10, 0), Value(0x935d8dddaaa8ac17, -62)},
        {"ln 1/2", Value(1, -1), Negated(Value(0xb17217f7d1cf79ac, -64))},
        {"the value above 1", Value(kTop + 1, -63), Value(~std::uint64_t{0}, -127)},
        {"the value below 1", Value(~std::uint64_t{0}, -64), Negated(Value(kTop, -127))},
        {"the smallest subnormal", Value(1, -16445), Negated(Value(0xb21b38b6aa03736c, -50))},
        {"a pseudo-denormal is read at its value, 2^-16382", Extended::FromBits(false, 0, kTop),
         Negated(Value(0xb16c8c671210eb30, -50))},
        {"the largest finite value", Value(~std::uint64_t{0}, 16320), Value(0xb17217f7d1cf79ac, -50)},
    };
    CheckRows(Log, "Log", rows);
}

} // namespace
} // namespace basecalc::test
