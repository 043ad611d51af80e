// The MPFR reference pinned by answers known by hand: the roundings it
// promises (once to the extended format, once more to double), the exact
// digits of a double and the text form built from them. A reference that
// rounded once where it promises twice would agree with a wrong result.

#include "tests/support/mpfr_reference.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace basecalc::test {
namespace {

// Holds the reference to answers worked out by hand. The first test takes decimal parts into the
// extended format, goes on to double, then runs whole operations that make both steps; the second
// goes from binary values to their exact decimal digits and on to the shortened text. An empty
// optional stands for a value out of range or with too many digits.
Extended Int(std::int64_t v) { return Extended::FromInteger(v); }

TEST(MpfrReference, ExtendedAndDoubleRoundings) {
    EXPECT_EQ(CanonicalDecimal({true, "12", "5", -3}).Text(), "-12.5e-3");
    EXPECT_EQ(CanonicalDecimal({false, "", "", 0}).Text(), "0.0e0");

    const std::optional<Extended> tenth = ExtendedOf({false, "0", "1", 0});
    ASSERT_TRUE(tenth);
    // The 64-bit significand fills sixteen hex digits: 12.8 x 2^-7 is 0.1, and the endless row of
    // c ends in d because the part cut off is above half.
    EXPECT_EQ(Hex(*tenth), "0xc.ccccccccccccccdp-7");
    const std::optional<Extended> smallest = ExtendedOf({false, "3", "6", -4951}); // 2^-16445 is 3.6e-4951
    ASSERT_TRUE(smallest);
    EXPECT_EQ(Hex(*smallest), "0x0.000000000000001p-16385");
    EXPECT_FALSE(ExtendedOf({false, "1", "", 5000})) << "beyond the extended range";
    EXPECT_EQ(Hex(*ExtendedOf({true, "", "", 0})), "-0x0p-16385");

    EXPECT_EQ(DoubleOf(*tenth), 0.1);
    EXPECT_EQ(DoubleOf(Int(1) / Int(3)), 1.0 / 3.0);
    EXPECT_FALSE(DoubleOf(*ExtendedOf({false, "1", "", 400}))) << "beyond the double range";

    // The addend is 2^-53 + 2^-64. In the extended format 2^-64 is half of the last place at 1, so
    // the tie goes to the even 1 + 2^-53; that is again a tie in double, which goes to 1.0.
    EXPECT_EQ(TwiceRounded(1.0, '+', 0x1.002p-53), 1.0) << "rounded once it would be 0x1.0000000000001p+0";
    EXPECT_EQ(TwiceRounded(6, '-', 3), 3);
    EXPECT_EQ(TwiceRounded(6, '*', 3), 18);
    EXPECT_EQ(TwiceRounded(1, '/', 3), 1.0 / 3.0);
    EXPECT_FALSE(TwiceRounded(std::numeric_limits<double>::max(), '*', 2));
}

TEST(MpfrReference, ExactDigitsAndTheTextForm) {
    struct Row {
        double value;
        const char* digits;
        long exponent;
    };
    // The digits read as a fraction, 0.DIGITS x 10^exponent, without the sign: -1024 is 0.1024 x
    // 10^4, and 2^-1074, about 4.94e-324, has exponent -323.
    const Row rows[] = {
        {0.5, "5", 0},
        {-1024, "1024", 4},
        {0.1, "1000000000000000055511151231257827021181583404541015625", 0},
        {0x1p-1074, nullptr, -323},
    };
    for (const Row& row : rows) {
        const ExactDecimal exact = ExactDigits(row.value);
        if (row.digits) EXPECT_EQ(exact.digits, row.digits) << row.value;
        else EXPECT_EQ(exact.digits.size(), 751U) << "2^-1074 has 751 significant digits";
        EXPECT_EQ(exact.exponent, row.exponent) << row.value;
    }

    const std::optional<ExactDecimal> quarter = ExactDigitsOf(0, 1, -2, 10);
    ASSERT_TRUE(quarter);
    EXPECT_EQ(quarter->digits, "25");
    EXPECT_EQ(quarter->exponent, 0);
    // The first argument counts in units of 2^64, the second in ones, the third is a power of two
    // and the last the most digits allowed.
    const std::optional<ExactDecimal> wide = ExactDigitsOf(1, 0, 0, 30); // 2^64
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->digits, "18446744073709551616");
    EXPECT_EQ(wide->exponent, 20);
    EXPECT_FALSE(ExactDigitsOf(0, 1, -10, 6)) << "2^-10 has 7 significant digits";

    EXPECT_EQ(ReferenceDecimalText(1.0 / 3.0, ','), "0,333333333333333");
    EXPECT_EQ(ReferenceDecimalText(-2.5, '.'), "-2.5");
    EXPECT_EQ(ReferenceDecimalText(1e14, '.'), "100000000000000");
    // Fifteen integer digits still fit the plain form, a sixteenth turns it to the exponent form.
    EXPECT_EQ(ReferenceDecimalText(1e15, '.'), "1E15");
    EXPECT_EQ(ReferenceDecimalText(0.001, '.'), "0.001");
    EXPECT_EQ(ReferenceDecimalText(0.0001, '.'), "0.0001");
    EXPECT_EQ(ReferenceDecimalText(0.00001, '.'), "1E-5");
    EXPECT_EQ(ReferenceDecimalText(0.1 + 0.2, '.'), "0.3") << "cut to 15 digits";
    EXPECT_EQ(ReferenceDecimalText(-std::numeric_limits<double>::infinity(), '.'), "-INF");
    EXPECT_EQ(ReferenceDecimalText(0, '.'), "0");
}

} // namespace
} // namespace basecalc::test
