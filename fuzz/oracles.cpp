#include "fuzz/oracles.h"

#include "tests/support/scale.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace basecalc::fuzz {

using test::ScaleB;

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponent digits are taken while the exponent so far is below this.
constexpr int kExponentDigitLimit = 500;

std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] == ' ') ++i;
    return i;
}

// An unsigned integer of any size for the decimal oracle, 32-bit limbs least
// significant first; only what exact comparisons need.
class Big {
public:
    explicit Big(std::uint64_t value = 0) {
        for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
    }
    static Big FromDigits(std::string_view digits) {
        Big n;
        for (const char c : digits) n.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
        return n;
    }
    void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
        std::uint64_t carry = add;
        for (std::uint32_t& limb : limbs_) {
            carry += static_cast<std::uint64_t>(limb) * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
        Trim();
    }
    void MultiplyByPowerOf10(long n) {
        for (; n >= 9; n -= 9) MultiplyAdd(1000000000, 0);
        for (; n > 0; --n) MultiplyAdd(10, 0);
    }
    void ShiftLeft(long bits) {
        if (limbs_.empty() || bits == 0) return;
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        const int rest = static_cast<int>(bits % 32);
        if (rest == 0) return;
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = limb << rest | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    friend Big operator*(const Big& a, const Big& b) {
        Big product;
        product.limbs_.assign(a.limbs_.size() + b.limbs_.size(), 0);
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < b.limbs_.size(); ++j) {
                carry += static_cast<std::uint64_t>(a.limbs_[i]) * b.limbs_[j] + product.limbs_[i + j];
                product.limbs_[i + j] = static_cast<std::uint32_t>(carry);
                carry >>= 32;
            }
            product.limbs_[i + b.limbs_.size()] = static_cast<std::uint32_t>(carry);
        }
        product.Trim();
        return product;
    }
    friend std::strong_ordering operator<=>(const Big& a, const Big& b) {
        if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
        }
        return std::strong_ordering::equal;
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// A decimal value digits × 10^exponent10, compared exactly with m × 2^e by
// making both sides integers: no division, no rounding.
class ExactDecimal {
public:
    ExactDecimal(std::string_view digits, long exponent10)
        : scaledValue_(Big::FromDigits(digits)), tenPower_(1) {
        if (exponent10 >= 0) {
            scaledValue_.MultiplyByPowerOf10(exponent10);
        } else {
            tenPower_.MultiplyByPowerOf10(-exponent10);
        }
    }
    // The order of the decimal value against m × 2^e.
    [[nodiscard]] std::strong_ordering Against(const Big& m, long e) const {
        Big left = scaledValue_;
        Big right = m * tenPower_;
        if (e >= 0) {
            right.ShiftLeft(e);
        } else {
            left.ShiftLeft(-e);
        }
        return left <=> right;
    }
    [[nodiscard]] std::strong_ordering Against(std::uint64_t m, long e) const { return Against(Big(m), e); }

private:
    Big scaledValue_; // digits × 10^max(exponent10, 0)
    Big tenPower_;    // 10^max(-exponent10, 0)
};

// The extended format: 64-bit significands, last subnormal bit 2^-16445,
// largest finite value below 2^16384.
constexpr long kMinLsb = -16445;
constexpr long kMaxLeading = 16383;

// digits × 10^exponent10 (digits without leading zeros) rounded to nearest,
// ties to even, to the extended format; no value beyond its largest finite
// value. The bits come from exact comparisons, one bit at a time.
std::optional<Extended> RoundDecimal(bool negative, std::string_view digits, long exponent10) {
    const Extended zero = Extended::FromBits(negative, 0, 0);
    if (digits.empty()) return zero;
    // 10^(n-1) <= value < 10^n: from 10^4933 up beyond the range (largest
    // about 1.19e4932), below 10^-4951 under half the smallest subnormal
    // (about 1.8e-4951).
    const long n = static_cast<long>(digits.size()) + exponent10;
    if (n - 1 >= 4933) return std::nullopt;
    if (n <= -4951) return zero;
    const ExactDecimal value(digits, exponent10);

    // Step 1: k with 2^k <= value < 2^(k+1), from an estimate.
    auto k = static_cast<long>(std::floor(static_cast<double>(n - 1) * 3.321928094887362));
    while (value.Against(1, k) == std::strong_ordering::less) --k;
    while (value.Against(1, k + 1) != std::strong_ordering::less) ++k;
    // Step 2: the weight of the last significand bit.
    long lsb = std::max(k - 63, kMinLsb);
    // Step 3: m = floor(value / 2^lsb), below 2^64, bit by bit.
    std::uint64_t m = 0;
    for (int bit = 63; bit >= 0; --bit) {
        const std::uint64_t trial = m | std::uint64_t{1} << bit;
        if (value.Against(trial, lsb) != std::strong_ordering::less) m = trial;
    }
    // Step 4: against the point halfway to m + 1.
    Big half(m);
    half.ShiftLeft(1);
    half.MultiplyAdd(1, 1);
    const std::strong_ordering toHalf = value.Against(half, lsb - 1);
    if (toHalf == std::strong_ordering::greater || (toHalf == std::strong_ordering::equal && (m & 1) != 0)) {
        if (m == UINT64_MAX) {
            m = std::uint64_t{1} << 63;
            ++lsb;
        } else {
            ++m;
        }
    }
    // Step 5: the fields.
    if (m == 0) return zero;
    if (static_cast<long>(std::bit_width(m)) - 1 + lsb > kMaxLeading) return std::nullopt;
    const long field = (m >> 63) != 0 ? lsb - kMinLsb + 1 : 0;
    return Extended::FromBits(negative, static_cast<std::uint16_t>(field), m);
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
}

} // namespace

std::optional<Extended> DecimalValue(std::string_view text, NumberFormat format) {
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

    long exponent = 0;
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

    // The mantissa's digits read as one integer must be in range too.
    const std::string mantissa = integerDigits + fractionDigits;
    if (!RoundDecimal(false, WithoutLeadingZeros(mantissa), 0)) return std::nullopt;
    const long exponent10 =
        (negativeExponent ? -exponent : exponent) - static_cast<long>(fractionDigits.size());
    return RoundDecimal(negative, WithoutLeadingZeros(mantissa), exponent10);
}

std::string DecimalTextOf(double value, NumberFormat format) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";

    // printf rounds the exact binary value to nearest, ties to even.
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.17e", std::fabs(value));
    const std::string printed = buffer.data(); // d.ddddddddddddddddde[+-]x
    std::string digits = printed.substr(0, 1) + printed.substr(2, 17);
    int exponent = std::atoi(printed.c_str() + printed.find('e') + 1) + 1; // value = 0.d1d2... * 10^exponent

    // The cut to 15 digits: a 16th digit of 5 or more rounds up.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
            digits[static_cast<std::size_t>(i--)] = '0';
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
        integerText.insert(integerText.begin(),
                           kDigits[static_cast<std::size_t>(integer % static_cast<unsigned>(radix))]);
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
    const Extended two1024 = ScaleB(Extended::FromInteger(1), 1024);
    const Extended maybeLimit = two1024 - ScaleB(two1024, -30);
    const Extended mustLimit = two1024 + ScaleB(two1024, -30);

    // Positions and their exponents, in reading order.
    struct Position {
        char c;
        long exponent;
    };
    std::vector<Position> positions;
    const auto length = static_cast<long>(text.size());
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        for (long i = 1; i <= length; ++i)
            positions.push_back({text[static_cast<std::size_t>(i - 1)], length - i});
    } else {
        const auto c = static_cast<long>(comma) + 1;
        for (long i = 1; i < c; ++i) positions.push_back({text[static_cast<std::size_t>(i - 1)], c - 1 - i});
        for (long i = c + 1; i <= length; ++i)
            positions.push_back({text[static_cast<std::size_t>(i - 1)], c - i});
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
        expect.sum = expect.sum + ScaleB(Extended::FromInteger(d), weightBits);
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
