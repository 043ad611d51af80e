// The test helpers of tests/support/ pinned by what each one promises: a
// helper that decides wrongly (two zeros the same, a flag not seen, an
// environment variable left behind) would let every test that leans on it
// pass on a fault, so each decision it makes is a row here.

#include "tests/support/matches.h"
#include "tests/support/outcome.h"
#include "tests/support/scale.h"
#include "tests/support/scoped_env.h"
#include "tests/support/through_extended.h"
#include "tests/support/x87.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// Feeds each helper inputs whose answer is known and compares what it decides or prints, mostly in
// tables of rows named for the failure message. The comparisons and printers come first, since
// later tests lean on them: SameBits judges the ScaleB and x87 results, and FlagNames explains the
// flags Capture leaves. Some tests change state of the whole process, namely the floating-point
// flags, an environment variable and the x87 control word, and set it to a known value again
// before they end.
Extended Int(std::int64_t v) { return Extended::FromInteger(v); }
// Builds a value from its raw fields, so that rows can hold encodings that ordinary arithmetic
// does not yield. The significand carries its integer bit in bit 63: field 0x3FFF with 1ULL << 63
// is 1, and field 0 with significand 1 is 2^-16445.
Extended Bits(bool negative, std::uint16_t field, std::uint64_t significand) {
    return Extended::FromBits(negative, field, significand);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SameValue, DoublesBySignAndValueNaNByKind) {
    struct Row {
        const char* name;
        double a, b;
        bool same;
    };
    // Plain == would fail these rows twice over: it takes +0 and -0 as equal and a NaN as unequal
    // to itself. The NaN rows stand in both orders, so a check of one operand alone is seen.
    const Row rows[] = {
        {"equal", 1.5, 1.5, true},
        {"+0 and -0", 0.0, -0.0, false},
        {"-0 and +0", -0.0, 0.0, false},
        {"-0 and -0", -0.0, -0.0, true},
        {"one ulp apart", 1.0, std::nextafter(1.0, 2.0), false},
        {"NaN and NaN of another sign", kNaN, -kNaN, true},
        {"NaN and a number", kNaN, 1.0, false},
        {"a number and NaN", 1.0, kNaN, false},
        {"NaN and infinity", kNaN, kInf, false},
        {"infinities", kInf, kInf, true},
        {"infinities of both signs", kInf, -kInf, false},
    };
    for (const Row& row : rows) EXPECT_EQ(SameValue(row.a, row.b), row.same) << row.name;
}

TEST(SameValue, ExtendedBySignAndValueAndSameBitsByEncoding) {
    struct Row {
        const char* name;
        Extended a, b;
        bool sameValue, sameBits;
    };
    // Exponent field all ones, integer bit and quiet bit set, payload zero: the quiet NaN that the
    // rows below vary in payload or sign.
    const Extended quiet = Bits(false, 0x7FFF, 0xC000000000000000);
    // The two expected columns part at the NaN rows: another payload or sign is still the same
    // value, but not the same bits. A pseudo-infinity has the field of an infinity with the
    // integer bit clear, so it must not pass for one.
    const Row rows[] = {
        {"equal", Int(3), Int(3), true, true},
        {"+0 and -0", Int(0), -Int(0), false, false},
        {"-0 and -0", -Int(0), -Int(0), true, true},
        {"last bit apart", Int(1), Bits(false, 0x3FFF, 0x8000000000000001), false, false},
        {"NaN payloads", quiet, Bits(false, 0x7FFF, 0xC000000000000123), true, false},
        {"NaN signs", quiet, Bits(true, 0x7FFF, 0xC000000000000000), true, false},
        {"NaN and a number", quiet, Int(1), false, false},
        {"a number and NaN", Int(1), quiet, false, false},
        {"infinities of both signs", Bits(false, 0x7FFF, 1ULL << 63), Bits(true, 0x7FFF, 1ULL << 63), false,
         false},
        {"infinity and pseudo-infinity", Bits(false, 0x7FFF, 1ULL << 63), Bits(false, 0x7FFF, 0), false,
         false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SameValue(row.a, row.b), row.sameValue) << row.name;
        EXPECT_EQ(SameBits(row.a, row.b), row.sameBits) << row.name;
    }
}

// A double is shown with a leading 1, an extended value with the top four bits of its significand
// as the leading digit, so 1 reads 0x8p-3. Zeros and subnormals keep the fixed exponent -16385.
TEST(Hex, TellsEveryEncodingApart) {
    EXPECT_EQ(Hex(10.5), "0x1.5p+3");
    EXPECT_EQ(Hex(-0.0), "-0x0p+0");
    struct Row {
        Extended value;
        const char* text;
    };
    // The last three rows are encodings the x87 does not take as numbers or accepts only as odd
    // forms: integer bit clear under a nonzero field, or set under field 0. They are shown as raw
    // fields, so that the last one cannot be mistaken for the normal number of equal value.
    const Row rows[] = {
        {Int(1) / Int(10), "0xc.ccccccccccccccdp-7"},
        {Bits(false, 0, 1), "0x0.000000000000001p-16385"},
        {Int(1), "0x8p-3"},
        {Int(0), "0x0p-16385"},
        {-Int(0), "-0x0p-16385"},
        {Bits(true, 0x7FFF, 1ULL << 63), "-inf"},
        {Bits(false, 0x7FFF, 0xC000000000000123), "nan(0xc000000000000123)"},
        {Bits(true, 0x7FFF, 0xC000000000000000), "-nan(0xc000000000000000)"},
        {Bits(false, 0x7FFF, 0), "{+ field 0x7fff significand 0x0000000000000000}"},
        {Bits(false, 0x3FFF, 1), "{+ field 0x3fff significand 0x0000000000000001}"},
        {Bits(true, 0, 1ULL << 63), "{- field 0x0000 significand 0x8000000000000000}"},
    };
    for (const Row& row : rows) EXPECT_EQ(Hex(row.value), row.text);
}

TEST(FlagNames, NamesEachFlagInOrder) {
    EXPECT_EQ(FlagNames(0), "none");
    EXPECT_EQ(FlagNames(FE_INEXACT | FE_INVALID), "FE_INVALID|FE_INEXACT");
    EXPECT_EQ(FlagNames(FE_ALL_EXCEPT), "FE_INVALID|FE_DIVBYZERO|FE_OVERFLOW|FE_UNDERFLOW|FE_INEXACT");
}

// Raises FE_DIVBYZERO at run time, inside the call: out of line, as the
// calls into numbers/ are, since the compiler may move an inlined division
// past the reading of the flags.
[[gnu::noinline]] double DivideByZero() {
    // Volatile keeps the compiler from folding 1/0 into a constant, which would raise no flag.
    volatile double zero = 0.0;
    volatile double quotient = 1.0 / zero;
    return quotient;
}

TEST(Capture, ValueFailureAndTheFlagsOfTheCallOnly) {
    // Capture has to keep this flag out of its result; otherwise the lambda, which does no
    // arithmetic, would be reported as inexact.
    std::feraiseexcept(FE_INEXACT); // before the call: not the call's
    const Outcome<int> returned = Capture([] { return 7; });
    EXPECT_EQ(returned.value, 7);
    EXPECT_FALSE(returned.failure);
    EXPECT_EQ(returned.flagsLeft, 0) << FlagNames(returned.flagsLeft);

    const Outcome<double> flagged = Capture(DivideByZero);
    EXPECT_EQ(flagged.flagsLeft, FE_DIVBYZERO) << FlagNames(flagged.flagsLeft);

    // The return type is spelled out because the body has no return statement to deduce int from:
    // it ends in the throw.
    const Outcome<int> thrown = Capture([]() -> int {
        DivideByZero();
        // The explicit length 3 keeps the zero byte and the x after it. Text handled as a C string
        // anywhere on the way would end at "1" and fail the comparison below.
        ThrowCalcError(CalcErrorKind::ConvertError, std::string_view("1\0x", 3));
    });
    EXPECT_FALSE(thrown.value);
    EXPECT_EQ(thrown.failure, ConvertError(std::string_view("1\0x", 3)));
    EXPECT_EQ(thrown.flagsLeft, FE_DIVBYZERO) << "the flags of a call that throws";
    // Clears what the checks above raised, so that later tests in the same process start without
    // it.
    std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(Failure, EachErrorInItsExactForm) {
    EXPECT_EQ(FailureOf(CalcErrorKind::ConvertError, "1x"), ConvertError("1x"));
    EXPECT_EQ(FailureOf(CalcErrorKind::Overflow, ""), OverflowError());
    EXPECT_EQ(FailureOf(CalcErrorKind::ZeroDivide, ""), ZeroDivideError());
    EXPECT_EQ(FailureOf(CalcErrorKind::InvalidOp, ""), InvalidOpError());
    // The offending text is part of the failure, so two conversion errors over different inputs
    // must differ.
    EXPECT_NE(ConvertError("1x"), ConvertError("1y"));
    EXPECT_EQ(Describe(ConvertError("1x")), "EConvertError \"'1x' is not a valid floating point value\"");
    EXPECT_EQ(Describe(std::nullopt), "no error");
}

TEST(Quote, EscapedAndCut) {
    EXPECT_EQ(Quote("1\r"), "\"1\\r\"");
    EXPECT_EQ(Quote("say \"x\""), "\"say \\\"x\\\"\"");
    // The second argument limits how many characters are shown; the count in parentheses is that
    // of the whole text. Without it the cut comes at 200, as the next check shows.
    EXPECT_EQ(Quote("abc", 2), "\"ab\"... (3 characters)");
    EXPECT_EQ(Quote(Rep("a", 300)), "\"" + Rep("a", 200) + "\"... (300 characters)");
    EXPECT_EQ(Rep("ab", 3), "ababab");
    EXPECT_EQ(Rep("ab", 0), "");
}

// Fills an outcome by hand instead of going through Capture, so a row can pair any value with any
// flags. The failure stays empty, which marks a normal return.
Outcome<int> Returned(int value, int flags) {
    Outcome<int> outcome;
    outcome.value = value;
    outcome.flagsLeft = flags;
    return outcome;
}
// The counterpart for a call that threw: the value stays empty.
Outcome<int> Raised(const Failure& failure, int flags) {
    Outcome<int> outcome;
    outcome.failure = failure;
    outcome.flagsLeft = flags;
    return outcome;
}

// A call passes when it ends as expected, by value or by failure, and leaves no status flag. The
// right value with FE_INEXACT left behind therefore fails, and the message then speaks of the flag
// alone.
TEST(Matches, PassesOnlyTheExpectedEndWithNoFlagLeft) {
    const auto same = [](int a, int b) { return a == b; };
    const auto show = [](int v) { return std::to_string(v); };
    struct Row {
        const char* name;
        Outcome<int> got;
        std::optional<int> expected;
        std::optional<Failure> expectedFailure;
        // Also decides the expected verdict: the loop takes an empty text as a pass and anything
        // else as a failure with exactly this message.
        const char* says; // empty when it passes
    };
    const std::vector<Row> rows = {
        {"the value", Returned(7, 0), 7, {}, ""},
        {"another value", Returned(8, 0), 7, {}, "expected 7, got 8"},
        {"the value, a flag left", Returned(7, FE_INEXACT), 7, {}, "status flags left set: FE_INEXACT"},
        {"the failure", Raised(OverflowError(), 0), {}, OverflowError(), ""},
        {"the failure, a flag left",
         Raised(OverflowError(), FE_OVERFLOW),
         {},
         OverflowError(),
         "status flags left set: FE_OVERFLOW"},
        {"another failure",
         Raised(ZeroDivideError(), 0),
         {},
         OverflowError(),
         "expected EOverflow \"Floating point overflow\", got EZeroDivide \"Floating point division by "
         "zero\""},
        {"a value for a failure",
         Returned(7, 0),
         {},
         OverflowError(),
         "expected EOverflow \"Floating point overflow\", got a result 7"},
        {"a failure for a value",
         Raised(OverflowError(), 0),
         7,
         {},
         "expected 7, got EOverflow \"Floating point overflow\""},
    };
    for (const Row& row : rows) {
        const ::testing::AssertionResult result =
            Matches(row.got, row.expected, row.expectedFailure, same, show);
        EXPECT_EQ(static_cast<bool>(result), row.says[0] == '\0') << row.name;
        EXPECT_EQ(std::string(result.message()), row.says) << row.name;
    }
}

// Rows are compared by bits, since the sign of a zero and the payload of a NaN are part of what is
// promised.
TEST(ScaleB, RoundsLikeTheArithmeticAndKeepsItsEnds) {
    struct Row {
        const char* name;
        Extended x;
        std::int64_t n;
        Extended scaled;
    };
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const Extended inf = Bits(false, 0x7FFF, 1ULL << 63);
    // The last subnormal is 2^-16445. Half of it, 2^-16446, is a tie and goes to the even 0, while
    // 3 x 2^-16447 is three quarters of it and rounds up. The rows at kMax and kMin would show an
    // exponent sum that wraps around. Quieting a NaN sets bit 62 and keeps the payload 5.
    const Row rows[] = {
        {"halved", Int(3), -1, Extended::FromDouble(1.5)},
        {"doubled", Int(3), 1, Int(6)},
        {"into the subnormals", Int(1), -16445, Bits(false, 0, 1)},
        {"below the last subnormal, a tie to even", Int(1), -16446, Int(0)},
        {"above half the last subnormal", Int(3), -16447, Bits(false, 0, 1)},
        {"a subnormal made normal", Bits(false, 0, 1), 16445, Int(1)},
        {"overflow", Int(1), 16384, inf},
        {"the largest scale", Int(1), kMax, inf},
        {"the smallest scale, the sign kept", -Int(1), kMin, -Int(0)},
        {"infinity kept", -inf, -5, -inf},
        {"zero kept", -Int(0), 100, -Int(0)},
        {"a signalling NaN made quiet", Bits(false, 0x7FFF, 0x8000000000000005), 3,
         Bits(false, 0x7FFF, 0xC000000000000005)},
        {"a pseudo-infinity, the default NaN", Bits(false, 0x7FFF, 0), 3, Extended::DefaultNaN()},
    };
    for (const Row& row : rows) EXPECT_PRED2(SameBits, ScaleB(row.x, row.n), row.scaled) << row.name;
    EXPECT_EQ(ScaleB(Extended::FromDouble(0x1p-1074), -1).ToDouble(), 0);
}

// The first four results are exact and show that the right operation is chosen and the operands
// are not swapped; the last sum is the one that tells two roundings from one.
TEST(ThroughExtended, EachOperationRoundedTwice) {
    EXPECT_EQ(ThroughExtended('+', 6, 3), 9);
    EXPECT_EQ(ThroughExtended('-', 6, 3), 3);
    EXPECT_EQ(ThroughExtended('*', 6, 3), 18);
    EXPECT_EQ(ThroughExtended('/', 6, 3), 2);
    // Rounded once this would be 0x1.0000000000001p+0.
    EXPECT_EQ(ThroughExtended('+', 1.0, 0x1.002p-53), 1.0);
}

TEST(ScopedEnv, PutsBackWhatWasThere) {
    // The variable is removed first, so the outermost scope starts from "not set" whatever the
    // test was started with. The nested scopes end innermost first, each putting back what it
    // found.
    const char* kName = "BASECALC_SCOPED_ENV_TEST";
    ::unsetenv(kName);
    {
        const ScopedEnv set(kName, "1");
        EXPECT_STREQ(std::getenv(kName), "1");
        {
            const ScopedEnv again(kName, "2");
            EXPECT_STREQ(std::getenv(kName), "2");
        }
        EXPECT_STREQ(std::getenv(kName), "1") << "the value before the inner scope";
        {
            // A null value removes the variable for the scope, which is not the same as setting it
            // to an empty text: getenv must return null.
            const ScopedEnv removed(kName, nullptr);
            EXPECT_EQ(std::getenv(kName), nullptr);
        }
        EXPECT_STREQ(std::getenv(kName), "1") << "the value before the removal";
    }
    EXPECT_EQ(std::getenv(kName), nullptr) << "a variable that was not set is removed again";
}

#ifdef BASECALC_HAS_X87
TEST(X87, MovesEveryEncodingAndRunsAtSixtyFourBits) {
    // The list includes a negative zero, a subnormal, a NaN with a payload and two invalid
    // encodings, because a move that went through double or through arithmetic would change some
    // of them.
    for (const Extended x :
         {Int(1) / Int(3), -Int(0), Bits(false, 0, 1), Bits(true, 0x7FFF, 0xC000000000000123),
          Bits(false, 0x7FFF, 0), Bits(false, 0x3FFF, 1)})
        EXPECT_PRED2(SameBits, FromX87(ToX87(x)), x) << Hex(x);

    // Under a control word of 53-bit precision, the scope still divides to 64.
    std::uint16_t word = 0x027F;
    // 0x027F masks all exceptions, rounds to nearest and sets 53-bit precision. At that setting
    // 1/3 would lose the low 11 bits of its significand and differ from the expected quotient.
    asm volatile("fldcw %0" : : "m"(word));
    {
        // The scope must be alive while the operations run, and its end must come before the
        // control word is read back below.
        const X87Scope scope;
        EXPECT_PRED2(SameBits, OnX87('/', Int(1), Int(3)), Int(1) / Int(3));
        EXPECT_PRED2(SameBits, OnX87('+', Int(1), Int(2)), Int(3));
        EXPECT_PRED2(SameBits, OnX87('-', Int(1), Int(2)), -Int(1));
        EXPECT_PRED2(SameBits, OnX87('*', Int(3), Int(2)), Int(6));
        EXPECT_EQ(ToDoubleOnX87(Int(1) / Int(3)), 1.0 / 3.0);
        EXPECT_PRED2(SameBits, FromDoubleOnX87(0.1), Extended::FromDouble(0.1));
    }
    std::uint16_t after = 0;
    asm volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(after, 0x027F) << "the control word before the scope";
    word = 0x037F;
    // Loads 64-bit precision with all exceptions masked, since the scope has rightly put back the
    // 53-bit word and later x87 code would otherwise run under it.
    asm volatile("fldcw %0" : : "m"(word));
}
#endif

} // namespace
} // namespace basecalc::test
