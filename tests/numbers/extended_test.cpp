// The edges of the integer extended arithmetic, as tables of named rows that
// hold on every CPU: signed zeros, ties, the carry out of the significand,
// the ends of the subnormal and the finite range, the non-numbers. The bulk
// check against the x87 is extended_x87_test.cpp.

#include "extended_operands.h"
#include "numbers/extended.h"
#include "tests/support/outcome.h"
#include "tests/support/scale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

using detail::Uint128;

constexpr std::uint64_t kOne = std::uint64_t{1} << 63; // the significand of a power of two
// Stored fields are biased: a normal number with its leading bit at 2^e has field kBias + e. So
// kBias - 2 stands for values from 1/4 up to just below 1/2, which is where 1/3 lies.
constexpr std::uint16_t kBias = Extended::kExponentBias;

// Takes the raw fields, so the tables can spell encodings that arithmetic does not deliver, such
// as a clear leading bit under a nonzero exponent field. The significand includes its leading bit
// explicitly; a normal number must pass it in bit 63.
Extended X(bool negative, std::uint16_t field, std::uint64_t significand) {
    return Extended::FromBits(negative, field, significand);
}
// +2^e, normal.
Extended Pow2(int e) { return X(false, static_cast<std::uint16_t>(kBias + e), kOne); }
// Exact for the whole int64_t range, since the significand has 64 bits. Rows that start from (1LL
// << 53) + 1 therefore meet their first rounding in the operation under test, not here.
Extended Int(std::int64_t v) { return Extended::FromInteger(v); }

const Extended kZero = X(false, 0, 0);
const Extended kNegativeZero = X(true, 0, 0);
// Field 0 has the same scale as field 1, so the lowest bit weighs 2^(1 - 16383 - 63) = 2^-16445.
// Subnormal expectations below are counts of this unit.
const Extended kTiny = X(false, 0, 1); // the smallest subnormal, 2^-16445
// 2^63 - 1 units of the smallest subnormal. One unit more sets the leading bit, and the result
// must then carry field 1, not field 0.
const Extended kLargestSubnormal = X(false, 0, kOne - 1);
const Extended kSmallestNormal = X(false, 1, kOne);     // 2^-16382
// 0x7FFE is the last field for finite numbers; 0x7FFF holds infinities and NaNs. The last
// significand bit weighs 2^(16383 - 63) = 2^16320 here.
const Extended kLargest = X(false, 0x7FFE, UINT64_MAX); // just below 2^16384
const Extended kInfinity = Extended::Infinity(false);
// Bit 62 marks a NaN as quiet. The payload 0x123 makes it visible in a result which operand's NaN
// came through.
const Extended kQuietNaN = X(false, 0x7FFF, 0xC000000000000123);
// The same payload with bit 62 clear, so making it quiet gives exactly the bits of kQuietNaN.
const Extended kSignalingNaN = X(false, 0x7FFF, 0x8000000000000123);
const Extended kUnnormal = X(false, kBias, kOne >> 1); // exponent of 1, leading bit clear

// Both values are computed while the table is being built, before CheckRows looks at the first
// row.
struct Row {
    const char* name;
    Extended got;
    Extended expected;
};

// Compares encodings because == cannot serve here: it holds for +0 and -0, and fails for a NaN
// against itself. EXPECT rather than ASSERT lets the remaining rows report after a mismatch.
void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        EXPECT_TRUE(SameBits(row.got, row.expected))
            << row.name << ": expected " << Hex(row.expected) << ", got " << Hex(row.got);
    }
}

// When rounding to nearest, an exact cancellation gives +0 whatever the operand signs; a zero sum
// is negative only if both addends are negative zeros. Products and quotients take the exclusive
// or of the signs, also when the result underflows to zero.
TEST(ExtendedArithmetic, SignedZeros) {
    CheckRows({
        {"x + (-x) is +0", Int(-5) + Int(5), kZero},
        {"x - x is +0, x negative", Int(-5) - Int(-5), kZero},
        {"(-0) + (-0) is -0", kNegativeZero + kNegativeZero, kNegativeZero},
        {"(+0) + (-0) is +0", kZero + kNegativeZero, kZero},
        {"(-0) - (+0) is -0", kNegativeZero - kZero, kNegativeZero},
        {"(-0) - (-0) is +0", kNegativeZero - kNegativeZero, kZero},
        {"x + 0 is x", Int(-7) + kZero, Int(-7)},
        {"-1 * +0 is -0", Int(-1) * kZero, kNegativeZero},
        {"-0 / 5 is -0", kNegativeZero / Int(5), kNegativeZero},
        {"1 / -infinity is -0", Int(1) / -kInfinity, kNegativeZero},
        {"a negative product below half the smallest subnormal is -0", -kTiny * Pow2(-2), kNegativeZero},
    });
}

// The spacing decides what a tie is. From 2^63 up to 2^64 the last bit weighs 1, so 1/2 is a tie;
// just below 2^63 it weighs 1/2, so 1/4 is one. Subtracting from a power of two crosses into the
// finer spacing, and the result must be normalized before it is rounded.
TEST(ExtendedArithmetic, RoundingToNearestEven) {
    // Two rows worked out: (2^64 - 1)^2 = 2^128 - 2^65 + 1, where the spacing is 2^64, so the
    // trailing 1 is dropped and the significand is 2^64 - 2. And 1 - 3 × 2^-66 lies 3/4 of a unit
    // of 2^-64 below 1, so it rounds to one whole unit below.
    CheckRows({
        {"2^63 + 1/2 is a tie, to the even 2^63", Pow2(63) + Pow2(-1), Pow2(63)},
        {"(2^63 + 1) + 1/2 is a tie, up to the even 2^63 + 2", X(false, kBias + 63, kOne + 1) + Pow2(-1),
         X(false, kBias + 63, kOne + 2)},
        {"2^63 + (1/2 + 2^-64) is above the tie, up", Pow2(63) + X(false, kBias - 1, kOne | 1),
         X(false, kBias + 63, kOne + 1)},
        {"2^63 - 1/4 is a tie below 2^63, to the even 2^63", Pow2(63) - Pow2(-2), Pow2(63)},
        {"2^64 - 1/2: a carry out of the significand", X(false, kBias + 63, UINT64_MAX) + Pow2(-1), Pow2(64)},
        {"1/3", Int(1) / Int(3), X(false, kBias - 2, 0xAAAAAAAAAAAAAAAB)},
        {"2/3", Int(2) / Int(3), X(false, kBias - 1, 0xAAAAAAAAAAAAAAAB)},
        {"(2^64 - 1)^2 rounds to 2^128 - 2^65",
         X(false, kBias + 63, UINT64_MAX) * X(false, kBias + 63, UINT64_MAX),
         X(false, kBias + 127, UINT64_MAX - 1)},
        {"1 - 2^-64 below 1 keeps every bit", Int(1) - Pow2(-64), X(false, kBias - 1, UINT64_MAX)},
        {"1 - 2^-65 is a tie, to the even 1", Int(1) - Pow2(-65), Int(1)},
        {"1 - 3 × 2^-66 rounds to 1 - 2^-64", Int(1) - X(false, kBias - 65, kOne | kOne >> 1),
         X(false, kBias - 1, UINT64_MAX)},
        {"1 + 2^-16445: far apart, the small one only as sticky", Int(1) + kTiny, Int(1)},
        {"1 - 2^-16445 rounds back to 1", Int(1) - kTiny, Int(1)},
    });
}

// Field 0x7FFE - 64 is 2^16319, half the last bit of the largest number. Its significand is odd,
// so the tie goes up and carries to 2^16384, which is infinity. One field lower is a quarter of
// that bit and leaves the number unchanged.
TEST(ExtendedArithmetic, RangeEnds) {
    // In units of 2^-16445: 2^-16000 * 2^-440 = 2^-16440 is 2^5 units. The quotient 1.5 × 2^-16000
    // / 2^445 is 1.5 units, a tie between 1 and 2 that goes to the even 2. Bits must be rounded at
    // this fixed grid, not at 64 significant bits.
    CheckRows({
        {"the largest times 2 overflows", kLargest * Int(2), kInfinity},
        {"the largest plus half its last bit is a tie, to infinity", kLargest + X(false, 0x7FFE - 64, kOne),
         kInfinity},
        {"the largest plus less than half stays", kLargest + X(false, 0x7FFE - 65, kOne), kLargest},
        {"negative overflow", -kLargest - kLargest, -kInfinity},
        {"half the smallest subnormal is a tie, to +0", kTiny * Pow2(-1), kZero},
        {"three quarters of the smallest subnormal round up to it",
         kTiny * X(false, kBias - 1, kOne | kOne >> 1), kTiny},
        {"largest subnormal + smallest subnormal is the smallest normal", kLargestSubnormal + kTiny,
         kSmallestNormal},
        {"smallest normal - smallest subnormal is the largest subnormal", kSmallestNormal - kTiny,
         kLargestSubnormal},
        {"a product into the subnormals, exact", Pow2(-16000) * Pow2(-440),
         X(false, 0, std::uint64_t{1} << 5)},
        {"a quotient into the subnormals, a tie to even", X(false, kBias - 16000, 3ULL << 62) / Pow2(445),
         X(false, 0, 2)},
        {"subnormal / subnormal", kTiny / (kTiny + kTiny), Pow2(-1)},
        {"the largest / the smallest subnormal overflows", kLargest / kTiny, kInfinity},
        {"a pseudo-denormal is read as its value", X(false, 0, kOne) + kZero, kSmallestNormal},
    });
}

// The order of the checks matters: an invalid encoding comes first, then a quiet NaN over a
// signaling one, then the larger significand, then the positive sign.
TEST(ExtendedArithmetic, NonNumbers) {
    // The default NaN has its sign set, as its conversion to double shows (0xFFF8000000000000). An
    // invalid operation therefore differs in bits from a positive quiet NaN operand passed
    // through.
    const Extended nan = Extended::DefaultNaN();
    // Subtraction cannot simply flip b's sign and add: 1 - (-NaN) must still return the negative
    // NaN. Likewise kSignalingNaN + -kQuietNaN tells whether quietness is judged first: made quiet
    // too early, the two significands would be equal and the positive one would win.
    CheckRows({
        {"0 / 0 is invalid", kZero / kZero, nan},
        {"infinity - infinity is invalid", kInfinity - kInfinity, nan},
        {"infinity + -infinity is invalid", kInfinity + -kInfinity, nan},
        {"0 × infinity is invalid", kZero * -kInfinity, nan},
        {"infinity / infinity is invalid", kInfinity / -kInfinity, nan},
        {"1 / +0 is +infinity", Int(1) / kZero, kInfinity},
        {"1 / -0 is -infinity", Int(1) / kNegativeZero, -kInfinity},
        {"-1 / +0 is -infinity", Int(-1) / kZero, -kInfinity},
        {"infinity / 0 is infinity", -kInfinity / kZero, -kInfinity},
        {"infinity + infinity", kInfinity + kInfinity, kInfinity},
        {"infinity - finite", -kInfinity - kLargest, -kInfinity},
        {"a NaN operand keeps its sign in a subtraction", Int(1) - -kQuietNaN, -kQuietNaN},
        {"a signaling NaN is made quiet", kSignalingNaN * Int(2), X(false, 0x7FFF, 0xC000000000000123)},
        {"a quiet NaN wins over a signaling one", kSignalingNaN + -kQuietNaN, -kQuietNaN},
        {"of two quiet NaNs the larger significand", kQuietNaN / X(true, 0x7FFF, 0xC000000000000124),
         X(true, 0x7FFF, 0xC000000000000124)},
        {"of two equal NaNs the positive one", -kQuietNaN + kQuietNaN, kQuietNaN},
        {"an unnormal operand is invalid", kUnnormal + Int(1), nan},
        {"an unnormal is invalid even beside a NaN", kQuietNaN * kUnnormal, nan},
        {"a pseudo-infinity is invalid", X(false, 0x7FFF, 0) + Int(1), nan},
    });
}

// The classes read the exponent field and the fraction, not the leading bit:
// the pseudo-encodings are infinities and NaNs to them, unnormals finite.
TEST(ExtendedClasses, PseudoEncodingsByTheirFields) {
    // The first three flags exclude one another, so a row sets exactly one of them; zero is
    // separate, and negative zero is both finite and zero.
    struct Case {
        const char* name;
        Extended x;
        bool finite, inf, nan, zero;
    };
    // The fraction is the low 63 bits. Significand 0 under field 0x7FFF has an empty fraction and
    // counts as an infinity, while 0x4000000000000000 has bit 62 and counts as a NaN. The unnormal
    // zero is not a zero to IsZero, because its exponent field is not 0.
    const Case cases[] = {
        {"infinity", kInfinity, false, true, false, false},
        {"pseudo-infinity", X(true, 0x7FFF, 0), false, true, false, false},
        {"quiet NaN", kQuietNaN, false, false, true, false},
        {"signaling NaN", kSignalingNaN, false, false, true, false},
        {"pseudo-NaN", X(false, 0x7FFF, 0x4000000000000000), false, false, true, false},
        {"unnormal", kUnnormal, true, false, false, false},
        {"unnormal zero", X(false, kBias, 0), true, false, false, false},
        {"pseudo-denormal", X(false, 0, kOne), true, false, false, false},
        {"negative zero", kNegativeZero, true, false, false, true},
    };
    // Each row is asked all four questions, so a class that accepts too much fails as well as one
    // that accepts too little.
    for (const Case& c : cases) {
        EXPECT_EQ(c.x.IsFinite(), c.finite) << c.name;
        EXPECT_EQ(c.x.IsInf(), c.inf) << c.name;
        EXPECT_EQ(c.x.IsNaN(), c.nan) << c.name;
        EXPECT_EQ(c.x.IsZero(), c.zero) << c.name;
    }
}

// The scales INT64_MAX and INT64_MIN demand that adding a scale to the value's own exponent does
// not wrap around. INT64_MIN as an integer has the magnitude 2^63, which int64_t cannot hold, so
// it cannot be negated in that type.
TEST(ExtendedConversions, FromDoubleFromIntegerAndScaleB) {
    // A double's 52 fraction bits land 11 places higher among the 63 here, so NaN payload 1
    // becomes 0x800. The subnormal 2^-1023 + 2^-1074 is normal in this format: its low bit sits 51
    // places below bit 63, at bit 12.
    CheckRows({
        {"the smallest subnormal double", Extended::FromDouble(0x1p-1074), Pow2(-1074)},
        {"a subnormal double", Extended::FromDouble(0x0.8000000000001p-1022),
         X(false, kBias - 1023, kOne | 1ULL << 12)},
        {"the largest double", Extended::FromDouble(0x1.fffffffffffffp1023),
         X(false, kBias + 1023, 0xFFFFFFFFFFFFF800)},
        {"-0.0", Extended::FromDouble(-0.0), kNegativeZero},
        {"-infinity", Extended::FromDouble(-std::numeric_limits<double>::infinity()), -kInfinity},
        {"a signaling NaN double is made quiet, its payload on top",
         Extended::FromDouble(std::bit_cast<double>(0xFFF0000000000001)),
         X(true, 0x7FFF, 0xC000000000000800)},
        {"INT64_MIN", Int(INT64_MIN), X(true, kBias + 63, kOne)},
        {"INT64_MAX, all 63 bits", Int(INT64_MAX), X(false, kBias + 62, UINT64_MAX - 1)},
        {"0 is +0", Int(0), kZero},
        {"1 × 2^-16445 is the smallest subnormal", ScaleB(Int(1), -16445), kTiny},
        {"1 × 2^-16446 is a tie, to +0", ScaleB(Int(1), -16446), kZero},
        {"3 × 2^-16447 rounds up to the smallest subnormal", ScaleB(Int(3), -16447), kTiny},
        {"1 × 2^16384 overflows", ScaleB(Int(1), 16384), kInfinity},
        {"a huge scale is infinity", ScaleB(Int(-1), INT64_MAX), -kInfinity},
        {"a huge negative scale is zero", ScaleB(Int(1), INT64_MIN), kZero},
        {"the smallest subnormal scaled back up", ScaleB(kTiny, 16445), Int(1)},
        {"a NaN is made quiet", ScaleB(kSignalingNaN, 3), X(false, 0x7FFF, 0xC000000000000123)},
    });
}

// Rounding must happen once, at the final grid. The value just above 2^-1075 shows it: rounded to
// 53 bits first it would become exactly 2^-1075, and the second rounding would take that tie down
// to 0 instead of up to 2^-1074.
TEST(ExtendedConversions, ToDouble) {
    struct DoubleRow {
        const char* name;
        Extended value;
        double expected;
    };
    // At 2^53 neighbouring doubles are 2 apart, so odd integers are ties. At the top a double
    // drops 11 bits: the ending 0xC00 leaves 0x400, exactly half, and carries to infinity, while
    // 0xBFF leaves 0x3FF and stays. Below 2^-1022 the grid is fixed at 2^-1074.
    const DoubleRow rows[] = {
        {"2^53 + 1 is a tie, to the even 2^53", Int((1LL << 53) + 1), 0x1p53},
        {"2^53 + 3 is a tie, up to 2^53 + 4", Int((1LL << 53) + 3), 0x1.0000000000002p53},
        {"2^53 + 1 + 2^-10 is above the tie", Int((1LL << 53) + 1) + Pow2(-10), 0x1.0000000000001p53},
        {"the largest double + half its last bit is a tie, to infinity",
         X(false, kBias + 1023, 0xFFFFFFFFFFFFFC00), std::numeric_limits<double>::infinity()},
        {"the largest double + less than half stays", X(true, kBias + 1023, 0xFFFFFFFFFFFFFBFF),
         -0x1.fffffffffffffp1023},
        {"2^1024 overflows", Pow2(1024), std::numeric_limits<double>::infinity()},
        {"2^-1075 is a tie, to +0", Pow2(-1075), 0.0},
        {"just above 2^-1075 rounds up", X(false, kBias - 1075, kOne | 1), 0x1p-1074},
        {"3 × 2^-1075 is a tie, to the even 2^-1073", X(false, kBias - 1074, kOne | kOne >> 1), 0x1p-1073},
        {"the subnormal carry into the smallest normal", X(false, kBias - 1023, UINT64_MAX), 0x1p-1022},
        {"the smallest extended subnormal is -0 when negative", -kTiny, -0.0},
        {"-0", kNegativeZero, -0.0},
        {"-infinity", -kInfinity, -std::numeric_limits<double>::infinity()},
    };
    for (const DoubleRow& row : rows) {
        const double got = row.value.ToDouble();
        // Compared as integers, because -0.0 == 0.0 would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(row.expected))
            << row.name << ": expected " << row.expected << ", got " << got;
    }
    // NaNs by their bits: the default NaN, a payload's top bits.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Extended::DefaultNaN().ToDouble()), 0xFFF8000000000000U);
    // The payload 0x123 lies wholly in the 11 dropped bits. Only the quiet bit keeps the fraction
    // nonzero; without it the result would be the encoding of infinity.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kSignalingNaN.ToDouble()), 0x7FF8000000000000U);
    // Payload bit 11 is the lowest that survives, and it arrives as bit 0 of the double.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(X(false, 0x7FFF, 0xC000000000000800).ToDouble()),
              0x7FF8000000000001U);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(kUnnormal.ToDouble()), 0xFFF8000000000000U);
}

// The arguments are a sign, a 128-bit integer, the exponent of its lowest bit, and whether a
// nonzero fraction lies below that bit. The last one can only break a tie or be lost in rounding
// down, as the rows with and without it show.
TEST(ExtendedConversions, FromWideRoundsOnce) {
    // Uint128 takes the high half first, so (1, UINT64_MAX) is 2^65 - 1. Uint128(0, kOne) << 1 | 1
    // is 2^64 + 1, halfway between neighbours 2 apart. With the lowest bit at kMinLsbExponent -
    // 128, all 128 bits are shifted out, and the kept part is 0 before rounding.
    CheckRows({
        {"zero keeps its sign", Extended::FromWide(true, 0, 100, false), kNegativeZero},
        {"2^65 - 1 carries to 2^65", Extended::FromWide(false, Uint128(1, UINT64_MAX), 0, false), Pow2(65)},
        {"2^65 - 1 with a fraction, still 2^65", Extended::FromWide(false, Uint128(1, UINT64_MAX), 0, true),
         Pow2(65)},
        {"a half with a sticky fraction rounds up",
         Extended::FromWide(false, Uint128(0, kOne) << 1 | 1, 0, true), X(false, kBias + 64, kOne + 1)},
        {"a half without it goes to even", Extended::FromWide(false, Uint128(0, kOne) << 1 | 1, 0, false),
         Pow2(64)},
        {"all 128 bits below the last subnormal bit, just above half",
         Extended::FromWide(false, Uint128(kOne, 1), Extended::kMinLsbExponent - 128, false), kTiny},
        {"exactly half of it is a tie, to +0",
         Extended::FromWide(false, Uint128(kOne, 0), Extended::kMinLsbExponent - 128, false), kZero},
        {"half of it and a sticky fraction rounds up",
         Extended::FromWide(false, Uint128(kOne, 0), Extended::kMinLsbExponent - 128, true), kTiny},
        {"far below the range is zero", Extended::FromWide(true, UINT64_MAX, -100000, true), kNegativeZero},
        {"far above the range is infinity", Extended::FromWide(false, 1, 100000, false), kInfinity},
        {"a subnormal that rounds up into the normal range",
         Extended::FromWide(false, UINT64_MAX, Extended::kMinLsbExponent - 1, false), kSmallestNormal},
    });
}

TEST(ExtendedComparisons, IeeeOrder) {
    const Extended nan = Extended::DefaultNaN();
    EXPECT_TRUE(kZero == kNegativeZero);
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(nan <=> Int(1), std::partial_ordering::unordered);
    // An unnormal is unordered even against itself, like a NaN, although IsNaN is false for it.
    EXPECT_EQ(kUnnormal <=> kUnnormal, std::partial_ordering::unordered);
    EXPECT_TRUE(kLargestSubnormal < kSmallestNormal);
    // Among negative numbers the larger magnitude is the smaller value, so the magnitude
    // comparison has to be reversed.
    EXPECT_TRUE(-kSmallestNormal < -kLargestSubnormal);
    EXPECT_TRUE(-kInfinity < -kLargest);
    EXPECT_TRUE(kLargest < kInfinity);
    EXPECT_TRUE(kNegativeZero < kTiny);
    EXPECT_TRUE(-kTiny < kZero);
    EXPECT_TRUE(Int(-3) < Int(-2));
    EXPECT_TRUE(X(false, 0, kOne) == kSmallestNormal); // a pseudo-denormal is its value
    // The double nearest to 1/3 lies below it, while the extended quotient was rounded up to the
    // significand ending in AB. Widening the double is exact, so the two stay apart.
    EXPECT_TRUE(Int(1) / Int(3) > Extended::FromDouble(1.0 / 3));
}

// The operands of the bulk comparison with the x87 reach every hard case in
// good numbers: a change of the generator that drops one fails here.
TEST(OperandSource, ReachesEveryHardCase) {
    constexpr int kPairs = 100000;
    constexpr int kAtLeast = kPairs / 500; // 0.2% of the pairs; the rarest case is at about 0.8%
    for (const Operation op :
         {Operation::kAdd, Operation::kSubtract, Operation::kMultiply, Operation::kDivide}) {
        // A new source with the same fixed seed for each operation makes the counts repeatable:
        // the output of std::mt19937_64 for a seed is fixed by the standard, so the thresholds
        // cannot fail by chance.
        OperandSource source(42);
        int subnormalOperand = 0, subnormalResult = 0, overflow = 0, zeroFromNonzero = 0, invalid = 0,
            nanOperand = 0;
        for (int i = 0; i < kPairs; ++i) {
            const OperandPair p = source.Pair(op);
            const Extended r = Apply(op, p.a, p.b);
            const bool finite = p.a.IsFinite() && p.b.IsFinite();
            // Without this, 0 + 0 or 0 times a finite number would pass for a cancellation or an
            // underflow.
            const bool nonzero = !p.a.IsZero() && !p.b.IsZero();
            // Field 0 with any nonzero significand, so a pseudo-denormal counts here too.
            const auto subnormal = [](Extended x) { return x.BiasedExponent() == 0 && !x.IsZero(); };
            if (subnormal(p.a) || subnormal(p.b)) ++subnormalOperand;
            if (subnormal(r)) ++subnormalResult;
            if (finite && r.IsInf()) ++overflow;
            if (finite && nonzero && r.IsZero()) ++zeroFromNonzero; // cancellation, or underflow
            // NaN operands are sorted out first, so that a default NaN in the result counts as
            // invalid only if the operation made it itself, for example from 0 / 0 or an unnormal
            // operand.
            if (p.a.IsNaN() || p.b.IsNaN()) ++nanOperand;
            else if (SameBits(r, Extended::DefaultNaN())) ++invalid;
        }
        // The checks below are shared by four operations; the trace puts the operator into a
        // failure message.
        SCOPED_TRACE(std::string("operation ") + NameOf(op));
        EXPECT_GE(subnormalOperand, kAtLeast);
        EXPECT_GE(subnormalResult, kAtLeast);
        EXPECT_GE(overflow, kAtLeast);
        // Which source feeds this count depends on the operation: finite sums are exact at the
        // subnormal grid, so for + and - only cancellation gives zero, while for * and / it is
        // underflow.
        EXPECT_GE(zeroFromNonzero, kAtLeast);
        EXPECT_GE(invalid, kAtLeast);
        EXPECT_GE(nanOperand, kAtLeast);
    }
}

} // namespace
} // namespace basecalc::test
