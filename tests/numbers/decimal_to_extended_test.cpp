// DecimalToExtended: what decimal text is accepted, what it reads, and how a
// refusal names the text.

#include "numbers/decimal.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// Each row holds a decimal text, the separators to read it under, and either the value
// DecimalToExtended must give or nothing where it must refuse. Valid and Invalid build the rows;
// CheckRows runs a row once per separator and compares the value or the failure. Expected values
// are written as doubles where a double holds them exactly, otherwise as bit fields. The tests go
// through sign, mantissa and exponent, then the ends of the range.
struct Row {
    const char* name;
    // A std::string because some texts contain a NUL, at which a C string would end, and others
    // are thousands of digits put together by Rep.
    std::string text;
    // Each character is one separator: ".," gives two runs, "," one. A text that contains a
    // separator names just the one meant, since "1.5" is valid with a point and refused with a
    // comma.
    const char* separators;        // run under each of these separators
    std::optional<Extended> value; // empty: the text is refused
};

Row Valid(const char* name, std::string text, const char* seps, Extended v) {
    return {name, std::move(text), seps, v};
}
// Every double is an extended value, exactly.
Row Valid(const char* name, std::string text, const char* seps, double v) {
    // Only for values a double holds exactly. One tenth can't come this way: the double nearest to
    // it has 53 significant bits where the expected value has 64, hence kOneTenth.
    return Valid(name, std::move(text), seps, Extended::FromDouble(v));
}
// No failure is stored in the row; CheckRows derives the expected one from the text.
Row Invalid(const char* name, std::string text, const char* seps) {
    return {name, std::move(text), seps, std::nullopt};
}

void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // The list ends at its terminating NUL, so a row with no separators would check nothing.
        for (const char* sep = row.separators; *sep != '\0'; ++sep) {
            SCOPED_TRACE(std::string(row.name) + ": DecimalToExtended(" + Quote(row.text) +
                         ") with separator '" + *sep + "'");
            const auto got = Capture([&] { return DecimalToExtended(row.text, NumberFormat{*sep}); });
            // Exactly one of row.value and refusal is set. The expected error is built from the
            // row's whole text, spaces and control characters included.
            const std::optional<Failure> refusal =
                row.value ? std::nullopt : std::optional<Failure>(ConvertError(row.text));
            EXPECT_TRUE(
                Matches(got, row.value, refusal, SameValue<Extended>, [](Extended v) { return Hex(v); }));
        }
    }
}

// Expected values beyond the doubles, by their fields: sign, exponent field
// (bias 16383), the 64 significand bits with the leading one.
constexpr Extended kOneTenth =
    Extended::FromBits(false, 0x3FFB, 0xCCCCCCCCCCCCCCCD); // 0xc.ccccccccccccccdp-7
// Field 0x7FFE is 32766, an exponent of 16383, and with all significand bits set the value is (2 -
// 2^-63) x 2^16383. The next field, 0x7FFF, belongs to infinity and NaN.
constexpr Extended kLargest = Extended::FromBits(false, 0x7FFE, UINT64_MAX);
// Field 1 gives 2^(1-16383) = 2^-16382, about 3.36E-4932.
constexpr Extended kSmallestNormal = Extended::FromBits(false, 0x0001, 0x8000000000000000);
// Field 0 has the same scale as field 1 but no leading one, so the lowest bit alone is 2^-63 x
// 2^-16382 = 2^-16445, about 3.65E-4951.
constexpr Extended kSmallestSubnormal = Extended::FromBits(false, 0x0000, 1);

// Spaces may surround the number but not follow its sign. A minus must survive on a zero, also
// when a fraction and an exponent come after it.
TEST(DecimalToExtended, Sign) {
    CheckRows({
        Valid("zero", "0", ".,", 0.0),
        Valid("plus zero", "+0", ".,", 0.0),
        Valid("minus zero", "-0", ".,", -0.0),
        Valid("minus zero with spaces", " -0 ", ".,", -0.0),
        Valid("minus zero with a fraction and exponent", "-0,000E12", ",", -0.0),
        Valid("negative value", "-12", ".,", -12.0),
        Invalid("two signs", "+-1", ".,"),
        Invalid("double minus", "--1", ".,"),
        Invalid("lone plus", "+", ".,"),
        Invalid("lone minus", "-", ".,"),
        Invalid("space between sign and digits", "- 1", ".,"),
        Invalid("sign after the digits", "1-", ".,"),
    });
}

// A lone separator counts as a mantissa of zero, and only plain spaces are skipped around the
// text. 18446744073709551615 is 2^64 - 1 and just fits the significand. 36893488147419103231 is
// 2^65 - 1, halfway between 2^65 - 2 and 2^65, and the tie goes to the even significand, 2^65.
TEST(DecimalToExtended, Mantissa) {
    CheckRows({
        Valid("integer", "12345", ".,", 12345.0),
        Valid("fraction with a point", "1.5", ".", 1.5),
        Valid("fraction with a comma", "1,5", ",", 1.5),
        Valid("separator first", ",25", ",", 0.25),
        Valid("separator last", "5,", ",", 5.0),
        Valid("lone separator is zero", ",", ",", 0.0),
        Valid("lone point is zero", ".", ".", 0.0),
        Valid("minus lone separator is minus zero", "-,", ",", -0.0),
        Valid("lone separator with an exponent", ",E7", ",", 0.0),
        Valid("one tenth", "0,1", ",", kOneTenth),
        Valid("leading zeros", "000000000000000000000000000000000000001", ".,", 1.0),
        Valid("many leading zeros do not count against the range", Rep("0", 6000) + "7", ".,", 7.0),
        Valid("a long run of fraction zeros", "0," + Rep("0", 6000), ",", 0.0),
        Valid("64-bit integer exactly", "18446744073709551615", ".,",
              Extended::FromBits(false, 0x403E, UINT64_MAX)),
        Valid("65-bit integer rounds to even", "36893488147419103231", ".,", 0x1p65),
        Invalid("empty text", "", ".,"),
        Invalid("only spaces", "   ", ".,"),
        Invalid("point where the separator is a comma", "1.5", ","),
        Invalid("comma where the separator is a point", "1,5", "."),
        Invalid("two separators", "1,,2", ","),
        Invalid("separators apart", "1,2,3", ","),
        Invalid("space inside the digits", "1 2", ".,"),
        Invalid("tab before", "\t1", ".,"),
        Invalid("tab after", "1\t", ".,"),
        Invalid("non-breaking space", "1\xA0", ".,"),
        Invalid("NUL after the digits", std::string("1\0", 2), ".,"),
        Invalid("NUL before the digits", std::string{'\0', '1'}, ".,"),
        Invalid("hexadecimal prefix", "0x10", ".,"),
        Invalid("letter suffix", "1f", ".,"),
        Invalid("infinity", "INF", ".,"),
        Invalid("not a number", "nan", ".,"),
        Invalid("digit group separator", "1 000", ".,"),
    });
}

// Exponent digits are taken until their value reaches 500, and a further digit is refused. 4999
// runs 4, 49, 499, 4999 and ends there, while 5000 reaches 500 with a digit still to come. Leading
// zeros leave the value at 0 and so don't count. A mantissa of 0 in these rows keeps the size of
// the result out of the question.
TEST(DecimalToExtended, Exponent) {
    CheckRows({
        Valid("capital E", "1E3", ".,", 1000.0),
        Valid("small e", "1e3", ".,", 1000.0),
        Valid("plus exponent", "1E+3", ".,", 1000.0),
        Valid("minus exponent", "25E-2", ".,", 0.25),
        Valid("exponent without digits", "1e", ".,", 1.0),
        Valid("exponent sign without digits", "1E+", ".,", 1.0),
        Valid("minus exponent sign without digits", "1E-", ".,", 1.0),
        Valid("exponent then spaces", "  +1,5e1  ", ",", 15.0),
        Valid("leading zeros in the exponent", "1E000000000003", ".,", 1000.0),
        Valid("three-digit exponent", "0E499", ".,", 0.0),
        Valid("exponent of 500", "0E500", ".,", 0.0),
        Valid("4999: the digit reaching 500 is the last taken", "0E4999", ".,", 0.0),
        Valid("minus 4999", "0E-4999", ".,", 0.0),
        Valid("leading exponent zeros before 500", "0E000500", ".,", 0.0),
        Valid("a value far below the range is zero", "1E-4999", ".,", 0.0),
        Valid("1E500", "1E500", ".,", Extended::FromBits(false, 0x467B, 0xF9B2FF649B8695D7)),
        Valid("1E-500", "1E-500", ".,", Extended::FromBits(false, 0x3982, 0x833ADA2003DB9A80)),
        Invalid("5000: a digit after the one reaching 500", "0E5000", ".,"),
        Invalid("minus 5000", "0E-5000", ".,"),
        Invalid("49999", "0E49999", ".,"),
        Invalid("leading exponent zeros before 5000", "0E0005000", ".,"),
        Invalid("exponent of 1E5000", "1E5000", ".,"),
        Invalid("exponent without mantissa", "E3", ".,"),
        Invalid("lone e", "e", ".,"),
        Invalid("signed exponent without mantissa", "+E1", ".,"),
        Invalid("fraction in the exponent", "1E3.5", "."),
        Invalid("two exponents", "1E3E4", ".,"),
        Invalid("space inside the exponent", "1E 3", ".,"),
        Invalid("two exponent signs", "1E+-3", ".,"),
        Invalid("space before the exponent", "1 E3", ".,"),
    });
}

// The two ends differ: a value that would round to infinity is refused, one that is too small
// reads as zero with its sign kept. Half the smallest subnormal is about 1.82E-4951, so 1.8E-4951
// falls to zero and 3.6E-4951 rounds to one unit. In the last two rows the value is 0.1 both
// times, but the digits read as an integer give 1E4932, which fits, and 1E4933, which doesn't.
TEST(DecimalToExtended, Range) {
    CheckRows({
        Valid("1E4932 is in range", "1E4932", ".,", Extended::FromBits(false, 0x7FFE, 0xD72CB2A95C7EF6CD)),
        Valid("largest extended value", "1.18973149535723176502E4932", ".", kLargest),
        Invalid("1E4933 rounds to infinity", "1E4933", ".,"),
        Invalid("1,2E4932 rounds to infinity", "1,2E4932", ","),
        Invalid("1E4999 rounds to infinity", "1E4999", ".,"),
        Invalid("minus 1E4933", "-1E4933", ".,"),
        Valid("smallest normal extended value", "3.36210314311209350626E-4932", ".", kSmallestNormal),
        Valid("subnormal", "1E-4940", ".,", Extended::FromBits(false, 0x0000, 0x0000000663278E62)),
        Valid("smallest subnormal", "3.6E-4951", ".", kSmallestSubnormal),
        Valid("minus smallest subnormal", "-3.6E-4951", ".", -kSmallestSubnormal),
        Valid("below half the smallest subnormal is zero", "1.8E-4951", ".", 0.0),
        Valid("below half the smallest subnormal is minus zero", "-1.8E-4951", ".", -0.0),
        // The digits of the mantissa, read as one integer, must stay in range
        // even where the exponent brings the value back into it.
        Valid("a mantissa integer of 1E4932", "1" + Rep("0", 4932) + "E-4932", ".,", 1.0),
        Invalid("a mantissa integer of 1E4933", "1" + Rep("0", 4933) + "E-4933", ".,"),
        Valid("fraction digits up to 1E4932", "0,1" + Rep("0", 4932), ",", kOneTenth),
        Invalid("fraction digits beyond 1E4933", "0,1" + Rep("0", 4933), ","),
    });
}

} // namespace
} // namespace basecalc::test
