// WriteInBase in bases 2, 8 and 16: the exact expansion of the double, and
// the values refused because their truncation does not fit 64 bits.

#include "numbers/positional.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace basecalc::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A value and its text in binary, octal and hexadecimal; kRefused where the
// writing raises EInvalidOp.
constexpr std::nullopt_t kRefused = std::nullopt;
struct Row {
    const char* name;
    double value;
    std::optional<std::string> bin, oct, hex;
};

// The longest text expected in this file is minus the smallest subnormal in binary, 3 + 1073 + 1 =
// 1077 characters, which is below the 1200 passed here.
std::string ShowText(const std::optional<std::string>& t) {
    return t ? Quote(*t, 1200) : std::string("no text");
}

// TryWriteInBase gives what WriteInBase gives, or as a refusal the error it
// throws.
void ExpectTryWriteAgrees(double value, BaseIndex base, NumberFormat format) {
    // The throwing call runs first and its outcome decides which half of the checks applies. The
    // ASSERT macros leave only this helper, so the caller's loop goes on to the next case.
    const auto thrown = Capture([&] { return WriteInBase(value, base, format); });
    const WriteOutcome tried = TryWriteInBase(value, base, format);
    if (thrown.failure) {
        EXPECT_FALSE(tried.text) << "a text beside the refusal: " << ShowText(tried.text);
        // An assertion rather than an expectation, because the next line dereferences the refusal.
        ASSERT_TRUE(tried.refusal) << "no refusal for " << Describe(thrown.failure);
        EXPECT_EQ(FailureOf(*tried.refusal, {}), *thrown.failure);
        return;
    }
    // GoogleTest evaluates the streamed message only when the check fails, and then there is a
    // refusal to dereference.
    EXPECT_FALSE(tried.refusal) << "refused with " << Describe(FailureOf(*tried.refusal, {}));
    ASSERT_TRUE(thrown.value);
    // Both sides are optional texts, so two empty ones compare equal: that is how an index outside
    // the bases passes here.
    EXPECT_EQ(tried.text, *thrown.value);
}

// Runs each row through three bases and two separators, six combinations, each checked against the
// table and then against TryWriteInBase. The table spells its texts with a comma, and the same
// text is expected when the separator is a point.
void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Points into the row instead of copying its texts, which can exceed a thousand
        // characters; the row outlives the array.
        const std::pair<BaseIndex, const std::optional<std::string>*> bases[] = {
            {kBinary, &row.bin}, {kOctal, &row.oct}, {kHexadecimal, &row.hex}};
        for (const auto& written : bases) {
            const BaseIndex base = written.first;
            const std::optional<std::string>& text = *written.second;
            // The positional bases ignore the decimal separator.
            for (char sep : {',', '.'}) {
                SCOPED_TRACE(std::string(row.name) + ": WriteInBase(" + Hex(row.value) + ", " +
                             std::to_string(base) + ") with separator '" + sep + "'");
                const auto got = Capture([&] { return WriteInBase(row.value, base, NumberFormat{sep}); });
                // Two layers of optional: the outer one says that the call returned, the inner one
                // that it returned a text. A refused row leaves the outer one empty and expects
                // the failure below instead, so exactly one of the two is set, as Matches needs.
                const auto expected = text ? std::optional<std::optional<std::string>>(text) : std::nullopt;
                const auto failure = text ? std::nullopt : std::optional<Failure>(InvalidOpError());
                EXPECT_TRUE(Matches(got, expected, failure, std::equal_to<>(), ShowText));
                ExpectTryWriteAgrees(row.value, base, NumberFormat{sep});
            }
        }
    }
}

// Digits are groups of three or four bits counted from the point outwards, and the last fraction
// group is filled with zeros on the right. 171.6875 is 10101011,1011 in binary: in octal the
// fraction splits into 101 and 1(00), giving 54, while in hexadecimal 1011 is the single digit B.
// The subnormal rows follow the same rule: 1074 fraction bits fill 358 octal digits exactly but
// leave two bits for the last hexadecimal digit, 01(00) = 4.
TEST(WriteInBase, Expansions) {
    CheckRows({
        {"plus zero", 0.0, "0", "0", "0"},
        {"minus zero has no sign", -0.0, "0", "0", "0"},
        {"one half", 0x1p-1, "0,1", "0,4", "0,8"},
        {"3.75", 0x1.ep+1, "11,11", "3,6", "3,C"},
        {"the radix itself", 8.0, "1000", "10", "8"},
        {"12.625", 0x1.94p+3, "1100,101", "14,5", "C,A"},
        {"10 is a capital letter", 10.0, "1010", "12", "A"},
        {"255", 255.0, Rep("1", 8), "377", "FF"},
        {"171.6875", 0x1.576p+7, "10101011,1011", "253,54", "AB,B"},
        {"4096", 4096.0, "1" + Rep("0", 12), "10000", "1000"},
        {"most significant digit is a letter", 0x1.ep+7, "11110000", "360", "F0"},
        {"2^31-1", 2147483647.0, Rep("1", 31), "17777777777", "7FFFFFFF"},
        {"nearest double to 0.1", 0x1.999999999999ap-4,
         "0,0001100110011001100110011001100110011001100110011001101", "0,0631463146314631464",
         "0,1999999999999A"},
        {"nearest double to 1/3", 0x1.5555555555555p-2,
         "0,010101010101010101010101010101010101010101010101010101", "0,252525252525252525",
         "0,55555555555554"},
        {"largest value below 2^31 with a fraction", 0x1.fffffffffffffp+30, Rep("1", 31) + "," + Rep("1", 22),
         "17777777777,77777774", "7FFFFFFF,FFFFFC"},
        {"largest double below 1", 0x1.fffffffffffffp-1, "0," + Rep("1", 53), "0," + Rep("7", 17) + "6",
         "0,FFFFFFFFFFFFF8"},
        {"smallest subnormal", 0x1p-1074, "0," + Rep("0", 1073) + "1", "0," + Rep("0", 357) + "1",
         "0," + Rep("0", 268) + "4"},
        {"largest subnormal", 0x0.fffffffffffffp-1022, "0," + Rep("0", 1022) + Rep("1", 52),
         "0," + Rep("0", 340) + "1" + Rep("7", 17), "0," + Rep("0", 255) + "3" + Rep("F", 12) + "C"},
        {"smallest normal", 0x1p-1022, "0," + Rep("0", 1021) + "1", "0," + Rep("0", 340) + "2",
         "0," + Rep("0", 255) + "4"},
    });
}

// The positive limit lies between two neighbouring doubles: 2^63 - 1024 is written in full and
// 2^63 is refused. The rows with a half need more than 32 bits before the point and a digit after
// it, so a loss at either end shows.
TEST(WriteInBase, IntegerPartsBeyond32Bits) {
    CheckRows({
        {"2^31", 0x1p+31, "1" + Rep("0", 31), "20000000000", "80000000"},
        {"2^32 and a half keeps its high digits", 0x1.000000008p+32, "1" + Rep("0", 32) + ",1",
         "40000000000,4", "100000000,8"},
        {"2^51 and a half", 0x1.0000000000001p+51, "1" + Rep("0", 51) + ",1", "1" + Rep("0", 17) + ",4",
         "8000000000000,8"},
        {"largest double below 2^63", 0x1.fffffffffffffp+62, Rep("1", 53) + Rep("0", 10),
         "777777777777777776000", "7FFFFFFFFFFFFC00"},
        {"2^63", 0x1p+63, kRefused, kRefused, kRefused},
        {"1E20", 1e20, kRefused, kRefused, kRefused},
        {"largest double", std::numeric_limits<double>::max(), kRefused, kRefused, kRefused},
    });
}

// Negative numbers are a minus sign and the digits of the magnitude, not a two's complement
// pattern: -255 is -FF. The range is that of a signed 64-bit integer, so -2^63 is written although
// 2^63 is refused, and the next double down, -(2^63 + 2048), is refused again.
TEST(WriteInBase, NegativeValues) {
    CheckRows({
        {"minus 2.5", -0x1.4p+1, "-10,1", "-2,4", "-2,8"},
        {"minus one half", -0x1p-1, "-0,1", "-0,4", "-0,8"},
        {"minus 255", -255.0, "-11111111", "-377", "-FF"},
        {"minus 12.625", -0x1.94p+3, "-1100,101", "-14,5", "-C,A"},
        {"minus smallest subnormal", -0x1p-1074, "-0," + Rep("0", 1073) + "1", "-0," + Rep("0", 357) + "1",
         "-0," + Rep("0", 268) + "4"},
        {"minus 2^31", -0x1p+31, "-1" + Rep("0", 31), "-20000000000", "-80000000"},
        {"minus 2^63 is the one negative value beyond 2^63-1", -0x1p+63, "-1" + Rep("0", 63),
         "-1" + Rep("0", 21), "-8000000000000000"},
        {"next double below minus 2^63", -0x1.0000000000001p+63, kRefused, kRefused, kRefused},
        {"minus 1E20", -1e20, kRefused, kRefused, kRefused},
        {"lowest double", std::numeric_limits<double>::lowest(), kRefused, kRefused, kRefused},
    });
}

// Refusal holds for the positional bases only; the decimal target writes these values as INF, -INF
// and NAN.
TEST(WriteInBase, NonFiniteValuesAreRefused) {
    CheckRows({
        {"infinity", kInf, kRefused, kRefused, kRefused},
        {"minus infinity", -kInf, kRefused, kRefused, kRefused},
        {"NaN", kNaN, kRefused, kRefused, kRefused},
        {"negative NaN", -kNaN, kRefused, kRefused, kRefused},
    });
}

// Unlike the positional bases, decimal follows the separator it is given and has no 64-bit limit:
// 1e20 becomes 1E20 where the other bases refuse it. Minus zero loses its sign here as well.
TEST(WriteInBase, DecimalTargetIsTheDecimalText) {
    struct DecimalRow {
        double value;
        char separator;
        const char* text;
    };
    for (const DecimalRow& row : std::vector<DecimalRow>{
             {2.0 / 3.0, ',', "0,666666666666667"},
             {2.0 / 3.0, '.', "0.666666666666667"},
             {-0x1.4p+1, ',', "-2,5"},
             {1e20, '.', "1E20"},
             {-0.0, ',', "0"},
             {kInf, ',', "INF"},
             {-kInf, ',', "-INF"},
             {kNaN, ',', "NAN"},
         }) {
        SCOPED_TRACE("WriteInBase(" + Hex(row.value) + ", 2) with separator '" + row.separator + "'");
        const auto got =
            Capture([&] { return WriteInBase(row.value, kDecimal, NumberFormat{row.separator}); });
        EXPECT_TRUE(Matches(got, std::optional<std::optional<std::string>>(std::string(row.text)),
                            std::optional<Failure>(), std::equal_to<>(), ShowText));
    }
}

// 1e20, minus infinity and NaN would raise an error in a positional base. Here they must give an
// empty result like any other value, so an index outside the bases has to take precedence over the
// range check.
TEST(WriteInBase, NoBaseSelected) {
    for (BaseIndex base : {-1, 4, 100, std::numeric_limits<int>::min()}) {
        for (double value : {0.0, 1.5, 1e20, -kInf, kNaN}) {
            SCOPED_TRACE("WriteInBase(" + Hex(value) + ", " + std::to_string(base) + ")");
            const auto got = Capture([&] { return WriteInBase(value, base, NumberFormat{','}); });
            // The outer optional is set and the inner one empty: the call returned, but without a
            // text. A plain nullopt would mean that no return was expected.
            EXPECT_TRUE(Matches(got, std::optional<std::optional<std::string>>(std::optional<std::string>()),
                                std::optional<Failure>(), std::equal_to<>(), ShowText));
        }
    }
}

// The rows above run every positional base; decimal never refuses, and an
// index outside the bases gives nothing, with or without the exception.
TEST(TryWriteInBase, AgreesWithWriteInBaseInDecimalAndOutsideTheBases) {
    // The two values of magnitude 2^63 lie on either side of the positional limit, yet neither may
    // be refused here, so every case goes through the half of ExpectTryWriteAgrees that compares
    // texts.
    for (const double value : {0.0, -0.0, 0x1.8p+0, 1e20, -0x1p+63, 0x1p+63, kInf, -kInf, kNaN}) {
        for (const BaseIndex base : {kDecimal, -1, 4}) {
            SCOPED_TRACE("TryWriteInBase(" + Hex(value) + ", " + std::to_string(base) + ")");
            ExpectTryWriteAgrees(value, base, NumberFormat{','});
        }
    }
}

} // namespace
} // namespace basecalc::test
