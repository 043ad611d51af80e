// The decimal text form of a double: exact digits, rounded twice.

#include "numbers/internal/bignum.h"
#include "numbers/decimal.h"
#include "numbers/internal/double_bits.h"
#include "numbers/internal/powers_of_5.h"
#include "numbers/internal/wide.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace basecalc {

using detail::BigUint;

namespace {

// The value is first rounded to the 18 digits that an extended value carries,
// then cut to the 15 that a double reliably gives.
constexpr std::size_t kFirstRoundDigits = 18;
constexpr std::size_t kShownDigits = 15;
// Plain notation for decimal exponents -3..15 (0.0001 up to below 10^15).
constexpr int kMaxPlainExponent = 15;
constexpr int kMinPlainExponent = -3;

// Significant digits with value = 0.digits * 10^exponent.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// The digits of m × 2^e2 when they fit one 64-bit word: an integer below
// 2^64, or a fraction m / 2^k = m × 5^k / 10^k with m × 5^k below 2^64, as
// most values with few digits are. No value otherwise.
std::optional<Digits> WordDigits(std::uint64_t m, int e2) {
    std::uint64_t n = 0;
    int e10 = 0;
    if (e2 >= 0) {
        if (static_cast<int>(std::bit_width(m)) + e2 > 64) return std::nullopt;
        n = m << e2;
    } else {
        if (-e2 > detail::kMaxWordPowerOf5) return std::nullopt;
        const detail::Uint128 product =
            detail::Uint128::Multiply(m, detail::kPowersOf5[static_cast<std::size_t>(-e2)]);
        if (product.High() != 0) return std::nullopt;
        n = product.Low();
        e10 = e2;
    }
    std::array<char, 20> buffer{}; // 2^64 has 20 digits
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n).ptr;
    Digits out{std::string(buffer.data(), static_cast<std::size_t>(end - buffer.data())), 0};
    out.exponent = static_cast<int>(out.digits.size()) + e10;
    return out;
}

// Step 1: the exact decimal expansion of a finite nonzero value, from its
// bits: |value| = m × 2^e2 with m odd once its trailing zero bits move into
// the exponent, so an integer needs no powers of 5 at all.
Digits ExactDigits(double value) {
    const detail::DecomposedDouble d = detail::Decompose(value);
    const int zeros = std::countr_zero(d.significand);
    const std::uint64_t m = d.significand >> zeros;
    const int e2 = d.exponent + zeros;
    if (auto small = WordDigits(m, e2)) return *small;
    BigUint n(m);
    int e10 = 0;
    if (e2 >= 0) {
        n.ShiftLeft(e2);
    } else {
        // m / 2^k = m * 5^k / 10^k.
        n.MultiplyByPowerOf5(-e2);
        e10 = e2;
    }
    Digits out{n.ToDecimalDigits(), 0};
    out.exponent = static_cast<int>(out.digits.size()) + e10;
    return out;
}

// Adds one unit in the last place of the kept digits; a carry out of all 9s
// becomes "1" with the exponent one higher.
void IncrementDigits(Digits& d) {
    for (std::size_t i = d.digits.size(); i-- > 0;) {
        if (d.digits[i] != '9') {
            ++d.digits[i];
            return;
        }
        d.digits[i] = '0';
    }
    d.digits.insert(d.digits.begin(), '1');
    d.digits.pop_back();
    ++d.exponent;
}

// Step 2: to nearest at `keep` digits, ties to even.
void RoundNearestEven(Digits& d, std::size_t keep) {
    if (d.digits.size() <= keep) return;
    const char next = d.digits[keep];
    bool up = next > '5';
    if (next == '5') {
        const bool beyond = d.digits.find_first_not_of('0', keep + 1) != std::string::npos;
        up = beyond || (d.digits[keep - 1] - '0') % 2 != 0;
    }
    d.digits.resize(keep);
    if (up) IncrementDigits(d);
}

// Step 3: cut at `keep` digits, rounding up on a next digit of 5 or more.
void CutHalfUp(Digits& d, std::size_t keep) {
    if (d.digits.size() <= keep) return;
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) IncrementDigits(d);
}

std::string Scientific(const Digits& d, char separator) {
    std::string text(1, d.digits[0]);
    if (d.digits.size() > 1) {
        text += separator;
        text.append(d.digits, 1);
    }
    text += 'E';
    text += std::to_string(d.exponent - 1);
    return text;
}

std::string Plain(const Digits& d, char separator) {
    std::string text;
    if (d.exponent >= 1) {
        const auto whole = static_cast<std::size_t>(d.exponent);
        if (d.digits.size() <= whole) {
            text = d.digits;
            text.append(whole - d.digits.size(), '0');
        } else {
            text.assign(d.digits, 0, whole);
            text += separator;
            text.append(d.digits, whole);
        }
    } else {
        text = "0";
        text += separator;
        text.append(static_cast<std::size_t>(-d.exponent), '0');
        text += d.digits;
    }
    return text;
}

} // namespace

std::string DecimalText(double value, NumberFormat format) {
    if (detail::IsNaNDouble(value)) return "NAN";
    if (detail::IsInfiniteDouble(value)) return detail::SignBit(value) ? "-INF" : "INF";
    if (detail::IsZeroDouble(value)) return "0";

    Digits d = ExactDigits(value);
    RoundNearestEven(d, kFirstRoundDigits);
    CutHalfUp(d, kShownDigits);
    d.digits.erase(d.digits.find_last_not_of('0') + 1);

    std::string text = detail::SignBit(value) ? "-" : "";
    const bool scientific = d.exponent > kMaxPlainExponent || d.exponent < kMinPlainExponent;
    text += scientific ? Scientific(d, format.decimalSeparator) : Plain(d, format.decimalSeparator);
    return text;
}

} // namespace basecalc
