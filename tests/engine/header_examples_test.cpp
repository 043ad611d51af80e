// Every input → output example in the header comments of numbers/,
// engine/ and exact/, run (tests/support/header_examples.h): an example
// edited in the header and not here fails, as does one the code no longer
// gives, and one with no row here.

#include "engine/calc.h"
#ifdef BASECALC_EXACT_EXAMPLES
#include "exact/exact_number.h"
#endif
#include "numbers/decimal.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/extended_math.h"
#include "numbers/positional.h"
#include "tests/support/header_examples.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace basecalc::test {
namespace {

// The public headers, from the source tree.
const std::vector<std::string> kHeaders = {
    "engine/calc.h",           "numbers/decimal.h", "numbers/errors.h",    "numbers/extended.h",
    "numbers/extended_math.h", "numbers/format.h",  "numbers/fp_strict.h", "numbers/positional.h",
#ifdef BASECALC_EXACT_EXAMPLES
    "exact/exact_number.h",
#endif
};

// An integer has no negative zero, so the examples that need one negate afterwards: -Int(0).
Extended Int(std::int64_t v) { return Extended::FromInteger(v); }
// The argument is rounded to 53 bits before the conversion, so Dbl(11356.52) holds the double
// nearest to that decimal, not the decimal to 64 bits.
Extended Dbl(double v) { return Extended::FromDouble(v); }

// The error a call raised, "no error" when it returned.
std::string Raised(const std::function<void()>& call) {
    // Only CalcError is turned into text. An exception of another type leaves Raised and fails the
    // test by itself.
    try {
        call();
    } catch (const CalcError& error) {
        // The failure is compared as text: the expected side passes through Describe too, so a
        // mismatch prints both errors in words.
        return Describe(FailureOf(error));
    }
    // A call that wrongly returns gives a text instead of stopping the test, and the comparison
    // with the expected error then fails.
    return "no error";
}

// The display after each result key of a run of keys in the decimal source
// base: digits, "+", "/", "=".
std::string Shown(const char* keys, BaseIndex target) {
    // With newEntry at 1 the first digit replaces the display instead of being appended to it.
    CalcState state{.newEntry = 1};
    std::string display;
    std::string shown;
    for (const char* k = keys; *k; ++k) {
        // Spaces only make the run of keys easier to read; without this line they would reach
        // DigitKey.
        if (*k == ' ') continue;
        if (*k == '+') OperatorKey(state, display, kDecimal, opAdd, {});
        else if (*k == '/') OperatorKey(state, display, kDecimal, opDivide, {});
        else if (*k == '=') {
            // The source base stays decimal whatever the target is. A second "=" therefore reads
            // the result on the display as decimal digits, even when it was written in binary.
            ResultKey(state, display, kDecimal, target, {});
            // Only "=" adds to the list, with a separator before each result but the first: "5",
            // then "5, 7", then "5, 7, 9".
            shown += (shown.empty() ? "" : ", ") + display;
        } else DigitKey(state, display, kDecimal, *k);
    }
    return shown;
}

#ifdef BASECALC_EXACT_EXAMPLES
// What exact::Convert gives: its output, or its message.
std::string Converted(const char* text, const exact::ReadOptions& read, const exact::WriteOptions& write) {
    std::string out;
    std::string message;
    // The call is finished before either string is chosen, so the one returned is the one it has
    // filled. A refusal can then be compared like a result, without a second helper.
    return exact::Convert(text, read, write, out, message) ? out : message;
}
#endif

// Each row joins three things: the header's path, the lines of the example as the header has them,
// and a function that runs the same example through gtest expectations. Changing an example means
// changing the quoted lines and the function together, since nothing derives one from the other.
const std::vector<HeaderExample>& Examples() {
    // Built at the first call and kept to the end of the program, so both tests can hold the
    // reference. The rows' functions capture nothing, so they share no state through the table.
    static const std::vector<HeaderExample> examples = {
        // numbers/extended.h
        {"numbers/extended.h",
         {"Extended::FromInteger(1) / Extended::FromInteger(3)  == 0xa.aaaaaaaaaaaaaabp-5"},
         [] { EXPECT_EQ(Hex(Int(1) / Int(3)), "0xa.aaaaaaaaaaaaaabp-5"); }},
        {"numbers/extended.h",
         {"(Extended::FromDouble(0x1p-1074) * Extended::FromDouble(0x1p-1074)).ToDouble() == 0"},
         [] { EXPECT_TRUE(SameValue((Dbl(0x1p-1074) * Dbl(0x1p-1074)).ToDouble(), 0.0)); }},
        {"numbers/extended.h",
         {"Extended::FromInteger(0) / Extended::FromInteger(0)  is DefaultNaN()"},
         [] { EXPECT_TRUE(SameBits(Int(0) / Int(0), Extended::DefaultNaN())); }},
        {"numbers/extended.h",
         {"Extended::FromBits(false, 0x7FFF, 0).IsInf()        (a pseudo-infinity)",
          "Extended::FromBits(false, 0x7FFF, 1).IsNaN()        (a pseudo-NaN)",
          "Extended::FromBits(false, 0x3FFF, 1).IsFinite()     (an unnormal)"},
         [] {
             // All three values have bit 63, the explicit integer bit, clear. Exponent 0x7FFF with
             // an empty fraction still counts as an infinity, and with a fraction bit set as a
             // NaN; any lower exponent is finite. An x87 from the 80387 on refuses such encodings
             // as invalid operands, so they need a rule of their own here.
             EXPECT_TRUE(Extended::FromBits(false, 0x7FFF, 0).IsInf());
             EXPECT_TRUE(Extended::FromBits(false, 0x7FFF, 1).IsNaN());
             EXPECT_TRUE(Extended::FromBits(false, 0x3FFF, 1).IsFinite());
         }},
        {"numbers/extended.h",
         {"Extended::FromWide(false, (1ULL << 53) + 1, 0, false).ToDouble() == 0x1p53  (a tie, to even)",
          "Extended::FromWide(false, 1, -1075, false).ToDouble()              == 0       (a tie, to even)"},
         [] {
             // 2^53 + 1 needs 54 bits and lies halfway between the doubles 2^53 and 2^53 + 2. The
             // tie goes to the even significand, 2^53.
             EXPECT_EQ(Extended::FromWide(false, (1ULL << 53) + 1, 0, false).ToDouble(), 0x1p53);
             // 2^-1075 is half the smallest subnormal double, 2^-1074, so it is a tie between 0
             // and that value, and 0 is the even one.
             EXPECT_TRUE(SameValue(Extended::FromWide(false, 1, -1075, false).ToDouble(), 0.0));
         }},
        {"numbers/extended.h",
         {"AddDoubles(1, 0x1p-53)               == 1                    (a tie at 53 bits, to even)",
          "AddDoubles(1, 0x1.8p-53)             == 0x1.0000000000001p0",
          "AddDoubles(1, 0x1.0000000000001p-53) == 1                    (2^-105 lost at 64 bits: a tie)"},
         [] {
             // Near 1 the doubles are 2^-52 apart, so 2^-53 is exactly half a step and the tie
             // goes to 1.
             EXPECT_TRUE(SameValue(AddDoubles(1, 0x1p-53), 1.0));
             // 1.5 * 2^-53 is three quarters of a step, so the sum rounds up to 1 + 2^-52.
             EXPECT_TRUE(SameValue(AddDoubles(1, 0x1.8p-53), 0x1.0000000000001p0));
             // The second operand is 2^-53 + 2^-105. Rounding to 64 bits first drops the 2^-105
             // and leaves a tie, which goes to 1. A sum rounded once, straight to 53 bits, would
             // give 1 + 2^-52, so this case tells the two ways apart.
             EXPECT_TRUE(SameValue(AddDoubles(1, 0x1.0000000000001p-53), 1.0));
         }},
        // numbers/extended_math.h
        {"numbers/extended_math.h",
         {"Exp(±0) == 1               Exp(+inf) == +inf          Exp(-inf) == +0",
          "Exp(NaN) == the same NaN, made quiet"},
         [] {
             // Both zeros must give exactly 1, and the infinities an exact infinity or +0.
             EXPECT_TRUE(SameBits(Exp(Int(0)), Int(1)));
             EXPECT_TRUE(SameBits(Exp(-Int(0)), Int(1)));
             EXPECT_TRUE(SameBits(Exp(Extended::Infinity(false)), Extended::Infinity(false)));
             EXPECT_TRUE(SameBits(Exp(Extended::Infinity(true)), Int(0)));
             // Bit 62 is the quiet bit. It is clear here, which makes the NaN a signaling one,
             // with the sign set and payload 0x123. The result differs in that bit alone:
             // 0x8000000000000123 becomes 0xC000000000000123, sign and payload kept.
             const Extended signaling = Extended::FromBits(true, 0x7FFF, 0x8000000000000123);
             EXPECT_TRUE(SameBits(Exp(signaling), Extended::FromBits(true, 0x7FFF, 0xC000000000000123)));
         }},
        {"numbers/extended_math.h",
         {"Exp(x) == +inf from about 11356.52 up (beyond the extended range), and",
          "+0 below about -11399.5 (below half the smallest subnormal); between",
          "about -11355.1 and that, the result is subnormal."},
         [] {
             // The extended range ends just below 2^16384, and 16384 * ln 2 is about 11356.5234.
             // The two arguments stand on either side of it.
             EXPECT_TRUE(Exp(Dbl(11356.52)).IsFinite());
             EXPECT_TRUE(Exp(Dbl(11356.53)).IsInf());
             // Half the smallest subnormal is 2^-16446, and 16446 * ln 2 is about 11399.4985. At
             // -11399.6 the result falls below that half and rounds to +0; at -11399.4 it lies
             // above and rounds up to the smallest subnormal.
             EXPECT_TRUE(SameBits(Exp(Dbl(-11399.6)), Int(0)));
             EXPECT_FALSE(Exp(Dbl(-11399.4)).IsZero());
             // A biased exponent of 0 on a nonzero value marks a subnormal. It needs the IsZero
             // check before it, because zero has the same exponent field.
             EXPECT_EQ(Exp(Dbl(-11399.4)).BiasedExponent(), 0);
             // The smallest normal value is 2^-16382, and 16382 * ln 2 is about 11355.137. So
             // -11355.2 gives a subnormal, and -11355.1 a normal value with the lowest exponent,
             // 1.
             EXPECT_EQ(Exp(Dbl(-11355.2)).BiasedExponent(), 0);
             EXPECT_EQ(Exp(Dbl(-11355.1)).BiasedExponent(), 1);
         }},
        {"numbers/extended_math.h",
         {"Exp(Extended::FromInteger(1)) == 0xa.df85458a2bb4a9bp-2 (e, rounded)",
          "Exp(-Extended::FromInteger(11400)) == +0"},
         [] {
             // The sixteen hex digits show the whole 64-bit significand, so a difference in the
             // last bit changes the text. 0xa.df8... is about 10.873, and divided by 4 gives
             // 2.718.
             EXPECT_EQ(Hex(Exp(Int(1))), "0xa.df85458a2bb4a9bp-2");
             // -11400 lies just past the limit near -11399.4985, so the true result is nonzero but
             // rounds to +0.
             EXPECT_TRUE(SameBits(Exp(-Int(11400)), Int(0)));
         }},
        {"numbers/extended_math.h",
         {"Log(1) == +0               Log(±0) == -inf            Log(+inf) == +inf",
          "Log(x) for x < 0, -inf included: the quiet NaN with sign and payload 0",
          "Log(NaN) == the same NaN, made quiet"},
         [] {
             EXPECT_TRUE(SameBits(Log(Int(1)), Int(0)));
             // The sign of a zero argument makes no difference: +0 and -0 both give -inf.
             EXPECT_TRUE(SameBits(Log(Int(0)), Extended::Infinity(true)));
             EXPECT_TRUE(SameBits(Log(-Int(0)), Extended::Infinity(true)));
             EXPECT_TRUE(SameBits(Log(Extended::Infinity(false)), Extended::Infinity(false)));
             // Quiet bit set, sign clear, payload 0. The x87's own default NaN has the sign set,
             // so a check with IsNaN alone would not tell the two apart.
             const Extended positiveQuiet = Extended::FromBits(false, 0x7FFF, 0xC000000000000000);
             EXPECT_TRUE(SameBits(Log(Int(-2)), positiveQuiet));
             EXPECT_TRUE(SameBits(Log(Extended::Infinity(true)), positiveQuiet));
             // Signaling, with payload 1: the NaN must come back with its payload and only the
             // quiet bit added, not be replaced by the NaN given for negative arguments.
             const Extended signaling = Extended::FromBits(false, 0x7FFF, 0x8000000000000001);
             EXPECT_TRUE(SameBits(Log(signaling), Extended::FromBits(false, 0x7FFF, 0xC000000000000001)));
         }},
        {"numbers/extended_math.h",
         {"Log(Extended::FromInteger(2)) == 0xb.17217f7d1cf79acp-4 (ln 2, rounded)",
          "Log(Extended::FromInteger(16)) == 0xb.17217f7d1cf79acp-2"},
         [] {
             EXPECT_EQ(Hex(Log(Int(2))), "0xb.17217f7d1cf79acp-4");
             // ln 16 is 4 * ln 2, so the digits are those of the line above and only the exponent
             // moves, from -4 to -2.
             EXPECT_EQ(Hex(Log(Int(16))), "0xb.17217f7d1cf79acp-2");
         }},
        // numbers/decimal.h
        {"numbers/errors.h",
         {R"(AppendErrorMessage(s, kConvert, "x") appends "'x' is not a valid floating point value")",
          R"(AppendErrorMessage(s, kOverflow, "") appends "Floating point overflow")"},
         [] {
             // The text already in the string shows that the message is added after it and does
             // not replace it.
             std::string s = "kept: ";
             AppendErrorMessage(s, CalcErrorKind::ConvertError, "x");
             EXPECT_EQ(s, "kept: 'x' is not a valid floating point value");
             // Emptied first, so that the next comparison sees the overflow message alone.
             s.clear();
             AppendErrorMessage(s, CalcErrorKind::Overflow, "");
             EXPECT_EQ(s, "Floating point overflow");
         }},
        {"numbers/decimal.h",
         {R"(DecimalToExtended("1E3", {'.'})    == Extended::FromInteger(1000))",
          R"(DecimalToExtended(" -0 ", {'.'})   is -0 (negative zero))",
          R"(DecimalToExtended(",", {','})      is +0)",
          R"(DecimalToExtended("0.1", {'.'})    == 0xc.ccccccccccccccdp-7, 0.1 to 64 bits)",
          R"(DecimalToExtended("1E4933", {'.'})    throws EConvertError)"},
         [] {
             // These three compare bits, because a comparison of values takes -0 for +0 and would
             // miss a lost sign.
             EXPECT_TRUE(SameBits(DecimalToExtended("1E3", {'.'}), Int(1000)));
             EXPECT_TRUE(SameBits(DecimalToExtended(" -0 ", {'.'}), -Int(0)));
             // A separator with no digit on either side reads as zero. CommaKey can leave just
             // such a display.
             EXPECT_TRUE(SameBits(DecimalToExtended(",", {','}), Int(0)));
             // The digits of 0.1 repeat as c without end. The part beyond the 64th bit is more
             // than half a unit, so the last c is rounded up to d.
             EXPECT_EQ(Hex(DecimalToExtended("0.1", {'.'})), "0xc.ccccccccccccccdp-7");
             // The largest extended value is about 1.19E4932, so this exponent is out of range
             // already at 64 bits, and the error is a ConvertError naming the whole text. 1E400
             // fits the extended range but not a double, and TryReadInBase refuses it as Overflow.
             EXPECT_EQ(Raised([] { (void)DecimalToExtended("1E4933", {'.'}); }),
                       Describe(ConvertError("1E4933")));
         }},
        {"numbers/decimal.h",
         {R"(DecimalText(2.0 / 3, {','})  == "0,666666666666667")",
          R"(DecimalText(1e15, {'.'})      == "1E15")", R"(DecimalText(1.5e-5, {','})    == "1,5E-5")",
          R"(DecimalText(-0.0, {'.'})      == "0")"},
         [] {
             // The text carries fifteen significant digits, the last one rounded:
             // 0,666666666666667.
             EXPECT_EQ(DecimalText(2.0 / 3, {','}), "0,666666666666667");
             // 1e15 would take sixteen digits written out, and comes in exponent form instead,
             // with no plus sign and no padding zeros.
             EXPECT_EQ(DecimalText(1e15, {'.'}), "1E15");
             EXPECT_EQ(DecimalText(1.5e-5, {','}), "1,5E-5");
             // The sign of a negative zero is not shown.
             EXPECT_EQ(DecimalText(-0.0, {'.'}), "0");
         }},
        // numbers/positional.h
        {"numbers/positional.h",
         {"PositionalRadix(kOctal)   == 8", "PositionalRadix(kDecimal) == std::nullopt",
          "PositionalRadix(-1)       == std::nullopt"},
         [] {
             EXPECT_EQ(PositionalRadix(kOctal), 8);
             // No radix is given for decimal, although it is a valid base: it is read and written
             // by the decimal routines. An unknown base such as -1 gets the same answer, so
             // nullopt alone does not mean that the base is invalid.
             EXPECT_EQ(PositionalRadix(kDecimal), std::nullopt);
             EXPECT_EQ(PositionalRadix(-1), std::nullopt);
         }},
        {"numbers/positional.h",
         {R"(ReadInBase("A,8", kHexadecimal, {}) == 10.5)", R"(ReadInBase("101,1", kBinary, {})    == 5.5)",
          R"(ReadInBase("", kOctal, {})          == 0)",
          R"(ReadInBase("19", kBinary, {})       == 11     (digits above the base count at face value))",
          R"(ReadInBase("-1", kHexadecimal, {})  throws EConvertError "'-' is not a valid floating point value")"},
         [] {
             // A is 10 and the 8 after the comma is worth 8/16, which makes 10.5.
             EXPECT_EQ(ReadInBase("A,8", kHexadecimal, {}), 10.5);
             EXPECT_EQ(ReadInBase("101,1", kBinary, {}), 5.5);
             EXPECT_EQ(ReadInBase("", kOctal, {}), 0.0);
             // The digit is not checked against the base: 1 * 2 + 9 = 11.
             EXPECT_EQ(ReadInBase("19", kBinary, {}), 11.0);
             // A positional base takes no sign, and the error names only the character that
             // stopped the reading, not the whole text.
             EXPECT_EQ(Raised([] { (void)ReadInBase("-1", kHexadecimal, {}); }), Describe(ConvertError("-")));
         }},
        {"numbers/positional.h",
         {R"(WriteInBase(171.6875, kHexadecimal, {}) == "AB,B")",
          R"(WriteInBase(0.5, kBinary, {})           == "0,1")",
          R"(WriteInBase(-2.5, kBinary, {})          == "-10,1")",
          R"(WriteInBase(1e20, kOctal, {})           throws EInvalidOp)"},
         [] {
             // 171 is 10 * 16 + 11, so AB, and 0.6875 is 11/16, so B after the comma.
             EXPECT_EQ(WriteInBase(171.6875, kHexadecimal, {}), "AB,B");
             EXPECT_EQ(WriteInBase(0.5, kBinary, {}), "0,1");
             // The writer does put out a minus sign, which ReadInBase refuses, so a negative
             // result in a positional base cannot be read back as it stands.
             EXPECT_EQ(WriteInBase(-2.5, kBinary, {}), "-10,1");
             EXPECT_EQ(Raised([] { (void)WriteInBase(1e20, kOctal, {}); }), Describe(InvalidOpError()));
         }},
        {"numbers/positional.h",
         {R"(TryReadInBase("A,8", kHexadecimal, {})  gives value 10.5)",
          R"(TryReadInBase("12", -1, {})             gives neither value nor refusal)",
          R"(TryReadInBase("1x2", kBinary, {})       gives refusal ConvertError naming "x")",
          R"(TryReadInBase("1,5", kDecimal, {'.'})   gives refusal ConvertError naming "1,5")",
          R"(TryReadInBase("1E400", kDecimal, {'.'}) gives refusal Overflow)"},
         [] {
             // An outcome has three forms: a value, a refusal, or neither. The value is compared
             // as an optional, so an empty one fails the comparison instead of being read.
             const ReadOutcome value = TryReadInBase("A,8", kHexadecimal, {});
             EXPECT_EQ(value.value, 10.5);
             EXPECT_FALSE(value.refusal);
             // An unknown base gives the third form. A caller that looks only at the refusal would
             // take this for a success and use a value that is not there.
             const ReadOutcome none = TryReadInBase("12", -1, {});
             EXPECT_FALSE(none.value);
             EXPECT_FALSE(none.refusal);
             // One row for each kind of refusal. The positional reader names the single character
             // it stopped at, "x"; the decimal reader names the whole text, "1,5"; an overflow
             // names nothing.
             for (const auto& [text, base, separator, kind, rejected] :
                  std::vector<std::tuple<const char*, BaseIndex, char, CalcErrorKind, const char*>>{
                      {"1x2", kBinary, ',', CalcErrorKind::ConvertError, "x"},
                      {"1,5", kDecimal, '.', CalcErrorKind::ConvertError, "1,5"},
                      {"1E400", kDecimal, '.', CalcErrorKind::Overflow, ""}}) {
                 const ReadOutcome refused = TryReadInBase(text, base, NumberFormat{separator});
                 EXPECT_FALSE(refused.value) << text;
                 // This must be an ASSERT: it leaves the function when there is no refusal, and
                 // the next two lines dereference it.
                 ASSERT_TRUE(refused.refusal) << text;
                 EXPECT_EQ(refused.refusal->error, kind) << text;
                 EXPECT_EQ(refused.refusal->rejected, rejected) << text;
             }
         }},
        {"numbers/positional.h",
         {R"(TryWriteInBase(171.6875, kHexadecimal, {}) gives text "AB,B")",
          R"(TryWriteInBase(1e20, kOctal, {})           gives refusal InvalidOp)",
          R"(TryWriteInBase(1e20, kDecimal, {'.'})      gives text "1E20")",
          R"(TryWriteInBase(1, -1, {})                  gives neither text nor refusal)"},
         [] {
             const WriteOutcome hex = TryWriteInBase(171.6875, kHexadecimal, {});
             EXPECT_EQ(hex.text, "AB,B");
             EXPECT_FALSE(hex.refusal);
             // The same 1e20 is refused in octal and accepted in decimal below, so the limit
             // belongs to the positional writer and not to the value.
             const WriteOutcome octal = TryWriteInBase(1e20, kOctal, {});
             EXPECT_FALSE(octal.text);
             EXPECT_EQ(octal.refusal, CalcErrorKind::InvalidOp);
             const WriteOutcome decimal = TryWriteInBase(1e20, kDecimal, {'.'});
             EXPECT_EQ(decimal.text, "1E20");
             EXPECT_FALSE(decimal.refusal);
             // As with reading, an unknown base gives neither a text nor a refusal, so both have
             // to be checked.
             const WriteOutcome none = TryWriteInBase(1, -1, {});
             EXPECT_FALSE(none.text);
             EXPECT_FALSE(none.refusal);
         }},
        // engine/calc.h
        {"engine/calc.h",
         {R"(kBinary, display "-1": throws EConvertError "'-' is not a valid floating)",
          R"(point value"; operatorPressed is 1, opCode unchanged)"},
         [] {
             // opCode starts as opMultiply and the key pressed is opAdd, so a change of opCode
             // before the throw would show.
             CalcState state{.opCode = opMultiply, .newEntry = 1};
             EXPECT_EQ(Raised([&] { OperatorKey(state, "-1", kBinary, opAdd, {}); }),
                       Describe(ConvertError("-")));
             // The flag is set before the display is read, so it stays set after the throw, while
             // opCode keeps its old value. Moving the reading ahead of the flag would change what
             // a refused key leaves behind.
             EXPECT_EQ(state.operatorPressed, 1);
             EXPECT_EQ(state.opCode, opMultiply);
         }},
        {"engine/calc.h",
         {"decimal: 2 + 3 = = =  shows 5, 7, 9",
          "decimal source, binary target: 2 + 3 = =  shows 101, 1100111"},
         [] {
             // Each further "=" adds the first operand, not the second: 2 + 3 = 5, then 5 + 2 = 7,
             // then 7 + 2 = 9.
             EXPECT_EQ(Shown("2 + 3 = = =", kDecimal), "5, 7, 9");
             // The first result, 5, is shown as 101. The next "=" reads that as decimal one
             // hundred and one and adds 2, and 103 in binary is 1100111.
             EXPECT_EQ(Shown("2 + 3 = =", kBinary), "101, 1100111");
         }},
        {"engine/calc.h",
         {R"(decimal: 6 / 0 =  throws EZeroDivide, the display keeps "0")"},
         [] {
             CalcState state{.newEntry = 1};
             // The operands are put straight into the display, in place of digit keys, so the case
             // depends only on the operator and result keys.
             std::string display = "6";
             OperatorKey(state, display, kDecimal, opDivide, {});
             display = "0";
             // State and display are captured by reference, so that the check after the throw sees
             // what the key has left in them.
             EXPECT_EQ(Raised([&] { ResultKey(state, display, kDecimal, kDecimal, {}); }),
                       Describe(ZeroDivideError()));
             EXPECT_EQ(display, "0");
         }},
        {"engine/calc.h",
         {R"(new calculator, hexadecimal to decimal, display "FF"  gives no refusal, display "255")",
          R"(new calculator, binary source, display "1x2"  gives refusal ConvertError naming "x")"},
         [] {
             CalcState state{.newEntry = 1};
             std::string display = "FF";
             // No operator has been pressed, so the key only converts the display: 15 * 16 + 15 =
             // 255. An empty result means that nothing was refused.
             EXPECT_FALSE(TryResultKey(state, display, kHexadecimal, kDecimal, {}));
             EXPECT_EQ(display, "255");
             // A fresh state, so that nothing left by the first conversion can affect the refused
             // one.
             CalcState refusing{.newEntry = 1};
             display = "1x2";
             const auto refusal = TryResultKey(refusing, display, kBinary, kDecimal, {});
             // Stops here when there is no refusal, since the next line dereferences it.
             ASSERT_TRUE(refusal);
             EXPECT_EQ(FailureOf(refusal->error, refusal->rejected), ConvertError("x"));
             // A refused key leaves the display as it was, with the offending character still in
             // it.
             EXPECT_EQ(display, "1x2");
         }},
        {"engine/calc.h",
         {R"("12" -> "-12",  "0" -> "0",  "1E" -> "-1",  "1F" throws EConvertError)"},
         [] {
             // "0" keeps no minus sign, as a negative zero is written "0". "1E" shows that an
             // exponent mark with no digits after it is read as if it were absent.
             for (const auto& [before, after] :
                  std::vector<std::pair<std::string, std::string>>{{"12", "-12"}, {"0", "0"}, {"1E", "-1"}}) {
                 std::string display = before;
                 SignKey(display, {});
                 EXPECT_EQ(display, after) << before;
             }
             std::string display = "1F";
             // SignKey takes no base and reads the display as decimal, so an F that a hexadecimal
             // display may hold is refused, and the error names the whole text.
             EXPECT_EQ(Raised([&] { SignKey(display, {}); }), Describe(ConvertError("1F")));
         }},
        {"engine/calc.h",
         {R"(octal, display "17": "7" gives "177", "8" leaves "17")",
          R"(newEntry 1, display "5": "3" gives "3", newEntry 0)"},
         [] {
             CalcState state;
             std::string display = "17";
             DigitKey(state, display, kOctal, '7');
             EXPECT_EQ(display, "177");
             display = "17";
             // A digit outside the base is dropped without an error and the display stays
             // unchanged.
             DigitKey(state, display, kOctal, '8');
             EXPECT_EQ(display, "17");
             // From here on the next digit starts a new number: it replaces the "5", and newEntry
             // goes back to 0 so that later digits are appended.
             state.newEntry = 1;
             display = "5";
             DigitKey(state, display, kDecimal, '3');
             EXPECT_EQ(display, "3");
             EXPECT_EQ(state.newEntry, 0);
         }},
        {"engine/calc.h",
         {R"(display "1": "," gives "1,", a second "," leaves "1,")",
          R"(display "1,5": "CA" gives "", and then "," gives ",")"},
         [] {
             CalcState state;
             std::string display = "1";
             CommaKey(state, display);
             EXPECT_EQ(display, "1,");
             // A display holds at most one comma; another press changes nothing.
             CommaKey(state, display);
             EXPECT_EQ(display, "1,");
             display = "1,5";
             // Clearing leaves an empty display, not "0", which is why the comma that follows
             // stands alone.
             ClearKey(state, display);
             EXPECT_EQ(display, "");
             CommaKey(state, display);
             EXPECT_EQ(display, ",");
         }},
        {"engine/calc.h",
         {R"("12," gives "12",  "" gives "")"},
         [] {
             // The empty display is the edge case: there is no last character to remove, and the
             // key must leave it empty.
             for (const auto& [before, after] :
                  std::vector<std::pair<std::string, std::string>>{{"12,", "12"}, {"", ""}}) {
                 // The row's strings are const, so the key works on a copy.
                 std::string display = before;
                 DeleteKey(display);
                 EXPECT_EQ(display, after) << before;
             }
         }},
        {"engine/calc.h",
         {R"("FF" gives "")"},
         [] {
             // The digits are dropped, not converted: the same text would mean another number in
             // the new base, or none at all.
             std::string display = "FF";
             SourceBaseChanged(display);
             EXPECT_EQ(display, "");
         }},
        {"engine/calc.h",
         {"DisplayAdmits('f', {}) == true    DisplayAdmits('g', {}) == false",
          "DisplayAdmits(',', {.decimalSeparator = ','}) == true    DisplayAdmits(',', {}) == false"},
         [] {
             // Hexadecimal digits are admitted in lower case too, and the letters end at f.
             EXPECT_TRUE(DisplayAdmits('f', {}));
             EXPECT_FALSE(DisplayAdmits('g', {}));
             // The comma is admitted only when the format names it as the decimal separator.
             EXPECT_TRUE(DisplayAdmits(',', {.decimalSeparator = ','}));
             EXPECT_FALSE(DisplayAdmits(',', {}));
         }},
#ifdef BASECALC_EXACT_EXAMPLES
        // exact/exact_number.h
        {"exact/exact_number.h",
         {R"x(Convert("FFFFFFFFFFFFFFFF", {.base = 16}, {}) gives 18446744073709551615)x",
          R"x(Convert("1.8", {.base = 16}, {}) gives 1.5)x",
          R"x(Convert("0.1", {}, {.base = 2}) gives 0.0(0011))x",
          R"x(Convert("0.1", {}, {.base = 16}) gives 0.1(9))x",
          R"x(Convert("0.5", {}, {.base = 2, .digits = 1}) gives 0.1)x",
          R"x(Convert("0.(6)", {}, {.digits = 3}) gives 0.(6))x",
          R"x(Convert("0.(142857)", {}, {.digits = 5}) gives 0.14285...)x",
          R"x(Convert("0xff", {}, {}) gives 255)x",
          R"x(Convert("-255", {}, {.base = 16, .lower = true, .prefix = true}) gives -0xff)x",
          R"x(Convert("0x1.999999999999ap-4", {}, {}) gives 0.1000000000000000055511151231257827021181583404541015625)x",
          R"x(Convert("-1", {.bits = 32}, {.base = 16, .bits = 32}) gives FFFFFFFF)x",
          R"x(Convert("FF", {.base = 16, .bits = 8}, {.bits = 8}) gives -1)x"},
         [] {
             // This is 2^64 - 1, more than the 53 bits of a double can hold, so a conversion by
             // way of a double would change the last digits.
             EXPECT_EQ(Converted("FFFFFFFFFFFFFFFF", {.base = 16}, {}), "18446744073709551615");
             EXPECT_EQ(Converted("1.8", {.base = 16}, {}), "1.5");
             EXPECT_EQ(Converted("0.1", {}, {.base = 2}), "0.0(0011)");
             // Parentheses enclose the digits that repeat. 1/16 plus 9/15 of a sixteenth is
             // 1.6/16, which is 0.1.
             EXPECT_EQ(Converted("0.1", {}, {.base = 16}), "0.1(9)");
             EXPECT_EQ(Converted("0.5", {}, {.base = 2, .digits = 1}), "0.1");
             // The limit on digits does not cut a period that fits within it: one repeating digit
             // against a limit of three. The next line has a period of six against a limit of
             // five, so it is cut and marked with dots.
             EXPECT_EQ(Converted("0.(6)", {}, {.digits = 3}), "0.(6)");
             EXPECT_EQ(Converted("0.(142857)", {}, {.digits = 5}), "0.14285...");
             EXPECT_EQ(Converted("0xff", {}, {}), "255");
             EXPECT_EQ(Converted("-255", {}, {.base = 16, .lower = true, .prefix = true}), "-0xff");
             // The input is the double nearest to 0.1 written in hexadecimal, and its exact
             // decimal expansion shows by how much it differs from 0.1.
             EXPECT_EQ(Converted("0x1.999999999999ap-4", {}, {}),
                       "0.1000000000000000055511151231257827021181583404541015625");
             // With a width set, negative numbers are in two's complement: -1 in 32 bits is 2^32 -
             // 1, eight Fs. The next line goes the other way, 255 - 256 = -1.
             EXPECT_EQ(Converted("-1", {.bits = 32}, {.base = 16, .bits = 32}), "FFFFFFFF");
             EXPECT_EQ(Converted("FF", {.base = 16, .bits = 8}, {.bits = 8}), "-1");
         }},
        {"exact/exact_number.h",
         {R"x(Convert("789", {.base = 8, .baseGiven = true}, {}) gives the message)x",
          R"x('789' is not a number in base 8: '8' at position 2)x",
          R"x(Convert("0x", {}, {}) gives the message)x",
          R"x('0x' is not a number in base 16: incomplete at the end)x",
          R"x(Convert("1e1000000000", {}, {}) gives the message)x",
          R"x('1e1000000000' is too large: the exponent 1000000000 makes more than 16777216 digits)x",
          R"x(Convert("128", {.bits = 8}, {.bits = 8}) gives the message)x",
          R"x('128' does not fit in 8 bits: -128 to 127)x",
          R"x(Convert("1.5", {.bits = 8}, {.bits = 8}) gives the message)x",
          R"x('1.5' is not an integer, as 8 bits need)x"},
         [] {
             // Positions count from 1. The 7 is valid in base 8, and the message names the first
             // character that is not, so the 9 is not mentioned.
             EXPECT_EQ(Converted("789", {.base = 8, .baseGiven = true}, {}),
                       "'789' is not a number in base 8: '8' at position 2");
             // The prefix alone already sets the base, so the message says 16 although no base was
             // passed.
             EXPECT_EQ(Converted("0x", {}, {}), "'0x' is not a number in base 16: incomplete at the end");
             // 16777216 is 2^24. The exponent is refused by its size, with a message that gives
             // both numbers.
             EXPECT_EQ(
                 Converted("1e1000000000", {}, {}),
                 "'1e1000000000' is too large: the exponent 1000000000 makes more than 16777216 digits");
             // A width of 8 bits is signed, so 128 is one past the top of the range.
             EXPECT_EQ(Converted("128", {.bits = 8}, {.bits = 8}),
                       "'128' does not fit in 8 bits: -128 to 127");
             EXPECT_EQ(Converted("1.5", {.bits = 8}, {.bits = 8}), "'1.5' is not an integer, as 8 bits need");
         }},
#endif
    };
    return examples;
}

// Goes from the table to the headers and the code. CheckEveryExampleIsRun goes the other way, from
// the headers to the table, so both are needed to keep the two in step.
TEST(HeaderExamples, EachGivesWhatItSays) { CheckEachGivesWhatItSays(BASECALC_SOURCE_DIR, Examples()); }

// A header is searched only if kHeaders names it, so a new public header has to be added there.
// The exact/ entry and its rows depend on the same macro: with only one of them compiled in, the
// list and the table would no longer agree.
TEST(HeaderExamples, EveryExampleIsRun) { CheckEveryExampleIsRun(BASECALC_SOURCE_DIR, kHeaders, Examples()); }

} // namespace
} // namespace basecalc::test
