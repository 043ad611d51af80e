// WriteInBase in bases 2, 8 and 16: the exact expansion of the double, and
// the values refused because their truncation does not fit 64 bits.

#include "numbers/positional.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Row {
    const char* name;
    double value;
    BaseIndex base;
    std::optional<std::string> text;  // empty: refused with EInvalidOp
};

Row Writes(const char* name, double v, BaseIndex base, std::string text) {
    return {name, v, base, std::move(text)};
}
Row Refused(const char* name, double v, BaseIndex base) { return {name, v, base, std::nullopt}; }

std::string ShowText(const std::optional<std::string>& t) {
    return t ? Quote(*t, 1200) : std::string("no text");
}

void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // The positional bases ignore the decimal separator.
        for (char sep : {',', '.'}) {
            SCOPED_TRACE(std::string(row.name) + ": WriteInBase(" + Hex(row.value) + ", " +
                         std::to_string(row.base) + ") with separator '" + sep + "'");
            const auto got = Capture([&] { return WriteInBase(row.value, row.base, NumberFormat{sep}); });
            const auto expected = row.text ? std::optional<std::optional<std::string>>(row.text)
                                           : std::nullopt;
            const auto failure = row.text ? std::nullopt : std::optional<Failure>(InvalidOpError());
            EXPECT_TRUE(Matches(got, expected, failure, std::equal_to<>(), ShowText));
        }
    }
}

TEST(WriteInBase, Expansions) {
    CheckRows({
        Writes("plus zero in binary", 0.0, kBinary, "0"),
        Writes("plus zero in octal", 0.0, kOctal, "0"),
        Writes("plus zero in hexadecimal", 0.0, kHexadecimal, "0"),
        Writes("minus zero in binary", -0.0, kBinary, "0"),
        Writes("minus zero in octal", -0.0, kOctal, "0"),
        Writes("minus zero in hexadecimal", -0.0, kHexadecimal, "0"),
        Writes("one half in binary", 0x1p-1, kBinary, "0,1"),
        Writes("3.75 in binary", 0x1.ep+1, kBinary, "11,11"),
        Writes("8 in octal", 8.0, kOctal, "10"),
        Writes("12.625 in octal", 0x1.94p+3, kOctal, "14,5"),
        Writes("10 in hexadecimal is a capital letter", 10.0, kHexadecimal, "A"),
        Writes("255 in hexadecimal", 255.0, kHexadecimal, "FF"),
        Writes("171.6875 in hexadecimal", 0x1.576p+7, kHexadecimal, "AB,B"),
        Writes("4096 in hexadecimal", 4096.0, kHexadecimal, "1000"),
        Writes("most significant digit is a letter", 0x1.ep+7, kHexadecimal, "F0"),
        Writes("2^31-1 in binary", 2147483647.0, kBinary, Rep("1", 31)),
        Writes("2^31-1 in octal", 2147483647.0, kOctal, "17777777777"),
        Writes("2^31-1 in hexadecimal", 2147483647.0, kHexadecimal, "7FFFFFFF"),
        Writes("nearest double to 0.1 in binary", 0x1.999999999999ap-4, kBinary,
               "0,0001100110011001100110011001100110011001100110011001101"),
        Writes("nearest double to 0.1 in octal", 0x1.999999999999ap-4, kOctal,
               "0,0631463146314631464"),
        Writes("nearest double to 0.1 in hexadecimal", 0x1.999999999999ap-4, kHexadecimal,
               "0,1999999999999A"),
        Writes("nearest double to 1/3 in hexadecimal", 0x1.5555555555555p-2, kHexadecimal,
               "0,55555555555554"),
        Writes("largest value below 2^31 with a fraction", 0x1.fffffffffffffp+30, kBinary,
               Rep("1", 31) + "," + Rep("1", 22)),
        Writes("largest double below 1 in binary", 0x1.fffffffffffffp-1, kBinary, "0," + Rep("1", 53)),
        Writes("largest double below 1 in hexadecimal", 0x1.fffffffffffffp-1, kHexadecimal,
               "0,FFFFFFFFFFFFF8"),
        Writes("smallest subnormal in binary", 0x1p-1074, kBinary, "0," + Rep("0", 1073) + "1"),
        Writes("smallest subnormal in octal", 0x1p-1074, kOctal, "0," + Rep("0", 357) + "1"),
        Writes("smallest subnormal in hexadecimal", 0x1p-1074, kHexadecimal, "0," + Rep("0", 268) + "4"),
        Writes("largest subnormal in binary", 0x0.fffffffffffffp-1022, kBinary,
               "0," + Rep("0", 1022) + Rep("1", 52)),
        Writes("smallest normal in hexadecimal", 0x1p-1022, kHexadecimal, "0," + Rep("0", 255) + "4"),
    });
}

TEST(WriteInBase, IntegerPartsBeyond32Bits) {
    CheckRows({
        Writes("2^31 in binary", 0x1p+31, kBinary, "1" + Rep("0", 31)),
        Writes("2^31 in octal", 0x1p+31, kOctal, "20000000000"),
        Writes("2^31 in hexadecimal", 0x1p+31, kHexadecimal, "80000000"),
        Writes("2^32 and a half keeps its high digits", 0x1.000000008p+32, kHexadecimal, "100000000,8"),
        Writes("2^32 and a half in octal", 0x1.000000008p+32, kOctal, "40000000000,4"),
        Writes("2^51 and a half in binary", 0x1.0000000000001p+51, kBinary,
               "1" + Rep("0", 51) + ",1"),
        Writes("largest double below 2^63 in binary", 0x1.fffffffffffffp+62, kBinary,
               Rep("1", 53) + Rep("0", 10)),
        Writes("largest double below 2^63 in octal", 0x1.fffffffffffffp+62, kOctal,
               "777777777777777776000"),
        Writes("largest double below 2^63 in hexadecimal", 0x1.fffffffffffffp+62, kHexadecimal,
               "7FFFFFFFFFFFFC00"),
        Refused("2^63 in binary", 0x1p+63, kBinary),
        Refused("2^63 in octal", 0x1p+63, kOctal),
        Refused("2^63 in hexadecimal", 0x1p+63, kHexadecimal),
        Refused("1E20 in binary", 1e20, kBinary),
        Refused("1E20 in octal", 1e20, kOctal),
        Refused("1E20 in hexadecimal", 1e20, kHexadecimal),
        Refused("largest double", std::numeric_limits<double>::max(), kHexadecimal),
    });
}

TEST(WriteInBase, NegativeValues) {
    CheckRows({
        Writes("minus 2.5 in binary", -0x1.4p+1, kBinary, "-10,1"),
        Writes("minus one half in binary", -0x1p-1, kBinary, "-0,1"),
        Writes("minus 255 in hexadecimal", -255.0, kHexadecimal, "-FF"),
        Writes("minus 12.625 in octal", -0x1.94p+3, kOctal, "-14,5"),
        Writes("minus smallest subnormal in hexadecimal", -0x1p-1074, kHexadecimal,
               "-0," + Rep("0", 268) + "4"),
        Writes("minus 2^31", -0x1p+31, kHexadecimal, "-80000000"),
        Writes("minus 2^63 is the one negative value beyond 2^63-1", -0x1p+63, kBinary,
               "-1" + Rep("0", 63)),
        Writes("minus 2^63 in octal", -0x1p+63, kOctal, "-1" + Rep("0", 21)),
        Writes("minus 2^63 in hexadecimal", -0x1p+63, kHexadecimal, "-8000000000000000"),
        Refused("next double below minus 2^63", -0x1.0000000000001p+63, kBinary),
        Refused("minus 1E20", -1e20, kOctal),
        Refused("lowest double", std::numeric_limits<double>::lowest(), kHexadecimal),
    });
}

TEST(WriteInBase, NonFiniteValuesAreRefused) {
    CheckRows({
        Refused("infinity in binary", kInf, kBinary),
        Refused("infinity in octal", kInf, kOctal),
        Refused("infinity in hexadecimal", kInf, kHexadecimal),
        Refused("minus infinity", -kInf, kHexadecimal),
        Refused("NaN in binary", kNaN, kBinary),
        Refused("NaN in hexadecimal", kNaN, kHexadecimal),
        Refused("negative NaN", -kNaN, kOctal),
    });
}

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
        const auto got = Capture([&] { return WriteInBase(row.value, kDecimal, NumberFormat{row.separator}); });
        EXPECT_TRUE(Matches(got, std::optional<std::optional<std::string>>(std::string(row.text)),
                            std::optional<Failure>(), std::equal_to<>(), ShowText));
    }
}

TEST(WriteInBase, NoBaseSelected) {
    for (BaseIndex base : {-1, 4, 100, std::numeric_limits<int>::min()}) {
        for (double value : {0.0, 1.5, 1e20, -kInf, kNaN}) {
            SCOPED_TRACE("WriteInBase(" + Hex(value) + ", " + std::to_string(base) + ")");
            const auto got = Capture([&] { return WriteInBase(value, base, NumberFormat{','}); });
            EXPECT_TRUE(Matches(got, std::optional<std::optional<std::string>>(std::optional<std::string>()),
                                std::optional<Failure>(), std::equal_to<>(), ShowText));
        }
    }
}

} // namespace
} // namespace basecalc::test
