// ReadInBase: the positional reading of bases 2, 8 and 16 and the decimal
// reading, over tables of named rows.

#include "numbers/positional.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// Runs named texts through ReadInBase and compares each result, value or error, with the one
// written beside it. CheckRows takes a table, repeats every row under each decimal separator that
// the row lists, and judges the captured call with SameRead and ShowRead. It then hands the same
// input to ExpectTryReadAgrees, which holds TryReadInBase to the outcome that ReadInBase gave. Two
// tests go without expected values: one compares two readings of the same random integer, the
// other only asks that the two functions agree. The last test covers base numbers that select no
// base.
struct Expect {
    // The inner optional is what ReadInBase itself returns, which is empty when no base is
    // selected. The outer one tells "returned without a value" from "did not return", so the two
    // levels must not be merged.
    std::optional<std::optional<double>> value; // engaged: the call returns this
    std::optional<Failure> failure;
};
// The explicit inner optional engages both levels: the call returns, and it returns a number.
Expect Reads(double v) { return {std::optional<double>(v), {}}; }
// Leaves the outer optional empty, so a row expects either a return or an error and never both.
Expect Fails(Failure f) { return {{}, std::move(f)}; }

struct Row {
    const char* name;
    // A std::string and not a C string, because one row holds a NUL byte in the middle and the
    // text must keep its full length.
    std::string text;
    BaseIndex base;
    // Decimal separators to run the row under: the row must hold for each.
    const char* separators;
    // One expectation serves all the listed separators. A text whose result depends on the
    // separator needs a row for each.
    Expect expect;
};

// Hex prints the double in hexadecimal floating point, so two results that differ only in the last
// bit also look different in a failure message.
std::string ShowRead(const std::optional<double>& v) { return v ? Hex(*v) : std::string("no value"); }

// Two missing values match, and a missing one never matches a number. The check comes first
// because both optionals are dereferenced below. SameValue tells the zeros apart, so the decimal
// row "-0" would fail if it read as +0.
bool SameRead(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b) return !a && !b;
    return SameValue(*a, *b);
}

// TryReadInBase gives what ReadInBase gives, or as a refusal the error it
// throws, whose quoted text is a part of the text read.
void ExpectTryReadAgrees(std::string_view text, BaseIndex base, NumberFormat format) {
    // The result of ReadInBase is the reference here. Whether it is the right result is for the
    // caller to check.
    const auto thrown = Capture([&] { return ReadInBase(text, base, format); });
    // Called without Capture: a refusal has to come back as data, and an exception from this call
    // would end the test as a failure.
    const ReadOutcome tried = TryReadInBase(text, base, format);
    if (thrown.failure) {
        EXPECT_FALSE(tried.value) << "a value beside the refusal: " << Hex(*tried.value);
        // The refusal is dereferenced below, so the check has to stop here without one. ASSERT
        // leaves only this function; the caller's loop goes on with its next row.
        ASSERT_TRUE(tried.refusal) << "no refusal for " << Describe(thrown.failure);
        // Rebuilds the error from the refusal's code and quoted text, then compares it with the
        // thrown one, so a wrong code and a wrong quotation both show.
        EXPECT_EQ(FailureOf(tried.refusal->error, tried.refusal->rejected), *thrown.failure);
        const std::string_view rejected = tried.refusal->rejected;
        // An empty piece has no characters to locate, and its pointer need not lie in the text at
        // all, so the position is checked only for a piece with content.
        if (!rejected.empty()) {
            // Compares addresses and not characters: a view of an equal copy elsewhere would not
            // do. For "1x-" the piece "x" starts at offset 1 and ends at 2, inside the three
            // characters. Such a view is good only while the text that was read lives.
            EXPECT_TRUE(rejected.data() >= text.data() && rejected.data() + rejected.size() <= text.end())
                << "the quoted text is not a part of the text read";
        }
        // After an error there is no returned value, and the checks below would dereference an
        // empty optional.
        return;
    }
    EXPECT_FALSE(tried.refusal) << "refused with " << Describe(FailureOf(tried.refusal->error, {}));
    // Tests the outer optional only. It is engaged even when ReadInBase returned no value for an
    // unknown base, and then the comparison below expects tried.value to be empty too.
    ASSERT_TRUE(thrown.value);
    EXPECT_TRUE(SameRead(tried.value, *thrown.value))
        << ShowRead(tried.value) << " against " << ShowRead(*thrown.value);
}

// A wrong result is recorded without leaving the loop, so one run shows every bad row, and the
// trace names the row, the text, the base and the separator.
void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        // Each character of the string is one run: ".," reads the row twice, first with the point
        // and then with the comma. An empty string would run the row not at all, and it would pass
        // unseen.
        for (const char* sep = row.separators; *sep != '\0'; ++sep) {
            SCOPED_TRACE(std::string(row.name) + ": ReadInBase(" + Quote(row.text) + ", " +
                         std::to_string(row.base) + ") with separator '" + *sep + "'");
            const NumberFormat format{*sep};
            // Capture turns a thrown error into data, so rows that expect an error go through the
            // same comparison as rows that expect a value.
            const auto got = Capture([&] { return ReadInBase(row.text, row.base, format); });
            EXPECT_TRUE(Matches(got, row.expect.value, row.expect.failure, SameRead, ShowRead));
            ExpectTryReadAgrees(row.text, row.base, format);
        }
    }
}

// In these bases the comma splits the text under either separator, which is why every row runs
// with both. A digit too large for the base still counts in full: "19" in binary is 1*2 + 9 = 11,
// and ",9" is 9/2 = 4.5. The octal row "0,1" must give exactly 2^-3 although the extended weight
// 8^-1 lies one unit below it; rounding to double takes that error away.
TEST(ReadInBasePositional, DigitsAndComma) {
    CheckRows({
        {"binary integer and fraction", "101,1", kBinary, ".,", Reads(0x1.6p+2)},
        {"binary fraction of two places", "1,01", kBinary, ".,", Reads(0x1.4p+0)},
        {"comma first", ",1", kBinary, ".,", Reads(0x1p-1)},
        {"comma last", "1,", kBinary, ".,", Reads(0x1p+0)},
        {"lone comma", ",", kBinary, ".,", Reads(0.0)},
        {"empty text is positive zero", "", kBinary, ".,", Reads(0.0)},
        {"empty text in octal", "", kOctal, ".,", Reads(0.0)},
        {"empty text in hexadecimal", "", kHexadecimal, ".,", Reads(0.0)},
        {"zero is positive zero", "0,000", kHexadecimal, ".,", Reads(0.0)},
        {"leading zeros", "00000101", kBinary, ".,", Reads(0x1.4p+2)},
        {"digit 2 in binary counts at face value", "12", kBinary, ".,", Reads(0x1p+2)},
        {"digit 9 in binary counts at face value", "19", kBinary, ".,", Reads(0x1.6p+3)},
        {"digit 9 in a binary fraction", ",9", kBinary, ".,", Reads(0x1.2p+2)},
        {"octal integer", "777", kOctal, ".,", Reads(0x1.ffp+8)},
        {"octal fraction", "0,1", kOctal, ".,", Reads(0x1p-3)},
        {"digit 9 in octal counts at face value", "19", kOctal, ".,", Reads(0x1.1p+4)},
        {"lone digit 9 in octal", "9", kOctal, ".,", Reads(0x1.2p+3)},
        {"octal 12,625", "14,5", kOctal, ".,", Reads(0x1.94p+3)},
        {"hexadecimal capitals", "1F", kHexadecimal, ".,", Reads(0x1.fp+4)},
        {"hexadecimal FF", "FF", kHexadecimal, ".,", Reads(0x1.fep+7)},
        {"hexadecimal fraction", "A,8", kHexadecimal, ".,", Reads(0x1.5p+3)},
        {"hexadecimal 1,1", "1,1", kHexadecimal, ".,", Reads(0x1.1p+0)},
        {"hexadecimal lower case letter", "1e", kHexadecimal, ".,", Reads(0x1.ep+4)},
        {"every hexadecimal letter, both cases", "abcdefABCDEF", kHexadecimal, ".,",
         Reads(0x1.579bdf579bdep+47)},
        {"53 binary ones read exactly", Rep("1", 53), kBinary, ".,", Reads(0x1.fffffffffffffp+52)},
        {"53 significant bits spread over a comma", "1" + Rep("0", 40) + "," + Rep("0", 11) + "1", kBinary,
         ".,", Reads(0x1.0000000000001p+40)},
        {"largest double below 2^63 in hexadecimal", "7FFFFFFFFFFFFC00", kHexadecimal, ".,",
         Reads(0x1.fffffffffffffp+62)},
        {"2^63 itself", "8000000000000000", kHexadecimal, ".,", Reads(0x1p+63)},
        {"nearest double to 0.1 in hexadecimal", "0,1999999999999A", kHexadecimal, ".,",
         Reads(0x1.999999999999ap-4)},
        {"nearest double to 0.1 in octal", "0,0631463146314631464", kOctal, ".,",
         Reads(0x1.999999999999ap-4)},
        {"largest double in hexadecimal", "FFFFFFFFFFFFF8" + Rep("0", 242), kHexadecimal, ".,",
         Reads(std::numeric_limits<double>::max())},
        {"smallest normal double in hexadecimal", "0," + Rep("0", 255) + "4", kHexadecimal, ".,",
         Reads(0x1p-1022)},
        {"smallest subnormal double in binary", "0," + Rep("0", 1073) + "1", kBinary, ".,", Reads(0x1p-1074)},
        {"smallest subnormal double in octal", "0," + Rep("0", 357) + "1", kOctal, ".,", Reads(0x1p-1074)},
        {"a fraction below the extended range underflows to zero", "," + Rep("0", 20000) + "1", kBinary, ".,",
         Reads(0.0)},
    });
}

// Only the first comma splits the text. After it, the separator character holds a place with digit
// value zero, and the other of the two is an error. "1,0,1" with a comma separator has the
// fraction places 0, 0 and 1, so it reads 1 + 1/8. "1.1" with a point separator is three integer
// places, which gives 4 + 0 + 1 = 5 in binary and 0x101 in hexadecimal.
TEST(ReadInBasePositional, SeparatorCharacters) {
    CheckRows({
        {"second comma is a zero digit where the separator is a comma", "1,0,1", kBinary, ",",
         Reads(0x1.2p+0)},
        {"second comma fails where the separator is a point", "1,0,1", kBinary, ".",
         Fails(ConvertError(","))},
        {"point is a zero digit where it is the separator", "1.1", kBinary, ".", Reads(0x1.4p+2)},
        {"point in octal where it is the separator", "7.7", kOctal, ".", Reads(0x1.c7p+8)},
        {"point in hexadecimal where it is the separator", "1.1", kHexadecimal, ".", Reads(0x1.01p+8)},
        {"point fails where the separator is a comma", "1.1", kBinary, ",", Fails(ConvertError("."))},
        {"point in a fraction fails where it is no separator", "0,1.", kHexadecimal, ",",
         Fails(ConvertError("."))},
    });
}

// The error quotes the single offending character, not the whole text, and the first one met from
// the left: "y,x" names y. Signs and spaces have no digit value here, unlike in the decimal
// reading.
TEST(ReadInBasePositional, CharacterWithoutDigitValue) {
    // The NUL row needs its explicit length 3, since a string built from the bare literal would
    // end at the NUL and read as "1". The literal is split in two because "\01" written together
    // would be one octal escape.
    CheckRows({
        {"minus inside the digits", "10-1", kBinary, ".,", Fails(ConvertError("-"))},
        {"minus sign in hexadecimal", "-1", kHexadecimal, ".,", Fails(ConvertError("-"))},
        {"minus sign in octal", "-7", kOctal, ".,", Fails(ConvertError("-"))},
        {"lone minus in binary", "-", kBinary, ".,", Fails(ConvertError("-"))},
        {"plus sign", "+1", kBinary, ".,", Fails(ConvertError("+"))},
        {"exponent letter in binary", "1E", kBinary, ".,", Fails(ConvertError("E"))},
        {"lower case exponent letter in binary", "1e", kBinary, ".,", Fails(ConvertError("e"))},
        {"hexadecimal letter in binary", "1A", kBinary, ".,", Fails(ConvertError("A"))},
        {"hexadecimal letter in octal", "7f", kOctal, ".,", Fails(ConvertError("f"))},
        {"leading space", " 1", kBinary, ".,", Fails(ConvertError(" "))},
        {"trailing space", "1 ", kOctal, ".,", Fails(ConvertError(" "))},
        {"tab", "1\t", kHexadecimal, ".,", Fails(ConvertError("\t"))},
        {"NUL byte",
         std::string("1\0"
                     "1",
                     3),
         kHexadecimal, ".,", Fails(ConvertError(std::string(1, '\0')))},
        {"the first bad character is named", "1x-", kBinary, ".,", Fails(ConvertError("x"))},
        {"integer part is read before the fraction", "1,x", kOctal, ".,", Fails(ConvertError("x"))},
        {"bad character in the integer part before a bad fraction", "y,x", kOctal, ".,",
         Fails(ConvertError("y"))},
        {"character just below A in hexadecimal", "@", kHexadecimal, ".,", Fails(ConvertError("@"))},
        {"G in hexadecimal", "1G", kHexadecimal, ".,", Fails(ConvertError("G"))},
        {"g in hexadecimal", "g", kHexadecimal, ".,", Fails(ConvertError("g"))},
        {"z in hexadecimal", "Fz", kHexadecimal, ".,", Fails(ConvertError("z"))},
        {"backquote between F and a", "`", kHexadecimal, ".,", Fails(ConvertError("`"))},
        {"byte 0x80 in hexadecimal", "A\x80", kHexadecimal, ".,", Fails(ConvertError("\x80"))},
        {"byte 0xFF in hexadecimal", "\xFF", kHexadecimal, ".,", Fails(ConvertError("\xFF"))},
        {"byte 0xC1 in binary", "\xC1", kBinary, ".,", Fails(ConvertError("\xC1"))},
    });
}

// Once the largest digit can no longer move the sum, the reading stops adding
// and only checks that the rest of the text has digit values. These rows sit
// where a stop one position too early would lose a digit that still rounds
// the sum up, and where the rest of the text holds the comma or a bad
// character.
TEST(ReadInBasePositional, StopOnceTheSumCannotChange) {
    // The first rows turn on sixteenths of the last bit. At 2^52 that bit is worth 1, and the
    // fourth binary fraction place weighs 1/16: a 9 there adds 9/16, more than half, and rounds
    // up, while an 8 adds exactly half and goes to the even neighbour. The same 9/16 turns nothing
    // into the smallest subnormal, with the 9 at place 1078 and 2^-1074 as the last bit.
    CheckRows({
        {"a 9 four places below the last bit still rounds up", "1" + Rep("0", 52) + ",0009", kBinary, ".,",
         Reads(0x1.0000000000001p+52)},
        {"a 9 four places below the smallest subnormal still rounds up", "0," + Rep("0", 1077) + "9", kBinary,
         ".,", Reads(0x1p-1074)},
        {"an 8 there is a tie and stays even", "1" + Rep("0", 52) + ",0008", kBinary, ".,", Reads(0x1p+52)},
        {"the comma is no digit of the rest", "1" + Rep("0", 62) + ",1", kBinary, ".,", Reads(0x1p+62)},
        {"a second comma in the rest where it is the separator", "1" + Rep("0", 62) + ",1,1", kBinary, ",",
         Reads(0x1p+62)},
        {"a second comma in the rest where it is no separator", "1" + Rep("0", 62) + ",1,1", kBinary, ".",
         Fails(ConvertError(","))},
        {"a bad character in the rest of the integer part", "1" + Rep("0", 61) + "x,1", kBinary, ".,",
         Fails(ConvertError("x"))},
        {"the rest of the integer part is checked before the fraction", "1" + Rep("0", 61) + "y,x", kBinary,
         ".,", Fails(ConvertError("y"))},
        {"a bad character far into the rest of a fraction", "1," + Rep("01", 5000) + "G", kHexadecimal, ".,",
         Fails(ConvertError("G"))},
        {"every letter of the rest is looked at", "1," + Rep("0", 300) + "abcdefABCDEF", kHexadecimal, ".,",
         Reads(1.0)},
    });
}

// Two limits meet here. A sum of 2^1024 or more overflows the double. A weight beyond the extended
// range overflows even under a zero digit: 16384 binary places start at 2^16383, which is finite,
// and one more place needs 2^16384. Octal reaches 8^5461 = 2^16383 with 5462 places, and
// hexadecimal breaks at 16^4096 = 2^16384. Errors come in reading order: in the row ending in "x"
// the leading 1 already weighs 2^1025, so the overflow is raised before the x is looked at.
TEST(ReadInBasePositional, Limits) {
    CheckRows({
        {"2^1023 in binary", "1" + Rep("0", 1023), kBinary, ".,", Reads(0x1p+1023)},
        {"2^1024 in binary overflows", "1" + Rep("0", 1024), kBinary, ".,", Fails(OverflowError())},
        {"2^1020 in hexadecimal", "1" + Rep("0", 255), kHexadecimal, ".,", Reads(0x1p+1020)},
        {"2^1024 in hexadecimal overflows", "1" + Rep("0", 256), kHexadecimal, ".,", Fails(OverflowError())},
        {"2^1023 in octal", "1" + Rep("0", 341), kOctal, ".,", Reads(0x1p+1023)},
        {"2^1024 in octal overflows", "2" + Rep("0", 341), kOctal, ".,", Fails(OverflowError())},
        {"largest double in binary", Rep("1", 53) + Rep("0", 971), kBinary, ".,",
         Reads(std::numeric_limits<double>::max())},
        {"16384 binary zeros read", Rep("0", 16384), kBinary, ".,", Reads(0.0)},
        {"16385 binary zeros overflow the weight", Rep("0", 16385), kBinary, ".,", Fails(OverflowError())},
        {"16385 binary integer positions before a comma", Rep("0", 16385) + ",1", kBinary, ".,",
         Fails(OverflowError())},
        {"16384 binary integer positions before a comma", Rep("0", 16384) + ",1", kBinary, ".,",
         Reads(0x1p-1)},
        {"5462 octal zeros read", Rep("0", 5462), kOctal, ".,", Reads(0.0)},
        {"5463 octal zeros overflow", Rep("0", 5463), kOctal, ".,", Fails(OverflowError())},
        {"4096 hexadecimal zeros read", Rep("0", 4096), kHexadecimal, ".,", Reads(0.0)},
        {"4097 hexadecimal zeros overflow", Rep("0", 4097), kHexadecimal, ".,", Fails(OverflowError())},
        {"overflow is found before a later bad character", "1" + Rep("0", 1024) + "x", kBinary, ".,",
         Fails(OverflowError())},
        {"a bad character is found before a later overflow", "x" + Rep("0", 1025), kBinary, ".,",
         Fails(ConvertError("x"))},
    });
}

// An integer text whose value is below 2^53 reads as that integer, at once;
// the same text with ",0" after it goes through the sum of every digit
// times its weight, and must give the same bits. Seeded random texts of
// every length up to 59 bits' worth, leading zeros and (in bases 2 and 8)
// digits above the base included, so that values on both sides of 2^53
// occur.
TEST(ReadInBasePositional, IntegersAsTheirPositionalSum) {
    // The seed is fixed, so every run reads the same texts and a failure can be repeated.
    std::mt19937_64 rng(0x696e746567657273);
    const std::string faces = "0123456789ABCDEF";
    for (const BaseIndex base : {kBinary, kOctal, kHexadecimal}) {
        const int bitsPerDigit = base == kBinary ? 1 : base == kOctal ? 3 : 4;
        // Bases 2 and 8 draw from all ten decimal digits, so digits at or above the base take part
        // at face value.
        const std::size_t faceCount = base == kHexadecimal ? 16 : 10;
        for (int i = 0; i < 20000; ++i) {
            // Gives 1 to 59 digits in binary, 1 to 19 in octal and 1 to 14 in hexadecimal. The
            // largest sum is 59 binary nines, 9 * (2^59 - 1), which stays below 2^63, so no text
            // can overflow and the readings need no Capture.
            const auto length = 1 + rng() % static_cast<std::uint64_t>(59 / bitsPerDigit);
            std::string text;
            for (std::uint64_t d = 0; d < length; ++d)
                text += faces[static_cast<std::size_t>(rng() % faceCount)];
            SCOPED_TRACE("ReadInBase(" + Quote(text) + ", " + std::to_string(base) + ")");
            const auto whole = ReadInBase(text, base, NumberFormat{'.'});
            // The added place contributes zero, so the value is the same and only the way to it
            // differs. The comma splits the text although the separator is a point.
            const auto summed = ReadInBase(text + ",0", base, NumberFormat{'.'});
            ASSERT_TRUE(whole && summed);
            // ASSERT ends the whole test at the first difference; a fault common to many of the
            // 60000 texts would otherwise flood the output.
            ASSERT_TRUE(SameValue(*whole, *summed)) << Hex(*whole) << " against " << Hex(*summed);
        }
    }
}

// Decimal texts follow other rules than the positional bases: the separator alone marks the
// fraction, signs, surrounding spaces and an exponent are accepted, empty text is an error, and an
// error quotes the whole text.
TEST(ReadInBaseDecimal, Texts) {
    // The range rows sit on both sides of each limit. 1E4932 still fits the extended type and
    // fails only as a double, with an overflow, while 1E4933 is refused as a text. Half the
    // smallest subnormal is about 2.47E-324, so 2E-324 reads as zero and 3E-324 rounds up to
    // 2^-1074.
    CheckRows({
        {"empty text fails", "", kDecimal, ".,", Fails(ConvertError(""))},
        {"exponent", "1E3", kDecimal, ".,", Reads(0x1.f4p+9)},
        {"exponent without digits", "1e", kDecimal, ".,", Reads(1.0)},
        {"spaces around", " 5 ", kDecimal, ".,", Reads(5.0)},
        {"plus sign", "+5", kDecimal, ".,", Reads(5.0)},
        {"minus zero", "-0", kDecimal, ".,", Reads(-0.0)},
        {"minus", "-2,5", kDecimal, ",", Reads(-0x1.4p+1)},
        {"exponent without mantissa fails", "E3", kDecimal, ".,", Fails(ConvertError("E3"))},
        {"lone minus fails", "-", kDecimal, ".,", Fails(ConvertError("-"))},
        {"a mantissa of 4934 digits fails whatever its exponent", Rep("1", 4934) + "E-9999", kDecimal, ".,",
         Fails(ConvertError(Rep("1", 4934) + "E-9999"))},
        {"lone comma where it is the separator", ",", kDecimal, ",", Reads(0.0)},
        {"comma where the separator is a point", "1,5", kDecimal, ".", Fails(ConvertError("1,5"))},
        {"comma where it is the separator", "1,5", kDecimal, ",", Reads(0x1.8p+0)},
        {"point where the separator is a comma", "1.5", kDecimal, ",", Fails(ConvertError("1.5"))},
        {"hexadecimal digits fail in decimal", "1F", kDecimal, ".,", Fails(ConvertError("1F"))},
        {"tab fails with the whole text", "\t5", kDecimal, ".,", Fails(ConvertError("\t5"))},
        {"nearest double to 0.1", "0,1", kDecimal, ",", Reads(0x1.999999999999ap-4)},
        {"largest double", "1.7976931348623157E308", kDecimal, ".",
         Reads(std::numeric_limits<double>::max())},
        {"just below the rounding point to overflow", "1.7976931348623158E308", kDecimal, ".",
         Reads(std::numeric_limits<double>::max())},
        {"above the largest double overflows", "1.7976931348623159E308", kDecimal, ".",
         Fails(OverflowError())},
        {"2E308 overflows", "2E308", kDecimal, ".,", Fails(OverflowError())},
        {"minus 2E308 overflows", "-2E308", kDecimal, ".,", Fails(OverflowError())},
        {"1E4932 is in the extended range but overflows a double", "1E4932", kDecimal, ".,",
         Fails(OverflowError())},
        {"1E4933 is beyond the extended range", "1E4933", kDecimal, ".,", Fails(ConvertError("1E4933"))},
        {"1E5000 is no valid exponent", "1E5000", kDecimal, ".,", Fails(ConvertError("1E5000"))},
        {"1E-400 underflows to zero", "1E-400", kDecimal, ".,", Reads(0.0)},
        {"minus 1E-400 underflows to minus zero", "-1E-400", kDecimal, ".,", Reads(-0.0)},
        {"smallest subnormal double", "4.9406564584124654E-324", kDecimal, ".", Reads(0x1p-1074)},
        {"below half the smallest subnormal reads zero", "2E-324", kDecimal, ".", Reads(0.0)},
        {"above half the smallest subnormal", "3E-324", kDecimal, ".", Reads(0x1p-1074)},
        {"smallest normal double", "2.2250738585072014E-308", kDecimal, ".", Reads(0x1p-1022)},
    });
}

// Beyond the rows above: every base and both separators over the texts a
// converter meets most, each refusal and a value beside them.
TEST(TryReadInBase, AgreesWithReadInBase) {
    // No results are listed, since agreement is all that is checked. One text can end differently
    // in each base: the last one is refused at its F in binary and octal, but overflows in
    // hexadecimal before its x is reached.
    const std::vector<std::string> texts = {
        "",
        "-",
        "+",
        " ",
        "x",
        "1x",
        "1,5",
        "1.5",
        "1E",
        "E5",
        "FF",
        "-0",
        ",",
        ".",
        "19",
        "1,1,1",
        Rep("9", 4934),
        "2E308",
        "1E4933",
        "1" + Rep("0", 1024),
        "F" + Rep("0", 256) + "x",
    };
    for (const char sep : {',', '.'}) {
        // The -1 selects no base, so there both functions must give neither a value nor an error.
        for (const BaseIndex base : {kBinary, kOctal, kDecimal, kHexadecimal, -1}) {
            for (const std::string& text : texts) {
                SCOPED_TRACE("TryReadInBase(" + Quote(text) + ", " + std::to_string(base) +
                             ") with separator '" + sep + "'");
                ExpectTryReadAgrees(text, base, NumberFormat{sep});
            }
        }
    }
}

// An unknown base gives an empty result without looking for faults in the text: "-" and "1E5000",
// both errors in decimal, raise nothing here.
TEST(ReadInBase, NoBaseSelected) {
    for (BaseIndex base : {-1, 4, 5, 100, std::numeric_limits<int>::min()}) {
        for (const char* text : {"", "1", "-", "1E5000"}) {
            SCOPED_TRACE("ReadInBase(\"" + std::string(text) + "\", " + std::to_string(base) + ")");
            const auto got = Capture([&] { return ReadInBase(text, base, NumberFormat{','}); });
            // The outer optional is engaged around an empty inner one: the call has to return, and
            // to return no value. An empty outer optional would not say that.
            EXPECT_TRUE(Matches(got, std::optional<std::optional<double>>(std::optional<double>()),
                                std::optional<Failure>(), SameRead, ShowRead));
        }
    }
}

} // namespace
} // namespace basecalc::test
