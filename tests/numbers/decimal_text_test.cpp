// DecimalText: 15 significant digits by way of 18, the choice between the
// fixed and the scientific form, and the separator.

#include "numbers/decimal.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// Doubles paired with their expected text go through DecimalText twice, once with a comma and once
// with a point as separator. The tables spell each text with a comma, and WithSeparator exchanges
// it for the separator under test, so one row serves both runs. CheckRows compares whole texts,
// and no row expects a failure. The tests cover the choice of form, the two-step rounding and the
// non-finite values.
struct Row {
    const char* name;
    double value;
    const char* text; // with ',' as the separator
};

// Works on its own copy and replaces every comma, so a row's text may hold a comma only as the
// separator: "2304,5" becomes "2304.5", while "1E15" and "INF" pass unchanged.
std::string WithSeparator(std::string text, char sep) {
    for (char& c : text)
        if (c == ',') c = sep;
    return text;
}

void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (char sep : {',', '.'}) {
            // The trace lasts until the end of this pass, so a mismatch below is reported with the
            // row, the value's bits and the separator.
            SCOPED_TRACE(std::string(row.name) + ": DecimalText(" + Hex(row.value) + ") with separator '" +
                         sep + "'");
            const auto got = Capture([&] { return DecimalText(row.value, NumberFormat{sep}); });
            // The empty Failure says that a text is due. Whole strings are compared, so a leftover
            // trailing zero or a stray sign is a mismatch. EXPECT rather than ASSERT lets the
            // remaining rows run.
            EXPECT_TRUE(Matches(got, std::optional<std::string>(WithSeparator(row.text, sep)),
                                std::optional<Failure>(), std::equal_to<>(),
                                [](const std::string& t) { return Quote(t); }));
        }
    }
}

// The form follows from the rounded value, not from the double itself. 0x1.c6bf52633ffffp+49 is
// 999999999999999.875, below 1E15, but its 15 digits round up to 1E15 and so it is scientific. At
// the other edge a double just under 0.0001 rounds to 0.0001 and stays fixed.
TEST(DecimalText, FixedAndScientificForms) {
    // Hexadecimal literals pin the exact bits. 0x1.3333333333334p-2 is the sum 0.1 + 0.2, one unit
    // above the double nearest to 0.3, a difference that 15 digits don't show.
    CheckRows({
        {"two thirds rounds up", 0x1.5555555555555p-1, "0,666666666666667"},
        {"one third rounds down", 0x1.5555555555555p-2, "0,333333333333333"},
        {"0.1 + 0.2 shows as 0.3", 0x1.3333333333334p-2, "0,3"},
        {"negative", -0x1.4p+1, "-2,5"},
        {"plus zero", 0.0, "0"},
        {"minus zero has no sign", -0.0, "0"},
        {"integer", 100.0, "100"},
        {"integer and fraction", 0x1.edd2f1a9fbe77p+6, "123,456"},
        {"15 digits in fixed form", 0x1.c12218377de40p+46, "123456789012345"},
        {"15 nines", 0x1.c6bf52633fff8p+49, "999999999999999"},
        {"16 digits switch to scientific", 0x1.18b54f22aeb00p+50, "1,23456789012346E15"},
        {"1E14 is written in full", 0x1.6bcc41e9p+46, "100000000000000"},
        {"1E15 is scientific", 0x1.c6bf52634p+49, "1E15"},
        {"15 nines and a half carries to 1E15", 0x1.c6bf52633fffcp+49, "1E15"},
        {"largest double below 1E15 carries to 1E15", 0x1.c6bf52633ffffp+49, "1E15"},
        {"16 nines carry to 1E16", 0x1.1c37937e07fffp+53, "1E16"},
        {"1E20", 0x1.5af1d78b58c4p+66, "1E20"},
        {"1E22", 0x1.0f0cf064dd592p+73, "1E22"},
        {"1,5E300", 0x1.1eb2d66005835p+997, "1,5E300"},
        {"0.5", 0x1p-1, "0,5"},
        {"0.001", 0x1.0624dd2f1a9fcp-10, "0,001"},
        {"0.0001 is the smallest fixed form", 0x1.a36e2eb1c432dp-14, "0,0001"},
        {"just below 0.0001 rounds to fixed 0.0001", 0x1.a36e2eb1c432cp-14, "0,0001"},
        {"0.00012", 0x1.f75104d551d69p-14, "0,00012"},
        {"0.00001 is scientific", 0x1.4f8b588e368f1p-17, "1E-5"},
        {"just below 0.00001 rounds to 1E-5", 0x1.4f8b588e368fp-17, "1E-5"},
        {"0.000015", 0x1.f75104d551d69p-17, "1,5E-5"},
        {"smallest normal", 0x1p-1022, "2,2250738585072E-308"},
        {"smallest subnormal rounds its 16th digit up", 0x1p-1074, "4,94065645841247E-324"},
        {"largest double", std::numeric_limits<double>::max(), "1,79769313486232E308"},
        {"negative scientific", -0x1p-1074, "-4,94065645841247E-324"},
    });
}

// Digits 16 to 18 of the exact value are 499 and a 5 or more follows: the
// rounding to 18 digits carries into the 16th, which then rounds the 15 up.
// Rounding once to 15 digits would round them down.
TEST(DecimalText, RoundingTo18DigitsCarriesInto16th) {
    // In the first row the digits 145685605703853 4999273 become 145685605703853 500 at 18 digits,
    // and the 500 then lifts the last 3 to 4. In the last row 499 is followed by 0902, so it stays
    // 499 and is dropped.
    CheckRows({
        // 0.000145685605703853 4999273...
        {"fixed form below 0.001", 0x1.31865d2f123d4p-13, "0,000145685605703854"},
        // 0.601909827253509 4995561...: the carry also leaves a trailing zero
        {"fraction, trailing zero dropped", 0x1.342d865e63c12p-1, "0,60190982725351"},
        // 3.35186353551311 4999986...
        {"one integer digit", 0x1.ad09dd44d7859p+1, "3,35186353551312"},
        {"negative, one integer digit", -0x1.ad09dd44d7859p+1, "-3,35186353551312"},
        // 5682.59366730180 4998714...
        {"four integer digits", 0x1.63297fa948df5p+12, "5682,59366730181"},
        // 58235672044.3465 4998779...
        {"eleven integer digits", 0x1.b1e3babd8b16fp+35, "58235672044,3466"},
        // 6.90586328750183 4995234...E-20
        {"small scientific", 0x1.461ec3ac6f53cp-64, "6,90586328750184E-20"},
        // 2.30372374264385 4997151...E250
        {"large scientific", 0x1.9bdac9e9e09e5p+831, "2,30372374264386E250"},
        // 5.05946388937250 4998954...E-300
        {"tiny scientific", 0x1.b1b362f001ca7p-995, "5,05946388937251E-300"},
        // 9.99999999999999 4995089...E-291: the carry runs through fifteen 9s
        {"carry out of fifteen nines raises the exponent", 0x1.8f2b061aea06ep-964, "1E-290"},
        // 9.79537030304779 4990902...: 499 then less than 5 stays down
        {"499 followed by less than 5 is cut", 0x1.3973ac6bf998bp+3, "9,79537030304779"},
    });
}

// These texts hold no separator, so both runs expect the same one. NaN can be checked like any
// other row because the texts are compared, not the values.
TEST(DecimalText, NonFiniteValues) {
    CheckRows({
        {"infinity", std::numeric_limits<double>::infinity(), "INF"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "-INF"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    });
}

} // namespace
} // namespace basecalc::test
