/*
 * Builds a double from raw bytes, writes it in each base and holds the text against one computed
 * independently. CheckWriteInput passes the same value and format to the positional check for
 * binary, octal and hexadecimal, then to the decimal check, and last tries indexes outside the
 * bases. In the positional check the value's range picks the path: an expected refusal ends it
 * early, while a text goes through grammar, sign, digits and read-back in turn. The first broken
 * property ends the process, so each step may rely on those before it.
 */
#include "fuzz/check_support.h"
#include "fuzz/checks.h"
#include "fuzz/oracles.h"

#include "numbers/decimal.h"
#include "numbers/positional.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace basecalc::fuzz {

namespace {

// 2^63: the first magnitude whose truncation does not fit a signed 64-bit integer.
constexpr double kTwoTo63 = 0x1p63;

// "-" only in front, integer digits without a leading zero, at most one ",",
// then at least one digit and no trailing zero; every digit one of the radix.
bool MatchesGrammar(std::string_view text, int radix) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const std::string_view digits = kDigits.substr(0, static_cast<std::size_t>(radix));
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t comma = text.find(',');
    // Without a comma, find gives npos and substr takes the whole rest. A lone "-" or a text
    // starting with "," leaves this part empty and is rejected.
    const std::string_view integer = text.substr(0, comma);
    if (integer.empty() || integer.find_first_not_of(digits) != std::string_view::npos) return false;
    if (integer.size() > 1 && integer.front() == '0') return false;
    if (comma == std::string_view::npos) return true;
    const std::string_view fraction = text.substr(comma + 1);
    // So "0,4" passes in octal, while "0," and "0,40" fail.
    return !fraction.empty() && fraction.find_first_not_of(digits) == std::string_view::npos &&
           fraction.back() != '0';
}

void CheckPositionalWriting(double value, BaseIndex base, NumberFormat format) {
    // The dereference needs a base that has a positional radix, so decimal goes to
    // CheckDecimalWriting instead.
    const int radix = *PositionalRadix(base);
    const std::string what = "WriteInBase base " + std::to_string(radix);
    std::optional<std::string> text;
    const auto failure = Run(what, [&] { text = WriteInBase(value, base, format); });
    // The writing without the exception: the same text, or the same error.
    const WriteOutcome tried = TryWriteInBase(value, base, format);
    ExpectOutcome("TryWriteInBase", Hex(value), failure,
                  tried.refusal ? std::optional<Failure>(test::FailureOf(*tried.refusal, {})) : std::nullopt);
    // Compares the optionals themselves, so two refusals match as two missing texts.
    if (tried.text != text) Fail("TryWriteInBase gives another text than WriteInBase", Hex(value));
    // The bounds differ because a signed 64-bit integer holds -2^63 but not 2^63.
    const bool inRange = value >= -kTwoTo63 && value < kTwoTo63; // NaN is neither
    if (!inRange) {
        ExpectOutcome(what, Hex(value), failure, InvalidOpError());
        if (text) Fail(what + " gives text for a refused value", Hex(value));
        return;
    }
    ExpectOutcome(what, Hex(value), failure, std::nullopt);
    if (!text) Fail(what + " gives no text", Hex(value));
    if (!MatchesGrammar(*text, radix))
        Fail(what + " text outside its grammar", Hex(value) + ": " + Quote(*text));
    // front() needs a non-empty text, which the grammar check has ensured. Negative zero is not
    // below 0, so its text must carry no "-".
    if ((text->front() == '-') != (value < 0)) Fail(what + " sign", Hex(value) + ": " + Quote(*text));
    const std::string expected = PositionalTextOf(value, radix);
    if (*text != expected) {
        Fail(what + " text", Hex(value) + ": expected " + Quote(expected) + ", got " + Quote(*text));
    }

    // The text reads back to the same double; a "-" is refused.
    std::optional<double> back;
    const auto readFailure = Run("ReadInBase", [&] { back = ReadInBase(*text, base, format); });
    if (value < 0) {
        // A positive subnormal matches neither branch: its text is still read, under the checks
        // Run makes itself, but neither outcome nor value is compared.
        ExpectOutcome("ReadInBase of a negative text", *text, readFailure, ConvertError("-"));
    } else if (value == 0 || std::isnormal(value)) {
        ExpectOutcome("ReadInBase of written text", *text, readFailure, std::nullopt);
        if (*back != value)
            Fail("ReadInBase(WriteInBase(x)) != x", Hex(value) + " read back as " + Hex(*back));
    }
}

void CheckDecimalWriting(double value, NumberFormat format) {
    std::optional<std::string> text;
    const auto failure = Run("WriteInBase decimal", [&] { text = WriteInBase(value, kDecimal, format); });
    // No double is refused in decimal: NaN and the infinities must come out as text too.
    ExpectOutcome("WriteInBase decimal", Hex(value), failure, std::nullopt);
    if (!text) Fail("WriteInBase decimal gives no text", Hex(value));
    const std::string expected = DecimalTextOf(value, format);
    if (*text != expected) {
        Fail("decimal text form", Hex(value) + ": expected " + Quote(expected) + ", got " + Quote(*text));
    }
}

} // namespace

void CheckWriteInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, sizeof(double)> bytes{};
    // The smaller size bounds the copy at both ends: three input bytes fill the first three and
    // leave five zero, and a longer input stops at eight.
    std::memcpy(bytes.data(), data, std::min(size, bytes.size()));
    double value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    const NumberFormat format{size > sizeof value ? SeparatorFromByte(data[sizeof value]) : '.'};

    for (const BaseIndex base : {kBinary, kOctal, kHexadecimal}) CheckPositionalWriting(value, base, format);
    CheckDecimalWriting(value, format);
    // The nearest indexes on either side of 0..3; both must give no text and raise no error.
    for (const BaseIndex outside : {-1, 4}) {
        std::optional<std::string> text;
        const auto failure =
            Run("WriteInBase outside the bases", [&] { text = WriteInBase(value, outside, format); });
        ExpectOutcome("WriteInBase outside the bases", Hex(value), failure, std::nullopt);
        if (text) Fail("WriteInBase gives text for a base outside 0..3", std::to_string(outside));
    }
}

} // namespace basecalc::fuzz
