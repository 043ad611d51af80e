#include "fuzz/oracles.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace basecalc::fuzz {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits are taken while the exponent so far is below this.
constexpr int kExponentDigitLimit = 500;

// The most decimal digits a finite extended value has before its point.
constexpr std::size_t kExtendedIntegerDigits = 4933;

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

bool MantissaBeyondExtended(const std::string& digits) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos || digits.size() - first < kExtendedIntegerDigits) return false;
    return std::isinf(std::strtold(digits.c_str() + first, nullptr));
}

} // namespace

std::optional<long double> DecimalValue(std::string_view text, NumberFormat format) {
    std::size_t i = SkipSpaces(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    std::string integerDigits;
    std::string fractionDigits;
    bool separator = false;
    while (i < text.size() && IsDigit(text[i])) integerDigits += text[i++];
    if (i < text.size() && text[i] == format.decimalSeparator) {
        separator = true;
        ++i;
        while (i < text.size() && IsDigit(text[i])) fractionDigits += text[i++];
    }
    if (integerDigits.empty() && fractionDigits.empty() && !separator) return std::nullopt;

    int exponent = 0;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        while (i < text.size() && IsDigit(text[i]) && exponent < kExponentDigitLimit) {
            exponent = exponent * 10 + (text[i++] - '0');
        }
    }
    i = SkipSpaces(text, i);
    if (i != text.size()) return std::nullopt;

    if (MantissaBeyondExtended(integerDigits + fractionDigits)) return std::nullopt;
    const std::string c = std::string(negative ? "-" : "") + (integerDigits.empty() ? "0" : integerDigits) +
                          "." + (fractionDigits.empty() ? "0" : fractionDigits) + "e" +
                          (negativeExponent ? "-" : "") + std::to_string(exponent);
    const long double value = std::strtold(c.c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

std::string DecimalTextOf(double value, NumberFormat format) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // printf rounds the exact binary value to nearest, ties to even.
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17e", std::fabs(value));
    const std::string printed = buffer.data();  // d.ddddddddddddddddde[+-]x
    std::string digits = printed.substr(0, 1) + printed.substr(2, 17);
    int exponent = std::atoi(printed.c_str() + printed.find('e') + 1) + 1;  // value = 0.d1d2... * 10^exponent

    // The cut to 15 digits: a 16th digit of 5 or more rounds up.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            digits = "1";
            ++exponent;
        } else {
            ++digits[static_cast<std::size_t>(i)];
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string text = value < 0 ? "-" : "";
    const char sep = format.decimalSeparator;
    if (exponent > 15 || exponent < -3) {
        text += digits[0];
        if (digits.size() > 1) text += sep + digits.substr(1);
        text += 'E';
        if (exponent - 1 < 0) text += '-';
        text += std::to_string(std::abs(exponent - 1));
    } else if (exponent >= 1) {
        const auto whole = static_cast<std::size_t>(exponent);
        if (digits.size() <= whole) {
            text += digits + std::string(whole - digits.size(), '0');
        } else {
            text += digits.substr(0, whole) + sep + digits.substr(whole);
        }
    } else {
        text += "0";
        text += sep;
        text += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
    }
    return text;
}

std::string PositionalTextOf(double value, int radix) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    const int bitsPerDigit = std::countr_zero(static_cast<unsigned>(radix));
    const double magnitude = std::fabs(value);
    std::uint64_t integer = static_cast<std::uint64_t>(magnitude);
    const double fraction = magnitude - static_cast<double>(integer);

    std::string integerText;
    do {
        integerText.insert(integerText.begin(), kDigits[integer % static_cast<unsigned>(radix)]);
        integer /= static_cast<unsigned>(radix);
    } while (integer != 0);

    std::string text = (value < 0 ? "-" : "") + integerText;
    if (fraction == 0) return text;

    // fraction = mantissa * 2^low, mantissa an integer of at most 53 bits.
    int binaryExponent = 0;
    const double normalised = std::frexp(fraction, &binaryExponent);
    std::uint64_t mantissa = static_cast<std::uint64_t>(std::ldexp(normalised, 53));
    int low = binaryExponent - 53;
    const int trailing = std::countr_zero(mantissa);
    mantissa >>= trailing;
    low += trailing;
    // Bit p (p < 0) of the fraction.
    const auto bit = [&](int p) -> unsigned {
        const int shift = p - low;
        return shift >= 0 && shift < 64 ? static_cast<unsigned>((mantissa >> shift) & 1U) : 0U;
    };
    text += ',';
    const int fractionDigits = (-low + bitsPerDigit - 1) / bitsPerDigit;
    for (int j = 1; j <= fractionDigits; ++j) {
        unsigned digit = 0;
        for (int b = 0; b < bitsPerDigit; ++b) digit |= bit(-bitsPerDigit * j + b) << b;
        text += kDigits[digit];
    }
    return text;
}

namespace {

// A character's digit value in a positional reading: hexadecimal letters in
// base 16 (and nothing else of code 65 or more there); otherwise what the
// decimal conversion makes of the one character: a decimal digit at face
// value, the separator 0.
int DigitValue(char c, int radix, NumberFormat format) {
    const auto code = static_cast<unsigned char>(c);
    if (radix == 16 && code >= 'A') {
        if (code >= 'A' && code <= 'F') return code - 'A' + 10;
        if (code >= 'a' && code <= 'f') return code - 'a' + 10;
        return -1;
    }
    if (IsDigit(c)) return c - '0';
    if (c == format.decimalSeparator) return 0;
    return -1;
}

// Weights from 2^16384 up exceed the extended range.
constexpr int kExtendedWeightBits = 16384;

} // namespace

PositionalExpectation ExpectPositional(std::string_view text, int radix, NumberFormat format) {
    const int bitsPerDigit = std::countr_zero(static_cast<unsigned>(radix));
    const long double two1024 = std::ldexp(1.0L, 1024);
    const long double maybeLimit = two1024 * (1 - std::ldexp(1.0L, -30));
    const long double mustLimit = two1024 * (1 + std::ldexp(1.0L, -30));

    // Positions and their exponents, in reading order.
    struct Position {
        char c;
        long exponent;
    };
    std::vector<Position> positions;
    const auto length = static_cast<long>(text.size());
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        for (long i = 1; i <= length; ++i) positions.push_back({text[static_cast<std::size_t>(i - 1)], length - i});
    } else {
        const auto c = static_cast<long>(comma) + 1;
        for (long i = 1; i < c; ++i) positions.push_back({text[static_cast<std::size_t>(i - 1)], c - 1 - i});
        for (long i = c + 1; i <= length; ++i) positions.push_back({text[static_cast<std::size_t>(i - 1)], c - i});
    }

    PositionalExpectation expect;
    bool allBelowRadix = true;
    long top = 0;
    long bottom = 0;
    for (const Position& p : positions) {
        const int d = DigitValue(p.c, radix, format);
        if (d < 0) {
            expect.invalid = p.c;
            break;
        }
        const long weightBits = p.exponent * bitsPerDigit;
        if (weightBits >= kExtendedWeightBits) {
            expect.mayOverflow = expect.mustOverflow = true;
            break;
        }
        if (d == 0) continue;
        if (d >= radix) allBelowRadix = false;
        const long dTop = weightBits + (31 - std::countl_zero(static_cast<std::uint32_t>(d)));
        const long dBottom = weightBits + std::countr_zero(static_cast<std::uint32_t>(d));
        if (expect.additions == 0) top = dTop;
        bottom = dBottom;
        ++expect.additions;
        expect.sum += std::ldexp(static_cast<long double>(d), static_cast<int>(weightBits));
        if (expect.sum >= maybeLimit) expect.mayOverflow = true;
        if (expect.sum >= mustLimit) {
            expect.mustOverflow = true;
            break;
        }
    }
    expect.exact = !expect.invalid && !expect.mustOverflow && allBelowRadix &&
                   (expect.additions == 0 || (top - bottom < 53 && top >= -1022 && top <= 1023));
    return expect;
}

} // namespace basecalc::fuzz
