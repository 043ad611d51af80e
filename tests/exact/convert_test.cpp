// Convert by table: what it reads, how it writes, what it refuses and the
// message it gives. The conversions' values are checked at scale against an
// exact reference in reference_test.cpp; these rows pin each rule's edges.

#include "exact/exact_number.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace basecalc::exact {
namespace {

// One conversion and the result it must give. The tables fill these fields by position, so moving
// or inserting a field here shifts the meaning of every row below.
struct Row {
    // Only labels a failure, so it need not be unique: two rows of the Options table are both
    // called "bits".
    const char* name;
    // Some rows build this at run time, such as seventy ones and an x, or more than four million
    // zeros, so it owns its characters.
    std::string text;
    // An empty {} in a row reads decimal unless a prefix says otherwise, so "0xff" still gives
    // 255.
    ReadOptions read;
    // An empty {} in a row writes decimal. Capital digits and no prefix are the defaults, which
    // .lower and .prefix change.
    WriteOptions write;
    // Success and refusal share this one string, so a row also pins which of the two happens: no
    // number is written with "error: " in front.
    std::string expected; // the output, or "error: " and the message
};

// Folds both outcomes of Convert into one string to compare. Convert appends to the string it
// reports through and leaves the other alone, and both start as "kept" to show it: for "0xff" the
// output ends as "kept255" while the message is still "kept".
std::string Run(const Row& row) {
    // The 4 in both substr calls below is the length of this word, so a different start needs them
    // changed too.
    std::string out = "kept";
    std::string message = "kept";
    const bool ok = Convert(row.text, row.read, row.write, out, message);
    if (ok) {
        // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, which does
        // not compile in a function that returns a string.
        EXPECT_EQ(message, "kept") << row.name << ": a success wrote a message";
        // Drops "kept". If Convert replaced the text instead of appending, an output such as "42"
        // would be shorter than 4 and substr would throw std::out_of_range, and a longer one would
        // lose its first four characters and miss the expected value.
        return out.substr(4);
    }
    // Every refusal row of the tables passes here, so each also checks that no part of a number
    // was appended before the refusal.
    EXPECT_EQ(out, "kept") << row.name << ": a refusal changed the output";
    return "error: " + message.substr(4);
}

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row with its name
// and text.
void RunTable(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(Run(row), row.expected) << row.name << ": '" << row.text << "'";
}

// With baseGiven the base is fixed and a prefix can only agree with it: "0x10" reads as 16 and
// "0o7" is refused at its o. "0b1" is no binary prefix here but the hex digits 0, B and 1, which
// make 11 * 16 + 1 = 177.
constexpr ReadOptions kHex{.base = 16, .baseGiven = true};
// Octal takes no exponent, so "1e5" is refused at the e, position 2, although the same text is a
// number in decimal and in hexadecimal.
constexpr ReadOptions kOctal{.base = 8, .baseGiven = true};
constexpr ReadOptions kBinary{.base = 2, .baseGiven = true};
constexpr WriteOptions kToHex{.base = 16};
constexpr WriteOptions kToBinary{.base = 2};
constexpr WriteOptions kToOctal{.base = 8};

// An exponent is a power of ten after e in decimal, and a power of two after p in hexadecimal:
// "0x1.8p+3" is 1.5 * 8 = 12. In base 16 the letter e stays a digit, so "1e5" is 256 + 14 * 16 + 5
// = 485.
TEST(ExactConvert, Grammar) {
    // The value survives, not its spelling: "0.(9)" is 9/9 and comes out as 1, "0.(3)e1" is 10/3
    // and comes out as 3.(3), and "-0" loses its sign. A zero takes a huge exponent because no
    // power changes it, so the size limit of the Bound test does not apply to it.
    RunTable({
        {"spaces and tabs around", " \t 42\t ", {}, {}, "42"},
        {"plus sign", "+42", {}, {}, "42"},
        {"minus zero has no sign", "-0", {}, {}, "0"},
        {"minus zero fraction", "-0.000", {}, kToBinary, "0"},
        {"leading zeros, not octal", "0777", {}, {}, "777"},
        {"group marks", "1_000_000", {}, {}, "1000000"},
        {"group marks in the fraction and the group", "0.1_2(3_4)", {}, {}, "0.12(34)"},
        {"point at the end", "5.", {}, {}, "5"},
        {"point at the start", ".5", {}, {}, "0.5"},
        {"locale's separator as well", "0,5", {.localePoint = ','}, {}, "0.5"},
        {"the point still", "0.5", {.localePoint = ','}, {}, "0.5"},
        {"hex digits in either case", "aBcD", kHex, {}, "43981"},
        {"hex prefix sets the base", "0xff", {}, {}, "255"},
        {"capital hex prefix", "0XFF", {}, {}, "255"},
        {"octal prefix", "0o17", {}, {}, "15"},
        {"binary prefix", "-0b101", {}, {}, "-5"},
        {"prefix agrees with the base", "0x10", kHex, {}, "16"},
        {"0b is two hex digits in base 16", "0b1", kHex, {}, "177"},
        {"0B too", "0B", kHex, {}, "11"},
        {"decimal exponent", "1.5e3", {}, {}, "1500"},
        {"negative exponent", "15E-1", {}, {}, "1.5"},
        {"exponent with a plus", "1e+2", {}, {}, "100"},
        {"exponent of a zero, however large", "0e999999999999", {}, {}, "0"},
        {"binary exponent", "0x1.8p+3", {}, {}, "12"},
        {"printf's %La",
         "0xc.ccccccccccccccdp-7",
         {},
         {},
         "0.1000000000000000000013552527156068805425093160010874271392822265625"},
        {"e is a hex digit", "1e5", kHex, {}, "485"},
        {"group of nines is the next number", "0.(9)", {}, {}, "1"},
        {"group after no fraction digits", "1.(3)", {}, {}, "1.(3)"},
        {"group alone after the point", ".(3)", {}, {}, "0.(3)"},
        {"group and exponent", "0.(3)e1", {}, {}, "3.(3)"},
    });
}

// Positions count characters from 1, with the sign and the prefix included, and a character of two
// bytes is one position. A text that stops too early gets "incomplete at the end" instead: "1_"
// does, while "1_.5" is refused at its point, position 3, because a mark must stand between two
// digits.
TEST(ExactConvert, GrammarRefusals) {
    // The backslashes are doubled because the message itself spells such a byte as \x and two
    // digits. In a C++ literal a \x escape swallows all hex digits after it, so a row that needs
    // one right behind the byte must split the literal. A long text is quoted by its first 64
    // characters: seventy ones and an x show 64 ones and the count 71.
    RunTable({
        {"digit beyond the base",
         "789",
         kOctal,
         {},
         "error: '789' is not a number in base 8: '8' at position 2"},
        {"binary", "102", kBinary, {}, "error: '102' is not a number in base 2: '2' at position 3"},
        {"the sign counts", "-19", kBinary, {}, "error: '-19' is not a number in base 2: '9' at position 3"},
        {"positions in characters",
         "\xC3\xA9\xC3\xA9x",
         {},
         {},
         "error: '\\xC3\\xA9\\xC3\\xA9x' is not a number in base 10: '\\xC3\\xA9' at position 1"},
        {"after a character of two bytes",
         "1\xC3\xA9",
         {},
         {},
         "error: '1\\xC3\\xA9' is not a number in base 10: '\\xC3\\xA9' at position 2"},
        {"prefix of another base",
         "0x17",
         kOctal,
         {},
         "error: '0x17' is not a number in base 8: 'x' at position 2"},
        {"octal prefix in base 16",
         "0o7",
         kHex,
         {},
         "error: '0o7' is not a number in base 16: 'o' at position 2"},
        {"prefix alone", "0x", {}, {}, "error: '0x' is not a number in base 16: incomplete at the end"},
        {"sign alone", "-", {}, {}, "error: '-' is not a number in base 10: incomplete at the end"},
        {"nothing", "  ", {}, {}, "error: '' is not a number in base 10: incomplete at the end"},
        {"point alone", ".", {}, {}, "error: '.' is not a number in base 10: incomplete at the end"},
        {"exponent without digits",
         "1e",
         {},
         {},
         "error: '1e' is not a number in base 10: incomplete at the end"},
        {"exponent sign without digits",
         "1e+",
         {},
         {},
         "error: '1e+' is not a number in base 10: incomplete at the end"},
        {"exponent without a number",
         "e5",
         {},
         {},
         "error: 'e5' is not a number in base 10: 'e' at position 1"},
        {"no exponent in octal",
         "1e5",
         kOctal,
         {},
         "error: '1e5' is not a number in base 8: 'e' at position 2"},
        {"no p in decimal", "1p5", {}, {}, "error: '1p5' is not a number in base 10: 'p' at position 2"},
        {"group not closed",
         "0.(3",
         {},
         {},
         "error: '0.(3' is not a number in base 10: incomplete at the end"},
        {"empty group", "0.()", {}, {}, "error: '0.()' is not a number in base 10: ')' at position 4"},
        {"group without a point",
         "1(3)",
         {},
         {},
         "error: '1(3)' is not a number in base 10: '(' at position 2"},
        {"after the group",
         "0.(3)4",
         {},
         {},
         "error: '0.(3)4' is not a number in base 10: '4' at position 6"},
        {"mark at the start", "_1", {}, {}, "error: '_1' is not a number in base 10: '_' at position 1"},
        {"two marks", "1__0", {}, {}, "error: '1__0' is not a number in base 10: '_' at position 3"},
        {"mark at the end", "1_", {}, {}, "error: '1_' is not a number in base 10: incomplete at the end"},
        {"mark before the point",
         "1_.5",
         {},
         {},
         "error: '1_.5' is not a number in base 10: '.' at position 3"},
        {"mark after the prefix",
         "0x_1",
         {},
         {},
         "error: '0x_1' is not a number in base 16: '_' at position 3"},
        {"two points", "1.2.3", {}, {}, "error: '1.2.3' is not a number in base 10: '.' at position 4"},
        {"comma without that locale",
         "0,5",
         {},
         {},
         "error: '0,5' is not a number in base 10: ',' at position 2"},
        {"space inside", "1 2", {}, {}, "error: '1 2' is not a number in base 10: ' ' at position 2"},
        {"control bytes escaped",
         "1\x1B[2J",
         {},
         {},
         "error: '1\\x1B[2J' is not a number in base 10: '\\x1B' at position 2"},
        {"a quote escaped", "1'", {}, {}, "error: '1\\'' is not a number in base 10: '\\'' at position 2"},
        {"a long number quoted by its start",
         std::string(70, '1') + "x",
         {},
         {},
         "error: '" + std::string(64, '1') +
             "'... (71 characters) is not a number in base 10: 'x' at position 71"},
    });
}

// The budget .digits counts the digits before the group plus the group itself, and matters only
// for an expansion that repeats. "0.1(6)" needs 2: with 1 it is cut to "0.1...". A cut drops
// digits without rounding, so 1/7 at 5 digits is "0.14285...", not 0.14286. Hex "0.001" is 1/4096,
// which ends, so all twelve decimal digits appear even with a budget of 1.
TEST(ExactConvert, Form) {
    // The group starts as early and is as short as possible, whatever the input wrote: "0.12(12)"
    // becomes "0.(12)". Decimal 0.1 in hexadecimal goes 0.1 * 16 = 1.6, digit 1, then 0.6 * 16 =
    // 9.6, digit 9 with 0.6 left again, so 9 repeats: "0.1(9)". The integer 9007199254740993 is
    // 2^53 + 1, which a double cannot hold, so that row fails if a double is used on the way.
    RunTable({
        {"64-bit limit", "FFFFFFFFFFFFFFFF", kHex, {}, "18446744073709551615"},
        {"one past 64 bits", "10000000000000000", kHex, {}, "18446744073709551616"},
        {"hex to hex unchanged", "20000000000001", kHex, kToHex, "20000000000001"},
        {"above doubles' integers", "9007199254740993", {}, kToHex, "20000000000001"},
        {"negative hex", "-FF", kHex, {}, "-255"},
        {"hex fraction", "1.8", kHex, {}, "1.5"},
        {"binary group", "0.1", {}, kToBinary, "0.0(0011)"},
        {"hex group", "0.1", {}, kToHex, "0.1(9)"},
        {"no trailing zeros", "2.50", {}, {}, "2.5"},
        {"integer has no point", "4.000", {}, kToOctal, "4"},
        {"small hex digits", "0.1", {}, {.base = 16, .lower = true}, "0.1(9)"},
        {"small hex", "43981.5", {}, {.base = 16, .lower = true}, "abcd.8"},
        {"prefix after the sign", "-255", {}, {.base = 16, .prefix = true}, "-0xFF"},
        {"prefix on a fraction", "0.5", {}, {.base = 8, .prefix = true}, "0o0.4"},
        {"binary prefix", "5", {}, {.base = 2, .prefix = true}, "0b101"},
        {"no decimal prefix", "0xff", {}, {.prefix = true}, "255"},
        {"prefix and small digits", "255", {}, {.base = 16, .lower = true, .prefix = true}, "0xff"},
        {"prefix on zero", "0", {}, {.base = 16, .prefix = true}, "0x0"},
        {"an ending expansion whatever the budget", "0.001", kHex, {.digits = 1}, "0.000244140625"},
        {"group at the budget", "0.(142857)", {}, {.digits = 6}, "0.(142857)"},
        {"one digit short: cut, not rounded", "0.(142857)", {}, {.digits = 5}, "0.14285..."},
        {"cut keeps zeros", "0.000(3)", {}, {.digits = 3}, "0.000..."},
        {"preperiod fills the budget", "0.1(6)", {}, {.digits = 1}, "0.1..."},
        {"preperiod and group at the budget", "0.1(6)", {}, {.digits = 2}, "0.1(6)"},
        {"shortest group", "0.(1212)", {}, {}, "0.(12)"},
        // 1/(10^20 + 1): a periodic part above 2^64 whose group of 40 digits
        // is longer than the first window's half.
        {"wide group past the first window",
         "0.(0000000000000000000099999999999999999999)",
         {},
         {},
         "0.(0000000000000000000099999999999999999999)"},
        {"wide group one digit over the budget",
         "0.(0000000000000000000099999999999999999999)",
         {},
         {.digits = 39},
         "0.000000000000000000009999999999999999999..."},
        {"wide group in hexadecimal, cut",
         "0.(0000000000000000000099999999999999999999)",
         {},
         {.base = 16, .digits = 64},
         "0.00000000000000002F394219248446BA99871BB36E036F34A570CF875EF41D2C..."},
        {"shortest preperiod", "0.12(12)", {}, {}, "0.(12)"},
        {"negative cut", "-2", {}, {}, "-2"},
        {"negative group", "-0.(3)", {}, {.digits = 1}, "-0.(3)"},
        {"negative cut toward zero", "-0.(6)", {}, {.base = 2, .digits = 1}, "-0.1..."},
        {"group crossing to the integer", "0.(3)e2", {}, {}, "33.(3)"},
        {"1/3 in binary", "0.(3)", {}, kToBinary, "0.(01)"},
        {"1/10 back from binary", "0.0(0011)", kBinary, {}, "0.1"},
        {"one digit budget", "0.(3)", {}, {.digits = 1}, "0.(3)"},
        {"long preperiod in decimal",
         "0x1p-60",
         {},
         {},
         "0.000000000000000000867361737988403547205962240695953369140625"},
        {"the double nearest 0.1",
         "0x1.999999999999ap-4",
         {},
         {},
         "0.1000000000000000055511151231257827021181583404541015625"},
    });
}

// With .bits = N, decimal text is a signed number and the other bases hold the pattern modulo 2^N.
// Reading "FF" in 8 bits gives 255 - 256 = -1, and writing -1 in hexadecimal gives 256 - 1 = 255,
// "FF". Patterns are not padded: 1 in binary is "1".
TEST(ExactConvert, Bits) {
    // A minus before a pattern negates the value after the pattern is decoded: "-FF" is -(-1) = 1,
    // and "-80" is -(-128) = 128, one above the largest 8-bit value, so it is refused with the
    // range. "1FF" is refused earlier, as a pattern of 9 bits, and its message gives no range.
    // What must be an integer is the value, not the text, so "1.0" and "1e2" pass.
    RunTable({
        {"minus one as 32 bits", "-1", {.bits = 32}, {.base = 16, .bits = 32}, "FFFFFFFF"},
        {"a pattern read as signed", "FF", {.base = 16, .baseGiven = true, .bits = 8}, {.bits = 8}, "-1"},
        {"the smallest", "80", {.base = 16, .baseGiven = true, .bits = 8}, {.bits = 8}, "-128"},
        {"the largest", "7F", {.base = 16, .baseGiven = true, .bits = 8}, {.bits = 8}, "127"},
        {"minus one to hex", "-1", {.bits = 8}, {.base = 16, .bits = 8}, "FF"},
        {"the smallest to binary", "-128", {.bits = 8}, {.base = 2, .bits = 8}, "10000000"},
        {"unpadded", "1", {.bits = 8}, {.base = 2, .bits = 8}, "1"},
        {"pattern to pattern",
         "FF",
         {.base = 16, .baseGiven = true, .bits = 8},
         {.base = 8, .bits = 8},
         "377"},
        {"minus before a pattern negates",
         "-FF",
         {.base = 16, .baseGiven = true, .bits = 8},
         {.bits = 8},
         "1"},
        {"prefixed pattern", "0xFFFF", {.bits = 16}, {.bits = 16}, "-1"},
        {"one bit", "1", {.base = 2, .baseGiven = true, .bits = 1}, {.bits = 1}, "-1"},
        {"an integral fraction", "1.0", {.bits = 8}, {.bits = 8}, "1"},
        {"an exponent to an integer", "1e2", {.bits = 8}, {.bits = 8}, "100"},
        {"128 bits", "-1", {.bits = 128}, {.base = 16, .bits = 128}, std::string(32, 'F')},
        {"too large", "128", {.bits = 8}, {.bits = 8}, "error: '128' does not fit in 8 bits: -128 to 127"},
        {"too small", "-129", {.bits = 8}, {.bits = 8}, "error: '-129' does not fit in 8 bits: -128 to 127"},
        {"pattern too long",
         "1FF",
         {.base = 16, .baseGiven = true, .bits = 8},
         {.bits = 8},
         "error: '1FF' does not fit in 8 bits"},
        {"negated smallest",
         "-80",
         {.base = 16, .baseGiven = true, .bits = 8},
         {.bits = 8},
         "error: '-80' does not fit in 8 bits: -128 to 127"},
        {"range of one bit", "1", {.bits = 1}, {.bits = 1}, "error: '1' does not fit in 1 bits: -1 to 0"},
        {"range of many bits",
         "1e30",
         {.bits = 65},
         {.bits = 65},
         "error: '1e30' does not fit in 65 bits: -2^64 to 2^64 - 1"},
        {"fraction", "1.5", {.bits = 8}, {.bits = 8}, "error: '1.5' is not an integer, as 8 bits need"},
        {"writing alone checks too",
         "300",
         {},
         {.bits = 8},
         "error: '300' does not fit in 8 bits: -128 to 127"},
    });
}

// A bad option is reported by its own value and the text is not quoted, unlike the other refusals.
TEST(ExactConvert, Options) {
    // Each upper limit is tested from both sides: 1000001 digits and 65537 bits are refused,
    // 1000000 and 65536 accepted. The wrong number of bits stands once in the read options and
    // once in the write options, and both give the same wording. A budget of a million costs
    // "0.(3)" no extra output, since its group is found after one digit.
    RunTable({
        {"source base", "1", {.base = 3}, {}, "error: the base 3 is not 2, 8, 10 or 16"},
        {"target base", "1", {}, {.base = 36}, "error: the base 36 is not 2, 8, 10 or 16"},
        {"no digits",
         "1",
         {},
         {.digits = 0},
         "error: the number of fraction digits 0 is not from 1 to 1000000"},
        {"too many digits",
         "1",
         {},
         {.digits = 1'000'001},
         "error: the number of fraction digits 1000001 is not from 1 to 1000000"},
        {"bits", "1", {.bits = -1}, {}, "error: the number of bits -1 is not from 1 to 65536"},
        {"bits", "1", {}, {.bits = 65537}, "error: the number of bits 65537 is not from 1 to 65536"},
        {"most bits", "1", {.bits = 65536}, {.bits = 65536}, "1"},
        {"most digits", "0.(3)", {}, {.digits = 1'000'000}, "0.(3)"},
    });
}

// The bound comes before any big-number work, so each refusal is immediate
// whatever the exponent or the length (the benchmark times them).
TEST(ExactConvert, Bound) {
    // The limit is 2^24 = 16777216 digits. "1e16777216" is a 1 and 16777216 zeros, one digit too
    // many. The hex fraction has 4194305 digits of 4 bits, so its last bit is worth 2^-16777220,
    // which takes 16777220 decimal digits. An exponent is quoted by its first 20 digits, so thirty
    // nines show as twenty and "...".
    RunTable({
        {"huge decimal exponent",
         "1e1000000000",
         {},
         {},
         "error: '1e1000000000' is too large: the exponent 1000000000 makes more than 16777216 digits"},
        {"huge negative exponent",
         "1e-1000000000",
         {},
         kToBinary,
         "error: '1e-1000000000' is too large: the exponent -1000000000 makes more than 16777216 digits"},
        {"huge binary exponent",
         "0x1p-1000000000",
         {},
         {},
         "error: '0x1p-1000000000' is too large: the exponent -1000000000 makes more than 16777216 digits"},
        {"an exponent of many digits",
         "1e" + std::string(30, '9'),
         {},
         {},
         "error: '1e" + std::string(30, '9') +
             "' is too large: the exponent 99999999999999999999... makes more than 16777216 digits"},
        {"just past the bound",
         "1e16777216",
         {},
         {},
         "error: '1e16777216' is too large: the exponent 16777216 makes more than 16777216 digits"},
        {"a fraction past the bound",
         "1e-16777216",
         {},
         {},
         "error: '1e-16777216' is too large: the exponent -16777216 makes more than 16777216 digits"},
        {"hex fraction past the bound in decimal",
         "0x0." + std::string(4194304, '0') + "1",
         {},
         {},
         "error: '0x0." + std::string(60, '0') +
             "'... (4194309 characters) is too large: it would have more than 16777216 digits"},
    });
    // Refused from its length, before GMP reads 2^24 digits.
    const std::string longest(kMaxDigits, '7');
    // The input has exactly the permitted number of digits, so reading it is allowed; the result
    // is what is too large, since a decimal digit takes about 3.32 bits and the binary form would
    // need some 55.7 million digits.
    RunTable({{"the longest decimal integer as binary",
               longest,
               {},
               kToBinary,
               "error: '" + std::string(64, '7') +
                   "'... (16777216 characters) is too large: it would have more than 16777216 digits"}});
    // Both start empty here, so the message can be compared whole, without cutting off "kept" as
    // Run does.
    std::string out;
    std::string message;
    // One digit more than the row above, which moves the refusal from the size of the result to
    // the length of the input.
    const std::string line(kMaxDigits + 1, '7');
    EXPECT_FALSE(Convert(line, {}, {}, out, message));
    // Says "too long", not "too large". The number is spelled out here and in the rows above while
    // the text is built from kMaxDigits, so a change of that constant must be repeated in these
    // messages.
    EXPECT_EQ(message, "'" + std::string(64, '7') +
                           "'... (16777217 characters) is too long: 16777217 digits, more than 16777216");
}

} // namespace
} // namespace basecalc::exact
