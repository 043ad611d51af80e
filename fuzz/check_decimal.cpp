/*
 * Checks the reading of decimal text against an independent expectation. The first input byte
 * picks the separator and the rest is the text; DecimalValue says which value it has, or that it
 * has none. A value that is accepted and normal as a double then goes on to the round trip through
 * DecimalText.
 */
#include "fuzz/check_support.h"
#include "fuzz/checks.h"
#include "fuzz/oracles.h"

#include "numbers/decimal.h"

#include <cmath>

namespace basecalc::fuzz {

namespace {

// The sign key's round trip: the decimal text of a normal double, read back
// and rounded to double, gives the same text again (15 digits survive the
// rounding to 53 bits).
void CheckTextReadsBack(double value, NumberFormat format) {
    std::string text;
    if (auto failure = Run("DecimalText", [&] { text = DecimalText(value, format); })) {
        Fail("DecimalText fails", Hex(value) + ": " + Describe(failure));
    }
    Extended back;
    if (auto failure = Run("DecimalToExtended", [&] { back = DecimalToExtended(text, format); })) {
        Fail("decimal text does not read back", Quote(text) + ": " + Describe(failure));
    }
    std::string again;
    // A failure here needs no report of its own: it leaves the text empty, and the comparison
    // below catches that.
    static_cast<void>(Run("DecimalText", [&] { again = DecimalText(back.ToDouble(), format); }));
    if (again != text)
        Fail("decimal text read back gives another text", Quote(text) + " then " + Quote(again));
}

} // namespace

void CheckDecimalInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const NumberFormat format{SeparatorFromByte(data[0])};
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const std::optional<Extended> expected = DecimalValue(text, format);
    Extended value;
    const auto failure = Run("DecimalToExtended", [&] { value = DecimalToExtended(text, format); });
    // Refused text must fail with an error that quotes the whole text, and there is no value left
    // to compare.
    if (!expected) {
        ExpectOutcome("DecimalToExtended", text, failure, ConvertError(text));
        return;
    }
    ExpectOutcome("DecimalToExtended", text, failure, std::nullopt);
    if (!SameValue(value, *expected)) {
        Fail("DecimalToExtended value", Quote(text) + ": expected " + Hex(*expected) + ", got " + Hex(value));
    }
    const double rounded = value.ToDouble();
    // Leaves out zero, infinities (an extended value such as 1E400 is beyond double) and
    // subnormals, whose fewer significant bits cannot be relied on to keep 15 digits.
    if (std::isnormal(rounded)) CheckTextReadsBack(rounded, format);
}

} // namespace basecalc::fuzz
