/*
 * Checks the reading of display text in a given base, in both its throwing and its non-throwing
 * form. One input byte selects base and separator, and the rest is the text. The two forms must
 * first agree with each other; the result is then held against the expectation for its kind of
 * base: none outside the four bases, an equal value for decimal, and for the others an equal value
 * or one within a computed tolerance.
 */
#include "fuzz/check_support.h"
#include "fuzz/checks.h"
#include "fuzz/oracles.h"

#include "numbers/positional.h"
#include "tests/support/scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>

namespace basecalc::fuzz {

using test::ScaleB;

namespace {

// Bits 0..2 of the first byte: the four bases and four indexes outside them.
BaseIndex BaseFromByte(std::uint8_t byte) {
    // The outside indexes take in both neighbours of 0..3 and the extremes of int, so a range
    // check that misses one end shows up.
    constexpr std::array<BaseIndex, 8> kBases = {kBinary, kOctal, kDecimal, kHexadecimal,
                                                 -1,      4,      INT_MIN,  INT_MAX};
    return kBases[byte & 7U];
}

// The spacing of doubles at a non-negative x.
Extended UnitInLastPlace(Extended x) {
    const Extended one = Extended::FromInteger(1);
    // Below 2^-1022 doubles are subnormal and evenly spaced, so the spacing no longer shrinks with
    // x.
    if (x < ScaleB(one, -1022)) return ScaleB(one, -1074);
    // The exponent of x's leading bit.
    const int leading = std::max<int>(x.BiasedExponent(), 1) - Extended::kExponentBias - 63 +
                        static_cast<int>(std::bit_width(x.Significand())) - 1;
    // A double has 52 bits after its leading one. For x = 1 the leading exponent is 0 and the
    // spacing 2^-52; for x = 8 it is 3 and the spacing 2^-49.
    return ScaleB(one, leading - 52);
}

void CheckDecimalReading(std::string_view text, NumberFormat format, const std::optional<Failure>& failure,
                         double value) {
    const std::optional<Extended> extended = DecimalValue(text, format);
    if (!extended) return ExpectOutcome("ReadInBase decimal", text, failure, ConvertError(text));
    const double expected = extended->ToDouble();
    // Text can be well formed and within the extended range yet too large for a double, as 1E400
    // is; that must be an overflow, not a conversion error.
    if (std::isinf(expected)) return ExpectOutcome("ReadInBase decimal", text, failure, OverflowError());
    ExpectOutcome("ReadInBase decimal", text, failure, std::nullopt);
    if (!SameValue(value, expected)) {
        Fail("ReadInBase decimal value", Quote(text) + ": expected " + Hex(expected) + ", got " + Hex(value));
    }
}

void CheckPositionalReading(std::string_view text, int radix, NumberFormat format,
                            const std::optional<Failure>& failure, double value) {
    const std::string what = "ReadInBase base " + std::to_string(radix);
    const PositionalExpectation expect = ExpectPositional(text, radix, format);
    // The order of these checks sets which error wins: a certain overflow outranks an invalid
    // character.
    if (expect.mustOverflow) return ExpectOutcome(what, text, failure, OverflowError());
    // Near 2^1024 the rounding decides whether the sum overflows.
    if (failure && expect.mayOverflow && *failure == OverflowError()) return;
    if (expect.invalid)
        return ExpectOutcome(what, text, failure, ConvertError(std::string_view(&*expect.invalid, 1)));
    ExpectOutcome(what, text, failure, std::nullopt);

    const double v = value;
    // signbit also catches negative zero, which a comparison with 0 would let through.
    if (std::signbit(v) || !std::isfinite(v))
        Fail(what + " gives a negative or non-finite value", Quote(text) + ": " + Hex(v));
    if (expect.exact) {
        const double exact = expect.sum.ToDouble();
        if (!SameValue(v, exact))
            Fail(what + " not exact", Quote(text) + ": expected " + Hex(exact) + ", got " + Hex(v));
        return;
    }
    // Each addition rounds to double, each weight is within 2^-53 of exact.
    const Extended sum = expect.sum;
    const Extended read = Extended::FromDouble(v);
    // The first term allows for the weights, the second for one unit per addition and one to
    // spare, measured at the larger of the two values. With 3 additions and both values 1, this is
    // 2^-50 + 4 * 2^-52 = 2^-49.
    const Extended tolerance = ScaleB(sum, -50) + Extended::FromInteger(expect.additions + 1) *
                                                      UnitInLastPlace(read > sum ? read : sum);
    const Extended difference = read - sum;
    if ((difference.Negative() ? -difference : difference) > tolerance) {
        Fail(what + " value out of bounds", Quote(text) + ": about " + Hex(sum) + ", got " + Hex(v));
    }
}

} // namespace

void CheckReadInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const BaseIndex base = BaseFromByte(data[0]);
    // The bits above the base index choose the separator: 0x0A gives index 2, decimal, and passes
    // 1 on for the separator.
    const NumberFormat format{SeparatorFromByte(static_cast<std::uint8_t>(data[0] >> 3U))};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    // A plain double and a flag rather than an optional: g++ 12 warns about
    // an optional assigned inside the lambda.
    double v = 0;
    bool hasValue = false;
    const auto failure = Run("ReadInBase", [&] {
        if (const auto value = ReadInBase(text, base, format)) {
            v = *value;
            hasValue = true;
        }
    });
    // The reading without the exception: the same value, or the same error.
    const ReadOutcome tried = TryReadInBase(text, base, format);
    if (tried.refusal) {
        // The refusal, put in the form of a caught failure, must match what ReadInBase threw for
        // the same text.
        ExpectOutcome("TryReadInBase", text, failure,
                      test::FailureOf(tried.refusal->error, tried.refusal->rejected));
        if (tried.value) Fail("TryReadInBase gives a value beside a refusal", Quote(text));
    } else {
        ExpectOutcome("TryReadInBase", text, failure, std::nullopt);
        // Neither form giving a value also counts as agreement; that is the outcome for an index
        // outside the bases.
        if (tried.value.has_value() != hasValue || (hasValue && !SameValue(*tried.value, v)))
            Fail("TryReadInBase gives another value than ReadInBase", Quote(text));
    }
    if (!IsBase(base)) {
        ExpectOutcome("ReadInBase outside the bases", text, failure, std::nullopt);
        if (hasValue) Fail("ReadInBase gives a value for a base outside 0..3", std::to_string(base));
        return;
    }
    if (!failure && !hasValue) Fail("ReadInBase gives no value for a base", std::to_string(base));
    if (base == kDecimal) return CheckDecimalReading(text, format, failure, v);
    // Only bases 2, 8 and 16 get this far, so PositionalRadix holds a value to dereference.
    CheckPositionalReading(text, *PositionalRadix(base), format, failure, v);
}

} // namespace basecalc::fuzz
